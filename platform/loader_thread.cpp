// See loader_thread.h.
#include "platform/loader_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace pf {

namespace {

// The program has two loaders; a few more fit.  Loaders are listed by the
// program's own thread, and the list may be walked from any thread that runs
// the exit handlers, so an entry is written before the count that shows it.
constexpr int kMaxLoaders = 8;
LoaderThread* listed[kMaxLoaders];
std::atomic<int> listedCount{0};

std::atomic<LoaderHook> hook{nullptr};
std::atomic<bool> threadsUnavailable{false};

// The loader whose job the calling thread runs, on a job's own thread: the
// exit handlers run there when the job ends the process, and must not wait
// for it.  Plain data, so nothing of it is torn down at the thread's end.
thread_local const LoaderThread* ownLoader = nullptr;
thread_local int stepsAsked = 0;

constexpr int kLowestPriority = 19;  // the largest niceness there is

void List(LoaderThread* loader) {
    if (loader->listed) return;
    const int n = listedCount.load(std::memory_order_relaxed);
    if (n == kMaxLoaders) return;  // not reached: the program has two
    listed[n] = loader;
    loader->listed = true;
    listedCount.store(n + 1, std::memory_order_release);
}

// Steps the calling thread `steps` steps down from where it stands (never
// past the lowest priority).  Linux keeps a niceness for each thread.
void StepDown(int steps) {
    stepsAsked = steps;
    if (steps <= 0) return;
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, self);
    if (now == -1 && errno != 0) return;
    const int wanted = now + steps < kLowestPriority ? now + steps : kLowestPriority;
    setpriority(PRIO_PROCESS, self, wanted);
}

void Run(void (*job)()) {
    if (LoaderHook h = hook.load()) h();
    job();
}

void* RunOnOwnThread(void* arg) {
    LoaderThread* loader = static_cast<LoaderThread*>(arg);
    ownLoader = loader;
    StepDown(loader->niceness);
    Run(loader->job);
    // Not reached when the job ends the process: whoever awaits it then
    // sleeps on until the process is gone.
    loader->ended.store(true, std::memory_order_release);
    loader->ended.notify_all();
    return nullptr;
}

}  // namespace

LoaderThread::~LoaderThread() { AwaitLoader(this); }

void StartLoader(LoaderThread* loader, void (*job)(), int niceness) {
    List(loader);
    AwaitLoader(loader);  // a thread still to be joined would be lost
    if (!threadsUnavailable.load()) {
        std::lock_guard<std::mutex> guard(loader->lock);
        loader->job = job;
        loader->niceness = niceness;
        loader->ended.store(false, std::memory_order_relaxed);
        if (pthread_create(&loader->thread, nullptr, RunOnOwnThread, loader) == 0) {
            loader->joinable = true;
            return;
        }
        loader->ended.store(true, std::memory_order_relaxed);
    }
    // In place: the program's own thread keeps its priority.
    Run(job);
}

void AwaitLoader(LoaderThread* loader) {
    if (ownLoader == loader) return;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(loader->lock);
            if (!loader->joinable) return;
            if (loader->ended.load(std::memory_order_acquire)) {
                // The job has returned, so its thread is at its very end: the
                // lock is held only for that moment, and whoever comes next
                // finds nothing left to join.
                pthread_join(loader->thread, nullptr);
                loader->joinable = false;
                return;
            }
        }
        // Without the lock: the job may end the process instead of
        // returning, and the exit handlers on its thread may await the other
        // loaders, whose locks must then be free.
        loader->ended.wait(false, std::memory_order_acquire);
    }
}

void AwaitLoaders() {
    const int n = listedCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) AwaitLoader(listed[i]);
}

void SetLoaderHook(LoaderHook h) { hook.store(h); }

void SetLoaderThreadsUnavailable(bool unavailable) { threadsUnavailable.store(unavailable); }

int LoaderStepsAsked() { return stepsAsked; }

}  // namespace pf
