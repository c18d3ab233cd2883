// The single-instance lock: one holder at a time across processes, released
// on request and on exit, a file name that stays inside its folder, a folder
// only the user can write to, nothing of another user's taken for a running
// copy, and no file left behind.
#include "platform/platform.h"
#include "tests/platform/temp_runtime_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sched.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A uid that no account on a test machine uses.
constexpr uid_t kOtherUid = 54321;

// The result of AcquireInstanceLock in a child process (the lock is the
// kernel's, per open file, so only another process shows the contention).
int AcquireInChild(const char* name) {
    pid_t child = fork();
    if (child == 0) {
        int result = pf::AcquireInstanceLock(name);
        pf::ReleaseInstanceLock();
        _exit(result + 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 1 : -99;
}

std::string OwnFolder() { return "/tmp/orvante-" + std::to_string(geteuid()); }

int CountContaining(const std::string& folder, const std::string& part) {
    int n = 0;
    for (const std::string& name : TempRuntimeDir::FilesIn(folder)) {
        if (name.find(part) != std::string::npos) ++n;
    }
    return n;
}

// The name the lock's file gets in `dir` for this name and the current scope.
std::string LockFileName(const TempRuntimeDir& dir, const char* name) {
    if (pf::AcquireInstanceLock(name) != 1) return "";
    std::vector<std::string> files = dir.Files();
    pf::ReleaseInstanceLock();
    return files.size() == 1 ? files[0] : "";
}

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
    std::set<std::string> files;
    for (const char* name : names) {
        ASSERT_EQ(pf::AcquireInstanceLock(name), 1) << name;
        std::vector<std::string> held = dir.Files();
        ASSERT_EQ(held.size(), 1u) << name;  // its file lies inside the folder
        files.insert(held[0]);
        pf::ReleaseInstanceLock();
    }
    EXPECT_EQ(files.size(), 5u);  // each name its own file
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

// $XDG_RUNTIME_DIR is used only when it is a private folder of the user's own;
// anything else sends the lock to the user's own folder in /tmp, made with
// mode 0700.
TEST(InstanceLock, OnlyAPrivateFolderOfTheUsersOwnHoldsTheLock) {
    struct Case {
        const char* what;
        bool needsRoot;  // only root can give a folder to another user
        bool inRuntime;
    };
    const Case cases[] = {
        {"private", false, true},        {"group may read", false, false},
        {"anyone may write", false, false}, {"a link to a private folder", false, false},
        {"relative", false, false},      {"a plain file", false, false},
        {"unset", false, false},         {"another user's", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) continue;
        TempRuntimeDir dir;
        std::string linked = dir.path + "-link";
        std::string plain = dir.path + "-file";
        std::string what = c.what;
        if (what == "group may read") chmod(dir.path.c_str(), 0750);
        if (what == "anyone may write") chmod(dir.path.c_str(), 0777);
        if (what == "a link to a private folder") {
            ASSERT_EQ(symlink(dir.path.c_str(), linked.c_str()), 0);
            setenv("XDG_RUNTIME_DIR", linked.c_str(), 1);
        }
        if (what == "relative") setenv("XDG_RUNTIME_DIR", dir.path.c_str() + 1, 1);
        if (what == "a plain file") {
            close(open(plain.c_str(), O_CREAT | O_WRONLY, 0700));
            setenv("XDG_RUNTIME_DIR", plain.c_str(), 1);
        }
        if (what == "unset") unsetenv("XDG_RUNTIME_DIR");
        if (what == "another user's") {
            ASSERT_EQ(chown(dir.path.c_str(), kOtherUid, kOtherUid), 0);
        }

        std::string scope = "folder-case-" + std::to_string(getpid());
        pf::SetInstanceLockScope(scope.c_str());
        ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
        EXPECT_EQ(dir.FileCount(), c.inRuntime ? 1 : 0);
        EXPECT_EQ(CountContaining(OwnFolder(), scope), c.inRuntime ? 0 : 1);
        if (!c.inRuntime) {
            struct stat own;
            ASSERT_EQ(lstat(OwnFolder().c_str(), &own), 0);
            EXPECT_TRUE(S_ISDIR(own.st_mode));
            EXPECT_EQ(own.st_mode & 07777, 0700u);
            EXPECT_EQ(own.st_uid, geteuid());
        }
        pf::ReleaseInstanceLock();
        EXPECT_EQ(CountContaining(OwnFolder(), scope), 0);
        pf::SetInstanceLockScope("");
        unlink(linked.c_str());
        unlink(plain.c_str());
        (void)!chown(dir.path.c_str(), geteuid(), getegid());
    }
}

// Whatever lies in the lock file's place and is not a plain file of the user's
// own was put there by someone else: it never passes for a running copy (the
// program then runs as the only one) and it is left as it was.
TEST(InstanceLock, WhatIsNotTheUsersOwnFileIsNeverARunningCopy) {
    enum Kind { kOtherUsersHeldFile, kLinkToAHeldFile, kPipe, kFolder };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {
        {"another user's file, locked", kOtherUsersHeldFile},
        {"a link to a locked file", kLinkToAHeldFile},
        {"a named pipe", kPipe},
        {"a folder", kFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == kOtherUsersHeldFile && geteuid() != 0) continue;  // chown needs root
        TempRuntimeDir dir;
        pf::SetInstanceLockScope("");
        std::string name = LockFileName(dir, "ORVANTE:ElMutex");
        ASSERT_FALSE(name.empty());
        std::string path = dir.path + "/" + name;
        std::string target = dir.path + "/target";
        switch (c.kind) {
            case kOtherUsersHeldFile:
                close(open(path.c_str(), O_CREAT | O_WRONLY, 0644));
                ASSERT_EQ(chown(path.c_str(), kOtherUid, kOtherUid), 0);
                break;
            case kLinkToAHeldFile:
                close(open(target.c_str(), O_CREAT | O_WRONLY, 0600));
                ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
                break;
            case kPipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
            case kFolder: ASSERT_EQ(mkdir(path.c_str(), 0700), 0); break;
        }
        bool held = c.kind == kOtherUsersHeldFile || c.kind == kLinkToAHeldFile;
        FlockHolder holder(held ? (c.kind == kLinkToAHeldFile ? target : path) : std::string());
        if (held) {
            ASSERT_GT(holder.pid, 0);
        }
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);

        EXPECT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), -1);
        pf::ReleaseInstanceLock();

        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);  // still there, untouched
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (c.kind == kFolder) rmdir(path.c_str());
    }
}

TEST(InstanceLock, NoFileOutlivesItsHolder) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("");
    // Let go of by hand.
    ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
    EXPECT_EQ(dir.FileCount(), 1);
    pf::ReleaseInstanceLock();
    EXPECT_EQ(dir.FileCount(), 0);

    // A holder that ends normally without letting go.
    pid_t child = fork();
    if (child == 0) std::exit(pf::AcquireInstanceLock("ORVANTE:ElMutex") == 1 ? 0 : 1);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.FileCount(), 0);

    // A forked child of the holder closes its copy but leaves the holder's file
    // and lock alone.
    ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
    child = fork();
    if (child == 0) {
        pf::ReleaseInstanceLock();
        std::exit(0);
    }
    waitpid(child, nullptr, 0);
    EXPECT_EQ(dir.FileCount(), 1);
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 0);
    pf::ReleaseInstanceLock();
    EXPECT_EQ(dir.FileCount(), 0);
}

// Holders come and go as fast as they can; each lets go by removing the file.
// Whoever locked a file just removed must notice and start over, or two
// processes would hold the lock at once.
TEST(InstanceLock, NeverTwoHoldersWhileFilesComeAndGo) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("");
    struct Shared {
        std::atomic<int> holders;
        std::atomic<int> overlaps;
        std::atomic<int> taken;
    };
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared{};
    constexpr int kProcesses = 6;
    constexpr int kRounds = 400;
    pid_t children[kProcesses];
    for (pid_t& child : children) {
        child = fork();
        if (child == 0) {
            for (int i = 0; i < kRounds; ++i) {
                if (pf::AcquireInstanceLock("ORVANTE:ElMutex") != 1) continue;
                if (shared->holders.fetch_add(1) != 0) shared->overlaps.fetch_add(1);
                shared->taken.fetch_add(1);
                for (int spin = 0; spin < 200; ++spin) sched_yield();
                shared->holders.fetch_sub(1);
                pf::ReleaseInstanceLock();
            }
            _exit(0);
        }
    }
    for (pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(shared->overlaps.load(), 0);
    EXPECT_GT(shared->taken.load(), 0);
    EXPECT_EQ(dir.FileCount(), 0);
    munmap(memory, sizeof(Shared));
}
