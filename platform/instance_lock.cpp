// The single-instance lock: an advisory lock (flock) on a file in the user's
// runtime folder.  The kernel drops the lock when the holder exits, however it
// exits, so a crashed copy never blocks the next one.
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

int lockFd = -1;
char lockScope[64];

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
    if (cleaned[0] == '.') cleaned[0] = '_';  // never "." or ".." or a hidden file
    std::snprintf(out, outSize, "%s%s%s-%08x.lock", lockScope[0] ? lockScope : "",
                  lockScope[0] ? "-" : "", cleaned, hash);
}

// $XDG_RUNTIME_DIR when it is an absolute path to a folder, else /tmp (where
// the user id in the name keeps users apart).
bool LockPath(const char* name, char* out, size_t outSize) {
    char file[160];
    SafeFileName(name, file, sizeof file);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    int written;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
        written = std::snprintf(out, outSize, "%s/orvante-%s", runtime, file);
    } else {
        written = std::snprintf(out, outSize, "/tmp/orvante-%ld-%s", static_cast<long>(getuid()), file);
    }
    return written > 0 && static_cast<size_t>(written) < outSize;
}

}  // namespace

void SetInstanceLockScope(const char* scope) {
    std::snprintf(lockScope, sizeof lockScope, "%s", scope ? scope : "");
    for (char* p = lockScope; *p != '\0'; ++p) {
        if (*p == '/' || *p == '.') *p = '_';
    }
}

int AcquireInstanceLock(const char* name) {
    if (name == nullptr) return -1;
    ReleaseInstanceLock();  // one lock per process
    char path[4200];
    if (!LockPath(name, path, sizeof path)) return -1;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? 0 : -1;
    }
    lockFd = fd;
    return 1;
}

// Closing our descriptor frees the lock.  No explicit unlock: a forked child
// shares the open file with its parent, and an unlock there would free the
// parent's lock too.
void ReleaseInstanceLock() {
    if (lockFd < 0) return;
    close(lockFd);
    lockFd = -1;
}

}  // namespace pf
