// The frame schedule's arithmetic (see frame_schedule.h).
#include "platform/frame_schedule.h"

namespace pf {

namespace {
constexpr unsigned __int128 kNsMilli = 1000000000000ull;  // ns per second, times 1000
}  // namespace

void StartSchedule(FrameSchedule* schedule, uint32_t milliHz) {
    *schedule = FrameSchedule{};
    schedule->milliHz = milliHz != 0 ? milliHz : kDefaultRefreshMilliHz;
}

void SetScheduleRate(FrameSchedule* schedule, uint32_t milliHz) {
    if (milliHz == 0) milliHz = kDefaultRefreshMilliHz;
    if (milliHz == schedule->milliHz) return;
    if (schedule->anchored) {
        schedule->anchorNs = TickTimeNs(schedule->anchorNs, schedule->tick, schedule->milliHz);
        schedule->tick = 0;
    }
    schedule->milliHz = milliHz;
}

uint64_t TickTimeNs(uint64_t anchorNs, uint64_t n, uint32_t milliHz) {
    if (milliHz == 0) milliHz = kDefaultRefreshMilliHz;
    unsigned __int128 offset = (n * kNsMilli + milliHz - 1) / milliHz;
    return anchorNs + static_cast<uint64_t>(offset);
}

namespace {

// The number of the last tick at or before `nowNs` (now at or after the anchor).
uint64_t LastTickAtOrBefore(uint64_t anchorNs, uint64_t nowNs, uint32_t milliHz) {
    // The floor of the exact quotient, then put right where rounding the
    // ticks up to whole nanoseconds moved one past it.
    unsigned __int128 elapsed = nowNs - anchorNs;
    uint64_t n = static_cast<uint64_t>(elapsed * milliHz / kNsMilli);
    while (n > 0 && TickTimeNs(anchorNs, n, milliHz) > nowNs) --n;
    while (TickTimeNs(anchorNs, n + 1, milliHz) <= nowNs) ++n;
    return n;
}

}  // namespace

uint64_t NextTickAfterNs(uint64_t anchorNs, uint64_t nowNs, uint32_t milliHz) {
    if (milliHz == 0) milliHz = kDefaultRefreshMilliHz;
    if (nowNs < anchorNs) return anchorNs;
    return TickTimeNs(anchorNs, LastTickAtOrBefore(anchorNs, nowNs, milliHz) + 1, milliHz);
}

uint64_t ScheduleFrame(FrameSchedule* schedule, uint64_t nowNs) {
    if (schedule->anchored) {
        uint64_t due = TickTimeNs(schedule->anchorNs, schedule->tick + 1, schedule->milliHz);
        if (nowNs <= due) {
            ++schedule->tick;
            return due;
        }
        // A long frame: shown at once as the frame of the tick it came in,
        // and the ticks it missed are dropped; the next frame keeps its own
        // tick, so one slow frame costs the game no more than the ticks missed.
        if (nowNs - due < kStallNs) {
            schedule->tick = LastTickAtOrBefore(schedule->anchorNs, nowNs, schedule->milliHz);
            return nowNs;
        }
    }
    // The first frame, or one after a stall: the ticks start again from it.
    schedule->anchored = true;
    schedule->anchorNs = nowNs;
    schedule->tick = 0;
    return nowNs;
}

uint32_t ParseRefreshMilliHz(const char* text) {
    if (text == nullptr) return 0;
    uint64_t whole = 0;
    int digits = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (++digits > 4) return 0;
        whole = whole * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (digits == 0) return 0;
    uint64_t milli = whole * 1000;
    if (*p == '.') {
        ++p;
        uint64_t scale = 100;
        int decimals = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            if (++decimals > 3) return 0;
            milli += static_cast<uint64_t>(*p - '0') * scale;
            scale /= 10;
        }
        if (decimals == 0) return 0;
    }
    if (*p != '\0') return 0;
    if (milli < 1000 || milli > 1000000) return 0;
    return static_cast<uint32_t>(milli);
}

}  // namespace pf
