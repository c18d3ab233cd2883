// Things that can stand where a data file belongs without being a regular
// file, and a watchdog for loads that meet a named pipe: a loader that opens a
// pipe the blocking way waits for a writer that never comes, so a test of it
// would hang instead of failing.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace special_files {

enum class Kind { kPipe, kFolder, kZeroDevice, kNullDevice };

struct KindName {
    Kind kind;
    const char* name;
};
inline constexpr KindName kKinds[] = {
    {Kind::kPipe, "named pipe"},
    {Kind::kFolder, "folder"},
    {Kind::kZeroDevice, "character device /dev/zero"},
    {Kind::kNullDevice, "character device /dev/null"},
};

// Puts a thing of `kind` at `path` (nothing may be there yet); a device is
// reached through a symbolic link, as it would be by a path in a data folder.
inline bool Make(Kind kind, const std::string& path) {
    switch (kind) {
        case Kind::kPipe:
            return mkfifo(path.c_str(), 0600) == 0;
        case Kind::kFolder:
            return mkdir(path.c_str(), 0700) == 0;
        case Kind::kZeroDevice:
            return symlink("/dev/zero", path.c_str()) == 0;
        case Kind::kNullDevice:
            return symlink("/dev/null", path.c_str()) == 0;
    }
    return false;
}

inline void Remove(const std::string& path) {
    if (unlink(path.c_str()) != 0) rmdir(path.c_str());
}

// Runs `load` while whatever stands at `path` is in place.  Should the load
// still be running after a long while (it waits inside the open of a pipe),
// the watchdog opens the pipe's writer end, which lets that open return, and
// keeps doing so until the load is over.  True when the load came back by
// itself, false when it needed the watchdog to.
template <typename Load>
bool ReturnsWithoutAWriter(const std::string& path, Load load) {
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;
    bool helped = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (over.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
        while (!done) {
            lock.unlock();
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            lock.lock();
            if (fd >= 0) {
                helped = true;
                close(fd);
            }
            over.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
    });
    load();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    over.notify_all();
    watchdog.join();
    return !helped;
}

}  // namespace special_files
