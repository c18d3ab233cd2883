// The frame schedule driven by the headless clock: a frame's work moves the
// clock, the wait sleeps it to the frame's due time.
#include "platform/frame_schedule.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace hl = pf::headless;

namespace {

uint64_t NowNs() { return hl::ClockUs() * 1000; }

// Sleeps the virtual clock to `ns`, as the kernel would: a little late, to
// the next whole microsecond, plus any extra wake-up delay.
void SleepUntil(uint64_t ns, uint64_t lateUs = 0) {
    uint64_t us = (ns + 999) / 1000 + lateUs;
    if (us > hl::ClockUs()) hl::AdvanceClockUs(us - hl::ClockUs());
}

// One frame: `workUs` of work, then the wait; returns when it was shown.
uint64_t RunFrame(pf::FrameSchedule* s, uint64_t workUs, uint64_t lateUs = 0) {
    hl::AdvanceClockUs(workUs);
    uint64_t now = NowNs();
    uint64_t due = pf::ScheduleFrame(s, now);
    EXPECT_GE(due, now);
    SleepUntil(due, due > now ? lateUs : 0);
    return due;
}

// The shortest gap a frame may follow the previous one by: the period rounded
// down to the nanosecond.
uint64_t PeriodFloorNs(uint32_t milliHz) { return 1000000000000ull / milliHz; }

struct RateCase {
    uint32_t milliHz;
    uint64_t workUs;
};

class ScheduleRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(ScheduleRates, FramesFollowTheTicksOfTheRefresh) {
    const RateCase c = GetParam();
    hl::ResetBackend(5000);
    pf::FrameSchedule s;
    pf::StartSchedule(&s, c.milliHz);
    uint64_t first = RunFrame(&s, c.workUs);
    EXPECT_EQ(first, 5000000000ull + c.workUs * 1000);  // shown at once
    uint64_t previous = first;
    for (uint64_t n = 1; n <= 1000; ++n) {
        uint64_t shown = RunFrame(&s, c.workUs, 60);
        ASSERT_EQ(shown, pf::TickTimeNs(first, n, c.milliHz)) << "frame " << n;
        ASSERT_GE(shown - previous, PeriodFloorNs(c.milliHz)) << "frame " << n;
        previous = shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ScheduleRates,
                         ::testing::Values(RateCase{60000, 4000}, RateCase{75000, 9000},
                                           RateCase{120000, 1000}, RateCase{144000, 6000},
                                           RateCase{59940, 16000}));

TEST(FrameSchedule, NoRateTakesSixtyHertz) {
    pf::FrameSchedule s;
    pf::StartSchedule(&s, 0);
    EXPECT_EQ(s.milliHz, pf::kDefaultRefreshMilliHz);
    EXPECT_EQ(pf::kDefaultRefreshMilliHz, 60000u);
}

// A new refresh rate while frames run (a new display mode): from the frame
// shown last, the frames come one new period apart, the first of them a whole
// new period after it, whichever way the rate went and however late in its
// period the change came.
TEST(FrameSchedule, ANewRateTakesOverFromTheFrameShownLast) {
    struct Case {
        uint32_t from, to;
        uint64_t changeAfterUs;  // after the last frame shown, within the new period
    };
    const Case cases[] = {{85000, 60000, 1000}, {60000, 85000, 1000}, {60000, 144000, 5000},
                          {144000, 59940, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        hl::ResetBackend(0);
        pf::FrameSchedule s;
        pf::StartSchedule(&s, c.from);
        uint64_t last = 0;
        for (int i = 0; i < 30; ++i) last = RunFrame(&s, 2000);
        hl::AdvanceClockUs(c.changeAfterUs);
        pf::SetScheduleRate(&s, c.to);
        EXPECT_EQ(s.milliHz, c.to);
        uint64_t previous = last;
        for (uint64_t n = 1; n <= 300; ++n) {
            uint64_t shown = RunFrame(&s, n == 1 ? 0 : 2000);
            ASSERT_EQ(shown, pf::TickTimeNs(last, n, c.to)) << "frame " << n;
            ASSERT_GE(shown - previous, PeriodFloorNs(c.to)) << "frame " << n;
            previous = shown;
        }
    }
}

// Before the first frame a new rate only sets the schedule's rate; 0 is the
// default, as at the start; the rate it has already leaves the ticks alone.
TEST(FrameSchedule, ANewRateBeforeTheFirstFrameTheSameRateOrNone) {
    hl::ResetBackend(0);
    pf::FrameSchedule s;
    pf::StartSchedule(&s, 85000);
    pf::SetScheduleRate(&s, 144000);
    EXPECT_FALSE(s.anchored);
    EXPECT_EQ(s.milliHz, 144000u);
    uint64_t first = RunFrame(&s, 1000);
    EXPECT_EQ(RunFrame(&s, 1000), pf::TickTimeNs(first, 1, 144000));
    const pf::FrameSchedule before = s;
    hl::AdvanceClockUs(3000);
    pf::SetScheduleRate(&s, 144000);
    EXPECT_EQ(s.anchorNs, before.anchorNs);
    EXPECT_EQ(s.tick, before.tick);
    EXPECT_EQ(RunFrame(&s, 0), pf::TickTimeNs(first, 2, 144000));
    pf::SetScheduleRate(&s, 0);
    EXPECT_EQ(s.milliHz, pf::kDefaultRefreshMilliHz);
}

// A frame that comes after its tick is shown as soon as it is ready; the
// ticks it missed are dropped and the frames after it keep their own ticks:
// one slow frame costs the game no more than the ticks it missed.
TEST(FrameSchedule, LongFrameIsShownAtOnceAndTheNextKeepTheirTicks) {
    struct Case {
        uint64_t lateNs;  // after the frame's tick
        uint64_t nextTick;
    };
    const Case cases[] = {
        {1, 12},        {1000, 12},     {5000000, 12},  {16000000, 12},
        {20000000, 13}, {45000000, 14}, {90000000, 17}, {95000000, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lateNs);
        hl::ResetBackend(0);
        pf::FrameSchedule s;
        pf::StartSchedule(&s, 60000);
        uint64_t first = RunFrame(&s, 3000);
        for (uint64_t n = 1; n <= 10; ++n) RunFrame(&s, 3000);
        // Frame 11 is ready `lateNs` after its tick.
        uint64_t ready = pf::TickTimeNs(first, 11, 60000) + c.lateNs;
        EXPECT_EQ(pf::ScheduleFrame(&s, ready), ready);
        SleepUntil(ready);
        for (uint64_t n = c.nextTick; n <= c.nextTick + 30; ++n)
            ASSERT_EQ(RunFrame(&s, 500), pf::TickTimeNs(first, n, 60000)) << "frame " << n;
    }
}

// A frame that comes a stall or more after its tick (a stretch spent
// inactive or paused) is shown as soon as it is ready; the ticks start again
// from there, a full period apart.
TEST(FrameSchedule, StallAnchorsTheTicksAnew) {
    const uint64_t lateNs[] = {pf::kStallNs, pf::kStallNs + 1, 250000000, 5000000000ull,
                               3600000000000ull};
    for (uint64_t late : lateNs) {
        SCOPED_TRACE(late);
        hl::ResetBackend(0);
        pf::FrameSchedule s;
        pf::StartSchedule(&s, 60000);
        uint64_t first = RunFrame(&s, 3000);
        for (uint64_t n = 1; n <= 10; ++n) RunFrame(&s, 3000);
        uint64_t ready = pf::TickTimeNs(first, 11, 60000) + late;
        EXPECT_EQ(pf::ScheduleFrame(&s, ready), ready);
        SleepUntil(ready);
        for (uint64_t n = 1; n <= 30; ++n)
            ASSERT_EQ(RunFrame(&s, 500), pf::TickTimeNs(ready, n, 60000)) << "frame " << n;
    }
}

// After a long frame or a stall, quick frames come one per tick and no more:
// in the 100 ms after it, as many frames as the refresh has ticks there.
TEST(FrameSchedule, NoBurstOfCatchUpFrames) {
    struct Case {
        uint64_t stallUs;
        size_t frames;  // shown within 100 ms of the late frame, itself included
    };
    // At 144 Hz: the late frame, then ticks 6.94 ms apart.  After 30 ms (on
    // the old ticks) the first one comes 4.72 ms after the late frame.
    const Case cases[] = {{30000, 15}, {80000, 15}, {250000, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stallUs);
        hl::ResetBackend(0);
        pf::FrameSchedule s;
        pf::StartSchedule(&s, 144000);
        for (int i = 0; i < 20; ++i) RunFrame(&s, 2000);
        std::vector<uint64_t> shown;
        shown.push_back(RunFrame(&s, c.stallUs));
        while (NowNs() < shown[0] + 100000000ull) shown.push_back(RunFrame(&s, 100));
        size_t inWindow = 0;
        for (uint64_t t : shown) inWindow += t <= shown[0] + 100000000ull;
        EXPECT_EQ(inWindow, c.frames);
        // One frame per tick: none after the late one is closer than a period.
        for (size_t i = 2; i < shown.size(); ++i)
            EXPECT_GE(shown[i] - shown[i - 1], PeriodFloorNs(144000)) << "frame " << i;
    }
}

// Wake-ups that come late by up to 300 us never move the ticks: after 100000
// frames the last is shown on the exact tick 100000 periods after the first.
TEST(FrameSchedule, NoDriftOverAHundredThousandFrames) {
    for (uint32_t milliHz : {60000u, 59940u, 144000u}) {
        SCOPED_TRACE(milliHz);
        hl::ResetBackend(0);
        pf::FrameSchedule s;
        pf::StartSchedule(&s, milliHz);
        uint64_t first = RunFrame(&s, 1000);
        uint64_t shown = first;
        uint32_t jitter = 12345;
        for (uint64_t n = 1; n <= 100000; ++n) {
            jitter = jitter * 1103515245u + 12345u;
            shown = RunFrame(&s, 500 + (jitter >> 16) % 2000, (jitter >> 8) % 300);
        }
        unsigned __int128 exact = static_cast<unsigned __int128>(100000) * 1000000000000ull;
        uint64_t expected = first + static_cast<uint64_t>((exact + milliHz - 1) / milliHz);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(s.anchorNs, first);  // never anchored anew
    }
}

TEST(FrameSchedule, NextTickAfterIsStrictlyLaterAndOnTheGrid) {
    struct Case {
        uint64_t anchor, now;
        uint32_t milliHz;
        uint64_t next;
    };
    const Case cases[] = {
        {0, 0, 60000, 16666667},
        {0, 16666666, 60000, 16666667},
        {0, 16666667, 60000, 33333334},
        {0, 20000000, 60000, 33333334},
        {1000, 0, 60000, 1000},
        {0, 1000000000, 60000, 1016666667},
        {0, 1000000000, 144000, 1006944445},
        {500, 500, 75000, 13333834},
        {0, 3600000000000ull, 59940, 3600000000000ull + 16683351},
    };
    for (const Case& c : cases) {
        uint64_t next = pf::NextTickAfterNs(c.anchor, c.now, c.milliHz);
        EXPECT_EQ(next, c.next) << c.anchor << " " << c.now << " " << c.milliHz;
    }
}

TEST(FrameSchedule, RefreshOverrideParsing) {
    struct Case {
        const char* text;
        uint32_t milliHz;
    };
    const Case cases[] = {
        {"60", 60000},      {"144", 144000},   {"75", 75000},    {"59.94", 59940},
        {"119.998", 119998}, {"1", 1000},       {"1000", 1000000}, {"0", 0},
        {"0.5", 0},         {"1000.001", 0},   {"1001", 0},      {"", 0},
        {"60Hz", 0},        {" 60", 0},        {"-60", 0},       {"60.", 0},
        {".5", 0},          {"59.9401", 0},    {"99999999999", 0}, {"6e1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::ParseRefreshMilliHz(c.text), c.milliHz) << c.text;
    EXPECT_EQ(pf::ParseRefreshMilliHz(nullptr), 0u);
}

}  // namespace
