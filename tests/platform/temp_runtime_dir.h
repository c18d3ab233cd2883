// A private runtime folder of the test's own, set as $XDG_RUNTIME_DIR while
// the object lives; what the lock leaves in it can be listed.
#pragma once

#include "platform/platform.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

struct TempRuntimeDir {
    std::string path;
    std::string saved;
    bool hadSaved;
    TempRuntimeDir() {
        char pattern[] = "/tmp/orvante-locktest-XXXXXX";
        path = mkdtemp(pattern);  // mode 0700, ours
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadSaved = old != nullptr;
        if (old) saved = old;
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~TempRuntimeDir() {
        pf::ReleaseInstanceLock();
        for (const std::string& n : Files()) unlink((path + "/" + n).c_str());
        rmdir(path.c_str());
        if (hadSaved) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
    std::vector<std::string> Files() const { return FilesIn(path); }
    int FileCount() const { return static_cast<int>(Files().size()); }

    static std::vector<std::string> FilesIn(const std::string& folder) {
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
