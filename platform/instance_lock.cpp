// The single-instance lock: an advisory lock (flock) on a file in a folder that
// only the user can write to.  The kernel drops the lock when the holder exits,
// however it exits, so a crashed copy never blocks the next one; a holder that
// lets go (or ends normally) also removes its file, so runs leave nothing behind.
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/missing_piece.h"

namespace pf {

namespace {

int lockFd = -1;
int lockDirFd = -1;
pid_t lockTaker = 0;  // the process that took the lock; only it removes the file
char lockFile[160];
char lockScope[64];
bool exitHookSet = false;
bool forkHookSet = false;
// Stand-ins for /run/user/UID and /tmp/orvante-UID that tests set; empty: those.
char userFolderOverride[256];
char fallbackFolderOverride[256];

// Only letters, digits, '-' and '.' reach the file name; anything else (a '/',
// a ':', a byte of another script) becomes '_', and a hash of the whole name
// keeps names that differ only in such characters apart.
void SafeFileName(const char* name, char* out, size_t outSize) {
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p != '\0'; ++p) {
        hash = (hash ^ static_cast<uint8_t>(*p)) * 16777619u;
    }
    char cleaned[64];
    size_t n = 0;
    for (const char* p = name; *p != '\0' && n < sizeof cleaned - 1; ++p) {
        char c = *p;
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.';
        cleaned[n++] = plain ? c : '_';
    }
    cleaned[n] = '\0';
    std::snprintf(out, outSize, "orvante-%s%s%s-%08x.lock", lockScope[0] ? lockScope : "",
                  lockScope[0] ? "-" : "", cleaned, hash);
}

// What the lock tried and why each try failed.  A lock that cannot be used
// leaves the program unguarded against a second copy, which the user would
// otherwise never learn; the line that says so names these.
struct LockTries {
    char entry[2][sizeof lockFile + sizeof userFolderOverride + 64];
    int count = 0;
    void Add(const char* path, const char* file, const char* why) {
        if (count == 2) return;
        std::snprintf(entry[count++], sizeof entry[0], "%s%s%s: %s", path, file ? "/" : "", file ? file : "",
                      why);
    }
    void Report() const {
        const char* tried[2] = {entry[0], entry[1]};
        ReportMissingPiece(MissingPiece::kInstanceLock, "the single-instance lock could not be used", tried, count,
                           "a second copy would not be refused");
    }
};

// Why opening `path` (in the folder `dir`) without following links failed
// with `err`, in the user's words.  A link is told by looking, since the error
// for one depends on what else the open asked for.
const char* OpenFailure(int dir, const char* path, int err) {
    struct stat info;
    if ((err == ELOOP || err == ENOTDIR) && fstatat(dir, path, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode)) {
        return "a link";
    }
    switch (err) {
        case ENOENT: return "missing";
        case ENOTDIR: return "not a folder";
        default: return std::strerror(err);
    }
}

// A folder fit to hold the lock: a real folder (not a link to one), owned by
// this user, that nobody else may read, write or enter.  Anyone else could
// otherwise put a file of theirs where ours goes.  An open descriptor, or -1
// with the reason added to `tries`.
int OpenPrivateFolder(const char* path, LockTries* tries) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        tries->Add(path, nullptr, OpenFailure(AT_FDCWD, path, errno));
        return -1;
    }
    struct stat info;
    const char* unfit = nullptr;
    char mode[48];
    if (fstat(fd, &info) != 0) {
        unfit = std::strerror(errno);
    } else if (!S_ISDIR(info.st_mode)) {
        unfit = "not a folder";
    } else if (info.st_uid != geteuid()) {
        unfit = "owned by another user";
    } else if ((info.st_mode & 077) != 0) {
        std::snprintf(mode, sizeof mode, "open to other users (mode %04o)", static_cast<unsigned>(info.st_mode & 07777));
        unfit = mode;
    }
    if (unfit != nullptr) {
        tries->Add(path, nullptr, unfit);
        close(fd);
        return -1;
    }
    return fd;
}

// The folder follows from the user's id alone, never from the environment:
// copies started from a desktop launcher, an su shell or a cron job see
// different $XDG_RUNTIME_DIR values (or none), and each would otherwise keep a
// lock of its own beside the others.  The user's runtime folder /run/user/UID
// when it is fit (it is made by the login manager, never by us), else a folder
// of our own in /tmp (made with mode 0700 on first use).  -1 when neither is
// fit (each folder and why it was unfit added to `tries`): then nobody can be
// trusted to hold the lock.  `path` gets the folder's path.
int OpenLockFolder(char (&path)[sizeof userFolderOverride], LockTries* tries) {
    const long uid = static_cast<long>(geteuid());
    if (userFolderOverride[0] != '\0') std::snprintf(path, sizeof path, "%s", userFolderOverride);
    else std::snprintf(path, sizeof path, "/run/user/%ld", uid);
    int fd = OpenPrivateFolder(path, tries);
    if (fd >= 0) return fd;
    if (fallbackFolderOverride[0] != '\0') std::snprintf(path, sizeof path, "%s", fallbackFolderOverride);
    else std::snprintf(path, sizeof path, "/tmp/orvante-%ld", uid);
    if (mkdir(path, 0700) != 0 && errno != EEXIST) {
        tries->Add(path, nullptr, std::strerror(errno));
        return -1;
    }
    return OpenPrivateFolder(path, tries);
}

void ReleaseAtExit() { ReleaseInstanceLock(); }

// A forked child (SDL shows its X11 message box from one) would otherwise keep
// the lock's open file for as long as it lives, and a copy started after the
// parent ended would find the lock still held.  The child only forgets its
// copies: no unlock (the lock belongs to the open file it shares with the
// parent) and no removal, so the lock stays with the parent.
void ForgetLockInChild() {
    if (lockFd < 0) return;
    close(lockFd);
    close(lockDirFd);
    lockFd = -1;
    lockDirFd = -1;
}

}  // namespace

void SetInstanceLockFolders(const char* userFolder, const char* fallbackFolder) {
    std::snprintf(userFolderOverride, sizeof userFolderOverride, "%s", userFolder ? userFolder : "");
    std::snprintf(fallbackFolderOverride, sizeof fallbackFolderOverride, "%s", fallbackFolder ? fallbackFolder : "");
}

void SetInstanceLockScope(const char* scope) {
    std::snprintf(lockScope, sizeof lockScope, "%s", scope ? scope : "");
    for (char* p = lockScope; *p != '\0'; ++p) {
        if (*p == '/' || *p == '.') *p = '_';
    }
}

int AcquireInstanceLock(const char* name) {
    if (name == nullptr) return -1;
    ReleaseInstanceLock();  // one lock per process
    char file[sizeof lockFile];
    SafeFileName(name, file, sizeof file);
    char folder[sizeof userFolderOverride];
    LockTries tries;
    int dir = OpenLockFolder(folder, &tries);
    if (dir < 0) {
        tries.Report();
        return -1;
    }
    // A few rounds: a holder removes the file as it lets go, and a file that
    // was locked just after its removal is no longer the lock.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        int fd = openat(dir, file, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {  // a link in its place, or no right to make it
            tries.Add(folder, file, OpenFailure(dir, file, errno));
            break;
        }
        struct stat opened;
        // Only a plain file of our own can tell of a running copy; anything
        // else was put there by someone else and is left alone.
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid()) {
            tries.Add(folder, file, "not a plain file of the user's own");
            close(fd);
            break;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            close(dir);
            if (err == EWOULDBLOCK) return 0;  // a running copy holds it: not a failure
            tries.Add(folder, file, std::strerror(err));
            tries.Report();
            return -1;
        }
        struct stat named;
        if (fstatat(dir, file, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            lockFd = fd;
            lockDirFd = dir;
            lockTaker = getpid();
            std::memcpy(lockFile, file, sizeof lockFile);
            if (!exitHookSet) exitHookSet = std::atexit(ReleaseAtExit) == 0;
            if (!forkHookSet) forkHookSet = pthread_atfork(nullptr, nullptr, ForgetLockInChild) == 0;
            return 1;
        }
        close(fd);
        if (round == kRounds - 1) tries.Add(folder, file, "replaced each time it was locked");
    }
    close(dir);
    tries.Report();
    return -1;
}

// The file goes first, while the lock is still held, so that whoever opened it
// meanwhile sees it gone after taking the lock and starts over.  Closing our
// descriptor then frees the lock.  Only the file we hold is removed: when ours
// was removed from outside, the name may by now be a later holder's file, and
// removing that would let a third copy start beside it.  No explicit unlock,
// and no removal in a forked child that still has our descriptor (one made
// without the fork handlers): it shares the open file with its parent, and
// either would free or hide the parent's lock.
void ReleaseInstanceLock() {
    if (lockFd < 0) return;
    if (lockTaker == getpid()) {
        struct stat held;
        struct stat named;
        if (fstat(lockFd, &held) == 0 &&
            fstatat(lockDirFd, lockFile, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            unlinkat(lockDirFd, lockFile, 0);
        }
    }
    close(lockFd);
    close(lockDirFd);
    lockFd = -1;
    lockDirFd = -1;
}

}  // namespace pf
