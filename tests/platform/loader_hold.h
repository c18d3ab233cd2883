// A loader held back for a while, as a slow disk or a loaded processor holds
// it, counting the holds begun and done: a test that quits meanwhile can tell
// whether the quit waited for it.
#pragma once

#include "platform/loader_thread.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace loaderhold {

inline std::atomic<int> holdsBegun{0};
inline std::atomic<int> holdsDone{0};

inline void HoldThenMark() {
    ++holdsBegun;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ++holdsDone;
}

}  // namespace loaderhold
