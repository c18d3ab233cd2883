// The bosses: entrance and movement windows, damage blasts, the second boss's
// picture by hit points, the defeat and its scene switch, the wreck fragments.
#include <gtest/gtest.h>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"

namespace {

void ParkEverything() {
    ParkBossesAndBlasts();
    FreeBossDebris();
    frameTime = 0.1f;  // 1 unit of the entrance clock per move
}

void MoveBoss1Times(int n) {
    for (int k = 0; k < n; ++k) MoveBoss1();
}

void MoveBoss2Times(int n) {
    for (int k = 0; k < n; ++k) MoveBoss2();
}

// The first boss's entrance in phases: twenty moves of fly-by at fieldLeft - 60 from the screen's
// bottom edge rising at 400, while the boss itself waits parked at x -500.
TEST(WorldBossEntrance, FirstBossFliesByDropsInAndHolds) {
    ParkEverything();
    MoveBoss1Times(20);
    EXPECT_FLOAT_EQ(boss1FlyBy.x, fieldLeft - 60.0f);
    EXPECT_FLOAT_EQ(boss1FlyBy.y, static_cast<float>(screenHeight));
    EXPECT_FLOAT_EQ(boss1FlyBy.riseSpeed, 400);
    EXPECT_FLOAT_EQ(boss1.x, -500) << "the boss waits parked during the fly-by";
    // Clock 21 lies in the gap; 22 to 48 rise 40 pixels each: y = -480 exactly
    // is not yet beyond the top.
    MoveBoss1Times(28);
    // The tolerance absorbs the summed float rises; at -480 the fly-by still counts as on screen,
    // so it has not been parked yet.
    EXPECT_NEAR(boss1FlyBy.y, -480, 1e-3);
    MoveBoss1Times(1);
    // One move later the fly-by has passed the top: it is parked at y 2550 with its rise speed
    // zeroed.
    EXPECT_FLOAT_EQ(boss1FlyBy.y, 2550);
    EXPECT_FLOAT_EQ(boss1FlyBy.riseSpeed, 0);
    MoveBoss1Times(11);  // clock 60: the gap before the drop
    EXPECT_FLOAT_EQ(boss1.y, 2550);
    MoveBoss1Times(1);  // clock 61
    // At clock 61 the drop begins from fieldLeft - 40 and y -360.
    EXPECT_FLOAT_EQ(boss1.x, fieldLeft - 40.0f);
    EXPECT_FLOAT_EQ(boss1.y, -360);
    MoveBoss1Times(39);  // clock 100: ten steps of 8 pixels
    // Only 80 pixels over 39 moves, so the drop does not step on every clock value between 61 and
    // 100.
    EXPECT_NEAR(boss1.y, -280, 1e-3);
    MoveBoss1Times(35);  // clock 135
    // From clock 100 to 135 it falls the remaining 280 pixels, 8 per move, and comes to rest at y
    // 0.
    EXPECT_NEAR(boss1.y, 0, 1e-3);
    MoveBoss1Times(2000);
    EXPECT_FLOAT_EQ(boss1.x, fieldLeft - 40.0f);
    EXPECT_FLOAT_EQ(boss1.y, 0);
    // After 2000 more moves the clock stays between 138 and 160, so the hold cycles inside that
    // window instead of growing.
    EXPECT_GE(boss1.entranceClock, 138);
    EXPECT_LT(boss1.entranceClock, 160);
}

// A 0.5 s frame adds five clock units, taking 158 to 163, past the window's end.
TEST(WorldBossEntrance, AFrameLongerThanAFifthOfASecondNudgesTheFirstBossOnce) {
    ParkEverything();
    boss1.entranceClock = 158;
    boss1.x = fieldLeft - 40.0f;
    boss1.y = 0;
    frameTime = 0.5f;  // clock 163: only the first side-to-side window holds it
    MoveBoss1();
    EXPECT_NEAR(boss1.x, fieldLeft - 40.0f + 40, 1e-3);
    // The clock is set back to 138 rather than keeping the excess, so one long frame nudges x by
    // 40 only once.
    EXPECT_FLOAT_EQ(boss1.entranceClock, 138);
    frameTime = 0.016f;
    MoveBoss1();
    // The next short frame returns the boss to its hold column, so the nudge does not accumulate.
    EXPECT_FLOAT_EQ(boss1.x, fieldLeft - 40.0f);
}

// The second boss enters like the first but from fieldLeft - 70 at 500; after the drop it sweeps
// right, 80 by clock 171 and 200 by clock 270, then wraps its clock to 145 and is back at its
// start column.
TEST(WorldBossEntrance, SecondBossSweepsLeftAndRight) {
    ParkEverything();
    MoveBoss2Times(13);
    EXPECT_FLOAT_EQ(boss2FlyBy.x, fieldLeft - 70.0f);
    EXPECT_FLOAT_EQ(boss2FlyBy.riseSpeed, 500);
    MoveBoss2Times(48);  // clock 61
    EXPECT_FLOAT_EQ(boss2.x, fieldLeft - 70.0f);
    EXPECT_FLOAT_EQ(boss2.y, -400);
    MoveBoss2Times(110);  // clock 171: the first window pushed it 80 right
    EXPECT_NEAR(boss2.x, fieldLeft - 70.0f + 80, 1e-3);
    EXPECT_FLOAT_EQ(boss2.y, 0);
    MoveBoss2Times(99);  // clock 270
    EXPECT_NEAR(boss2.x, fieldLeft + 130.0f, 1e-2);
    MoveBoss2Times(61);  // clock 331 wraps to 145
    EXPECT_FLOAT_EQ(boss2.entranceClock, 145);
    EXPECT_NEAR(boss2.x, fieldLeft - 70.0f, 1e-2);
}

struct BlastCase {
    float hitPoints;
    bool blasts;
};

// The boundary pairs pin the band edges: 530 shows blasts while 531 does not, and 500 shows while
// 470 does not.
TEST(WorldBossDraw, DamageBlastsShowOnlyInsideTheirBands) {
    const BlastCase cases[] = {
        {1020, false}, {531, false}, {530, true}, {500, true}, {470, false}, {330, true},
        {270, false},  {180, true},  {120, false}, {100, false},
    };
    for (const BlastCase& c : cases) {
        ParkEverything();
        boss1.x = fieldLeft - 40.0f;
        boss1.y = 0;
        boss1.hitPoints = c.hitPoints;
        DrawBoss1();
        // A shown blast has left its -500 park column and has its frame set to 1.
        EXPECT_EQ(bigBlasts[0].x != -500.0f, c.blasts) << c.hitPoints;
        EXPECT_EQ(bigBlasts[7].frame, c.blasts ? 1 : 0) << c.hitPoints;
        if (c.blasts) {
            // A blast lands inside a box reaching 100 beyond the boss's corner and spanning 440 by
            // 360.
            EXPECT_GE(bigBlasts[3].x, boss1.x - 100);
            EXPECT_LT(bigBlasts[3].x, boss1.x + 340);
            EXPECT_GE(bigBlasts[3].y, boss1.y - 100);
            EXPECT_LT(bigBlasts[3].y, boss1.y + 260);
        }
    }
}

// The first boss's draw lowers its hit flag and wraps a smoke frame of 9 to 0.
TEST(WorldBossDraw, FirstBossDrawLowersTheHitFlagAndStepsTheSmoke) {
    ParkEverything();
    boss1.hitPoints = 800;
    boss1.hitFlag = 1;
    boss1.smokeFrame = 9;
    DrawBoss1();
    EXPECT_EQ(boss1.hitFlag, 0);
    EXPECT_EQ(boss1.smokeFrame, 0);
    boss2.hitPoints = 800;
    boss2.hitFlag = 1;
    DrawBoss2();
    EXPECT_EQ(boss2.hitFlag, 1) << "the second boss's draw never lowers it";
}

TEST(WorldBossDraw, SecondBossPictureFollowsItsHitPoints) {
    const struct {
        float hp;
        int state;
    } cases[] = {
        {1000.5f, -1}, {1000, 0}, {500.5f, 0}, {500, 1}, {300.5f, 1}, {300, 2},
        {150.5f, 2},   {150, 3},  {0, 3},      {-99.5f, 3}, {-100, -1}, {-5000, -1},
    };
    // -1 covers above 1000 and at or below -100; 0 is (500, 1000], 1 is (300, 500], 2 is (150,
    // 300] and 3 is (-100, 150].
    for (const auto& c : cases) EXPECT_EQ(Boss2DamageState(c.hp), c.state) << c.hp;
}

TEST(WorldBossDefeat, DoesNothingWhileTheBossHasHitPoints) {
    ParkEverything();
    boss1.hitPoints = 0.5f;
    RunBoss1Defeat();
    EXPECT_FLOAT_EQ(boss1.defeatTimer, 0);
    EXPECT_FLOAT_EQ(boss1SmallBlasts[0].x, -500);
}

// With frameTime 0.05 one call adds 0.5, so 69.5 reaches exactly 70, which does not end the
// defeat; the next call exceeds it.
TEST(WorldBossDefeat, SwitchesOnTheFirstFrameTheTimerExceedsSeventy) {
    ParkEverything();
    scene = 2;
    prevScene = 2;
    score = 4321;
    lives = 500;
    boss1.hitPoints = 0;
    boss1.x = 180;
    boss1.y = 0;
    boss1.defeatTimer = 69.5f;
    frameTime = 0.05f;
    RunBoss1Defeat();
    EXPECT_FLOAT_EQ(boss1.defeatTimer, 70.0f);
    EXPECT_EQ(scene, 2) << "exactly 70 does not end the defeat";
    EXPECT_EQ(boss1SmallBlasts[0].frame, 1);
    EXPECT_GE(boss1SmallBlasts[0].x, 180 - 40);
    RunBoss1Defeat();
    EXPECT_EQ(scene, 3);
    EXPECT_EQ(prevScene, 0);
    EXPECT_EQ(transitionSteps, 30);
    EXPECT_EQ(transitionProgress, 30);
    // The switch resets the stage entities, restoring the boss's 1020 hit points and parking it,
    // while score and lives carry over.
    EXPECT_FLOAT_EQ(boss1.hitPoints, 1020) << "the stage entities were reset";
    EXPECT_FLOAT_EQ(boss1.x, -500);
    EXPECT_EQ(score, 4321) << "score carries over";
    EXPECT_EQ(lives, 500) << "lives carry over";
}

TEST(WorldBossDefeat, SecondBossLeadsToTheEndingWithSixtySteps) {
    ParkEverything();
    scene = 3;
    // Negative hit points still count as defeated, and 70 plus one small step exceeds the
    // threshold on the first call.
    boss2.hitPoints = -20;
    boss2.defeatTimer = 70.0f;
    frameTime = 0.01f;
    RunBoss2Defeat();
    EXPECT_EQ(scene, 4);
    EXPECT_EQ(transitionSteps, 60);
    EXPECT_FLOAT_EQ(boss2.hitPoints, 1000);
}

TEST(WorldWreck, RowsFillOnceFallAndRefillOnlyWhenFree) {
    ParkEverything();
    for (int k = 0; k < kCurvedLaserCount; ++k) {
        curvedLasers[k].x = 200 + k;
        curvedLasers[k].y = 300;
    }
    boss1.y = 0;
    // Row k of the wreck takes curved laser k's position shifted 23 pixels right.
    PlaceBoss1WreckFragments();
    for (int k : {0, 57, 199}) {
        for (const DebrisPoint& p : boss1WreckRows[k]) {
            EXPECT_EQ(p.active, 1);
            EXPECT_FLOAT_EQ(p.x, 223.0f + k);
            EXPECT_FLOAT_EQ(p.y, 300);
        }
    }
    curvedLasers[5].x = 400;
    PlaceBoss1WreckFragments();
    // 228 is laser 5's old x of 205 plus 23; moving the laser does not refill a row that is still
    // active.
    EXPECT_FLOAT_EQ(boss1WreckRows[5][1].x, 228) << "an active row keeps its points";

    // From y 300 one jitter reaches at most 319, short of boss y + 320.
    MoveBoss1WreckFragments();
    for (int k = 0; k < kWreckRowCount; ++k) {
        for (const DebrisPoint& p : boss1WreckRows[k]) {
            ASSERT_EQ(p.active, 1);
            EXPECT_GE(p.y, 289);
            EXPECT_LE(p.y, 319);
        }
    }
    // Far below: freed to (1000, 5000), and the row refills at the next hit.
    for (DebrisPoint& p : boss1WreckRows[5]) p.y = 420;
    // A row far below is freed to (1000, 5000); the next placement refills it from laser 5's new
    // x, 400 + 23 = 423.
    MoveBoss1WreckFragments();
    for (const DebrisPoint& p : boss1WreckRows[5]) {
        EXPECT_EQ(p.active, 0);
        EXPECT_FLOAT_EQ(p.x, 1000);
        EXPECT_FLOAT_EQ(p.y, 5000);
    }
    PlaceBoss1WreckFragments();
    EXPECT_FLOAT_EQ(boss1WreckRows[5][0].x, 423);
    EXPECT_EQ(boss1WreckRows[5][0].active, 1);
}

// The debris move draws one random value per table point, free or not, so replaying seed 77 with
// kDebrisTablePoints draws reaches the same state.
TEST(WorldWreck, EveryVisitDrawsOnceEvenForAFreePoint) {
    ParkEverything();
    SeedRandom(77);
    MoveBoss2DebrisA();
    const uint32_t after = randomState;
    SeedRandom(77);
    for (int k = 0; k < kDebrisTablePoints; ++k) Random();
    EXPECT_EQ(after, randomState);
    EXPECT_EQ(boss2DebrisA[0].active, 0);
    EXPECT_FLOAT_EQ(boss2DebrisA[0].y, 5000);
}

}  // namespace
