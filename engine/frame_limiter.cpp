// The older configuration's frame limiter; the main loop asks it before each
// scene frame.
#include "engine/frame_limiter.h"

#include <cstdlib>

#include "engine/el.h"
#include "platform/platform.h"

FrameLimiter frameLimiter;

namespace {

// The limiter's millisecond clock: the fine clock when the timer services
// offer a period below 10 ms, the coarse tick count otherwise.
int64_t ReadMillisecondClock() {
    uint32_t ms = frameLimiter.usesTimeGetTime ? pf::TimeMs() : pf::TickCountMs();
    return static_cast<int64_t>(static_cast<uint64_t>(ms));  // zero high half
}

int64_t ReadLimiterClock() {
    if (frameLimiter.usesCounter) return static_cast<int64_t>(pf::PerfCounter());
    return ReadMillisecondClock();
}

}  // namespace

namespace elSystem {

void InitFrameLimiterAtStartup() {
    // A 1 ms timer resolution is what the fine millisecond clock has on this
    // platform anyway, so asking for it changes nothing here.
    pf::BeginTimerPeriod(1);
    InitFrameLimiter(60);
    frameLimiter.enabled = 1;
    elDraw::SetVSync(0);
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(RestoreTimerResolution);
    }
}

void RestoreTimerResolution() {
    pf::EndTimerPeriod(1);
}

int InitFrameLimiter(int framesPerSecond) {
    frameLimiter.framesPerSecond = framesPerSecond;

    uint32_t minPeriod = 0;
    frameLimiter.usesTimeGetTime = (pf::TimerMinPeriodMs(&minPeriod) && minPeriod < 10) ? 1 : 0;

    const uint64_t frequency = pf::PerfFrequency();
    if (frequency != 0) {
        frameLimiter.usesCounter = 1;
        frameLimiter.counterFrequency = static_cast<int64_t>(frequency);
        frameLimiter.period = framesPerSecond > 0 ? frameLimiter.counterFrequency / framesPerSecond : 0;
        frameLimiter.lastStamp = static_cast<int64_t>(pf::PerfCounter());
    } else {
        frameLimiter.usesCounter = 0;
        frameLimiter.counterFrequency = 0;
        frameLimiter.period = framesPerSecond > 0 ? 1000 / framesPerSecond : 0;
        frameLimiter.lastStamp = ReadMillisecondClock();
    }
    frameLimiter.latestReading = frameLimiter.lastStamp;
    frameLimiter.lastMs = pf::TimeMs();
    return 1;
}

void RebaseFrameLimiterTime() { frameLimiter.lastMs = pf::TimeMs(); }

int WaitFrame() {
    frameLimiter.latestReading = ReadLimiterClock();
    const int64_t elapsed = frameLimiter.latestReading - frameLimiter.lastStamp;
    if (elapsed < 0) {
        // The millisecond clock wrapped since the last frame: start the period
        // again from now rather than waiting 49 days.
        frameLimiter.lastStamp = frameLimiter.latestReading;
        return 0;
    }
    if (frameLimiter.enabled && elapsed < frameLimiter.period) return 0;

    frameLimiter.lastStamp = frameLimiter.latestReading;
    frameTime = static_cast<float>(pf::TimeMs() - frameLimiter.lastMs) / 1000.0f;
    frameLimiter.lastMs = pf::TimeMs();
    return 1;
}

}  // namespace elSystem
