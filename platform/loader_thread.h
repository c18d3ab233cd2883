// A job run beside the program's own thread: reading or setting up something
// slow (a soundfont, the font libraries) off the way to the first frame.
// Whoever needs what the job makes awaits it first; until then the job alone
// touches that state.  Whoever tears down something a job may still be using
// (SDL's audio, SDL itself) awaits every job first.
#pragma once

#include <thread>

namespace pf {

struct LoaderThread {
    std::thread thread;
    bool listed = false;  // in the list AwaitLoaders walks
    // A job still running when the program's statics are destroyed is
    // awaited (or, on its own thread, let go) rather than left to end the
    // process through std::thread's destructor.
    ~LoaderThread();
};

// Starts the job on a thread of its own, which first steps `niceness` steps
// down in scheduling priority (it and any thread it starts then give way to
// the program's own thread).  Where no thread can be had, runs the job here
// and now, at the caller's own priority; that gives the same result later.
void StartLoader(LoaderThread* loader, void (*job)(), int niceness = 0);

// Returns once the job has finished (at once when none was started).  On the
// job's own thread, which runs the exit handlers when the job itself ends the
// process, it returns at once: a thread cannot wait for itself.  The thread
// is then let go, so that nothing at the exit tries to wait for it again.
void AwaitLoader(LoaderThread* loader);

// Awaits every job ever started.
void AwaitLoaders();

// For tests: called at the start of every job, on the thread that runs it
// (after its priority was lowered).  Null for none.
using LoaderHook = void (*)();
void SetLoaderHook(LoaderHook hook);
// For tests: while set, no thread can be made for a job, so StartLoader runs
// it in place.
void SetLoaderThreadsUnavailable(bool unavailable);

}  // namespace pf
