// The resets: what carries over from one stage to the next, and the random
// draws in their order after the seed.
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/items.h"
#include "shots/shots.h"
#include "tests/game/frame_harness.h"

using namespace frame_test;

TEST_F(GameFrameTest, StageChangeKeepsPositionScoreAndLivesAndClearsTheRest) {
    StartFirstStage();
    playerX = 333.0f;
    playerY = 444.0f;
    score = 98765;
    lives = 42;
    powerUpCount = 9;
    extraShots = fastShots = 1;
    twinShots[5].active = 1;
    sixWayShots[100].active = 1;
    curvedLasers[3].active = 1;
    bombs[7].active = 1;
    sideBeamAnchors[2].active = 1;
    deathBurst[4].launched = 1;
    invulnerable = 1;
    playerAlive = 0;
    stageClock = 5000.0f;
    boss1.hitPoints = 3.0f;

    // What a boss defeat runs before it switches to the next stage.
    ResetPlayState();
    ResetStageEntities();

    EXPECT_FLOAT_EQ(playerX, 333.0f);
    EXPECT_FLOAT_EQ(playerY, 444.0f);
    EXPECT_EQ(score, 98765);
    EXPECT_EQ(lives, 42);
    EXPECT_EQ(powerUpCount, 9);
    EXPECT_EQ(extraShots, 1);  // only a death or a new game clears the power-up
    EXPECT_EQ(twinShots[5].active, 0);
    EXPECT_EQ(twinShots[5].y, 500);
    EXPECT_EQ(sixWayShots[100].active, 0);
    EXPECT_EQ(curvedLasers[3].active, 0);
    EXPECT_EQ(bombs[7].active, 0);
    EXPECT_EQ(bombs[7].x, -500);
    EXPECT_FLOAT_EQ(bombs[7].angle, -0.05235988f);
    EXPECT_EQ(sideBeamAnchors[2].active, 0);
    EXPECT_EQ(deathBurst[4].launched, 0);
    EXPECT_FLOAT_EQ(deathBurst[4].y, 2550.0f);
    EXPECT_EQ(invulnerable, 0);
    EXPECT_EQ(playerAlive, 1);
    EXPECT_FLOAT_EQ(stageClock, 0.0f);
    EXPECT_FLOAT_EQ(boss1.hitPoints, 1020.0f);
    EXPECT_FLOAT_EQ(boss2.hitPoints, 1000.0f);
    EXPECT_FLOAT_EQ(boss3.hitPoints, 1500.0f);
}

TEST_F(GameFrameTest, NewGameResetStartsFromTheProfilePositions) {
    ResetGame();
    EXPECT_EQ(lives, 999);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(powerUpCount, 5);
    EXPECT_EQ(gameLevel, 0);
    EXPECT_FLOAT_EQ(playerX, fieldLeft + 150);
    EXPECT_FLOAT_EQ(playerY, screenHeight - 80);
    EXPECT_FLOAT_EQ(homeBase.x, fieldLeft - 40);
    EXPECT_FLOAT_EQ(homeBase.y, screenHeight - 360);
    EXPECT_FLOAT_EQ(stage1TopLayer[0].y, screenHeight - 480);
    EXPECT_FLOAT_EQ(stage1TopLayer[2].y, screenHeight - 480 - 960);
    EXPECT_FLOAT_EQ(baseLayer[0].x, -500.0f);
}

TEST_F(GameFrameTest, PlayStateDrawsFollowTheSeedInTheirOrder) {
    randomSeedOverride = 777;
    ResetPlayState();
    // Replay the generator: 21 explosion styles, 21 + 105 animation frames of
    // the small enemies' fire, then kind, x, y and fall speed of each star.
    uint32_t state = 777;
    auto next = [&state]() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    for (int i = 0; i < kEnemyCount; ++i) EXPECT_EQ(enemies[i].explosionStyle, next() % 4) << i;
    for (int i = 0; i < 21 + 105; ++i) next();
    for (int i = 0; i < kStarCount; ++i) {
        EXPECT_EQ(stars[i].kind, next() % 7) << i;
        EXPECT_FLOAT_EQ(stars[i].x, static_cast<float>(next() % 1240 - 400)) << i;
        EXPECT_FLOAT_EQ(stars[i].y, static_cast<float>(next() % 480)) << i;
        EXPECT_FLOAT_EQ(stars[i].fallSpeed, static_cast<float>(next() % 100 + 100)) << i;
    }
    // The same seed gives the same state again.
    const int style0 = enemies[0].explosionStyle;
    const float star5 = stars[5].x;
    ResetPlayState();
    EXPECT_EQ(enemies[0].explosionStyle, style0);
    EXPECT_FLOAT_EQ(stars[5].x, star5);
}

TEST_F(GameFrameTest, RandomGeneratorMatchesTheLinearCongruentialRule) {
    SeedRandom(1);
    // state 1 -> 1 * 214013 + 2531011 = 2745024; bits 16..30 = 41
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
}
