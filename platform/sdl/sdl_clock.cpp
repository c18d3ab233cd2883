// Clocks of the sdl backend, from the kernel's monotonic clock (SDL is not
// needed for these, and they work before any window exists).
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

#include <cerrno>
#include <ctime>

namespace pf {

uint64_t sdl::MonotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// Milliseconds since boot cut to 32 bits, so the reading wraps every 2^32 ms
// as the engine's wait timers expect.
uint32_t TimeMs() { return static_cast<uint32_t>(sdl::MonotonicNs() / 1000000u); }

uint32_t TickCountMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

uint64_t PerfCounter() { return sdl::MonotonicNs(); }
uint64_t PerfFrequency() { return 1000000000u; }

void SleepMs(uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// The kernel's timers already run at 1 ms or finer; there is no period to ask for.
bool TimerMinPeriodMs(uint32_t* minPeriod) {
    if (minPeriod != nullptr) *minPeriod = 1;
    return true;
}
void BeginTimerPeriod(uint32_t) {}
void EndTimerPeriod(uint32_t) {}

}  // namespace pf
