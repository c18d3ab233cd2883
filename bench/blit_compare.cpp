// The keyed blit held against two yardsticks in one process, on the same
// pictures: the C library's memcpy of the same rows, and SDL 2's software
// blitter with a colour key, plain and run-length encoded.  Each figure is the
// median of 15 repetitions in which the four copies take turns, printed in
// nanoseconds per blit and as a ratio to memcpy.
//
// The pictures: the benchmark's generated sprites (a key-colour border around
// a body of varied colours) of 16 x 16, 60 x 60 and 360 x 480, and the five
// background layers of the generated data folder beside the program.  The
// project's blit is the engine's own (elDraw::Blit, its clipping included) on
// the headless backend.
//
// This program measures SDL's blitter, so it is the one program above the
// platform layer that includes an SDL header.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/el.h"
#include "platform/headless/headless.h"
#include "platform/surface.h"

namespace {

constexpr int kRepetitions = 15;
constexpr int kDestX = 220, kDestY = 60;
constexpr double kSampleNs = 2e6;  // each timed sample runs about this long

// Called through a pointer the compiler cannot see through, so that the
// yardstick is the library's memcpy and not a copy loop of the compiler's.
void* (*volatile libraryMemcpy)(void*, const void*, size_t) = std::memcpy;

struct Picture {
    const char* name;
    int slot;
    int width, height;
    SDL_Surface* sdlKeyed;
    SDL_Surface* sdlRle;
    double keyShare;
};

SDL_Surface* sdlScreen = nullptr;

int MakeSprite(int w, int h) {
    int slot = elDraw::CreateObject(w, h, 2);
    if (slot < 0) return slot;
    pf::Surface* s = spriteSlots[slot].surface;
    uint8_t* pixels = nullptr;
    int pitch = 0;
    if (pf::LockSurface(s, &pixels, &pitch) != pf::kSurfaceOk) return -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < w / 8 || x >= w - w / 8 || y < h / 8 || y >= h - h / 8;
            reinterpret_cast<uint16_t*>(pixels + y * pitch)[x] =
                border ? 0 : static_cast<uint16_t>(0x1000 + x * 7 + y);
        }
    pf::UnlockSurface(s);
    return slot;
}

SDL_Surface* SdlCopy(const pf::Surface* s, bool rle) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->width, s->height, 16, SDL_PIXELFORMAT_RGB565);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < s->height; ++y)
        std::memcpy(static_cast<uint8_t*>(out->pixels) + y * out->pitch, s->pixels + y * s->pitch,
                    static_cast<size_t>(s->width) * 2);
    SDL_SetColorKey(out, SDL_TRUE, s->colorKey);
    if (rle) SDL_SetSurfaceRLE(out, 1);
    return out;
}

bool AddPicture(std::vector<Picture>& list, const char* name, int slot) {
    if (slot < 0 || spriteSlots[slot].surface == nullptr) {
        std::fprintf(stderr, "blit_compare: no picture %s\n", name);
        return false;
    }
    const pf::Surface* s = spriteSlots[slot].surface;
    int keyed = 0;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) keyed += pf::ReadPixel(s, x, y) == s->colorKey;
    Picture p{name, slot, s->width, s->height, SdlCopy(s, false), SdlCopy(s, true),
              static_cast<double>(keyed) / (s->width * s->height)};
    if (p.sdlKeyed == nullptr || p.sdlRle == nullptr) return false;
    list.push_back(p);
    return true;
}

template <typename Body>
double NsPerCall(long calls, Body body) {
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) body();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The four copies of one picture (or of one fully clipped-away blit), each a
// callable run once per call.
struct Contenders {
    std::vector<double> ns[4];
};

template <typename A, typename B, typename C, typename D>
void Race(long calls, Contenders& c, A a, B b, C cc, D d) {
    for (int rep = 0; rep < kRepetitions; ++rep) {
        // A different one goes first each time, so that no copy always meets
        // the caches another left.
        for (int k = 0; k < 4; ++k) {
            switch ((rep + k) % 4) {
                case 0: c.ns[0].push_back(NsPerCall(calls, a)); break;
                case 1: c.ns[1].push_back(NsPerCall(calls, b)); break;
                case 2: c.ns[2].push_back(NsPerCall(calls, cc)); break;
                default: c.ns[3].push_back(NsPerCall(calls, d)); break;
            }
        }
    }
}

long CallsFor(double nsEach) {
    long calls = static_cast<long>(kSampleNs / (nsEach > 1 ? nsEach : 1));
    return calls < 10 ? 10 : calls;
}

}  // namespace

int main() {
    pf::headless::ResetBackend();
    fullScreen = 1;
    shutdownDone = 0;
    if (elDraw::Screen(800, 600, 1) == 0 || backBuffer == nullptr) {
        std::fprintf(stderr, "blit_compare: no display\n");
        return 1;
    }
    elDraw::SetClip(220, 0, 580, 600);
    elDraw::SetVSync(0);
    sdlScreen = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    if (sdlScreen == nullptr) return 1;

    std::vector<Picture> pictures;
    bool ok = AddPicture(pictures, "16 x 16 sprite", MakeSprite(16, 16)) &&
              AddPicture(pictures, "60 x 60 sprite", MakeSprite(60, 60)) &&
              AddPicture(pictures, "360 x 480 sprite", MakeSprite(360, 480));
    const char* const kLayers[] = {"IMAGE/BACK/BBACK8S.BMP", "IMAGE/BACK/BBACK3S.BMP",
                                   "IMAGE/BACK/BBACK1S.BMP", "IMAGE/BACK/BBACK4S.BMP",
                                   "IMAGE/BACK/BBACK2S.BMP"};
    for (const char* layer : kLayers) {
        int slot = elDraw::LoadObject(layer, 2);
        // A picture that cannot be read gets the loader's error box.
        ok = ok && pf::headless::BoxCount() == 0 && AddPicture(pictures, layer, slot);
    }
    if (!ok) {
        std::fprintf(stderr, "blit_compare: the pictures could not be made (no data folder beside the program?)\n");
        return 1;
    }

    std::printf("%-24s %6s %9s %18s %18s %18s\n", "picture", "key %", "memcpy ns", "project", "SDL keyed",
                "SDL keyed + RLE");
    for (const Picture& p : pictures) {
        pf::Surface* src = spriteSlots[p.slot].surface;
        pf::Surface* dst = backBuffer;
        size_t rowBytes = static_cast<size_t>(p.width) * 2;
        auto memcpyRows = [&] {
            uint8_t* d = dst->pixels + kDestY * dst->pitch + kDestX * 2;
            const uint8_t* s = src->pixels;
            for (int y = 0; y < p.height; ++y, d += dst->pitch, s += src->pitch) libraryMemcpy(d, s, rowBytes);
        };
        auto project = [&] { elDraw::Blit(kDestX, kDestY, p.slot, 0, 0, p.width, p.height); };
        auto sdlKeyed = [&] {
            SDL_Rect at{kDestX, kDestY, 0, 0};
            SDL_BlitSurface(p.sdlKeyed, nullptr, sdlScreen, &at);
        };
        auto sdlRle = [&] {
            SDL_Rect at{kDestX, kDestY, 0, 0};
            SDL_BlitSurface(p.sdlRle, nullptr, sdlScreen, &at);
        };
        // Warm every copy (SDL encodes its runs on the first blit).
        memcpyRows();
        project();
        sdlKeyed();
        sdlRle();
        long calls = CallsFor(NsPerCall(20, memcpyRows));
        Contenders c;
        Race(calls, c, memcpyRows, project, sdlKeyed, sdlRle);
        double base = Median(c.ns[0]);
        double mine = Median(c.ns[1]), keyed = Median(c.ns[2]), rle = Median(c.ns[3]);
        std::printf("%-24s %6.1f %9.1f %8.1f (%5.2fx) %8.1f (%5.2fx) %8.1f (%5.2fx)\n", p.name,
                    100.0 * p.keyShare, base, mine, mine / base, keyed, keyed / base, rle, rle / base);
    }

    // A 16 x 16 sprite wholly below the play field: a stage frame makes
    // thousands of these.
    const Picture& small = pictures[0];
    volatile int below = 700;
    auto nothing = [] {};
    auto project = [&] { elDraw::Blit(300, below, small.slot, 0, 0, 16, 16); };
    auto sdlKeyed = [&] {
        SDL_Rect at{300, below, 0, 0};
        SDL_BlitSurface(small.sdlKeyed, nullptr, sdlScreen, &at);
    };
    auto sdlRle = [&] {
        SDL_Rect at{300, below, 0, 0};
        SDL_BlitSurface(small.sdlRle, nullptr, sdlScreen, &at);
    };
    Contenders c;
    Race(2000000, c, nothing, project, sdlKeyed, sdlRle);
    std::printf("%-24s %6s %9s %8.2f ns       %8.2f ns       %8.2f ns\n", "fully clipped away", "", "",
                Median(c.ns[1]), Median(c.ns[2]), Median(c.ns[3]));

    for (const Picture& p : pictures) {
        SDL_FreeSurface(p.sdlKeyed);
        SDL_FreeSurface(p.sdlRle);
    }
    SDL_FreeSurface(sdlScreen);
    return 0;
}
