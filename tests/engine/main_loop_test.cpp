// The main loop: first-frame flag, scene dispatch, frame time, inactivity,
// and the window procedure's handling of moves, mouse and system keys.
#include "engine_test_support.h"

#include <algorithm>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace hl = pf::headless;
using enginetest::frameLog;
using enginetest::frameLogCount;
using enginetest::ProgramTest;

TEST_F(ProgramTest, FirstFrameAfterStartUpRunsTheTitleWithSceneChanged) {
    Start();
    EXPECT_EQ(scene, 1);
    ASSERT_TRUE(hl::RunFrame());
    ASSERT_TRUE(hl::RunFrame());
    ASSERT_EQ(frameLogCount, 2);
    EXPECT_EQ(frameLog[0].scene, 1);
    EXPECT_EQ(frameLog[0].sceneChanged, 1);
    EXPECT_EQ(frameLog[1].scene, 1);
    EXPECT_EQ(frameLog[1].sceneChanged, 0);
}

TEST_F(ProgramTest, SwitchInsideAHandlerIsSeenByTheNewScenesFirstFrame) {
    Start();
    enginetest::onFrame = [](int n) {
        if (n == 1 && frameLogCount == 2) {
            scene = 2;
            prevScene = 0;
        }
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(hl::RunFrame());
    const int expected[4][2] = {{1, 1}, {1, 0}, {2, 1}, {2, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frameLog[i].scene, expected[i][0]) << "frame " << i;
        EXPECT_EQ(frameLog[i].sceneChanged, expected[i][1]) << "frame " << i;
    }
}

TEST_F(ProgramTest, SwitchBetweenFramesIsSeenAsAFirstFrameToo) {
    Start();
    ASSERT_TRUE(hl::RunFrame());
    ASSERT_TRUE(hl::RunFrame());
    scene = 3;  // what the key handler does between frames
    prevScene = 0;
    ASSERT_TRUE(hl::RunFrame());
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_EQ(frameLog[2].scene, 3);
    EXPECT_EQ(frameLog[2].sceneChanged, 1);
    EXPECT_EQ(frameLog[3].sceneChanged, 0);
}

TEST_F(ProgramTest, SwitchToTheSameSceneStartsItOver) {
    Start();
    enginetest::onFrame = [](int n) {
        if (n == 4 && frameLogCount == 3) {
            scene = 4;
            prevScene = 0;
        }
    };
    scene = 4;
    prevScene = 0;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(hl::RunFrame());
    const int expected[5] = {1, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frameLog[i].sceneChanged, expected[i]) << "frame " << i;
}

TEST_F(ProgramTest, SceneOutsideOneToFourRunsNoHandlerButMessagesFlow) {
    Start();
    for (int value : {0, 5, -1, 99}) {
        scene = value;
        prevScene = value;
        if (kOlderBuild) {
            // The older build's limiter is asked only while a scene 1 to 4 is
            // current, so such a pass grants no frame at all.
            EXPECT_EQ(hl::RunPass(), hl::kPassHeld);
        } else {
            ASSERT_TRUE(hl::RunFrame());
        }
    }
    EXPECT_EQ(frameLogCount, 0);
    hl::PostMouseMove(123, 45);
    EXPECT_EQ(hl::RunPass(), hl::kPassMessage);
    EXPECT_EQ(hl::RunPass(), hl::kPassMessage);
    EXPECT_EQ(mouseX, 123);
    EXPECT_EQ(mouseY, 45);
}

TEST_F(ProgramTest, FrameTimeIsTheMillisecondsSinceTheLastFrameWithNoUpperBound) {
    struct Case {
        uint32_t elapsedMs;
        float expected;
    };
    const Case cases[] = {{0, 0.0f}, {1, 0.001f}, {16, 0.016f}, {40, 0.04f}, {100000, 100.0f}, {3600000, 3600.0f}};
    Start(0xFFFFF000u);  // the clock wraps during the run
    ASSERT_TRUE(hl::RunFrame());
    for (const Case& c : cases) {
        hl::AdvanceClockMs(c.elapsedMs);
        ASSERT_TRUE(hl::RunFrame());
        // The older build's limiter holds a frame until its period of 16.667 ms
        // has passed (RunFrame lets a millisecond pass per held pass), so no
        // frame there comes sooner than 17 ms after the last.
        const float expected = kOlderBuild && c.elapsedMs < 17 ? 0.017f : c.expected;
        EXPECT_FLOAT_EQ(frameLog[frameLogCount - 1].frameTime, expected) << c.elapsedMs << " ms";
    }
}

TEST_F(ProgramTest, InactiveFullScreenStopsFramesAndReactivationResetsTheClock) {
    if (!kProfileFullScreen) GTEST_SKIP() << "windowed profile";
    Start();
    ASSERT_TRUE(hl::RunFrame());
    hl::PostActivate(false);
    EXPECT_EQ(hl::RunPass(), hl::kPassMessage);
    EXPECT_EQ(appActive, 0);
    int waitsBefore = hl::WaitMessageCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hl::RunPass(), hl::kPassWaited);
    EXPECT_EQ(hl::WaitMessageCount() - waitsBefore, 5);
    EXPECT_EQ(frameLogCount, 1);
    hl::AdvanceClockMs(5000);
    hl::PostActivate(true);
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_EQ(frameLog[1].frameTime, 0.0f);
}

TEST_F(ProgramTest, WindowedProfileRunsOnWhileInactive) {
    if (kProfileFullScreen) GTEST_SKIP() << "full-screen profile";
    Start();
    hl::PostActivate(false);
    ASSERT_TRUE(hl::RunFrame());
    hl::AdvanceClockMs(30);
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_EQ(appActive, 0);
    EXPECT_FLOAT_EQ(frameLog[1].frameTime, 0.03f);
}

TEST_F(ProgramTest, FullScreenLoopOnlyDispatchesUntilTheFirstActivation) {
    if (!kProfileFullScreen) GTEST_SKIP() << "windowed profile";
    hl::ResetBackend();
    hl::SetActivateOnShow(false);
    // StartProgram resets the backend, so start by hand after the setting.
    ASSERT_EQ(elSystem::StartUp(nullptr, 1), 1);
    EXPECT_EQ(elSystem::RunLoopPass(), elSystem::kLoopWaited);
    EXPECT_EQ(frameLogCount, 0);
    hl::PostActivate(true);
    EXPECT_EQ(elSystem::RunLoopPass(), elSystem::kLoopMessage);
    if (kOlderBuild) {
        // The older build's limiter counts its first period from start-up.
        EXPECT_EQ(elSystem::RunLoopPass(), elSystem::kLoopHeld);
        hl::AdvanceClockMs(17);
    }
    EXPECT_EQ(elSystem::RunLoopPass(), elSystem::kLoopFrame);
    EXPECT_EQ(frameLogCount, 1);
    pf::PostMessage(pf::kMsgClose, 0, 0);
    while (elSystem::RunLoopPass() != elSystem::kLoopQuit) {
    }
}

TEST_F(ProgramTest, MoveTakesSixteenBitSignedCoordinates) {
    struct Case {
        uint32_t word;
        int expected;
    };
    const Case cases[] = {{0, 0}, {100, 100}, {32767, 32767}, {32768, 32768}, {32769, -32767}, {65535, -1}};
    Start();
    for (const Case& c : cases) {
        pf::SendMessage(pf::kMsgMove, 0, static_cast<intptr_t>(c.word | (c.word << 16)));
        EXPECT_EQ(windowX, c.expected) << c.word;
        EXPECT_EQ(windowY, c.expected) << c.word;
        EXPECT_EQ(presentDstRect.left, c.expected);
        EXPECT_EQ(presentDstRect.right, c.expected + screenWidth);
        EXPECT_EQ(presentDstRect.bottom, c.expected + screenHeight);
    }
}

TEST_F(ProgramTest, MouseButtonsSetHeldFlagsButDoubleClicksDoNot) {
    Start();
    hl::PostMouseMove(500, 70000);  // the field is 16 bits wide
    hl::PostMouseButton(hl::kLeftButton, true);
    hl::PostMouseButton(hl::kRightButton, true);
    while (hl::QueuedMessageCount() > 0) hl::RunPass();
    EXPECT_EQ(mouseX, 500);
    EXPECT_EQ(mouseY, 70000 & 0xFFFF);
    EXPECT_EQ(leftHeld, 1);
    EXPECT_EQ(rightHeld, 1);
    hl::PostMouseButton(hl::kLeftButton, false);
    hl::PostMouseButton(hl::kLeftButton, true);  // the quick second press: a double-click
    while (hl::QueuedMessageCount() > 0) hl::RunPass();
    EXPECT_EQ(leftHeld, 0);
    hl::PostMouseButton(hl::kRightButton, false);
    while (hl::QueuedMessageCount() > 0) hl::RunPass();
    EXPECT_EQ(rightHeld, 0);
}

TEST_F(ProgramTest, SystemKeysReachNeitherTheGameNorTheDefaults) {
    Start();
    ASSERT_TRUE(hl::RunFrame());
    currentKey = 0;
    hl::PostKeyDown(pf::kVkMenu);
    hl::PostKeyDown(pf::kVkF1 + 3);  // Alt+F4
    hl::PostKeyUp(pf::kVkF1 + 3);
    hl::PostKeyUp(pf::kVkMenu);
    hl::PostKeyDown(pf::kVkF10);
    hl::PostKeyUp(pf::kVkF10);
    for (int i = 0; i < 10; ++i) hl::RunPass();
    EXPECT_EQ(currentKey, 0);
    EXPECT_TRUE(pf::MainWindowExists());
    EXPECT_TRUE(hl::ProgramRunning());
    EXPECT_EQ(closingState, 0);
    EXPECT_EQ(pf::SendMessage(pf::kMsgSysCommand, pf::kSysCommandScreenSave | 0x3, 0), 0);
}

TEST_F(ProgramTest, KeyUpClearsCurrentKeyOnlyForThatKey) {
    Start();
    currentKey = 'B';  // as the key handler leaves it after A, then B
    hl::PostKeyUp('A');
    hl::RunPass();
    EXPECT_EQ(currentKey, 'B');
    hl::PostKeyUp('B');
    hl::RunPass();
    EXPECT_EQ(currentKey, 0);
}

TEST_F(ProgramTest, FullScreenHidesTheCursorWhenTheMouseComesOverTheWindow) {
    if (!kProfileFullScreen) GTEST_SKIP() << "windowed profile";
    Start();
    EXPECT_TRUE(hl::CursorVisible());
    hl::PostMouseMove(10, 10);
    while (hl::QueuedMessageCount() > 0) hl::RunPass();
    EXPECT_FALSE(hl::CursorVisible());
    EXPECT_EQ(pf::SendMessage(pf::kMsgSetCursor, 0, 0), 1);
}

TEST_F(ProgramTest, WindowedCursorHidesOverTheClientAreaOnceAndComesBack) {
    if (kProfileFullScreen) GTEST_SKIP() << "full-screen profile";
    Start();
    int calls = hl::ShowCursorCalls();
    hl::SetCursorPos(windowX + 10, windowY + 10);
    ASSERT_TRUE(hl::RunFrame());
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_FALSE(hl::CursorVisible());
    EXPECT_EQ(hl::ShowCursorCalls() - calls, 1);
    hl::SetCursorPos(windowX + screenWidth, windowY + 10);  // the right edge is outside
    ASSERT_TRUE(hl::RunFrame());
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_TRUE(hl::CursorVisible());
    EXPECT_EQ(hl::ShowCursorCalls() - calls, 2);
    hl::SetCursorPos(windowX, windowY);
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_FALSE(hl::CursorVisible());
    hl::PostActivate(false);  // a deactivation always brings it back
    hl::RunPass();
    EXPECT_TRUE(hl::CursorVisible());
    EXPECT_EQ(cursorShown, 1);
}

TEST_F(ProgramTest, SecondCopyEndsInStartUpWithoutAWindow) {
    Start();
    ASSERT_EQ(instanceMutex, 1);
    pid_t child = enginetest::ForkWithLoadersDone();
    if (child == 0) {
        // The child shares the parent's lock scope: it is a second copy.
        int loopRuns = elSystem::StartUp(nullptr, 1);
        _exit(loopRuns == 0 && mainWindow == 0 && hl::RaiseRequestCount() == 1 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Without a display the program says why on standard error, gives the lock
// back at once and ends with 1, where it used to end with 0 as if nothing
// had happened (or, on SDL's fall-back driver, run on unseen).
TEST_F(ProgramTest, NoWindowEndsWithCodeOneAndGivesTheLockBack) {
    hl::ResetBackend();
    hl::FailWindowCreation(true);
    testing::internal::CaptureStderr();
    const int code = WinMain(nullptr, nullptr, "", 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(mainWindow, 0);
    EXPECT_EQ(instanceMutex, 0);
    EXPECT_EQ(hl::FramesRun(), 0u);
    EXPECT_EQ(said.rfind("orvante: no window can be opened", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Another copy finds the lock free: the failed start did not keep it.
    pid_t child = enginetest::ForkWithLoadersDone();
    if (child == 0) _exit(pf::AcquireInstanceLock("ORVANTE:ElMutex") == 1 ? 0 : 1);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // And the next start with a display opens its window.
    hl::FailWindowCreation(false);
    Start();
    EXPECT_TRUE(hl::MainWindowShown());
}
