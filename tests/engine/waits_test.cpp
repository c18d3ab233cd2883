// The ten wait timers: never-armed, expiry across the clock's wrap, staying
// expired, re-arming, and the error box for a bad number.
#include "engine_test_support.h"

namespace hl = pf::headless;

// Timers 1 to 10 that were never armed report 0 at every clock value tried, on both sides of
// 0x80000000 and at the top of the 32-bit range.
TEST(Waits, NeverArmedTimerNeverExpires) {
    hl::ResetBackend(0);
    elSystem::InitWaitsAndInput();
    for (uint32_t now : {0u, 1000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        hl::SetClockMs(now);
        for (unsigned n = 1; n <= 10; ++n) EXPECT_EQ(elSystem::CheckWait(n), 0) << n << " at " << now;
    }
}

// Each start puts the 1000 ms deadline somewhere awkward: 0xFFFFFF00 + 1000 wraps to 0x2E8, and
// 0x7FFFFF00 + 1000 crosses into the high half.
TEST(Waits, ArmedTimerExpiresOnTimeAlsoAcrossTheWrap) {
    for (uint32_t start : {5000u, 0xFFFFFF00u, 0xFFFFFFFFu, 0x7FFFFF00u}) {
        hl::ResetBackend(start);
        elSystem::InitWaitsAndInput();
        ASSERT_EQ(elSystem::SetWait(1, 1000), 1);
        hl::AdvanceClockMs(999);
        EXPECT_EQ(elSystem::CheckWait(1), 0) << start;
        hl::AdvanceClockMs(1);
        EXPECT_EQ(elSystem::CheckWait(1), 1) << start;
        hl::AdvanceClockMs(0x7FFFFFFFu);  // stays expired as far as the comparison reaches
        EXPECT_EQ(elSystem::CheckWait(1), 1) << start;
        EXPECT_EQ(elSystem::CheckWait(2), 0);
    }
}

TEST(Waits, ArmingAgainReplacesTheDeadlineAndSetUpDisarms) {
    hl::ResetBackend(0);
    elSystem::InitWaitsAndInput();
    elSystem::SetWait(10, 100);
    hl::AdvanceClockMs(100);
    EXPECT_EQ(elSystem::CheckWait(10), 1);
    elSystem::SetWait(10, 500);
    EXPECT_EQ(elSystem::CheckWait(10), 0);
    hl::AdvanceClockMs(500);
    EXPECT_EQ(elSystem::CheckWait(10), 1);
    // InitWaitsAndInput disarms every timer, so the expired one reads 0 again.
    elSystem::InitWaitsAndInput();
    EXPECT_EQ(elSystem::CheckWait(10), 0);
}

TEST(Waits, BadNumberShowsTheBoxAndChangesNothing) {
    hl::ResetBackend(0);
    elSystem::InitWaitsAndInput();
    elSystem::SetWait(1, 100);
    // The numbers 0, 11 and the top unsigned value each give one box, one beep and a return of 0,
    // and timer 1's 100 ms deadline is left as it was.
    for (unsigned bad : {0u, 11u, 0xFFFFFFFFu}) {
        hl::ClearBoxes();
        int beeps = hl::BeepCount();
        EXPECT_EQ(elSystem::SetWait(bad, 50), 0);
        ASSERT_EQ(hl::BoxCount(), 1) << bad;
        EXPECT_STREQ(hl::Box(0)->caption, "エラー発生");
        EXPECT_STREQ(hl::Box(0)->text, "elSystem::SetWait : ウェイトNoが範囲外です");
        EXPECT_EQ(hl::BeepCount() - beeps, 1);
    }
    hl::AdvanceClockMs(99);
    EXPECT_EQ(elSystem::CheckWait(1), 0);  // timer 1 kept its own deadline
    hl::AdvanceClockMs(1);
    EXPECT_EQ(elSystem::CheckWait(1), 1);
    hl::ClearBoxes();
    // CheckWait refuses the same numbers quietly: it returns 0 without a box.
    EXPECT_EQ(elSystem::CheckWait(0), 0);
    EXPECT_EQ(elSystem::CheckWait(11), 0);
    EXPECT_EQ(hl::BoxCount(), 0);
}
