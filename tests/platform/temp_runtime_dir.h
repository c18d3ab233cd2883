// Folders of the test's own for the single-instance lock while the object
// lives: `path`, private and ours, stands in for /run/user/UID, and `fallback`
// (not made until the lock needs it) for /tmp/orvante-UID.  What the lock
// leaves in them can be listed.
#pragma once

#include "platform/platform.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

// Removes what the test made at `path`: a folder with all it holds, or a
// file, link or pipe.  Links are never followed, so nothing outside goes.
inline void RemoveAll(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        unlink(path.c_str());
        return;
    }
    for (const std::string& n : FilesIn(path)) RemoveAll(path + "/" + n);
    rmdir(path.c_str());
}

// A folder of mode 0700 of our own in /tmp, removed with its contents.
struct PrivateFolder {
    std::string path;
    PrivateFolder() {
        char pattern[] = "/tmp/orvante-locktest-XXXXXX";
        const char* made = mkdtemp(pattern);  // mode 0700, ours
        if (made == nullptr) std::abort();    // no folder: the test cannot run at all
        path = made;
    }
    ~PrivateFolder() { RemoveAll(path); }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
};

struct TempRuntimeDir {
    PrivateFolder user;
    std::string path = user.path;
    std::string fallback = user.path + "-own";
    TempRuntimeDir() { pf::SetInstanceLockFolders(path.c_str(), fallback.c_str()); }
    ~TempRuntimeDir() {
        pf::ReleaseInstanceLock();
        pf::SetInstanceLockFolders(nullptr, nullptr);
        RemoveAll(fallback);
    }
    TempRuntimeDir(const TempRuntimeDir&) = delete;
    TempRuntimeDir& operator=(const TempRuntimeDir&) = delete;
    std::vector<std::string> Files() const { return FilesIn(path); }
    int FileCount() const { return static_cast<int>(Files().size()); }
    int FallbackFileCount() const { return static_cast<int>(FilesIn(fallback).size()); }
};

// A process that holds an flock on `path` until it is killed.
inline pid_t HoldFlock(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        int fd = open(path.c_str(), O_RDWR);
        char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char ok = 0;
    bool held = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
    if (!held) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

inline void Kill(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Kills the holder however the test ends, so no paused child outlives it.
struct FlockHolder {
    pid_t pid;
    explicit FlockHolder(const std::string& path) : pid(path.empty() ? -1 : HoldFlock(path)) {}
    ~FlockHolder() {
        if (pid > 0) Kill(pid);
    }
    FlockHolder(const FlockHolder&) = delete;
    FlockHolder& operator=(const FlockHolder&) = delete;
};
