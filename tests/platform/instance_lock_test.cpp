// The single-instance lock: one holder at a time across processes, released
// on request and on exit, and a file name that stays inside its folder.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The result of AcquireInstanceLock in a child process (the lock is the
// kernel's, per open file, so only another process shows the contention).
int AcquireInChild(const char* name) {
    pid_t child = fork();
    if (child == 0) _exit(pf::AcquireInstanceLock(name) + 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 1 : -99;
}

struct TempRuntimeDir {
    std::string path;
    std::string saved;
    bool hadSaved;
    TempRuntimeDir() {
        char pattern[] = "/tmp/orvante-locktest-XXXXXX";
        path = mkdtemp(pattern);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadSaved = old != nullptr;
        if (old) saved = old;
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~TempRuntimeDir() {
        pf::ReleaseInstanceLock();
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") unlink((path + "/" + n).c_str());
            }
            closedir(d);
        }
        rmdir(path.c_str());
        if (hadSaved) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
    int FileCount() const {
        int n = 0;
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") ++n;
            }
            closedir(d);
        }
        return n;
    }
};

}  // namespace

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("");
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 1);  // nobody holds it
    ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 0);
    EXPECT_EQ(AcquireInChild("OTHER:ElMutex"), 1);    // another name is another lock
    pf::ReleaseInstanceLock();
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 1);
}

TEST(InstanceLock, ExitOfTheHolderFreesTheLock) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t holder = fork();
    if (holder == 0) {
        close(pipeFds[0]);
        char ok = pf::AcquireInstanceLock("ORVANTE:ElMutex") == 1 ? 'y' : 'n';
        (void)!write(pipeFds[1], &ok, 1);
        pause();  // holds the lock until killed
        _exit(0);
    }
    close(pipeFds[1]);
    char ok = 0;
    ASSERT_EQ(read(pipeFds[0], &ok, 1), 1);
    close(pipeFds[0]);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 0);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
}

TEST(InstanceLock, NamesCannotLeaveTheRuntimeFolder) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("../../scope/x");
    const char* names[] = {"../../../etc/passwd", "/tmp/evil", "..", "a/b:c\\d", "ＯＲＶＡＮＴＥ"};
    for (const char* name : names) {
        ASSERT_EQ(pf::AcquireInstanceLock(name), 1) << name;
        pf::ReleaseInstanceLock();
    }
    EXPECT_EQ(dir.FileCount(), 5);  // each name its own file, all inside the folder
    pf::SetInstanceLockScope("");
}

TEST(InstanceLock, ScopesKeepHoldersApart) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("test-a");
    ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
    pf::SetInstanceLockScope("test-b");
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 1);
    pf::SetInstanceLockScope("test-a");
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 0);
    pf::SetInstanceLockScope("");
}
