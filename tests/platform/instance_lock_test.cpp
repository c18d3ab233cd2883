// The single-instance lock: one holder at a time across processes of the user
// whatever their environment, released on request and on exit, a file name that
// stays inside its folder, a folder only the user can write to, nothing of
// another user's taken for a running copy, no file left behind, nobody else's
// file removed, and no forked child keeping the lock.
#include "platform/platform.h"
#include "tests/platform/temp_runtime_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sched.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/prctl.h>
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

int CountContaining(const std::string& folder, const std::string& part) {
    int n = 0;
    for (const std::string& name : FilesIn(folder)) {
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

// Sets or clears $XDG_RUNTIME_DIR, and puts it back as it was at the end.
struct RuntimeDirVariable {
    std::string saved;
    bool hadSaved;
    RuntimeDirVariable() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadSaved = old != nullptr;
        if (old) saved = old;
    }
    ~RuntimeDirVariable() { Set(hadSaved ? saved.c_str() : nullptr); }
    static void Set(const char* value) {
        if (value != nullptr) setenv("XDG_RUNTIME_DIR", value, 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
};

// A process of its own that tries to take the lock and, when it did, holds it
// until it is killed (at the end of the test at the latest).
struct LockHolderProcess {
    pid_t pid = -1;
    int result = -99;
    explicit LockHolderProcess(const char* name) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            char got = static_cast<char>(pf::AcquireInstanceLock(name) + 1);
            (void)!write(ready[1], &got, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char got = 0;
        if (read(ready[0], &got, 1) == 1) result = got - 1;
        close(ready[0]);
    }
    ~LockHolderProcess() {
        if (pid > 0) Kill(pid);
    }
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;
};

// How many of this process's open descriptors refer to `folder` or to
// something in it.
int DescriptorsInto(const std::string& folder) {
    std::set<std::pair<dev_t, ino_t>> inside;
    struct stat info;
    if (lstat(folder.c_str(), &info) == 0) inside.insert({info.st_dev, info.st_ino});
    for (const std::string& n : FilesIn(folder)) {
        if (lstat((folder + "/" + n).c_str(), &info) == 0) inside.insert({info.st_dev, info.st_ino});
    }
    int count = 0;
    for (const std::string& n : FilesIn("/proc/self/fd")) {
        if (fstat(std::atoi(n.c_str()), &info) == 0 && inside.count({info.st_dev, info.st_ino}) != 0) {
            ++count;
        }
    }
    return count;
}

bool IsPrivateFolderOfOurOwn(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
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
    LockHolderProcess holder("ORVANTE:ElMutex");
    ASSERT_EQ(holder.result, 1);
    EXPECT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 0);
    Kill(holder.pid);
    holder.pid = -1;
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

// The user's runtime folder holds the lock only when it is a private folder of
// the user's own; else the user's own fallback folder does, made with mode 0700
// when missing.  When that is not fit either, nobody can be trusted to hold the
// lock: the program runs as the only copy and nothing is made.
TEST(InstanceLock, OnlyAPrivateFolderOfTheUsersOwnHoldsTheLock) {
    enum Shape {
        kPrivate,
        kGroupMayRead,
        kAnyoneMayWrite,
        kLinkToPrivate,
        kPlainFile,
        kMissing,
        kOtherUsers,
    };
    enum Where { kInRuntime, kInFallback, kNowhere };
    struct Case {
        const char* what;
        Shape runtime;
        Shape fallback;
        Where where;
    };
    const Case cases[] = {
        {"runtime private", kPrivate, kMissing, kInRuntime},
        {"runtime group may read", kGroupMayRead, kMissing, kInFallback},
        {"runtime anyone may write", kAnyoneMayWrite, kMissing, kInFallback},
        {"runtime a link to a private folder", kLinkToPrivate, kMissing, kInFallback},
        {"runtime a plain file", kPlainFile, kMissing, kInFallback},
        {"runtime missing", kMissing, kMissing, kInFallback},
        {"runtime another user's", kOtherUsers, kMissing, kInFallback},
        {"fallback already there", kMissing, kPrivate, kInFallback},
        {"fallback group may read", kMissing, kGroupMayRead, kNowhere},
        {"fallback anyone may write", kMissing, kAnyoneMayWrite, kNowhere},
        {"fallback a link to a private folder", kMissing, kLinkToPrivate, kNowhere},
        {"fallback a plain file", kMissing, kPlainFile, kNowhere},
        {"fallback another user's", kGroupMayRead, kOtherUsers, kNowhere},
    };
    // Puts a thing of the given shape at `path`; returns the folder the lock's
    // file would lie in if the lock went through it ("" when none could).
    auto make = [](const std::string& path, Shape shape) -> std::string {
        switch (shape) {
            case kPrivate: mkdir(path.c_str(), 0700); return path;
            case kGroupMayRead: mkdir(path.c_str(), 0700); chmod(path.c_str(), 0750); return path;
            case kAnyoneMayWrite: mkdir(path.c_str(), 0700); chmod(path.c_str(), 0777); return path;
            case kLinkToPrivate:
                mkdir((path + "-target").c_str(), 0700);
                (void)!symlink((path + "-target").c_str(), path.c_str());
                return path + "-target";
            case kPlainFile: close(open(path.c_str(), O_CREAT | O_WRONLY, 0600)); return "";
            case kMissing: return path;  // where the lock makes its fallback
            case kOtherUsers:
                mkdir(path.c_str(), 0700);
                (void)!chown(path.c_str(), kOtherUid, kOtherUid);
                return path;
        }
        return "";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.runtime == kOtherUsers || c.fallback == kOtherUsers) && geteuid() != 0) {
            continue;  // only root can give a folder to another user
        }
        PrivateFolder base;
        const std::string runtime = base.path + "/runtime";
        const std::string fallback = base.path + "/own";
        const std::string runtimeReach = make(runtime, c.runtime);
        const std::string fallbackReach = make(fallback, c.fallback);
        struct stat fallbackBefore {};
        const bool fallbackWasThere = lstat(fallback.c_str(), &fallbackBefore) == 0;
        pf::SetInstanceLockFolders(runtime.c_str(), fallback.c_str());
        pf::SetInstanceLockScope("");

        const int result = pf::AcquireInstanceLock("ORVANTE:ElMutex");
        EXPECT_EQ(result, c.where == kNowhere ? -1 : 1);
        EXPECT_EQ(FilesIn(runtimeReach).size(), c.where == kInRuntime ? 1u : 0u);
        EXPECT_EQ(FilesIn(fallbackReach).size(), c.where == kInFallback ? 1u : 0u);
        if (c.where == kInFallback) {
            EXPECT_TRUE(IsPrivateFolderOfOurOwn(fallback));
        }
        if (c.where == kInRuntime) {  // the fallback is made only when needed
            struct stat none;
            EXPECT_NE(lstat(fallback.c_str(), &none), 0);
        }
        if (fallbackWasThere) {  // a fallback that is there is never changed
            struct stat after;
            ASSERT_EQ(lstat(fallback.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, fallbackBefore.st_ino);
            EXPECT_EQ(after.st_mode, fallbackBefore.st_mode);
            EXPECT_EQ(after.st_uid, fallbackBefore.st_uid);
        }
        pf::ReleaseInstanceLock();
        EXPECT_TRUE(FilesIn(runtimeReach).empty());
        EXPECT_TRUE(FilesIn(fallbackReach).empty());
        pf::SetInstanceLockFolders(nullptr, nullptr);
    }
}

// Without stand-ins the lock lives in /run/user/UID when that is a private
// folder of the user's own, else in /tmp/orvante-UID; $XDG_RUNTIME_DIR, even
// naming a private folder of the user's own, decides nothing.
TEST(InstanceLock, TheUsersOwnFoldersHoldTheLockWhateverTheEnvironment) {
    PrivateFolder elsewhere;
    RuntimeDirVariable variable;
    RuntimeDirVariable::Set(elsewhere.path.c_str());
    pf::SetInstanceLockFolders(nullptr, nullptr);
    const std::string uid = std::to_string(geteuid());
    const std::string runtime = "/run/user/" + uid;
    const std::string expected = IsPrivateFolderOfOurOwn(runtime) ? runtime : "/tmp/orvante-" + uid;
    const std::string scope = "defaults-" + std::to_string(getpid());
    pf::SetInstanceLockScope(scope.c_str());
    ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
    EXPECT_EQ(CountContaining(expected, scope), 1);
    EXPECT_TRUE(FilesIn(elsewhere.path).empty());
    pf::ReleaseInstanceLock();
    EXPECT_EQ(CountContaining(expected, scope), 0);
    pf::SetInstanceLockScope("");
}

// Copies of one user started from different places (a desktop launcher sets
// $XDG_RUNTIME_DIR, an su shell or a cron job may not, two sessions set two
// folders) meet at one lock: the second copy is refused.
TEST(InstanceLock, TheRuntimeVariableNeverSplitsTheLock) {
    enum Value { kFolderA, kFolderB, kUnset };
    struct Case {
        const char* what;
        Value holder;
        Value second;
        bool runtimeFit;
    };
    const Case cases[] = {
        {"two private folders", kFolderA, kFolderB, true},
        {"set, then unset", kFolderA, kUnset, true},
        {"unset, then set", kUnset, kFolderA, true},
        {"two private folders, no fit runtime folder", kFolderA, kFolderB, false},
        {"set, then unset, no fit runtime folder", kFolderA, kUnset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRuntimeDir dir;
        if (!c.runtimeFit) chmod(dir.path.c_str(), 0755);
        PrivateFolder a;
        PrivateFolder b;
        RuntimeDirVariable variable;
        auto value = [&](Value v) -> const char* {
            if (v == kUnset) return nullptr;
            return v == kFolderA ? a.path.c_str() : b.path.c_str();
        };
        pf::SetInstanceLockScope("");

        RuntimeDirVariable::Set(value(c.holder));
        ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
        EXPECT_EQ(dir.FileCount(), c.runtimeFit ? 1 : 0);
        EXPECT_EQ(dir.FallbackFileCount(), c.runtimeFit ? 0 : 1);
        EXPECT_TRUE(FilesIn(a.path).empty());

        // The second copy is started with its own value of the variable.
        RuntimeDirVariable::Set(value(c.second));
        EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 0);  // refused: the first copy runs
        EXPECT_TRUE(FilesIn(a.path).empty());
        EXPECT_TRUE(FilesIn(b.path).empty());
        pf::ReleaseInstanceLock();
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

    // A forked child of the holder that lets go leaves the holder's file and
    // lock alone.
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

// When the holder's file was removed from outside and a later copy took the
// lock on a new file of that name, the first holder letting go removes nothing
// of the later one's: that file and its lock stay, and a third copy is refused.
TEST(InstanceLock, ALaterHoldersFileOutlivesTheFirstHoldersRelease) {
    TempRuntimeDir dir;
    pf::SetInstanceLockScope("");
    ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
    std::vector<std::string> files = dir.Files();
    ASSERT_EQ(files.size(), 1u);
    const std::string path = dir.path + "/" + files[0];
    ASSERT_EQ(unlink(path.c_str()), 0);

    LockHolderProcess second("ORVANTE:ElMutex");
    ASSERT_EQ(second.result, 1);
    struct stat seconds;
    ASSERT_EQ(lstat(path.c_str(), &seconds), 0);

    pf::ReleaseInstanceLock();
    struct stat after {};
    EXPECT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, seconds.st_ino);
    EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 0);
    EXPECT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 0);
}

// A holder letting go removes the name only while it still refers to the file
// it holds; whatever else was put in its place stays.
TEST(InstanceLock, LettingGoRemovesOnlyTheHeldFile) {
    enum Kind { kHeldFile, kLinkToHeldFile, kOtherFile };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {
        {"the held file", kHeldFile},
        {"a link to the held file", kLinkToHeldFile},
        {"another file of the user's", kOtherFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRuntimeDir dir;
        pf::SetInstanceLockScope("");
        ASSERT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
        std::vector<std::string> files = dir.Files();
        ASSERT_EQ(files.size(), 1u);
        const std::string path = dir.path + "/" + files[0];
        const std::string moved = dir.path + "/moved";
        switch (c.kind) {
            case kHeldFile: break;
            case kLinkToHeldFile:
                ASSERT_EQ(rename(path.c_str(), moved.c_str()), 0);
                ASSERT_EQ(symlink(moved.c_str(), path.c_str()), 0);
                break;
            case kOtherFile:
                ASSERT_EQ(unlink(path.c_str()), 0);
                close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
                break;
        }
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        pf::ReleaseInstanceLock();
        struct stat after;
        const bool stays = lstat(path.c_str(), &after) == 0;
        EXPECT_EQ(stays, c.kind != kHeldFile);
        if (stays) {
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
    }
}

// A child forked from a holder, without exec (SDL's message box is one), keeps
// neither the lock's file nor its folder open, and does not let go for the
// parent: the lock stays the parent's while both live, and once the parent
// lets go, exits or is killed, the next copy starts while the child lives on.
TEST(InstanceLock, AForkedChildOfTheHolderDoesNotKeepTheLock) {
    enum End { kLetsGo, kExits, kIsKilled };
    struct Case {
        const char* what;
        End end;
    };
    const Case cases[] = {
        {"the holder lets go", kLetsGo},
        {"the holder exits", kExits},
        {"the holder is killed", kIsKilled},
    };
    // The holder's child outlives the holder; as its new parent this process
    // can reap it.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRuntimeDir dir;
        pf::SetInstanceLockScope("");
        int fromHolder[2];
        int fromChild[2];
        int toHolder[2];
        ASSERT_EQ(pipe(fromHolder), 0);
        ASSERT_EQ(pipe(fromChild), 0);
        ASSERT_EQ(pipe(toHolder), 0);
        // However the case ends, neither process outlives it.
        struct Processes {
            pid_t holder = -1;
            pid_t child = -1;
            ~Processes() {
                if (child > 0) kill(child, SIGKILL);
                if (holder > 0) Kill(holder);
                if (child > 0) waitpid(child, nullptr, 0);  // ours once the holder is gone
            }
        } processes;
        const pid_t holder = processes.holder = fork();
        if (holder == 0) {
            int facts[2] = {pf::AcquireInstanceLock("ORVANTE:ElMutex"), -1};
            pid_t child = fork();
            if (child == 0) {
                int held = DescriptorsInto(dir.path);
                (void)!write(fromChild[1], &held, sizeof held);
                pause();
                _exit(0);
            }
            facts[1] = static_cast<int>(child);
            (void)!write(fromHolder[1], facts, sizeof facts);
            char how = 0;
            if (read(toHolder[0], &how, 1) != 1) _exit(1);
            if (how == 'g') {
                pf::ReleaseInstanceLock();
                (void)!write(fromHolder[1], &how, 1);
                pause();
            }
            std::exit(0);  // lets go at exit
        }
        for (int fd : {fromHolder[1], fromChild[1], toHolder[0]}) close(fd);
        int facts[2] = {};
        int childHeld = -1;
        ASSERT_EQ(read(fromHolder[0], facts, sizeof facts), static_cast<ssize_t>(sizeof facts));
        ASSERT_EQ(read(fromChild[0], &childHeld, sizeof childHeld), static_cast<ssize_t>(sizeof childHeld));
        const pid_t child = processes.child = facts[1];
        ASSERT_EQ(facts[0], 1);
        ASSERT_GT(child, 0);
        EXPECT_EQ(childHeld, 0);  // neither the file nor the folder open
        EXPECT_EQ(dir.FileCount(), 1);
        EXPECT_EQ(AcquireInChild("ORVANTE:ElMutex"), 0);  // still the holder's

        char done = 0;
        switch (c.end) {
            case kLetsGo:
                ASSERT_EQ(write(toHolder[1], "g", 1), 1);
                ASSERT_EQ(read(fromHolder[0], &done, 1), 1);
                break;
            case kExits:
                ASSERT_EQ(write(toHolder[1], "x", 1), 1);
                waitpid(holder, nullptr, 0);
                processes.holder = -1;
                break;
            case kIsKilled:
                Kill(holder);
                processes.holder = -1;
                break;
        }
        EXPECT_EQ(kill(child, 0), 0);  // the child lives on
        EXPECT_EQ(pf::AcquireInstanceLock("ORVANTE:ElMutex"), 1);
        pf::ReleaseInstanceLock();
        for (int fd : {fromHolder[0], fromChild[0], toHolder[1]}) close(fd);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

namespace {

// What lies at each of the lock's places in a case of the report test.
enum class Place { kMissing, kPrivate, kGroupMayRead, kLink, kPlainFile, kOtherUsers, kCannotBeMade };
enum class LockFileShape { kNone, kPipe, kLink, kHeldByACopy };

struct UnusableLockCase {
    const char* what;
    Place runtime;
    Place fallback;
    LockFileShape file;  // in the runtime folder, which is then private
    int result;
    // What standard error gets from two tries, {R}, {F} and {L} standing for
    // the runtime folder, the fallback folder and the lock file's path.
    const char* said;
};

#define UNUSABLE "orvante: the single-instance lock could not be used (tried "
#define UNGUARDED "); a second copy would not be refused\n"
const UnusableLockCase kUnusableLockCases[] = {
    {"fallback another user's", Place::kMissing, Place::kOtherUsers, LockFileShape::kNone, -1,
     UNUSABLE "{R}: missing, {F}: owned by another user" UNGUARDED},
    {"both open to others", Place::kPlainFile, Place::kGroupMayRead, LockFileShape::kNone, -1,
     UNUSABLE "{R}: not a folder, {F}: open to other users (mode 0750)" UNGUARDED},
    {"both links", Place::kLink, Place::kLink, LockFileShape::kNone, -1,
     UNUSABLE "{R}: a link, {F}: a link" UNGUARDED},
    {"fallback cannot be made", Place::kMissing, Place::kCannotBeMade, LockFileShape::kNone, -1,
     UNUSABLE "{R}: missing, {F}: No such file or directory" UNGUARDED},
    {"a pipe in the file's place", Place::kPrivate, Place::kMissing, LockFileShape::kPipe, -1,
     UNUSABLE "{L}: not a plain file of the user's own" UNGUARDED},
    {"a link in the file's place", Place::kPrivate, Place::kMissing, LockFileShape::kLink, -1,
     UNUSABLE "{L}: a link" UNGUARDED},
    {"held by a running copy", Place::kPrivate, Place::kMissing, LockFileShape::kHeldByACopy, 0, ""},
    {"free", Place::kPrivate, Place::kMissing, LockFileShape::kNone, 1, ""},
};
#undef UNUSABLE
#undef UNGUARDED

void MakePlace(const std::string& path, Place place) {
    switch (place) {
        case Place::kMissing:
        case Place::kCannotBeMade: break;
        case Place::kPrivate: mkdir(path.c_str(), 0700); break;
        case Place::kGroupMayRead: mkdir(path.c_str(), 0700); chmod(path.c_str(), 0750); break;
        case Place::kLink:
            mkdir((path + "-target").c_str(), 0700);
            (void)!symlink((path + "-target").c_str(), path.c_str());
            break;
        case Place::kPlainFile: close(open(path.c_str(), O_CREAT | O_WRONLY, 0600)); break;
        case Place::kOtherUsers:
            mkdir(path.c_str(), 0700);
            (void)!chown(path.c_str(), kOtherUid, kOtherUid);
            break;
    }
}

std::string Replace(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// Runs in a fresh process (nothing reported yet): tries the lock twice as the
// case lays out its places, and exits 0 when both tries gave the case's result
// and standard error got exactly the case's text; that text goes out again for
// the parent.
[[noreturn]] void TryTheLockTwice(const UnusableLockCase& c) {
    int code = 1;
    std::string said;
    {
        PrivateFolder base;
        const std::string runtime = base.path + "/runtime";
        const std::string fallback = base.path + (c.fallback == Place::kCannotBeMade ? "/none/own" : "/own");
        MakePlace(runtime, c.runtime);
        MakePlace(fallback, c.fallback);
        pf::SetInstanceLockFolders(runtime.c_str(), fallback.c_str());
        pf::SetInstanceLockScope("");
        std::string lockPath;
        if (c.file != LockFileShape::kNone) {  // learn the file's name from a try that works
            if (pf::AcquireInstanceLock("ORVANTE:ElMutex") == 1) lockPath = runtime + "/" + FilesIn(runtime).at(0);
            pf::ReleaseInstanceLock();
        }
        if (c.file == LockFileShape::kPipe) mkfifo(lockPath.c_str(), 0600);
        if (c.file == LockFileShape::kLink) {
            close(open((base.path + "/target").c_str(), O_CREAT | O_WRONLY, 0600));
            (void)!symlink((base.path + "/target").c_str(), lockPath.c_str());
        }
        std::unique_ptr<LockHolderProcess> holder;
        if (c.file == LockFileShape::kHeldByACopy) holder = std::make_unique<LockHolderProcess>("ORVANTE:ElMutex");

        testing::internal::CaptureStderr();
        const int first = pf::AcquireInstanceLock("ORVANTE:ElMutex");
        pf::ReleaseInstanceLock();
        const int second = pf::AcquireInstanceLock("ORVANTE:ElMutex");
        pf::ReleaseInstanceLock();
        said = testing::internal::GetCapturedStderr();

        std::string expected = Replace(c.said, "{R}", runtime);
        expected = Replace(expected, "{F}", fallback);
        expected = Replace(expected, "{L}", lockPath);
        code = first == c.result && second == c.result && said == expected ? 0 : 1;
        pf::SetInstanceLockFolders(nullptr, nullptr);
    }
    std::fputs(said.c_str(), stderr);
    std::exit(code);
}

}  // namespace

// A lock that cannot be used leaves the program running unguarded against a
// second copy, which standard error says once, naming each place tried and
// why it was unfit.  A lock a running copy holds is no failure and is not
// reported, nor is a lock taken.
TEST(InstanceLockDeathTest, AnUnusableLockIsSaidOnceAHeldOneNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing reported yet
    for (const UnusableLockCase& c : kUnusableLockCases) {
        if ((c.runtime == Place::kOtherUsers || c.fallback == Place::kOtherUsers) && geteuid() != 0) {
            continue;  // only root can give a folder to another user
        }
        EXPECT_EXIT(TryTheLockTwice(c), ::testing::ExitedWithCode(0), c.said[0] != '\0' ? "could not be used" : "^$")
            << c.what;
    }
}
