// The small enemies' aimed shots and line volleys.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/el.h"
#include "game/assets.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/timelines.h"
#include "shots/enemy_fire.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "shots/patterns.h"
#include "tests/shots/shot_test_support.h"

using shot_test::FrameOf;

namespace {

class EnemyFire : public ::testing::Test {
protected:
    // Every enemy sits at x = 300 + index and y = 100, so each start point differs by the enemy
    // index. Parking leaves every shot record inactive.
    void SetUp() override {
        SeedRandom(7);
        ParkEnemyShotTables();
        shot_test::PlacePlayer(0, 0.0f);
        for (int i = 0; i < kEnemyCount; ++i) {
            enemies[i].x = 300.0f + i;
            enemies[i].y = 100.0f;
        }
    }
};

TEST_F(EnemyFire, AimedShotStartsBelowTheEnemyWithTheSecondRandomDrawAsSpeed) {
    // The first two draws after seeding 4242 are read here, then the seed is set again. The armer
    // therefore draws the same numbers, and its speed must be the second draw modulo 50 plus 130,
    // which lies between 130 and 179.
    SeedRandom(4242);
    Random();
    const int second = Random();
    SeedRandom(4242);
    ArmEnemyAimedShot(3);
    const LineShot& s = enemyAimedShots[3];
    EXPECT_EQ(s.active, 1);
    // The shot starts 25 px right of and 50 px below enemy 3, which sits at (303, 100).
    EXPECT_FLOAT_EQ(s.x, 303.0f + 25.0f);
    EXPECT_FLOAT_EQ(s.y, 150.0f);
    EXPECT_FLOAT_EQ(s.speed, static_cast<float>(second % 50 + 130));
    EXPECT_FLOAT_EQ(s.angle, AimedAngle(328.0f, 150.0f, 15.0f, 0.0f));
    // A second call while it flies changes nothing and draws no number.
    const uint32_t state = randomState;
    enemies[3].x = 10.0f;
    ArmEnemyAimedShot(3);
    EXPECT_FLOAT_EQ(s.x, 328.0f);
    EXPECT_EQ(randomState, state);
}

TEST_F(EnemyFire, VolleyLeavesTogetherAlongOneRayMemberZeroSlowest) {
    playerX = 310.0f;  // aim point (325, 415) straight below the start (325, 125)
    ArmEnemyLineVolley(0);
    // All five members of group 0 share the start, 25 px right of and below the enemy, and the
    // aimed angle. Their speeds run from 260 to 340 in steps of 20.
    for (int k = 0; k < 5; ++k) {
        const LineShot& s = enemyLineVolleys[k];
        EXPECT_EQ(s.active, 1);
        EXPECT_FLOAT_EQ(s.x, 325.0f);
        EXPECT_FLOAT_EQ(s.y, 125.0f);
        EXPECT_FLOAT_EQ(s.speed, 260.0f + 20.0f * k);
        EXPECT_FLOAT_EQ(s.angle, kHalfPi);
    }
    frameTime = 0.5f;
    MoveEnemyLineVolley(0);
    // A 0.5 s frame carries member k down by half its speed, 130 + 10k px.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(enemyLineVolleys[k].y, 125.0f + (130.0f + 10.0f * k), 1e-3f);
    EXPECT_EQ(enemyLineVolleys[5].active, 0);  // group 1 untouched
}

TEST_F(EnemyFire, AStartAboveTheTopMarginRetiresOnTheFirstMove) {
    // With the enemy at y -200, its aimed shot starts at -150 and its volley at -175, both above
    // the top margin.
    enemies[5].y = -200.0f;
    ArmEnemyAimedShot(5);
    ArmEnemyLineVolley(5);
    MoveEnemyAimedShot(5);
    MoveEnemyLineVolley(5);
    EXPECT_EQ(enemyAimedShots[5].active, 0);
    EXPECT_FLOAT_EQ(enemyAimedShots[5].y, 2550.0f);  // parked
    // Enemy 5's volley is records 25 to 29; each enemy owns five consecutive records.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(enemyLineVolleys[25 + k].active, 0);
        EXPECT_FLOAT_EQ(enemyLineVolleys[25 + k].y, -175.0f);  // retired in place
    }
    // ... and the next armer call fires again.
    ArmEnemyAimedShot(5);
    EXPECT_EQ(enemyAimedShots[5].active, 1);
}

TEST_F(EnemyFire, GroupRetiresWhenItsFirstShotPassesABound) {
    ArmEnemyLineVolley(2);
    // Group 2 starts at record 10, and only its first member is set against each bound.
    LineShot* g = &enemyLineVolleys[10];
    struct {
        float x, y;
        bool keeps;
    } cases[] = {
        {static_cast<float>(screenWidth), 100.0f, true},
        {static_cast<float>(screenWidth) + 0.01f, 100.0f, false},
        {100.0f, static_cast<float>(screenHeight), true},
        {100.0f, static_cast<float>(screenHeight) + 0.01f, false},
        {-30.0f, -30.0f, true},
        {-30.01f, 0.0f, false},
    };
    for (const auto& c : cases) {
        // Each case makes all five members active again, because a case that retires the group
        // clears them all.
        for (int k = 0; k < 5; ++k) g[k].active = 1;
        g[4].x = 5000.0f;  // a fast member long gone
        g[0].x = c.x;
        g[0].y = c.y;
        MoveEnemyLineVolley(2);
        // Member 4 at x 5000 is far past the right edge, yet the group keeps flying while member 0
        // is in bounds. It retires once member 0 is past the right, bottom or left edge.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(g[k].active, c.keeps ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(EnemyFire, AimedShotParksPastItsMarginAndOnClearAllShots) {
    ArmEnemyAimedShot(1);
    LineShot& s = enemyAimedShots[1];
    // The left margin holds at exactly -30; half a pixel further the shot is parked at x -500.
    s.x = -30.0f;
    MoveEnemyAimedShot(1);
    EXPECT_EQ(s.active, 1);
    s.x = -30.5f;
    MoveEnemyAimedShot(1);
    EXPECT_EQ(s.active, 0);
    EXPECT_FLOAT_EQ(s.x, -500.0f);
    ArmEnemyAimedShot(1);
    ArmEnemyLineVolley(1);
    // clearAllShots parks the aimed shot but retires the volley where it is: member 5, group 1's
    // first, keeps its start x of 301 + 25 = 326.
    clearAllShots = 1;
    MoveEnemyAimedShot(1);
    MoveEnemyLineVolley(1);
    EXPECT_EQ(s.active, 0);
    EXPECT_FLOAT_EQ(s.x, -500.0f);
    EXPECT_EQ(enemyLineVolleys[5].active, 0);
    EXPECT_FLOAT_EQ(enemyLineVolleys[5].x, 326.0f);  // a volley retires in place
}

TEST_F(EnemyFire, HitBoxesDifferBetweenTheTwoPatterns) {
    ArmEnemyAimedShot(0);
    ArmEnemyLineVolley(0);
    playerAlive = 1;
    // (10, 10) is inside the volley's box but above the aimed shot's.
    enemyAimedShots[0].x = playerX + 10.0f;
    enemyAimedShots[0].y = playerY + 10.0f;
    MoveEnemyAimedShot(0);
    EXPECT_EQ(playerAlive, 1);
    enemyLineVolleys[3].x = playerX + 10.0f;
    enemyLineVolleys[3].y = playerY + 10.0f;
    MoveEnemyLineVolley(0);
    EXPECT_EQ(playerAlive, 0);
    // The volley member that hit keeps flying.
    EXPECT_EQ(enemyLineVolleys[3].active, 1);
    playerAlive = 1;
    // Moving the aimed shot to (10, 20) brings it inside its own box, and it hits.
    enemyAimedShots[0].y = playerY + 20.0f;
    MoveEnemyAimedShot(0);
    EXPECT_EQ(playerAlive, 0);
}

TEST_F(EnemyFire, StyleZeroAnimatesOnlyWhileActive) {
    // Style 0 steps an active shot's cell by one modulo 24. A free record, or style 1, leaves the
    // cell alone.
    const int frame = enemyAimedShots[0].animFrame;
    DrawEnemyAimedShot(0, 0);
    EXPECT_EQ(enemyAimedShots[0].animFrame, frame);
    ArmEnemyAimedShot(0);
    DrawEnemyAimedShot(0, 0);
    EXPECT_EQ(enemyAimedShots[0].animFrame, (frame + 1) % 24);
    DrawEnemyAimedShot(0, 1);  // style 1 has no strip
    EXPECT_EQ(enemyAimedShots[0].animFrame, (frame + 1) % 24);
    // Group 4 starts at record 20, and its cell steps the same way.
    ArmEnemyLineVolley(4);
    const int vf = enemyLineVolleys[20].animFrame;
    DrawEnemyLineVolley(4, 0);
    EXPECT_EQ(enemyLineVolleys[20].animFrame, (vf + 1) % 24);
}

TEST_F(EnemyFire, OutOfRangeIndicesAreIgnored) {
    // Enemy index 21 and negative indices are ignored by the armers, the mover and the drawer, so
    // no record becomes active.
    ArmEnemyAimedShot(21);
    ArmEnemyLineVolley(-1);
    MoveEnemyLineVolley(21);
    DrawEnemyAimedShot(-3, 0);
    for (const LineShot& s : enemyAimedShots) EXPECT_EQ(s.active, 0);
    for (const LineShot& s : enemyLineVolleys) EXPECT_EQ(s.active, 0);
}

}  // namespace

// ---- what the draw styles put on the screen

namespace {

// Fractional positions let the frames show truncation. The aimed shot is record 2 on cell 5, and
// group 3 holds records 15 to 19 with cells from 20 up.
void PlaceEnemyFire() {
    SeedRandom(3);
    ParkEnemyShotTables();
    LineShot& a = enemyAimedShots[2];
    a.active = 1;
    a.x = fieldLeft + 100.8f;
    a.y = 200.6f;
    a.animFrame = 5;
    for (int k = 0; k < 5; ++k) {
        LineShot& s = enemyLineVolleys[15 + k];  // group 3
        s.active = k != 2;  // a free member is not drawn
        s.x = fieldLeft + 40.0f + 50.0f * k;
        s.y = 300.0f;
        s.animFrame = 20 + k;
    }
}

TEST(EnemyFireFrames, AimedShotStylesDrawTheirPictureAtTheirOffset) {
    ASSERT_TRUE(pf::headless::StartProgram());
    PlaceEnemyFire();
    const std::vector<uint8_t> style1 = FrameOf([] { DrawEnemyAimedShot(2, 1); });
    ASSERT_FALSE(style1.empty());
    EXPECT_NE(style1, std::vector<uint8_t>(style1.size(), 0));
    // Style 1 blits the 30 × 30 picture VALL302 5 px left of and above the truncated position.
    // Style 0 blits strip cell 5, source x 80 to 96, at the position itself, and steps the cell to
    // 6.
    EXPECT_EQ(style1, FrameOf([] { elDraw::Blit(fieldLeft + 95, 195, VALL302, 0, 0, 30, 30); }));
    EXPECT_EQ(FrameOf([] { DrawEnemyAimedShot(2, 0); }),
              FrameOf([] { elDraw::Blit(fieldLeft + 100, 200, VAL16241, 80, 0, 96, 16); }));
    EXPECT_EQ(enemyAimedShots[2].animFrame, 6);
    // A free record draws nothing.
    enemyAimedShots[2].active = 0;
    EXPECT_EQ(FrameOf([] { DrawEnemyAimedShot(2, 1); }), FrameOf([] {}));
    ParkEnemyShotTables();
}

TEST(EnemyFireFrames, VolleyStylesDrawActiveMembersAtTheirOffsets) {
    ASSERT_TRUE(pf::headless::StartProgram());
    PlaceEnemyFire();
    // Style 1 blits VALL301 5 px left of and above each active member, skipping the free member 2.
    EXPECT_EQ(FrameOf([] { DrawEnemyLineVolley(3, 1); }), FrameOf([] {
                  for (int k : {0, 1, 3, 4}) {
                      elDraw::Blit(fieldLeft + 35 + 50 * k, 295, VALL301, 0, 0, 30, 30);
                  }
              }));
    // Style 0: the strip cell of each member, two pixels right and down.
    EXPECT_EQ(FrameOf([] { DrawEnemyLineVolley(3, 0); }), FrameOf([] {
                  for (int k : {0, 1, 3, 4}) {
                      const int cell = 20 + k;
                      // Cell c of the 16-px-wide strip starts at source x 16 × c, so member 0's
                      // cell 20 starts at 320.
                      elDraw::Blit(fieldLeft + 42 + 50 * k, 302, VAL16241, 16 * cell, 0,
                                   16 * cell + 16, 16);
                  }
              }));
    EXPECT_EQ(enemyLineVolleys[15].animFrame, 21);
    EXPECT_EQ(enemyLineVolleys[17].animFrame, 22);  // the free member keeps its cell
    EXPECT_EQ(enemyLineVolleys[19].animFrame, 0);   // 23 + 1 wraps
    ParkEnemyShotTables();
}

}  // namespace

// ---- the stages' script windows arm the fire of their enemies

namespace {

struct FireWindowCase {
    // One case per check: the stage's window function, the stage clock to run it at, the enemy,
    // and whether its aimed shot and its volley group should be armed.
    void (*runWindows)();
    float clock;
    int enemy;
    bool aimed;
    bool volley;
};

TEST(EnemyFireWindows, EachStageArmsTheFireItsScriptNames) {
    const FireWindowCase cases[] = {
        // first stage
        {RunStage1EnemyWindows, 250.0f, 0, false, false},  // bounds are exclusive
        {RunStage1EnemyWindows, 260.0f, 0, true, false},
        {RunStage1EnemyWindows, 310.0f, 1, true, true},
        {RunStage1EnemyWindows, 650.0f, 3, true, true},
        {RunStage1EnemyWindows, 650.0f, 4, false, false},  // its window opens at 700
        {RunStage1EnemyWindows, 500.0f, 9, false, false},  // its first window only spawns
        {RunStage1EnemyWindows, 1250.0f, 9, true, true},
        {RunStage1EnemyWindows, 1400.0f, 11, true, false},
        // second stage
        {RunStage2EnemyWindows, 100.0f, 5, true, false},
        {RunStage2EnemyWindows, 150.0f, 7, true, true},
        {RunStage2EnemyWindows, 200.0f, 15, true, true},
        {RunStage2EnemyWindows, 370.0f, 20, true, true},
        {RunStage2EnemyWindows, 350.0f, 0, true, false},
        {RunStage2EnemyWindows, 400.0f, 1, false, false},
    };
    for (const FireWindowCase& c : cases) {
        // Resetting the play state for each case leaves every record free, so an arm from an
        // earlier case cannot make a later check pass.
        ResetPlayState();
        stageClock = c.clock;
        c.runWindows();
        EXPECT_EQ(enemyAimedShots[c.enemy].active, c.aimed ? 1 : 0) << c.clock << " enemy " << c.enemy;
        // The volley is checked through its group's first record, 5 × enemy.
        EXPECT_EQ(enemyLineVolleys[5 * c.enemy].active, c.volley ? 1 : 0) << c.clock << " enemy " << c.enemy;
        if (c.aimed) {
            // The shot starts from where the window's spawn has just put the enemy.
            EXPECT_FLOAT_EQ(enemyAimedShots[c.enemy].x, enemies[c.enemy].x + 25.0f);
            EXPECT_FLOAT_EQ(enemyAimedShots[c.enemy].y, enemies[c.enemy].y + 50.0f);
        }
    }
    // Resetting once more leaves the play state clean for later tests.
    ResetPlayState();
}

}  // namespace
