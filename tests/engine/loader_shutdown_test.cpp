// The shutdown waits for the loaders still at work (the synthesiser and its
// soundfont, the font faces) on every road to the exit: the real backend takes
// SDL's audio down right after, and the synthesiser's loader reads it.
#include "engine_test_support.h"
#include "platform/loader_thread.h"
#include "tests/platform/loader_hold.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace hl = pf::headless;
using enginetest::ProgramTest;

namespace {

// A start-up on a slow disk or a loaded processor: the loaders are still busy
// when the user quits.
using loaderhold::HoldThenMark;
using loaderhold::holdsBegun;
using loaderhold::holdsDone;

struct Road {
    const char* what;
    void (*take)();
};
const Road kRoads[] = {
    {"Esc",
     [] {
         // What the game's key handler does for Esc.
         elSystem::Shutdown();
         elSystem::PostQuitMessage(0);
     }},
    {"close button",
     [] {
         hl::PostCloseRequest();
         hl::RunPass();
     }},
    {"box, then the shutdown",
     [] {
         // A display set-up that fails shows its box and shuts down.
         elSystem::ShowErrorBox("elDraw::Screen", "test", 0);
         elSystem::Shutdown();
         elSystem::PostQuitMessage(0);
     }},
};

}  // namespace

TEST_F(ProgramTest, EveryRoadToTheExitWaitsForTheLoaders) {
    // The faces are opened once per process, by its first run: one run ahead,
    // so that the loader held below is the synthesiser's, which nothing on
    // the shutdown road needs for itself.
    Start();
    hl::PostCloseRequest();
    ASSERT_TRUE(hl::RunUntilQuit(100));
    for (const Road& road : kRoads) {
        // A program started afresh sets the synthesiser up anew only once the
        // last one was stopped.
        pf::StopSequencer();
        holdsBegun = holdsDone = 0;
        pf::SetLoaderHook(HoldThenMark);
        Start();
        road.take();
        const int done = holdsDone.load();
        const int begun = holdsBegun.load();
        pf::AwaitLoaders();
        pf::SetLoaderHook(nullptr);
        EXPECT_GE(done, 1) << road.what;
        EXPECT_EQ(done, begun) << road.what;
        EXPECT_TRUE(hl::RunUntilQuit(100)) << road.what;
    }
}
