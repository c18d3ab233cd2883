// Aimed fans and rings: the spread of a fan around the aim line, a ring's
// 30-degree steps from the aim line, counts carried between windows, the
// margins of the retire bounds, hit boxes, and the strip draw of parked records.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/fans_rings.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "tests/shots/shot_test_support.h"

namespace {

// Checks the aimed fans and rings of the boss and stage shot tables by driving each Schedule, Move
// or Draw function and then reading the global tables directly. Each case places the player so the
// aim line is known in advance, then counts schedule calls up to the firing count. All tests share
// globals (player position, frameTime, clearAllShots, playerAlive and the tables), so every case
// either starts from the fixture's reset or parks the records it touched. kDeg turns the degrees
// used in expectations into the radians the tables store.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Every expected muzzle below is an offset from boss1 or boss2, so both bosses are placed after
// the stage reset and before any schedule call.
class FansRings : public shot_test::StageShotTest {
protected:
    void SetUp() override {
        ResetStage(3);
        PlaceBoss1();
        PlaceBoss2();
    }
};

// A fan of ways records fills indices 0..ways-1, and index m sits (m - half) steps of 12 degrees
// from the aim line; with 7 ways half is 3, so the angles run from 54 to 126 degrees.
TEST_F(FansRings, AFanSpansTheAimLineInTwelveDegreeSteps) {
    struct {
        const char* name;
        void (*schedule)();
        const FanShot* table;
        int calls;
        const BossRecord* boss;
        float mx, aim;
        int ways;
        float speed;
    } cases[] = {
        {"Boss1AimedFan01", ScheduleBoss1AimedFan01, boss1AimedFan01, 30, &boss1, 210.0f, 20.0f, 7, 200.0f},
        {"Boss1AimedFan02", ScheduleBoss1AimedFan02, boss1AimedFan02, 20, &boss1, 210.0f, 20.0f, 7, 200.0f},
        {"Boss1AimedFan03", ScheduleBoss1AimedFan03, boss1AimedFan03, 40, &boss1, 210.0f, 20.0f, 5, 220.0f},
        {"Boss1AimedFan04", ScheduleBoss1AimedFan04, boss1AimedFan04, 40, &boss1, 200.0f, 10.0f, 5, 220.0f},
        {"Boss2AimedFan01", ScheduleBoss2AimedFan01, boss2AimedFan01, 40, &boss2, 230.0f, 10.0f, 11, 220.0f},
        {"Boss2AimedFan02", ScheduleBoss2AimedFan02, boss2AimedFan02, 40, &boss2, 100.0f, 10.0f, 11, 220.0f},
        {"Boss2AimedFan03", ScheduleBoss2AimedFan03, boss2AimedFan03, 40, &boss2, 360.0f, 10.0f, 11, 220.0f},
        {"Boss2AimedFan04", ScheduleBoss2AimedFan04, boss2AimedFan04, 40, &boss2, 130.0f, 10.0f, 3, 220.0f},
        {"Boss2AimedFan05", ScheduleBoss2AimedFan05, boss2AimedFan05, 40, &boss2, 330.0f, 10.0f, 3, 220.0f},
        {"Boss2AimedFan06", ScheduleBoss2AimedFan06, boss2AimedFan06, 40, &boss2, 110.0f, 10.0f, 7, 220.0f},
        {"Boss2AimedFan07", ScheduleBoss2AimedFan07, boss2AimedFan07, 40, &boss2, 350.0f, 10.0f, 7, 220.0f},
    };
    for (const auto& c : cases) {
        // Put the aim point straight below the muzzle: the centre line points down.
        const float mx = c.boss->x + c.mx;
        const float my = c.boss->y + 130.0f;
        // Taking the case's aim offset off the muzzle x puts the pattern's aim point straight
        // below the muzzle, so the centre record must come out at exactly 90 degrees.
        playerX = mx - c.aim;
        playerY = my + 200.0f;
        // The first calls-1 schedules must leave the table parked; the calls-th one fires, for
        // example call 30 for Boss1AimedFan01.
        for (int call = 1; call < c.calls; ++call) c.schedule();
        EXPECT_EQ(c.table[0].active, 0) << c.name;
        c.schedule();
        const int half = (c.ways - 1) / 2;
        for (int m = 0; m < c.ways; ++m) {
            EXPECT_EQ(c.table[m].active, 1) << c.name;
            EXPECT_FLOAT_EQ(c.table[m].x, mx) << c.name;
            EXPECT_FLOAT_EQ(c.table[m].y, my) << c.name;
            EXPECT_FLOAT_EQ(c.table[m].speed, c.speed) << c.name;
            EXPECT_NEAR(c.table[m].angle, 90.0 * kDeg + (m - half) * 12.0 * kDeg, 1e-5) << c.name << " " << m;
        }
        // The record just past the fan stays parked, so a firing never writes more than ways
        // records.
        EXPECT_EQ(c.table[c.ways].active, 0) << c.name;
    }
}

TEST_F(FansRings, AFanAimedStraightUpCentresOnTwoHundredSeventyDegrees) {
    // With the player above the muzzle, the 5-way fan's centre record 2 points at 270 degrees and
    // record 0 sits two 12-degree steps earlier, at 246.
    playerX = boss1.x + 210.0f - 20.0f;  // above Boss1AimedFan03's muzzle, 130 below the boss
    playerY = 100.0f;
    for (int call = 0; call < 40; ++call) ScheduleBoss1AimedFan03();
    EXPECT_NEAR(boss1AimedFan03[2].angle, 270.0 * kDeg, 1e-5);
    EXPECT_NEAR(boss1AimedFan03[0].angle, 246.0 * kDeg, 1e-5);
    // Flying up and away from the boss.
    frameTime = 0.1f;
    MoveBoss1AimedFan03();
    // The muzzle sits 170 down after PlaceBoss1, and a speed of 220 over 0.1 s moves the record 22
    // up.
    EXPECT_NEAR(boss1AimedFan03[2].y, 170.0f - 22.0f, 1e-3f);
}

// Twelve 30-degree steps make one full turn, so records 0..11 form one ring starting on the aim
// line, and record 12 is the first record of the next group.
TEST_F(FansRings, ARingStepsThirtyDegreesFromTheAimLineByTableIndex) {
    playerX = boss2.x + 320.0f;
    playerY = 450.0f;
    for (int call = 1; call <= 30; ++call) ScheduleBoss2Ring01();
    const float x0 = boss2.x + 140.0f, y0 = boss2.y + 130.0f;
    // The aim point is the player position plus 20 on each axis, measured from the muzzle at boss
    // offset (140, 130).
    const double aim = std::atan2(playerY + 20.0 - y0, playerX + 20.0 - x0);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(boss2Ring01[k].active, 1);
        EXPECT_FLOAT_EQ(boss2Ring01[k].x, x0);
        EXPECT_FLOAT_EQ(boss2Ring01[k].speed, 140.0f);
        EXPECT_NEAR(boss2Ring01[k].angle, aim + k * 30.0 * kDeg, 1e-5) << k;
    }
    EXPECT_EQ(boss2Ring01[12].active, 0);
    // Calls 31..50 bring the second group. Record 12's angle is aim + 12 * 30 degrees, so it keeps
    // the extra turn; the cosine check shows it still points along the aim line.
    for (int call = 31; call <= 50; ++call) ScheduleBoss2Ring01();
    // The second group's first record also flies at the aim point; its angle
    // is kept a whole turn on, unreduced.
    EXPECT_NEAR(boss2Ring01[12].angle, aim + 360.0 * kDeg, 1e-5);
    EXPECT_NEAR(std::cos(boss2Ring01[12].angle), std::cos(aim), 1e-5);
}

TEST_F(FansRings, ARecordStillFlyingIsMissingFromTheNextFiring) {
    for (int call = 1; call <= 30; ++call) ScheduleBoss2Ring02();
    // Record 5 is left active at a changed x while record 0 is parked, so the next firing can fill
    // only record 0.
    boss2Ring02[5].x = 123.0f;  // still flying somewhere
    ParkShot(boss2Ring02[0]);
    const float angle5 = boss2Ring02[5].angle;
    // These calls bring the count back round to the firing count; the still-active record 5 must
    // keep both its x and its angle.
    for (int call = 31; call <= 230; ++call) ScheduleBoss2Ring02();
    EXPECT_EQ(boss2Ring02[0].active, 1);  // placed again at count 30
    EXPECT_FLOAT_EQ(boss2Ring02[0].x, boss2.x + 340.0f);
    EXPECT_FLOAT_EQ(boss2Ring02[5].x, 123.0f);
    EXPECT_FLOAT_EQ(boss2Ring02[5].angle, angle5);
}

TEST_F(FansRings, TheCountCarriesOverBetweenWindows) {
    // After 100 calls every record is parked, but the schedule's count is not reset.
    for (int call = 1; call <= 100; ++call) ScheduleBoss1AimedFan02();
    for (FanShot& s : boss1AimedFan02) ParkShot(s);
    int again = -1;
    for (int call = 1; call <= 200 && again < 0; ++call) {
        ScheduleBoss1AimedFan02();
        if (boss1AimedFan02[0].active == 1) again = call;
    }
    // The count carries on from 100 to 129, wraps to 0, then climbs to 20, the firing count: 29 +
    // 1 + 20 = 50 calls.
    EXPECT_EQ(again, 50);  // 101..129, 0, 1..20
}

// Record 21 is the first record of the fourth 7-way group, and records 28..34 would be a fifth
// group. 1500 calls cover ten 150-call cycles, so the fourth group fires ten times.
TEST_F(FansRings, Boss1AimedFan01FiresFourGroupsPerCycle) {
    int fourthGroupFirings = 0;
    for (int call = 1; call <= 1500; ++call) {
        ScheduleBoss1AimedFan01();
        if (boss1AimedFan01[21].active == 1) ++fourthGroupFirings;
        // A 5-second frame carries every flying record out of bounds, so each firing is retired
        // before the next call.
        frameTime = 5.0f;  // everything that flies leaves at once
        MoveBoss1AimedFan01();
        frameTime = 0.0f;
        for (int i = 28; i < 35; ++i) ASSERT_EQ(boss1AimedFan01[i].active, 0) << call;
    }
    EXPECT_EQ(fourthGroupFirings, 10);  // count 120 of each 150-frame cycle
}

// Left and top bounds sit at minus the member's margin (20 or 40), and right and bottom sit at the
// screen edge; all four are inclusive, and a retired record is moved to the park y of 2550.
TEST_F(FansRings, RetireBoundsUseEachMembersMargin) {
    struct {
        const char* name;
        void (*move)();
        FanShot* table;
        float x, y;
        bool stays;
    } cases[] = {
        {"20 margin, left edge", MoveBoss1AimedFan02, boss1AimedFan02, -20.0f, 100.0f, true},
        {"20 margin, past left", MoveBoss1AimedFan02, boss1AimedFan02, -20.5f, 100.0f, false},
        {"20 margin, top edge", MoveBoss1AimedFan01, boss1AimedFan01, 100.0f, -20.0f, true},
        {"20 margin, past top", MoveBoss1AimedFan01, boss1AimedFan01, 100.0f, -20.5f, false},
        {"40 margin, past 20", MoveBoss1AimedFan04, boss1AimedFan04, -30.0f, 100.0f, true},
        {"40 margin, left edge", MoveBoss2AimedFan03, boss2AimedFan03, -40.0f, 100.0f, true},
        {"40 margin, past left", MoveBoss2AimedFan03, boss2AimedFan03, -40.5f, 100.0f, false},
        {"right edge", MoveBoss2AimedFan05, boss2AimedFan05, static_cast<float>(screenWidth), 100.0f, true},
        {"past right", MoveBoss2AimedFan05, boss2AimedFan05, screenWidth + 0.5f, 100.0f, false},
        {"bottom edge", MoveBoss1AimedFan03, boss1AimedFan03, 100.0f, static_cast<float>(screenHeight), true},
        {"past bottom", MoveBoss1AimedFan03, boss1AimedFan03, 100.0f, screenHeight + 0.5f, false},
    };
    for (const auto& c : cases) {
        FanShot& s = c.table[3];
        s.active = 1;
        s.x = c.x;
        s.y = c.y;
        // Zero speed keeps the move from shifting the record, so only the bounds test acts on it.
        s.speed = 0.0f;
        c.move();
        EXPECT_EQ(s.active, c.stays ? 1 : 0) << c.name;
        if (!c.stays) {
            EXPECT_FLOAT_EQ(s.y, 2550.0f) << c.name;
        }
        // The same table appears in more than one case, so record 3 is parked again before the
        // next case.
        ParkShot(s);
    }
    // The ring table and the stage table use the 20 margin too.
    stage2Angled01[9].active = 1;
    stage2Angled01[9].x = -20.5f;
    stage2Angled01[9].y = 50.0f;
    MoveStage2Angled01();
    EXPECT_EQ(stage2Angled01[9].active, 0);
}

// A hit sets playerAlive to 0 but leaves the shot active. The box includes its far corner, for
// example a small shot at offset (30, 20) hits while one at (9.9, 25) misses.
TEST_F(FansRings, HitBoxesIncludeBothEndsAndClearAllShotsParksFirst) {
    struct {
        const char* name;
        void (*move)();
        FanShot* table;
        float ox, oy;
        bool hits;
    } cases[] = {
        {"small shot far corner", MoveBoss1AimedFan02, boss1AimedFan02, 30.0f, 20.0f, true},
        {"small shot short", MoveBoss1AimedFan02, boss1AimedFan02, 9.9f, 25.0f, false},
        {"large shot near corner", MoveBoss2AimedFan01, boss2AimedFan01, -10.0f, 0.0f, true},
        {"large shot above", MoveBoss1AimedFan04, boss1AimedFan04, 0.0f, -0.5f, false},
    };
    for (const auto& c : cases) {
        // The previous case may have knocked the player down, so playerAlive is set back to 1
        // before each move.
        playerAlive = 1;
        FanShot& s = c.table[1];
        s.active = 1;
        s.speed = 0.0f;
        s.x = playerX + c.ox;
        s.y = playerY + c.oy;
        c.move();
        EXPECT_EQ(playerAlive, c.hits ? 0 : 1) << c.name;
        EXPECT_EQ(s.active, 1) << c.name;
        ParkShot(s);
    }
    playerAlive = 1;
    boss2Ring01[4].active = 1;
    boss2Ring01[4].speed = 0.0f;
    boss2Ring01[4].x = playerX + 20.0f;
    boss2Ring01[4].y = playerY + 25.0f;
    // With clearAllShots set, the ring record is parked before it can be hit-tested, so a record
    // sitting on the player leaves playerAlive at 1.
    clearAllShots = 1;
    MoveBoss2Ring01();
    EXPECT_EQ(boss2Ring01[4].active, 0);
    EXPECT_EQ(playerAlive, 1);
}

TEST_F(FansRings, StripCountersOfParkedRecordsStepAndWrapAt24) {
    // Drawing advances the strip counter of parked records too. The counter steps 22 to 23 and
    // then wraps to 0 at 24, while single-cell pictures do not touch the counter.
    stage2Angled01[0].animFrame = 22;
    boss2Ring01[0].animFrame = 0;
    boss1AimedFan04[0].animFrame = 5;  // a single-cell picture leaves it alone
    DrawStage2Angled01();
    DrawBoss2Ring01();
    DrawBoss1AimedFan04();
    EXPECT_EQ(stage2Angled01[0].animFrame, 23);
    EXPECT_EQ(boss2Ring01[0].animFrame, 1);
    EXPECT_EQ(boss1AimedFan04[0].animFrame, 5);
    DrawStage2Angled01();
    EXPECT_EQ(stage2Angled01[0].animFrame, 0);
}

}  // namespace
