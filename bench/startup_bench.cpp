// The start-up on the headless backend, from the engine's start to the first
// title frame presented: the display set-up, every picture and sound of the
// game's loader decoded into the 16-bit display, and the first frame.  The
// window system's share (libraries, window, renderer) is measured by
// bench/startup_under_xvfb.sh on the real program.
#include <benchmark/benchmark.h>

#include "engine/el.h"
#include "platform/headless/headless.h"

namespace {

void BM_StartUpToTheFirstTitleFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!pf::headless::StartProgram() || !pf::headless::RunFrame()) {
            state.SkipWithError("the program did not start (no data folder beside the program?)");
            break;
        }
        // The next start makes every surface again; the last one's go first,
        // outside the timing.
        state.PauseTiming();
        elDraw::Release();
        elSound::Release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
