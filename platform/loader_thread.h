// A job run beside the program's own thread: reading or setting up something
// slow (a soundfont, the font libraries) off the way to the first frame.
// Whoever needs what the job makes awaits it first; until then the job alone
// touches that state.  Whoever tears down something a job may still be using
// (SDL's audio, SDL itself) awaits every job first.
//
// A job may end the process itself (the synthesiser's library calls exit
// when it cannot make threads).  The exit handlers then run on the job's
// thread while the program's thread may be awaiting that same job, so the
// two never share anything that one of them could change under the other:
// a waiter sleeps on the job's end, which a job that ends the process never
// reaches, and only a job that has ended is joined, by one thread, under
// the loader's lock.  The exiting thread's handlers never wait for their own
// job and never touch its thread, and nothing here has a destructor that
// could end the process on its own or wait for the program's thread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>

namespace pf {

struct LoaderThread {
    std::mutex lock;                // guards thread and joinable; held for a moment only
    pthread_t thread{};             // the job's thread, while joinable
    bool joinable = false;          // a thread was made and nobody has joined it yet
    std::atomic<bool> ended{true};  // the job on that thread has returned
    void (*job)() = nullptr;        // for the job's thread, set before it is made
    int niceness = 0;
    bool listed = false;            // in the list AwaitLoaders walks
    // A job still running when the program's statics are destroyed is
    // awaited; on its own thread (when the job itself ends the process) it
    // is left as it is.
    ~LoaderThread();
};

// Starts the job on a thread of its own, which first steps `niceness` steps
// down in scheduling priority (it and any thread it starts then give way to
// the program's own thread).  Where no thread can be had, runs the job here
// and now, at the caller's own priority; that gives the same result later.
// A job this loader started before is awaited first.
void StartLoader(LoaderThread* loader, void (*job)(), int niceness = 0);

// Returns once the job has finished and its thread has ended (at once when
// none was started).  Never returns while the job runs on, even when the job
// ends the process meanwhile: the process then ends with the job's exit code.
// On the job's own thread, which runs the exit handlers when the job itself
// ends the process, it returns at once: a thread cannot wait for itself.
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
// For tests: the steps down in priority the calling thread was asked to take
// as a job's own thread (0 on any other thread, the program's own included).
// At the lowest priority already the asking is all there is to see.
int LoaderStepsAsked();

}  // namespace pf
