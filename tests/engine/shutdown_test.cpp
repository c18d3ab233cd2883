// The error box, and the shutdown on both roads to the end: once, in order,
// with the single-instance lock given back.
#include "engine_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

namespace hl = pf::headless;
using enginetest::frameLogCount;
using enginetest::ProgramTest;

namespace {

// Whether another process could take the single-instance lock now.
bool LockFreeForAnotherCopy() {
    pid_t child = fork();
    if (child == 0) _exit(pf::AcquireInstanceLock("ORVANTE:ElMutex") == 1 ? 0 : 1);
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(ErrorBox, ShowsOperationAndMessageUnderTheCaptionAndBeeps) {
    hl::ResetBackend();
    EXPECT_EQ(elSystem::ShowErrorBox("elDraw::LoadObject", "BMPファイルを読み込めません", -5), 0);
    ASSERT_EQ(hl::BoxCount(), 1);
    EXPECT_STREQ(hl::Box(0)->caption, "エラー発生");
    EXPECT_STREQ(hl::Box(0)->text, "elDraw::LoadObject : BMPファイルを読み込めません");
    EXPECT_EQ(hl::BeepCount(), 1);
}

TEST(ErrorBox, OverlongTextIsCutNotOverrun) {
    hl::ResetBackend();
    std::string longMessage(600, 'x');
    elSystem::ShowErrorBox("elDraw::LoadObject", longMessage.c_str(), 0);
    ASSERT_EQ(hl::BoxCount(), 1);
    EXPECT_EQ(std::strlen(hl::Box(0)->text), 255u);
}

TEST_F(ProgramTest, EscRoadShutsDownOnceAndEndsWithoutAnotherFrame) {
    Start();
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_FALSE(LockFreeForAnotherCopy());
    int boxes = hl::BoxCount();
    // What the key handler does for Esc.
    EXPECT_EQ(elSystem::Shutdown(), 1);
    elSystem::PostQuitMessage(0);
    EXPECT_EQ(closingState, 2);
    EXPECT_EQ(shutdownDone, 1);
    EXPECT_EQ(instanceMutex, 0);
    EXPECT_TRUE(LockFreeForAnotherCopy());
    int frames = frameLogCount;
    EXPECT_TRUE(hl::RunUntilQuit(100));
    EXPECT_EQ(frameLogCount, frames);
    EXPECT_FALSE(pf::MainWindowExists());
    EXPECT_EQ(hl::MinimizeCount(), kProfileFullScreen ? 1 : 0);
    EXPECT_EQ(hl::BoxCount(), boxes);  // the shutdown reports nothing
}

TEST_F(ProgramTest, CloseRoadShutsDownOnceAndPostsNothingMore) {
    Start();
    ASSERT_TRUE(hl::RunFrame());
    hl::PostCloseRequest();
    EXPECT_EQ(hl::RunPass(), hl::kPassMessage);  // the close: shutdown, destroy, quit posted
    EXPECT_EQ(closingState, 2);
    EXPECT_EQ(shutdownDone, 1);
    EXPECT_FALSE(pf::MainWindowExists());
    EXPECT_EQ(hl::QueuedMessageCount(), 1);     // only the quit message
    EXPECT_EQ(hl::RunPass(), hl::kPassQuit);
    EXPECT_EQ(hl::MinimizeCount(), kProfileFullScreen ? 1 : 0);
    EXPECT_TRUE(LockFreeForAnotherCopy());
}

TEST_F(ProgramTest, SecondShutdownAndLateCloseDoNothing) {
    Start();
    elSystem::Shutdown();
    int minimized = hl::MinimizeCount();
    int queued = hl::QueuedMessageCount();
    EXPECT_EQ(elSystem::Shutdown(), 1);
    EXPECT_EQ(hl::MinimizeCount(), minimized);
    EXPECT_EQ(hl::QueuedMessageCount(), queued);
    // A close that meets a shutdown in progress (state 1) only destroys the window.
    closingState = 1;
    pf::SendMessage(pf::kMsgClose, 0, 0);
    EXPECT_EQ(hl::MinimizeCount(), minimized);
    EXPECT_FALSE(pf::MainWindowExists());
    EXPECT_TRUE(hl::RunUntilQuit(100));
}

TEST_F(ProgramTest, ProgramStartsAgainAfterItEnded) {
    for (int run = 0; run < 3; ++run) {
        Start();
        ASSERT_TRUE(hl::RunFrame());
        EXPECT_EQ(enginetest::frameLog[0].sceneChanged, 1) << "run " << run;
        EXPECT_EQ(shutdownDone, 0);
        hl::PostCloseRequest();
        ASSERT_TRUE(hl::RunUntilQuit(100));
        EXPECT_EQ(hl::MinimizeCount(), kProfileFullScreen ? 1 : 0);
    }
}
