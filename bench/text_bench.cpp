// The ending's credits frame against a title frame, and the first credits
// frame after the glyph cache has been emptied, on the headless backend with
// the generated data folder.  Targets: a credits frame within twice a title
// frame, the first credits frame under 2 ms.
//
// The very first credits frame of a run renders every glyph for the first
// time; the faces themselves were opened beside the start-up.  It follows a
// few ranking frames, as in a real ending, and is measured on its own, once
// per process: run it alone with --benchmark_filter=OfTheRun, several times.
//
// Both frames are the main loop's real pass: the title draws its picture and
// presents; the credits frame clears, moves the star field, writes the six
// credit lines (a font made and deleted for each, as the ending does) and
// presents.  Between measured frames, outside the timing, the ending's clock
// is set back into the credits window so that every frame is a credits frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/el.h"
#include "game/game.h"
#include "platform/glyph_cache.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

constexpr int kTitleScene = 1;
constexpr int kEndingScene = 4;
constexpr float kInsideTheCredits = 600;  // the credit lines show from 501 to 700
constexpr float kInsideTheRanking = 400;  // the ranking shows from 301 to 500, without text

bool HaveDataFolder() {
    std::string probe = std::string(pf::ProgramDir()) + "IMAGE/TITLEC.BMP";
    std::FILE* f = std::fopen(probe.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// A started program on the given scene, past its first frame and any
// transition, with frames a 60 Hz display's apart.
bool EnterScene(int wanted) {
    if (!HaveDataFolder()) return false;
    randomSeedOverride = 7;
    if (!pf::headless::StartProgram()) return false;
    pf::headless::SetFrameStepUs(16667);
    if (!pf::headless::RunFrame()) return false;
    if (wanted != kTitleScene) {
        StartNewGame();
        playMode = 1;
        scene = wanted;
        prevScene = 0;
        transitionProgress = 0;
        if (!pf::headless::RunFrame()) return false;
    }
    return scene == wanted;
}

bool textDrawn = false;  // by a benchmark of this file, earlier in this process

bool CreditsFrame() {
    textDrawn = true;
    stageClock = kInsideTheCredits;
    return pf::headless::RunFrame() && scene == kEndingScene;
}

// One credits frame timed by hand, for the benchmarks that prepare each
// iteration outside the timing; false (and the benchmark skipped) when it
// did not run.
bool TimedCreditsFrame(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = CreditsFrame();
    const auto end = std::chrono::steady_clock::now();
    if (!ran) {
        state.SkipWithError("the credits frame did not run");
        return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    return true;
}

void BM_FirstCreditsFrameOfTheRun(benchmark::State& state) {
    if (textDrawn || !EnterScene(kEndingScene)) {
        state.SkipWithError("run alone, before any other text of the process");
        return;
    }
    // In play the credits come minutes after the start, right after the
    // ranking: let the faces that the display set-up began to open get
    // there, and run a few ranking frames first, as a real ending does.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 30; ++i) {
        stageClock = kInsideTheRanking;
        if (!pf::headless::RunFrame()) break;
    }
    for (auto _ : state)
        if (!TimedCreditsFrame(state)) break;
}
BENCHMARK(BM_FirstCreditsFrameOfTheRun)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

void BM_TitleFrame(benchmark::State& state) {
    if (!EnterScene(kTitleScene)) {
        state.SkipWithError("the title did not start (no data folder beside the program?)");
        return;
    }
    for (auto _ : state) {
        if (!pf::headless::RunFrame() || scene != kTitleScene) {
            state.SkipWithError("the title frame did not run");
            break;
        }
    }
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_CreditsFrame(benchmark::State& state) {
    if (!EnterScene(kEndingScene) || !CreditsFrame()) {
        state.SkipWithError("the ending did not start (no data folder beside the program?)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        stageClock = kInsideTheCredits;
        state.ResumeTiming();
        if (!pf::headless::RunFrame() || scene != kEndingScene) {
            state.SkipWithError("the credits frame did not run");
            break;
        }
    }
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Every iteration starts from an empty glyph cache, as the ending's first
// credits frame does (the font files themselves stay open for the whole run,
// as they do in the game once any text has been written).
void BM_FirstCreditsFrame(benchmark::State& state) {
    if (!EnterScene(kEndingScene) || !CreditsFrame()) {
        state.SkipWithError("the ending did not start (no data folder beside the program?)");
        return;
    }
    for (auto _ : state) {
        pf::ClearGlyphCache();
        if (!TimedCreditsFrame(state)) break;
    }
}
BENCHMARK(BM_FirstCreditsFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0);

}  // namespace
