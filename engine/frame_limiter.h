// The frame limiter of the older build configuration: holds scene frames to a
// fixed rate (60 per second) without ever sleeping, preferring the
// high-resolution counter and falling back to a millisecond clock.  Built only
// in that configuration.
#pragma once

#include <cstdint>

#include "engine/el_system.h"  // InitFrameLimiterAtStartup, WaitFrame

struct FrameLimiter {
    int usesCounter;        // 1: the high-resolution counter is the limiter's clock
    int usesTimeGetTime;    // 1: the millisecond clock is the fine one, 0: the tick count
    int enabled;            // 1 while frames are held back; 0 grants every call
    uint32_t lastMs;        // millisecond clock at the last granted frame (base of frameTime)
    int64_t counterFrequency;
    int64_t period;         // one frame on the limiter's clock: counter ticks or ms
    int64_t lastStamp;      // limiter's clock at the last granted frame
    int64_t latestReading;  // limiter's clock as last read
    int64_t framesPerSecond;
};

extern FrameLimiter frameLimiter;

namespace elSystem {
void RestoreTimerResolution();
int InitFrameLimiter(int framesPerSecond);
// Moves the base of the limiter's frame time to now, together with the main
// loop's frame clock (start-up and reactivation), so that no granted frame
// measures the time spent loading or away.
void RebaseFrameLimiterTime();
}  // namespace elSystem
