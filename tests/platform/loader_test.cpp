// The loader jobs: closing the sound output waits for a loader still at work,
// only a loader on a thread of its own gives way in priority, and a loader
// that ends the process ends it with its own exit code, whoever waits for it.
#include "platform/loader_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/mixer.h"
#include "platform/sequencer.h"
#include "tests/platform/loader_hold.h"

namespace hl = pf::headless;

namespace {

using loaderhold::HoldThenMark;
using loaderhold::holdsBegun;
using loaderhold::holdsDone;

// Sets a loader hook for the test's length; the loaders have finished when
// it is taken away.
struct LoaderHookFor {
    explicit LoaderHookFor(pf::LoaderHook hook) {
        holdsBegun = holdsDone = 0;
        pf::SetLoaderHook(hook);
    }
    ~LoaderHookFor() {
        pf::AwaitLoaders();
        pf::SetLoaderHook(nullptr);
        pf::SetLoaderThreadsUnavailable(false);
    }
};

int ThreadPriority() {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

std::atomic<int> jobPriority{0};
std::atomic<int> jobStepsAsked{0};
std::atomic<pid_t> jobThread{0};
void RecordPriority() {
    jobThread = gettid();
    jobPriority = ThreadPriority();
    jobStepsAsked = pf::LoaderStepsAsked();
}

constexpr int kLowestPriority = 19;

// Giving way can be seen only from above the lowest priority.  A suite run
// at that priority (nice -n 19) rises one step for the test's length where it
// may (as root may), and steps back down after.
struct AboveTheLowestPriority {
    bool rose = false;
    AboveTheLowestPriority() {
        if (ThreadPriority() == kLowestPriority)
            rose = setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowestPriority - 1) == 0;
    }
    ~AboveTheLowestPriority() {
        if (rose) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowestPriority);
    }
};

// A loader of the test's own, which ends the process from its thread, and
// another one held back meanwhile.  The child of each death test steps
// through the stages; the parent never leaves stage 0.
pf::LoaderThread ending;
pf::LoaderThread other;
std::atomic<int> stage{0};
void ReachStage(int s) {
    stage = s;
    stage.notify_all();
}
void AwaitStage(int s) {
    for (int now = stage.load(); now < s; now = stage.load()) stage.wait(now);
}
void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// What the synthesiser's set-up registers: an exit handler that awaits its
// loader, which runs on the loader's own thread when the loader ends the
// process.
void AwaitEnding() { pf::AwaitLoader(&ending); }
void AwaitOther() { pf::AwaitLoader(&other); }

// Each road ends the process with 0 should the program's wait return while
// the loader is ending it.
struct WaitRoad {
    const char* what;
    void (*child)();
};
const WaitRoad kWaitRoads[] = {
    {"the program waits before the loader ends the process",
     [] {
         std::atexit(AwaitEnding);
         pf::StartLoader(&ending, [] {
             AwaitStage(1);
             Pause(20);  // the program is inside its wait by now
             std::exit(3);
         });
         ReachStage(1);
         pf::AwaitLoader(&ending);
         std::_Exit(0);
     }},
    {"the program waits once the exit handlers have awaited the loader",
     [] {
         // Registered first, so run after AwaitEnding on the loader's thread.
         std::atexit([] {
             ReachStage(2);
             Pause(50);  // time for a wait that returns to end the process
         });
         std::atexit(AwaitEnding);
         pf::StartLoader(&ending, [] { std::exit(3); });
         AwaitStage(2);
         pf::AwaitLoader(&ending);
         std::_Exit(0);
     }},
    {"the program and the exit handlers wait for another loader together",
     [] {
         pf::StartLoader(&other, [] {
             AwaitStage(2);
             Pause(20);  // both are inside their waits by now
         });
         std::atexit(AwaitOther);
         std::atexit([] { ReachStage(2); });  // run first on the ending loader's thread
         pf::StartLoader(&ending, [] {
             AwaitStage(1);
             std::exit(3);
         });
         ReachStage(1);
         pf::AwaitLoader(&other);
         pf::AwaitLoader(&ending);
         std::_Exit(0);
     }},
};

}  // namespace

TEST(Loader, ReleasingTheSoundDeviceWaitsForTheSynthesiserLoader) {
    hl::SetAudioDeviceMissing(false);
    hl::ResetBackend();
    pf::StopSequencer();  // so that the start below sets the synthesiser up anew
    pf::SoundDevice* device = pf::CreateSoundDevice();
    ASSERT_NE(device, nullptr);
    LoaderHookFor hold(HoldThenMark);
    pf::StartSequencer();
    pf::ReleaseSoundDevice(device);
    EXPECT_EQ(holdsDone.load(), 1);
    EXPECT_FALSE(hl::AudioIsOpen());
    pf::StopSequencer();
}

// The synthesiser's loader steps down in priority on its own thread only: run
// in place for want of a thread, it is the program's own thread.  Where the
// suite stands at the lowest priority and may not rise, the steps the loader
// asks for are all there is to check.
TEST(Loader, OnlyALoaderOnItsOwnThreadGivesWay) {
    const AboveTheLowestPriority standing;
    const int before = ThreadPriority();
    ASSERT_EQ(errno, 0);
    struct Road {
        const char* what;
        bool threads;
    };
    for (const Road road : {Road{"in place", false}, Road{"own thread", true}}) {
        pf::StopSequencer();
        LoaderHookFor record(RecordPriority);
        pf::SetLoaderThreadsUnavailable(!road.threads);
        jobThread = 0;
        pf::StartSequencer();
        pf::SequencerSoundFont();  // waits for the loader
        EXPECT_EQ(ThreadPriority(), before) << road.what;
        ASSERT_NE(jobThread.load(), 0) << road.what;
        EXPECT_EQ(jobThread.load() != gettid(), road.threads) << road.what;
        if (road.threads) {
            EXPECT_GT(jobStepsAsked.load(), 0) << road.what;
        } else {
            EXPECT_EQ(jobStepsAsked.load(), 0) << road.what;
        }
        if (!road.threads || before == kLowestPriority) {
            EXPECT_EQ(jobPriority.load(), before) << road.what;
        } else {
            EXPECT_GT(jobPriority.load(), before) << road.what;
        }
    }
    pf::StopSequencer();
}

// The synthesiser's library ends the process from the loader's thread when it
// cannot start threads of its own; the exit handlers then run on that thread,
// which must not wait for itself nor leave a thread for the exit to abort on.
TEST(LoaderDeathTest, ALoaderThatEndsTheProcessEndsItWithItsOwnCode) {
    pf::AwaitLoaders();  // the child starts with no loader at work
    EXPECT_EXIT(
        {
            pf::SetLoaderHook([] { std::exit(3); });
            pf::StopSequencer();
            pf::StartSequencer();
            pf::SequencerSoundFont();  // waits for the loader, which ends the process
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

// Whenever the program starts to wait for a loader that ends the process, the
// wait lasts until the process is gone, and no exit handler on the loader's
// thread waits for the program or pulls the loader's thread from under it.
TEST(LoaderDeathTest, WaitingForALoaderThatEndsTheProcessLastsUntilItsEnd) {
    pf::AwaitLoaders();  // the child starts with no loader at work
    for (const WaitRoad& road : kWaitRoads) {
        // A child that never ends (two threads joining one thread can hang
        // for good) is ended by the alarm, and fails, rather than hold up
        // the run: the roads take a fraction of a second.
        EXPECT_EXIT(
            {
                alarm(10);
                road.child();
            },
            ::testing::ExitedWithCode(3), "")
            << road.what;
    }
}
