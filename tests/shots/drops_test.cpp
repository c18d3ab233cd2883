// Drops: the sets armed at one point, the spread of n passes per call, the
// hit test after j + 1 drift steps, the bottom bound, clearAllShots, the
// re-arming rule and the two ways of drawing.
#include <gtest/gtest.h>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/drops.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "tests/shots/shot_test_support.h"

namespace {

class Drops : public shot_test::StageShotTest {
protected:
    void SetUp() override {
        ResetStage(29);
        PlaceBoss2();
    }
};

TEST_F(Drops, EachSetStartsAtOnePointAndSpreadsAtNTimesItsSteps) {
    struct {
        const char* name;
        void (*arm)();
        void (*move)();
        DropShot* table;
        int n;
        float sx, sy;
        // Downward speed in px/s, the same for every pellet of a set.
        float fall;
        float spread[4];
    } cases[] = {
        {"Boss2Drop01", ArmBoss2Drop01, MoveBoss2Drop01, boss2Drop01, 2, 242.0f, 200.0f, 140.0f, {-30.0f, 30.0f}},
        {"Boss2Drop02", ArmBoss2Drop02, MoveBoss2Drop02, boss2Drop02, 2, 212.0f, 110.0f, 140.0f, {-30.0f, 30.0f}},
        {"Boss2Drop03", ArmBoss2Drop03, MoveBoss2Drop03, boss2Drop03, 2, 272.0f, 110.0f, 140.0f, {-30.0f, 30.0f}},
        {"Boss2Drop04", ArmBoss2Drop04, MoveBoss2Drop04, boss2Drop04, 3, 242.0f, 200.0f, 120.0f, {-39.0f, 0.0f, 39.0f}},
        {"Boss2Drop05", ArmBoss2Drop05, MoveBoss2Drop05, boss2Drop05, 3, 192.0f, 150.0f, 120.0f, {-39.0f, 0.0f, 39.0f}},
        {"Boss2Drop06", ArmBoss2Drop06, MoveBoss2Drop06, boss2Drop06, 3, 292.0f, 150.0f, 120.0f, {-39.0f, 0.0f, 39.0f}},
        {"Boss2Drop07", ArmBoss2Drop07, MoveBoss2Drop07, boss2Drop07, 3, 162.0f, 110.0f, 120.0f, {-39.0f, 0.0f, 39.0f}},
        {"Boss2Drop08", ArmBoss2Drop08, MoveBoss2Drop08, boss2Drop08, 3, 322.0f, 110.0f, 120.0f, {-39.0f, 0.0f, 39.0f}},
        {"Boss2Drop09", ArmBoss2Drop09, MoveBoss2Drop09, boss2Drop09, 4, 242.0f, 200.0f, 110.0f, {-28.0f, 28.0f, -80.0f, 80.0f}},
    };
    // Each armer puts all n pellets of its set on one start point, boss2.x + sx by 30 + sy. One
    // 0.5 s move then shows each pellet's drift for a whole call.
    for (const auto& c : cases) {
        c.arm();
        for (int j = 0; j < c.n; ++j) {
            EXPECT_EQ(c.table[j].active, 1) << c.name;
            EXPECT_FLOAT_EQ(c.table[j].x, boss2.x + c.sx) << c.name;
            EXPECT_FLOAT_EQ(c.table[j].y, 30.0f + c.sy) << c.name;
        }
        frameTime = 0.5f;
        c.move();
        frameTime = 0.0f;
        for (int j = 0; j < c.n; ++j) {
            // The spread is a whole call's sideways drift, n passes of the per-pass step. For
            // Boss2Drop01 that is 2 × ±15 = ±30 px/s, so a 0.5 s frame moves its pellets 15 px
            // each way.
            EXPECT_NEAR(c.table[j].x, boss2.x + c.sx + 0.5f * c.spread[j], 1e-3f) << c.name << " " << j;
            EXPECT_NEAR(c.table[j].y, 30.0f + c.sy + 0.5f * c.fall, 1e-3f) << c.name << " " << j;
        }
    }
}

TEST_F(Drops, StageDropsDriftWhileParkedAndStayOutOfSight) {
    struct {
        const char* name;
        void (*move)();
        DropShot* table;
        int n;
        float spread[4];
    } cases[] = {
        {"Stage1Drop01", MoveStage1Drop01, stage1Drop01, 2, {-60.0f, 60.0f}},
        {"Stage1Drop02", MoveStage1Drop02, stage1Drop02, 3, {-69.0f, 0.0f, 69.0f}},
        {"Stage1Drop03", MoveStage1Drop03, stage1Drop03, 4, {-28.0f, 28.0f, -80.0f, 80.0f}},
        {"Stage2Drop01", MoveStage2Drop01, stage2Drop01, 2, {-30.0f, 30.0f}},
        {"Stage2Drop04", MoveStage2Drop04, stage2Drop04, 3, {-39.0f, 0.0f, 39.0f}},
        {"Stage2Drop07", MoveStage2Drop07, stage2Drop07, 4, {-28.0f, 28.0f, -80.0f, 80.0f}},
    };
    // One full second shows how parked stage pellets drift. Each ends at -500 plus its whole-call
    // spread, while y stays at 2550 and the pellet stays inactive.
    frameTime = 1.0f;
    for (const auto& c : cases) {
        c.move();
        for (int j = 0; j < c.n; ++j) {
            EXPECT_EQ(c.table[j].active, 0) << c.name;
            EXPECT_NEAR(c.table[j].x, -500.0f + c.spread[j], 1e-3f) << c.name << " " << j;
            EXPECT_FLOAT_EQ(c.table[j].y, 2550.0f) << c.name;
        }
    }
}

TEST_F(Drops, APelletStillFallingIsNotMovedBackToTheBoss) {
    ArmBoss2Drop04();
    frameTime = 0.5f;
    // Half a second of movement first moves both pellets away from the start, so pellet 0's kept
    // position differs from the start point.
    MoveBoss2Drop04();
    frameTime = 0.0f;
    boss2Drop04[1].active = 0;  // as if it had left
    const float x0 = boss2Drop04[0].x, y0 = boss2Drop04[0].y;
    // Arming again refills only the inactive pellet. Pellet 0 keeps its fallen position, and
    // pellet 1 is back at the start height of 30 + 200.
    ArmBoss2Drop04();
    EXPECT_FLOAT_EQ(boss2Drop04[0].x, x0);
    EXPECT_FLOAT_EQ(boss2Drop04[0].y, y0);
    EXPECT_FLOAT_EQ(boss2Drop04[1].y, 30.0f + 200.0f);
}

TEST_F(Drops, EachHitTestSeesItsPelletAfterItsOwnShareOfTheDriftSteps) {
    // Boss2Drop01 steps -15 and +15 px/s per pass; with frameTime 0.1 a pass
    // moves pellet 0 by -1.5 and pellet 1 by +1.5.  Pellet 0 is tested after
    // one pass, pellet 1 after both.
    frameTime = 0.1f;
    struct {
        int record;
        float oxBefore;  // x - playerX before the call
        bool hits;
    } cases[] = {
        {0, 15.5f, true},   // 14 after its one step
        {0, 15.4f, false},  // 13.9
        {1, 28.5f, false},  // 31.5 after two steps (it would be 30 after one)
        {1, 27.0f, true},   // 30 after two steps
    };
    // Each case parks the tables so that only the chosen pellet is active. Both pellets share one
    // table, so the record index alone decides how many passes come before its test.
    for (const auto& c : cases) {
        ParkStageShotTables();
        playerAlive = 1;
        DropShot& s = boss2Drop01[c.record];
        s.active = 1;
        s.x = playerX + c.oxBefore;
        s.y = playerY + 24.0f - 14.0f;  // falls 14 in this call: oy = 24
        MoveBoss2Drop01();
        EXPECT_EQ(playerAlive, c.hits ? 0 : 1) << c.record << " " << c.oxBefore;
        // A hit leaves the pellet falling.
        EXPECT_EQ(s.active, 1);
    }
}

TEST_F(Drops, OnlyTheBottomRetiresAndClearAllShotsParksBeforeTheHitTest) {
    ArmBoss2Drop02();
    // A pellet exactly on screenHeight stays; a quarter pixel below it is parked at x -500, and
    // its far-left x plays no part.
    boss2Drop02[0].y = static_cast<float>(screenHeight);
    boss2Drop02[1].y = screenHeight + 0.25f;
    boss2Drop02[1].x = -300.0f;
    MoveBoss2Drop02();
    EXPECT_EQ(boss2Drop02[0].active, 1);
    EXPECT_EQ(boss2Drop02[1].active, 0);
    EXPECT_FLOAT_EQ(boss2Drop02[1].x, -500.0f);

    boss2Drop02[0].x = -300.0f;  // far beside the field: still flying
    boss2Drop02[0].y = 100.0f;
    MoveBoss2Drop02();
    EXPECT_EQ(boss2Drop02[0].active, 1);

    playerAlive = 1;
    boss2Drop02[0].x = playerX + 20.0f;
    boss2Drop02[0].y = playerY + 27.0f;
    // With clearAllShots set, the pellet on the player is parked before its hit test runs, so the
    // player stays alive.
    clearAllShots = 1;
    MoveBoss2Drop02();
    EXPECT_EQ(boss2Drop02[0].active, 0);
    EXPECT_EQ(playerAlive, 1);
}

TEST_F(Drops, BossDropsStepASixteenCellStripAndStageDropsDoNot) {
    // Boss drops draw from a 16-cell strip, so cell 15 wraps to 0 and cell 2 steps to 3, while the
    // stage drop's cell stays at 4.
    boss2Drop09[3].animFrame = 15;
    boss2Drop01[0].animFrame = 2;
    stage2Drop03[1].animFrame = 4;
    DrawBoss2Drop09();
    DrawBoss2Drop01();
    DrawStage2Drop03();
    EXPECT_EQ(boss2Drop09[3].animFrame, 0);
    EXPECT_EQ(boss2Drop01[0].animFrame, 3);
    EXPECT_EQ(stage2Drop03[1].animFrame, 4);
}

}  // namespace
