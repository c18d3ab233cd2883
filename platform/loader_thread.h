// A job run beside the program's own thread: reading or setting up something
// slow (a soundfont, the font libraries) off the way to the first frame.
// Whoever needs what the job makes awaits it first; until then the job alone
// touches that state.
#pragma once

#include <thread>

namespace pf {

struct LoaderThread {
    std::thread thread;
};

// Starts the job on a thread of its own; where no thread can be had, runs it
// here and now, which gives the same result later.
inline void StartLoader(LoaderThread* loader, void (*job)()) {
    try {
        loader->thread = std::thread(job);
    } catch (...) {
        job();
    }
}

// Returns once the job has finished (at once when none was started).
inline void AwaitLoader(LoaderThread* loader) {
    if (loader->thread.joinable()) loader->thread.join();
}

}  // namespace pf
