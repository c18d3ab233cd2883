// The headless backend's virtual clock and its vertical-blank ticks.
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace hl = pf::headless;

TEST(Clock, MillisecondReadingWrapsAt32Bits) {
    hl::ResetBackend(0);
    hl::SetClockMs(0xFFFFFFFFu - 499);
    uint32_t before = pf::TimeMs();
    // 0xFFFFFFFF - 499 is 0xFFFFFE0C, and adding 1000 ms passes 2^32 by 500, so the 32-bit reading
    // wraps to 500.
    hl::AdvanceClockMs(1000);
    uint32_t after = pf::TimeMs();
    EXPECT_EQ(before, 0xFFFFFE0Cu);
    EXPECT_EQ(after, 500u);
    EXPECT_EQ(after - before, 1000u);  // unsigned difference still counts the time
}

TEST(Clock, SixtyVerticalBlanksMakeOneSecond) {
    hl::ResetBackend(0);
    uint32_t previous = pf::TimeMs();
    int shortSteps = 0, longSteps = 0;
    for (int i = 0; i < 60; ++i) {
        hl::AdvanceToNextVBlank();
        uint32_t now = pf::TimeMs();
        uint32_t step = now - previous;
        // Blanks fall on tick times rounded up to the microsecond (16667, 33334, 50000 us, ...),
        // which read as 16, 33 and 50 ms, so each three blanks step 16, 17, 17.
        ASSERT_TRUE(step == 16 || step == 17) << "step " << step;
        (step == 16 ? shortSteps : longSteps)++;
        previous = now;
    }
    EXPECT_EQ(pf::TimeMs(), 1000u);
    EXPECT_EQ(hl::VBlankCount(), 60u);
    // Twenty groups of three blanks give 20 steps of 16 and 40 of 17.
    EXPECT_EQ(shortSteps, 20);
    EXPECT_EQ(longSteps, 40);
}

TEST(Clock, VerticalBlankWaitsForTheNextTickFromAnyTime) {
    hl::ResetBackend(0);
    hl::AdvanceClockUs(20000);  // between tick 1 (16667 us) and tick 2 (33334 us)
    hl::AdvanceToNextVBlank();
    EXPECT_EQ(hl::ClockUs(), 33334u);
    hl::AdvanceToNextVBlank();
    EXPECT_EQ(hl::ClockUs(), 50000u);
}

TEST(Clock, FixedFrameStepReplacesTheTicks) {
    hl::ResetBackend(1000);
    hl::SetFrameStepUs(40000);
    hl::AdvanceToNextVBlank();
    hl::AdvanceToNextVBlank();
    EXPECT_EQ(pf::TimeMs(), 1080u);
    hl::SetFrameStepUs(0);
    hl::AdvanceToNextVBlank();
    // Back on the 60 Hz ticks, the next blank after 1080000 us is tick 65, at 1083334 us.
    EXPECT_EQ(hl::ClockUs(), 1083334u);
}

TEST(Clock, SleepAndCounterFollowTheVirtualClock) {
    hl::ResetBackend(0);
    uint64_t counter = pf::PerfCounter();
    pf::SleepMs(250);
    EXPECT_EQ(pf::TimeMs(), 250u);
    // Sleeping 250 ms moves the counter by 250 ms worth of its frequency.
    EXPECT_EQ(pf::PerfCounter() - counter, 250u * pf::PerfFrequency() / 1000);
    hl::SetPerfCounterAvailable(false);
    // A missing counter reports a frequency of 0, and ResetBackend makes it available again.
    EXPECT_EQ(pf::PerfFrequency(), 0u);
    hl::ResetBackend(0);
    EXPECT_NE(pf::PerfFrequency(), 0u);
}
