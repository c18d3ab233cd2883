// The blits a stage frame makes most: colour-keyed sprites of typical sizes,
// blits clipped away before any copy, and the whole-frame clear and present.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/el.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "platform/surface.h"

namespace {

int sprite16 = 0, sprite60 = 0, sprite360 = 0;

// A sprite with a transparent (black) border and a body of varied colours,
// so that the keyed copy meets both kinds of pixel in every row.
int MakeSprite(int w, int h) {
    int slot = elDraw::CreateObject(w, h, 2);
    pf::Surface* s = spriteSlots[slot].surface;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < w / 8 || x >= w - w / 8 || y < h / 8 || y >= h - h / 8;
            pf::WritePixel(s, x, y, border ? 0u : static_cast<uint32_t>(0x1000 + x * 7 + y));
        }
    return slot;
}

// Other benchmarks in the same program start the game afresh, which resets
// the backend and puts a display of its own in place; the next blit benchmark
// must then make its display and sprites again, or it would time blits that
// are refused at once.  The backend's reset hook tells it so.
bool ready = false;
pf::Surface* madeSurfaces[3] = {};

void ForgetDisplay() { ready = false; }

void SetUpDisplay() {
    static bool hooked = false;
    if (!hooked) {
        pf::headless::RegisterResetHook(ForgetDisplay);
        hooked = true;
    }
    if (ready) return;
    // Give back the sprites made last time, if they are still ours.
    const int oldSlots[3] = {sprite16, sprite60, sprite360};
    for (int i = 0; i < 3; ++i)
        if (madeSurfaces[i] != nullptr && spriteSlots[oldSlots[i]].surface == madeSurfaces[i])
            elDraw::ReleaseObject(oldSlots[i]);
    pf::headless::ResetBackend();
    fullScreen = 1;
    shutdownDone = 0;
    elDraw::Screen(800, 600, 1);
    elDraw::SetClip(220, 0, 580, 600);
    elDraw::SetVSync(0);
    sprite16 = MakeSprite(16, 16);
    sprite60 = MakeSprite(60, 60);
    sprite360 = MakeSprite(360, 480);
    madeSurfaces[0] = spriteSlots[sprite16].surface;
    madeSurfaces[1] = spriteSlots[sprite60].surface;
    madeSurfaces[2] = spriteSlots[sprite360].surface;
    ready = true;  // after ResetBackend, which ran the hook
}

void BM_KeyedBlit(benchmark::State& state) {
    SetUpDisplay();
    int w = static_cast<int>(state.range(0));
    int h = static_cast<int>(state.range(1));
    int slot = w == 16 ? sprite16 : w == 60 ? sprite60 : sprite360;
    for (auto _ : state) benchmark::DoNotOptimize(elDraw::Blit(220, 60, slot, 0, 0, w, h));
    state.SetBytesProcessed(state.iterations() * int64_t{w} * h * 2);
}
BENCHMARK(BM_KeyedBlit)->Args({16, 16})->Args({60, 60})->Args({360, 480});

// The same bytes as the 360 x 480 keyed blit, copied row by row with memcpy:
// the yardstick the keyed copy is held to.
void BM_MemcpyRows360x480(benchmark::State& state) {
    SetUpDisplay();
    pf::Surface* src = spriteSlots[sprite360].surface;
    pf::Surface* dst = backBuffer;
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y)
            std::memcpy(dst->pixels + (y + 60) * dst->pitch + 220 * 2, src->pixels + y * src->pitch,
                        360 * 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{360} * 480 * 2);
}
BENCHMARK(BM_MemcpyRows360x480);

// A tile wholly outside the play field: a stage frame makes about 15000.
void BM_ClippedAwayBlit(benchmark::State& state) {
    SetUpDisplay();
    int y = 700;
    for (auto _ : state) {
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(elDraw::Blit(300, y, sprite16, 0, 0, 16, 16));
    }
}
BENCHMARK(BM_ClippedAwayBlit);

void BM_ClearAndPresent(benchmark::State& state) {
    SetUpDisplay();
    for (auto _ : state) {
        elDraw::ClearBackBuffer();
        benchmark::DoNotOptimize(elDraw::Flip());
    }
}
BENCHMARK(BM_ClearAndPresent);

}  // namespace

BENCHMARK_MAIN();
