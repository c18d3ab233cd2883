// The loader jobs: closing the sound output waits for a loader still at work,
// only a loader on a thread of its own gives way in priority, and a loader
// that ends the process ends it with its own exit code.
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
std::atomic<pid_t> jobThread{0};
void RecordPriority() {
    jobThread = gettid();
    jobPriority = ThreadPriority();
}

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
// in place for want of a thread, it is the program's own thread.
TEST(Loader, OnlyALoaderOnItsOwnThreadGivesWay) {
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
        if (!road.threads) {
            EXPECT_EQ(jobPriority.load(), before) << road.what;
        } else if (before < 19) {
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
