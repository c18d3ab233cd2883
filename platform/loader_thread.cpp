// See loader_thread.h.
#include "platform/loader_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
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

}  // namespace

LoaderThread::~LoaderThread() { AwaitLoader(this); }

void StartLoader(LoaderThread* loader, void (*job)(), int niceness) {
    List(loader);
    if (!threadsUnavailable.load()) {
        try {
            loader->thread = std::thread([job, niceness] {
                StepDown(niceness);
                Run(job);
            });
            return;
        } catch (...) {
        }
    }
    // In place: the program's own thread keeps its priority.
    Run(job);
}

void AwaitLoader(LoaderThread* loader) {
    if (!loader->thread.joinable()) return;
    if (loader->thread.get_id() == std::this_thread::get_id()) {
        loader->thread.detach();
        return;
    }
    loader->thread.join();
}

void AwaitLoaders() {
    const int n = listedCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) AwaitLoader(listed[i]);
}

void SetLoaderHook(LoaderHook h) { hook.store(h); }

void SetLoaderThreadsUnavailable(bool unavailable) { threadsUnavailable.store(unavailable); }

}  // namespace pf
