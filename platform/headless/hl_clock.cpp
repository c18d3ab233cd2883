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
// The virtual display: its refresh rate, where the ticks of its vertical
// blanks start (its last change of mode), and whether the driver's present
// waits for them.
static uint32_t displayMilliHz = kDefaultRefreshMilliHz;
static uint64_t displayAnchorNs;
static bool driverWaits = true;
// The program's frame schedule, as the sdl presenter keeps it, and a new rate
// it has not learnt yet.
static FrameSchedule schedule;
static bool refreshChanged;

void ResetClock(uint32_t startMs) {
    clockUs = static_cast<uint64_t>(startMs) * 1000;
    frameStepUs = 0;
    vblankCount = 0;
    perfAvailable = true;
    perfFrequency = 1000000;
    timerPeriodDepth = 0;
    displayMilliHz = kDefaultRefreshMilliHz;
    displayAnchorNs = 0;
    driverWaits = true;
    StartSchedule(&schedule, displayMilliHz);
    refreshChanged = false;
}

void SetRefreshRate(uint32_t milliHz) {
    displayMilliHz = milliHz != 0 ? milliHz : kDefaultRefreshMilliHz;
    displayAnchorNs = clockUs * 1000;
    if (windowState.exists) refreshChanged = true;
    else StartSchedule(&schedule, displayMilliHz);
}

void SetDriverWaitsForVBlank(bool waits) { driverWaits = waits; }

void StartFrameSchedule() {
    StartSchedule(&schedule, displayMilliHz);
    refreshChanged = false;
}

void NoticeRefreshChange() {
    if (!refreshChanged) return;
    refreshChanged = false;
    SetScheduleRate(&schedule, displayMilliHz);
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
    const uint64_t nowNs = clockUs * 1000;
    if (!driverWaits) {
        // As the sdl presenter: a frame ready before its tick sleeps to it
        // (to the next whole microsecond), a late one goes at once.
        const uint64_t due = (ScheduleFrame(&schedule, nowNs) + 999) / 1000;
        if (due > clockUs) clockUs = due;
        return;
    }
    // The virtual display's present waits for its vertical blank, as a real
    // one with vsync does: tick n of its refresh starts n periods after its
    // mode was set (at 60 Hz from the start, n / 60 s from the clock's zero),
    // rounded up to the microsecond so that the tick is never reported before
    // it happens.
    uint64_t nextNs = NextTickAfterNs(displayAnchorNs, nowNs, displayMilliHz);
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
