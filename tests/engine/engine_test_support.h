// Shared by the engine tests: a program started on the headless backend with
// scene handlers of the test's own, which log what each frame saw.
#pragma once

#include "engine/el.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sequencer.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace enginetest {

struct FrameSeen {
    int scene;
    int sceneChanged;
    float frameTime;
};

inline FrameSeen frameLog[64];
inline int frameLogCount;
// Called by every logging handler after it logged, with the scene it runs.
inline void (*onFrame)(int scene);

template <int N>
void LoggingHandler() {
    if (frameLogCount < 64) frameLog[frameLogCount++] = FrameSeen{N, sceneChanged, frameTime};
    if (onFrame != nullptr) onFrame(N);
}

// Forks the test process once the program's loader jobs (the synthesiser and
// soundfont, the font faces) have finished.  The child has only the forking
// thread: a lock that another thread held at the fork (the allocator's, a
// library's) stays held in the child for ever, and its first malloc or its
// exit then hangs.
inline pid_t ForkWithLoadersDone() {
    pf::SequencerSoundFont();
    pf::FinishPreparingFaces();
    return fork();
}

class ProgramTest : public ::testing::Test {
protected:
    SceneHandler saved[kSceneCount];

    void SetUp() override {
        for (int i = 0; i < kSceneCount; ++i) saved[i] = sceneHandlers[i];
        sceneHandlers[1] = LoggingHandler<1>;
        sceneHandlers[2] = LoggingHandler<2>;
        sceneHandlers[3] = LoggingHandler<3>;
        sceneHandlers[4] = LoggingHandler<4>;
        frameLogCount = 0;
        onFrame = nullptr;
    }

    void TearDown() override {
        // End the program the way closing the window does, so that the next
        // test starts from a released engine.
        if (pf::headless::ProgramRunning()) {
            pf::headless::PostCloseRequest();
            pf::headless::RunUntilQuit(1000);
        }
        for (int i = 0; i < kSceneCount; ++i) sceneHandlers[i] = saved[i];
        onFrame = nullptr;
        transitionProgress = 0;
    }

    // Starts the program and takes the messages of start-up.
    void Start(uint32_t startMs = 100000) {
        ASSERT_TRUE(pf::headless::StartProgram(startMs));
        frameLogCount = 0;
    }
};

}  // namespace enginetest
