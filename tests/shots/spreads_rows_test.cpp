// Spreads and rows: the schedule of whole groups, the formations, the drift
// and fall, the bottom retire bound, hits and the second stage's tables.
#include <gtest/gtest.h>

#include <vector>

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "shots/patterns.h"
#include "shots/spreads_rows.h"
#include "tests/shots/shot_test_support.h"

using shot_test::FrameOf;

namespace {

class SpreadsRows : public ::testing::Test {
protected:
    void SetUp() override {
        // Boss 1 at (200, 40) and boss 2 at (180, 30) are the origins of every expected formation
        // below. The ship is dead at (150, 400) and no time passes.
        SeedRandom(99);
        ParkBossShotTables();
        shot_test::PlacePlayer(0, 0.0f);  // most cases here are about placing and flight
        boss1.x = 200.0f;
        boss1.y = 40.0f;
        boss2.x = 180.0f;
        boss2.y = 30.0f;
    }
};

// The scheduled frames on which each group of a table is first placed.
int FirstPlacing(void (*schedule)(), const TimedShot* table, int first, int calls) {
    // Returns the 1-based call on which record `first` becomes active, or -1 if it stays inactive
    // for `calls` calls. The scheduler's count is not reset, so a second call continues the same
    // cycle.
    for (int call = 1; call <= calls; ++call) {
        schedule();
        if (table[first].active == 1) return call;
    }
    return -1;
}

TEST_F(SpreadsRows, Boss1SpreadGroupsComeAtTheirCountsAndAgainEachCycle) {
    // Group 0 (records 0 to 6) comes on call 25.
    EXPECT_EQ(FirstPlacing(ScheduleBoss1Spread01, boss1Spread01, 0, 200), 25);
    // The count continues from 25: group 1, starting at record 7, comes 25 calls later, on call 50
    // overall.
    EXPECT_EQ(FirstPlacing(ScheduleBoss1Spread01, boss1Spread01, 7, 200), 25);  // call 50
    // Group 0 flies on; let it fall out, then it is placed again 140 frames
    // after its first placing.
    frameTime = 10.0f;
    // Ten seconds of fall take group 0 past the bottom edge and retire it.
    MoveBoss1Spread01();
    frameTime = 0.0f;
    ASSERT_EQ(boss1Spread01[0].active, 0);
    // The next placing of group 0 is at count 165 (25 + 140), which is 115 calls after count 50.
    EXPECT_EQ(FirstPlacing(ScheduleBoss1Spread01, boss1Spread01, 0, 200), 115);  // 165 - 50
}

// Group 0 stands in one column at x 400 (boss1.x + 200). Its heights 154 to 200 are symmetric
// about member 3, the lowest. Record 7, of the next group, is untouched.
TEST_F(SpreadsRows, Boss1SpreadFormationIsOneColumnWithTheMiddleLowest) {
    for (int call = 0; call < 25; ++call) ScheduleBoss1Spread01();
    const float ys[7] = {154.0f, 183.0f, 194.0f, 200.0f, 194.0f, 183.0f, 154.0f};
    for (int m = 0; m < 7; ++m) {
        EXPECT_EQ(boss1Spread01[m].active, 1);
        EXPECT_FLOAT_EQ(boss1Spread01[m].x, 400.0f);
        EXPECT_FLOAT_EQ(boss1Spread01[m].y, 40.0f + ys[m]);
    }
    EXPECT_EQ(boss1Spread01[7].active, 0);
}

TEST_F(SpreadsRows, Boss1SpreadOpensIntoAnArcAsItFalls) {
    for (int call = 0; call < 25; ++call) ScheduleBoss1Spread01();
    frameTime = 0.25f;
    // One second in total: each member m moves sideways (m - 3) * 70 and all fall 200, so the
    // outer members end 210 to either side of the middle.
    for (int f = 0; f < 4; ++f) MoveBoss1Spread01();  // one second
    const float ys[7] = {154.0f, 183.0f, 194.0f, 200.0f, 194.0f, 183.0f, 154.0f};
    for (int m = 0; m < 7; ++m) {
        EXPECT_NEAR(boss1Spread01[m].x, 400.0f + (m - 3) * 70.0f, 1e-3f);
        EXPECT_NEAR(boss1Spread01[m].y, 40.0f + ys[m] + 200.0f, 1e-3f);
    }
}

// Boss2Row01 groups are five records each. Group g comes on call 10 * (g + 1), so groups 0 to 9
// come on calls 10 to 100, and nothing more comes until the cycle restarts after 150.
TEST_F(SpreadsRows, Boss2RowsComeEveryTenFramesThenPause) {
    int placings[10];
    for (int g = 0; g < 10; ++g) placings[g] = -1;
    int secondRound = -1;
    for (int call = 1; call <= 170; ++call) {
        ScheduleBoss2Row01();
        for (int g = 0; g < 10; ++g) {
            if (placings[g] < 0 && boss2Row01[5 * g].active == 1) placings[g] = call;
        }
        if (call == 150) {
            // free group 0 so that it can fire again at count 10 of the next cycle
            for (int m = 0; m < 5; ++m) boss2Row01[m].active = 0;
        }
        if (call > 150 && secondRound < 0 && boss2Row01[0].active == 1) secondRound = call;
    }
    for (int g = 0; g < 10; ++g) EXPECT_EQ(placings[g], 10 * (g + 1)) << g;
    // Count 10 of the second cycle is call 160, so the cycle is 150 calls long.
    EXPECT_EQ(secondRound, 160);
}

// Row02 is five across, 22 apart, from boss2.x + 316, with heights 50, 73, 80, 73, 50. Half a
// second drops all of them 90; only members 0 and 4 drift, 50 outward.
TEST_F(SpreadsRows, RowFormationAndOnlyTheOuterShotsDrift) {
    for (int call = 0; call < 10; ++call) ScheduleBoss2Row02();
    const float xs[5] = {316.0f, 338.0f, 360.0f, 382.0f, 404.0f};
    const float ys[5] = {50.0f, 73.0f, 80.0f, 73.0f, 50.0f};
    for (int m = 0; m < 5; ++m) {
        EXPECT_FLOAT_EQ(boss2Row02[m].x, 180.0f + xs[m]);
        EXPECT_FLOAT_EQ(boss2Row02[m].y, 30.0f + ys[m]);
    }
    frameTime = 0.5f;
    MoveBoss2Row02();
    const float drift[5] = {-50.0f, 0.0f, 0.0f, 0.0f, 50.0f};
    for (int m = 0; m < 5; ++m) {
        EXPECT_FLOAT_EQ(boss2Row02[m].x, 180.0f + xs[m] + drift[m]);
        EXPECT_FLOAT_EQ(boss2Row02[m].y, 30.0f + ys[m] + 90.0f);
    }
}

// Expected data for one Boss2 spread: the call of its first placing, its column's x from boss2.x,
// the five member heights, and the fall over two half-second moves.
struct SpreadMember {
    void (*schedule)();
    void (*move)();
    TimedShot* table;
    int firstFire;
    float x;
    float y[5];
    float fall;
};

TEST_F(SpreadsRows, EachBoss2SpreadPlacesItsColumnAndFallsWithItsDrift) {
    const SpreadMember cases[] = {
        {ScheduleBoss2Spread01, MoveBoss2Spread01, boss2Spread01, 20, 240.0f, {110, 133, 140, 133, 110}, 130.0f},
        {ScheduleBoss2Spread02, MoveBoss2Spread02, boss2Spread02, 80, 200.0f, {60, 83, 90, 83, 60}, 120.0f},
        {ScheduleBoss2Spread03, MoveBoss2Spread03, boss2Spread03, 80, 260.0f, {60, 83, 90, 83, 60}, 120.0f},
        {ScheduleBoss2Spread04, MoveBoss2Spread04, boss2Spread04, 10, 110.0f, {60, 83, 90, 83, 60}, 120.0f},
        {ScheduleBoss2Spread05, MoveBoss2Spread05, boss2Spread05, 10, 350.0f, {60, 83, 90, 83, 60}, 120.0f},
    };
    const float drift[5] = {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f};
    for (const SpreadMember& c : cases) {
        // Each case leaves frameTime at 0.5, so the stopped clock is restored before placing.
        frameTime = 0.0f;
        EXPECT_EQ(FirstPlacing(c.schedule, c.table, 0, 900), c.firstFire);
        for (int m = 0; m < 5; ++m) {
            EXPECT_FLOAT_EQ(c.table[m].x, 180.0f + c.x);
            EXPECT_FLOAT_EQ(c.table[m].y, 30.0f + c.y[m]);
        }
        frameTime = 0.5f;
        c.move();
        c.move();
        for (int m = 0; m < 5; ++m) {
            // Over one second the members spread -100, -50, 0, 50 and 100 while falling 130
            // (Spread01) or 120 (the others).
            EXPECT_FLOAT_EQ(c.table[m].x, 180.0f + c.x + drift[m]);
            EXPECT_FLOAT_EQ(c.table[m].y, 30.0f + c.y[m] + c.fall);
        }
    }
}

// The expected placings come in bursts: four groups ten calls apart (10 to 40), then three (100 to
// 120), then three (180 to 200). Each group is measured from call 1, and parking the tables before
// each round restarts the count from zero, as these expected calls show.
TEST_F(SpreadsRows, Boss2Spread04FiresInBurstsThenPauses) {
    const int expected[10] = {10, 20, 30, 40, 100, 110, 120, 180, 190, 200};
    for (int g = 0; g < 10; ++g) {
        int placed = -1;
        ParkBossShotTables();
        for (int call = 1; call <= 260 && placed < 0; ++call) {
            ScheduleBoss2Spread04();
            if (boss2Spread04[5 * g].active == 1) placed = call;
        }
        EXPECT_EQ(placed, expected[g]) << g;
    }
}

TEST_F(SpreadsRows, AGroupStillFlyingIsSkippedAndAPartlyFlyingOneIsRedrawn) {
    for (int call = 0; call < 25; ++call) ScheduleBoss1Spread01();
    // Every member still flies when the count comes round: nothing is written.
    boss1Spread01[2].x = 123.0f;
    boss1Spread01[2].y = 456.0f;
    // Calls 25 to 164 bring the count to 165, group 0's next turn. The test expects the marked
    // member 2 unchanged.
    for (int call = 25; call < 165; ++call) ScheduleBoss1Spread01();
    EXPECT_FLOAT_EQ(boss1Spread01[2].x, 123.0f);
    EXPECT_FLOAT_EQ(boss1Spread01[2].y, 456.0f);
    // Member 0 free, the others still flying: member 0 is placed and the
    // still-flying members jump back to the formation's heights at their x.
    ParkShot(boss1Spread01[0]);
    // Another 140 calls reach group 0's next turn. Parked member 0 is placed fully. Flying member
    // 2 keeps its x of 123 but gets back its formation height of 194.
    for (int call = 165; call < 305; ++call) ScheduleBoss1Spread01();
    EXPECT_EQ(boss1Spread01[0].active, 1);
    EXPECT_FLOAT_EQ(boss1Spread01[0].x, 400.0f);
    EXPECT_FLOAT_EQ(boss1Spread01[2].x, 123.0f);
    EXPECT_FLOAT_EQ(boss1Spread01[2].y, 40.0f + 194.0f);
}

// Unlike the spread, a row re-placed at count 160 puts the flying member 3 fully back in line: x
// 142 and height 73 from the boss. Parked member 1 is fired again.
TEST_F(SpreadsRows, APartlyFlyingRowIsPutBackInLine) {
    for (int call = 0; call < 10; ++call) ScheduleBoss2Row01();
    boss2Row01[3].x = 1.0f;
    boss2Row01[3].y = 2.0f;
    ParkShot(boss2Row01[1]);
    for (int call = 10; call < 160; ++call) ScheduleBoss2Row01();
    EXPECT_EQ(boss2Row01[1].active, 1);
    EXPECT_FLOAT_EQ(boss2Row01[3].x, 180.0f + 142.0f);
    EXPECT_FLOAT_EQ(boss2Row01[3].y, 30.0f + 73.0f);
}

TEST_F(SpreadsRows, EmittingAnActiveRecordWritesNothing) {
    for (int call = 0; call < 10; ++call) ScheduleBoss2Row01();
    boss2Row01[0].x = 7.0f;
    boss2Row01[4].y = 8.0f;
    // Group 0 is active after its placing, so the emit leaves the marked values.
    EmitBoss2Row01(0, 0);
    EXPECT_FLOAT_EQ(boss2Row01[0].x, 7.0f);
    EXPECT_FLOAT_EQ(boss2Row01[4].y, 8.0f);
    // Out-of-range arguments are ignored.
    EmitBoss2Row01(50, 50);
    EmitBoss2Row01(-1, 0);
}

TEST_F(SpreadsRows, OnlyTheBottomEdgeRetiresAndHitBoxEndsCount) {
    for (int call = 0; call < 20; ++call) ScheduleBoss2Spread01();
    TimedShot& s = boss2Spread01[0];
    // With frameTime 0 nothing falls, so y stays at screenHeight. A shot at the bottom edge stays
    // even when its x is far off to the side.
    s.y = static_cast<float>(screenHeight);
    s.x = -3000.0f;  // far beside the screen
    MoveBoss2Spread01();
    EXPECT_EQ(s.active, 1);
    s.y = static_cast<float>(screenHeight) + 0.01f;
    MoveBoss2Spread01();
    EXPECT_EQ(s.active, 0);
    // The retired shot is parked at (-500, 2550).
    EXPECT_FLOAT_EQ(s.x, -500.0f);
    EXPECT_FLOAT_EQ(s.y, 2550.0f);
    // Hit box [10, 30] x [20, 30], both ends in.
    TimedShot& t = boss2Spread01[1];
    playerAlive = 1;
    t.x = playerX + 30.0f;
    t.y = playerY + 19.9f;
    // Offset (30, 19.9) is just above the hit box and misses; (30, 20) is on its edge and hits.
    MoveBoss2Spread01();
    EXPECT_EQ(playerAlive, 1);
    t.y = playerY + 20.0f;
    MoveBoss2Spread01();
    EXPECT_EQ(playerAlive, 0);
    EXPECT_EQ(t.active, 1);  // the shot falls on
}

TEST_F(SpreadsRows, ClearAllShotsParksWhatFalls) {
    for (int call = 0; call < 25; ++call) ScheduleBoss1Spread01();
    clearAllShots = 1;
    // All seven members of group 0 are parked on this one move.
    MoveBoss1Spread01();
    for (int m = 0; m < 7; ++m) EXPECT_EQ(boss1Spread01[m].active, 0);
}

// Count 9 plus two calls: the first reaches 10 and places group 0, the second makes it 11. Record
// 0's timer reads that count, and the placing made on the first call stays.
TEST_F(SpreadsRows, TwoSchedulerCallsInOneFrameStillFireTheFirstCount) {
    for (int call = 0; call < 9; ++call) ScheduleBoss2Spread04();
    ScheduleBoss2Spread04();  // count 10: group 0
    ScheduleBoss2Spread04();  // count 11
    EXPECT_EQ(boss2Spread04[0].active, 1);
    EXPECT_EQ(boss2Spread04[0].timer, 11);
}

// These tables hold only parked records. With one second of frameTime, every record stays inactive
// at y 2550. The drifting tables move parked x sideways by 100 in that second, in opposite
// directions: -500 becomes -600 for record 0 and -400 for record 4. Falling02 keeps -500. Only
// Spread01 and Spread03 step animFrame modulo 24.
TEST_F(SpreadsRows, StageTwoTablesOnlyDriftTheirParkedRecords) {
    struct {
        void (*move)();
        void (*draw)();
        TimedShot* table;
        int count;
        bool drifts;
        bool strip;
    } cases[] = {
        {MoveStage2Spread01, DrawStage2Spread01, stage2Spread01, 50, true, true},
        {MoveStage2Spread03, DrawStage2Spread03, stage2Spread03, 50, true, true},
        {MoveStage2Spread05, DrawStage2Spread05, stage2Spread05, 50, true, false},
        {MoveStage2Falling02, DrawStage2Falling02, stage2Falling02, 20, false, false},
    };
    frameTime = 1.0f;
    for (const auto& c : cases) {
        const int frame0 = c.table[0].animFrame;
        c.move();
        c.draw();
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(c.table[i].active, 0);
            EXPECT_FLOAT_EQ(c.table[i].y, 2550.0f);
        }
        EXPECT_FLOAT_EQ(c.table[0].x, c.drifts ? -600.0f : -500.0f);
        EXPECT_FLOAT_EQ(c.table[4].x, c.drifts ? -400.0f : -500.0f);
        EXPECT_EQ(c.table[0].animFrame, c.strip ? (frame0 + 1) % 24 : frame0);
    }
}

TEST_F(SpreadsRows, TimersAdvanceWithZeroFrameTimeButNothingMoves) {
    for (int call = 0; call < 25; ++call) ScheduleBoss1Spread01();
    const float y = boss1Spread01[3].y;
    // With frameTime 0 the move leaves every position as it was.
    MoveBoss1Spread01();
    EXPECT_FLOAT_EQ(boss1Spread01[3].y, y);
    // Record 34 is in group 4, which is not yet placed, and still carries the count 25.
    EXPECT_EQ(boss1Spread01[34].timer, 25);
}

}  // namespace

// ---- what the draw routines put on the screen

namespace {

// Lays records out in rows of seven, 45 apart, with rows 60 apart. The fractional starts (10.7 and
// 30.2) are drawn at the whole pixels 10 and 30 in the expected blits. PlaceColumn sets no active
// flag.
void PlaceColumn(TimedShot* table, int count) {
    for (int i = 0; i < count; ++i) {
        table[i].x = fieldLeft + 10.7f + 45.0f * (i % 7);
        table[i].y = 30.2f + 60.0f * (i / 7);
        table[i].animFrame = i % 24;
    }
}

TEST(SpreadFrames, EachLookDrawsItsCells) {
    // Starts the headless program so frames can be presented.
    ASSERT_TRUE(pf::headless::StartProgram());
    SeedRandom(21);
    ParkBossShotTables();
    // Boss1Spread01: member m shows cell m of VAL404.
    PlaceColumn(boss1Spread01, 14);
    const std::vector<uint8_t> byMember = FrameOf(DrawBoss1Spread01);
    ASSERT_FALSE(byMember.empty());
    // Requires a non-empty, non-black frame first, so the comparison below cannot pass with two
    // empty or blank pictures.
    EXPECT_NE(byMember, std::vector<uint8_t>(byMember.size(), 0));
    EXPECT_EQ(byMember, FrameOf([] {
                  for (int i = 0; i < 14; ++i) {
                      const int m = i % 7;
                      // Member m (i % 7) uses the 40 x 40 cell m of VAL404, starting at column 40
                      // * m, whatever its animFrame.
                      elDraw::Blit(fieldLeft + 10 + 45 * m, 30 + 60 * (i / 7), VAL404, 40 * m, 0,
                                   40 * m + 40, 40);
                  }
              }));
    // Boss2Row01: the 24-cell strip, stepped by the draw.
    ParkBossShotTables();
    PlaceColumn(boss2Row01, 10);
    // Each record draws its current strip cell, 20 pixels wide at column 20 * animFrame; the draw
    // then steps the frame, so record 9 goes from 9 to 10.
    EXPECT_EQ(FrameOf(DrawBoss2Row01), FrameOf([] {
                  for (int i = 0; i < 10; ++i) {
                      elDraw::Blit(fieldLeft + 10 + 45 * (i % 7), 30 + 60 * (i / 7), VAL20241,
                                   20 * i, 0, 20 * i + 20, 20);
                  }
              }));
    EXPECT_EQ(boss2Row01[9].animFrame, 10);
    // Stage2Spread04: one 20 x 20 picture; Stage2Falling01: cell 3 of VAL405.
    ParkBossShotTables();
    PlaceColumn(stage2Spread04, 3);
    PlaceColumn(stage2Falling01, 3);
    EXPECT_EQ(FrameOf([] {
                  DrawStage2Spread04();
                  DrawStage2Falling01();
              }),
              FrameOf([] {
                  for (int i = 0; i < 3; ++i) {
                      // Stage2Spread04 draws the whole 20 x 20 picture whatever animFrame holds.
                      elDraw::Blit(fieldLeft + 10 + 45 * i, 30, VALL20, 0, 0, 20, 20);
                  }
                  for (int i = 0; i < 3; ++i) {
                      // Stage2Falling01 always draws cell 3 of VAL405 (columns 120 to 160).
                      elDraw::Blit(fieldLeft + 10 + 45 * i, 30, VAL405, 120, 0, 160, 40);
                  }
              }));
    // Leaves the tables parked for the tests that follow in the same program.
    ParkBossShotTables();
}

}  // namespace
