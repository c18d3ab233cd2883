// When the next frame may be shown: one frame per display refresh, never
// faster.  Both backends use it: the sdl presenter holds a present that came
// back before the refresh to these deadlines, and the headless display puts
// its vertical blanks on the same ticks.  Times are nanoseconds of a monotonic
// clock; rates are in millihertz so that 59.94 Hz is exact.
#pragma once

#include <cstdint>

namespace pf {

// The refresh rate taken when the display reports none.
constexpr uint32_t kDefaultRefreshMilliHz = 60000;
// A frame this late or later is a stall: the old ticks mean nothing any more.
constexpr uint64_t kStallNs = 100000000;

// A plain record: the ticks are anchor + n * period, computed from the tick
// number each time, so no rounding adds up however long the schedule runs.
struct FrameSchedule {
    uint32_t milliHz = kDefaultRefreshMilliHz;
    bool anchored = false;
    uint64_t anchorNs = 0;
    uint64_t tick = 0;  // ticks since the anchor of the frame shown last
};

// A schedule at the given rate (0 takes the default) that anchors on its
// first frame.
void StartSchedule(FrameSchedule* schedule, uint32_t milliHz);

// The display's refresh rate changed (a new display mode) while the schedule
// runs: the ticks go on at the new rate from the tick of the frame shown last,
// so the next frame is due one new period after it and no tick ever shows two
// frames across the change.  0 takes the default; the same rate changes nothing.
void SetScheduleRate(FrameSchedule* schedule, uint32_t milliHz);

// The time of tick `n` after `anchorNs` at `milliHz`, rounded up to the next
// nanosecond, so that a tick is never reported before it comes.
uint64_t TickTimeNs(uint64_t anchorNs, uint64_t n, uint32_t milliHz);

// The first tick of the grid anchored at `anchorNs` that comes strictly after
// `nowNs` (the next vertical blank of a display whose blanks lie on that grid).
uint64_t NextTickAfterNs(uint64_t anchorNs, uint64_t nowNs, uint32_t milliHz);

// Called when a frame is ready to be shown at `nowNs`: returns the time to
// show it at, never before `nowNs`, and takes that as the frame shown.  The
// ticks run at anchor + n * period (next = previous + period, whatever the
// waits did), and each frame has a tick of its own:
// - a frame ready before its tick waits for it;
// - a long frame, ready after its tick, is shown at once as the frame of the
//   tick it came in; the ticks it missed are dropped, and the next frame keeps
//   its own tick;
// - the first frame, and one that comes kStallNs or more after its tick (a
//   stall, a stretch without frames while the program was inactive or
//   paused), is shown at once and anchors the ticks anew there.
// So no tick ever shows two frames: over any stretch the frames come no
// faster than the refresh, missed ticks are never caught up in a burst, and
// the ticks keep their places however long the schedule runs.
uint64_t ScheduleFrame(FrameSchedule* schedule, uint64_t nowNs);

// The refresh rate an override string asks for, in millihertz: a decimal
// number of hertz from 1 to 1000 with up to three decimals ("144", "59.94").
// 0 when the text is anything else, so a bad value leaves the display's rate.
uint32_t ParseRefreshMilliHz(const char* text);

}  // namespace pf
