// The virtual clock: time moves only when a test, a sleep or the present's
// vertical-blank wait moves it, so every run of a test sees the same times.
#include "platform/frame_schedule.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"

namespace pf::headless {

static uint64_t clockUs;
static uint64_t frameStepUs;
static uint64_t vblankCount;
static bool perfAvailable = true;
static uint64_t perfFrequency = 1000000;
static uint32_t timerPeriodDepth;

void ResetClock(uint32_t startMs) {
    clockUs = static_cast<uint64_t>(startMs) * 1000;
    frameStepUs = 0;
    vblankCount = 0;
    perfAvailable = true;
    perfFrequency = 1000000;
    timerPeriodDepth = 0;
}

void SetClockMs(uint32_t ms) { clockUs = static_cast<uint64_t>(ms) * 1000; }
void AdvanceClockMs(uint32_t ms) { clockUs += static_cast<uint64_t>(ms) * 1000; }
void AdvanceClockUs(uint64_t us) { clockUs += us; }
uint64_t ClockUs() { return clockUs; }
void SetPerfCounterAvailable(bool available) { perfAvailable = available; }
void SetPerfFrequency(uint64_t hz) { perfFrequency = hz != 0 ? hz : 1000000; }
void SetFrameStepUs(uint64_t stepUs) { frameStepUs = stepUs; }
uint64_t VBlankCount() { return vblankCount; }

void AdvanceToNextVBlank() {
    ++vblankCount;
    if (frameStepUs != 0) {
        clockUs += frameStepUs;
        return;
    }
    // The virtual display's present waits for its vertical blank, as a real
    // one with vsync does: tick n of its 60 Hz refresh starts at n / 60 s from
    // the clock's zero, rounded up to the microsecond so that the tick is never
    // reported before it happens.
    uint64_t nextNs = NextTickAfterNs(0, clockUs * 1000, kDefaultRefreshMilliHz);
    uint64_t next = (nextNs + 999) / 1000;
    clockUs = next > clockUs ? next : clockUs + 1;
}

}  // namespace pf::headless

namespace pf {

uint32_t TimeMs() { return static_cast<uint32_t>(headless::ClockUs() / 1000); }
uint32_t TickCountMs() { return TimeMs(); }
uint64_t PerfCounter() {
    // The counter runs off the virtual clock at whatever rate the test chose.
    return static_cast<uint64_t>(static_cast<unsigned __int128>(headless::ClockUs()) *
                                 headless::perfFrequency / 1000000);
}
uint64_t PerfFrequency() { return headless::perfAvailable ? headless::perfFrequency : 0; }
void SleepMs(uint32_t ms) { headless::AdvanceClockMs(ms); }

bool TimerMinPeriodMs(uint32_t* minPeriod) {
    if (minPeriod != nullptr) *minPeriod = 1;
    return true;
}
void BeginTimerPeriod(uint32_t) { ++headless::timerPeriodDepth; }
void EndTimerPeriod(uint32_t) {
    if (headless::timerPeriodDepth > 0) --headless::timerPeriodDepth;
}

}  // namespace pf
