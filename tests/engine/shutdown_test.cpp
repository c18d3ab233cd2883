// The error box, and the shutdown on both roads to the end: once, in order,
// with the single-instance lock given back.
#include "engine_test_support.h"
#include "tests/platform/temp_runtime_dir.h"
#include "platform/sequencer.h"

#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

namespace hl = pf::headless;
using enginetest::frameLogCount;
using enginetest::ProgramTest;

namespace {

// Whether another process could take the single-instance lock now.
bool LockFreeForAnotherCopy() {
    pid_t child = enginetest::ForkWithLoadersDone();
    if (child == 0) {
        bool free = pf::AcquireInstanceLock("ORVANTE:ElMutex") == 1;
        pf::ReleaseInstanceLock();
        _exit(free ? 0 : 1);
    }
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

TEST_F(ProgramTest, RunsLeaveNoLockFileBehind) {
    TempRuntimeDir dir;
    Start();
    EXPECT_EQ(dir.FileCount(), 1);
    hl::PostCloseRequest();
    ASSERT_TRUE(hl::RunUntilQuit(100));
    EXPECT_EQ(dir.FileCount(), 0);

    // A process that ends while its game still runs (a runner, a test).  The
    // child lets the synthesiser finish loading first, so that the leak check
    // of the sanitizer build finds no thread of that library still starting.
    pid_t child = enginetest::ForkWithLoadersDone();
    if (child == 0) {
        const bool running = hl::StartProgram() && dir.FileCount() == 1;
        pf::SequencerSoundFont();
        std::exit(running ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.FileCount(), 0);
}

// Another user's file in the lock's place, locked, is not a copy of ours
// running: the game starts as the only copy and leaves that file alone.
TEST_F(ProgramTest, AnotherUsersLockFileDoesNotKeepTheGameFromStarting) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempRuntimeDir dir;
    Start();
    std::vector<std::string> files = dir.Files();
    ASSERT_EQ(files.size(), 1u);
    const std::string path = dir.path + "/" + files[0];
    hl::PostCloseRequest();
    ASSERT_TRUE(hl::RunUntilQuit(100));

    close(open(path.c_str(), O_CREAT | O_WRONLY, 0644));
    ASSERT_EQ(chown(path.c_str(), 54321, 54321), 0);
    FlockHolder holder(path);
    ASSERT_GT(holder.pid, 0);
    EXPECT_TRUE(hl::StartProgram());
    EXPECT_TRUE(pf::MainWindowExists());
    EXPECT_EQ(hl::RaiseRequestCount(), 0);
    ASSERT_TRUE(hl::RunFrame());
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 54321u);
}
