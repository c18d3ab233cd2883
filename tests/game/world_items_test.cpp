// The power-up (spawn, pickup tally, fall), the stage scripts' windows and the
// background layers, star field and home base.
#include <gtest/gtest.h>

#include "engine/el.h"
#include "game/backgrounds.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"
#include "game/timelines.h"
#include "shots/enemy_fire.h"

namespace {

// Resets the shared globals every test here depends on. It parks the power-up, frees every enemy
// and both coin tables, and parks the enemy shot tables. It clears the spawn tally and both shot
// upgrades, and fixes a 0.05 s frame and the player's position. The pickup cases measure their
// raise from the powerUpCount of 5 set here.
void FreshStage() {
    ParkPowerUp();
    for (int i = 0; i < kEnemyCount; ++i) FreeEnemy(i, 0);
    FreeCoins(enemyCoins, kEnemyCoinCount);
    FreeCoins(stage2Coins, kStageCoinCount);
    ParkEnemyShotTables();
    powerUpSpawns = 0;
    powerUpCount = 5;
    extraShots = 0;
    fastShots = 0;
    frameTime = 0.05f;
    playerX = 370;
    playerY = 520;
}

// ---------------------------------------------------------------- power-up

TEST(WorldPowerUp, SpawnDrawsXThenSpeedAndCountsTheSpawn) {
    FreshStage();
    // Seeding twice with the same value replays one sequence, so rx and rs are the first two draws
    // SpawnPowerUp will take, X before speed.
    SeedRandom(99);
    const int rx = Random(), rs = Random();
    SeedRandom(99);
    SpawnPowerUp();
    EXPECT_EQ(powerUp.active, 1);
    // For example, rx = 1000 gives 1000 % 320 = 40, so x = fieldLeft + 30; any draw puts x between
    // fieldLeft - 10 and fieldLeft + 309.
    EXPECT_FLOAT_EQ(powerUp.x, static_cast<float>(rx % 320 + fieldLeft - 10));
    EXPECT_FLOAT_EQ(powerUp.y, -60);
    // rs % 130 + 100 keeps the fall speed between 100 and 229.
    EXPECT_FLOAT_EQ(powerUp.fallSpeed, static_cast<float>(rs % 130 + 100));
    EXPECT_EQ(powerUpSpawns, 1);
    // The power-up is still active here, so this call must leave the tally at 1.
    SpawnPowerUp();
    EXPECT_EQ(powerUpSpawns, 1) << "an active power-up is not spawned again";
}

TEST(WorldPowerUp, PickupTallyDependsOnTheSpawnsSinceTheLastDeath) {
    // Each case gives the tally before a pickup, the expected rise in powerUpCount and the tally
    // after it. A tally of 0 raises by 2 and sets the tally to 1, 1 or 2 raises by 1 and keeps it,
    // and 3 or more raises by 2 and keeps it.
    const struct {
        int spawns;
        int raise;
        int spawnsAfter;
    } cases[] = {{0, 2, 1}, {1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {9, 2, 9}};
    for (const auto& c : cases) {
        FreshStage();
        // An active, collected power-up in mid-screen sends UpdatePowerUp down its pickup path on
        // this call.
        powerUp.active = 1;
        powerUp.collected = 1;
        powerUp.y = 300;
        powerUpSpawns = c.spawns;
        UpdatePowerUp();
        EXPECT_EQ(powerUpCount, 5 + c.raise) << c.spawns;
        EXPECT_EQ(powerUpSpawns, c.spawnsAfter) << c.spawns;
        EXPECT_EQ(extraShots, 1);
        EXPECT_EQ(fastShots, 1);
        EXPECT_EQ(powerUp.active, 0);
        EXPECT_EQ(powerUp.collected, 0);
        EXPECT_FLOAT_EQ(powerUp.y, 2550);
    }
}

TEST(WorldPowerUp, FallsAndIsParkedOnlyBeyondTheBottom) {
    FreshStage();
    powerUp.active = 1;
    // At 0.05 s and 200 px/s a step is 10 px, so the first move lands exactly on screenHeight and
    // the second goes 10 px past it.
    powerUp.y = static_cast<float>(screenHeight) - 10;
    powerUp.fallSpeed = 200;
    MovePowerUp();
    EXPECT_FLOAT_EQ(powerUp.y, static_cast<float>(screenHeight)) << "exactly screenHeight stays";
    EXPECT_EQ(powerUp.active, 1);
    MovePowerUp();
    EXPECT_EQ(powerUp.active, 0);
    EXPECT_FLOAT_EQ(powerUp.y, 2550);
}

// ---------------------------------------------------------------- stage scripts

TEST(WorldTimeline, EnemyWindowsExcludeBothBoundsPowerUpWindowsIncludeThem) {
    FreshStage();
    // Enemy 0's window opens only after 250, so exactly 250 spawns nothing and 250.5 does.
    stageClock = 250;
    RunStage1EnemyWindows();
    EXPECT_EQ(enemies[0].active, 0) << "enemy 0 is not spawned at exactly 250";
    stageClock = 250.5f;
    RunStage1EnemyWindows();
    EXPECT_EQ(enemies[0].active, 1);
    EXPECT_FLOAT_EQ(enemies[0].y, -80);
    EXPECT_EQ(enemyAimedShots[0].active, 1) << "its aimed shot is armed with it";

    FreshStage();
    // The first stage's power-up window is checked on both sides: 499.9 and 550.1 fall outside,
    // while 500 and 550 are inside.
    stageClock = 499.9f;
    RunStage1PowerUpWindows();
    EXPECT_EQ(powerUp.active, 0);
    stageClock = 500;
    RunStage1PowerUpWindows();
    EXPECT_EQ(powerUp.active, 1) << "the power-up is spawned at exactly 500";
    FreshStage();
    stageClock = 550;
    RunStage1PowerUpWindows();
    EXPECT_EQ(powerUp.active, 1);
    FreshStage();
    stageClock = 550.1f;
    RunStage1PowerUpWindows();
    EXPECT_EQ(powerUp.active, 0);
    FreshStage();
    // The second stage's window is only shown to contain 1050.
    stageClock = 1050;
    RunStage2PowerUpWindows();
    EXPECT_EQ(powerUp.active, 1);
}

TEST(WorldTimeline, AnEnemyDestroyedInsideItsWindowComesBackAndFiresAgain) {
    FreshStage();
    stageClock = 400;
    RunStage1EnemyWindows();
    ASSERT_EQ(enemies[1].active, 1);
    // The enemy is marked destroyed in mid-screen, and its shot tables are parked so the 20 draws
    // below can run its destruction through until it goes inactive.
    enemies[1].y = 300;
    enemies[1].destroyed = 1;
    ParkEnemyShotTables();
    for (int k = 0; k < 20; ++k) DrawEnemy(1, 1);
    ASSERT_EQ(enemies[1].active, 0);
    // Its window is still open at clock 400, so the enemy returns to y -80 with its aimed shot and
    // line volley 5 armed again.
    RunStage1EnemyWindows();
    EXPECT_EQ(enemies[1].active, 1);
    EXPECT_FLOAT_EQ(enemies[1].y, -80);
    EXPECT_EQ(enemyAimedShots[1].active, 1);
    EXPECT_EQ(enemyLineVolleys[5].active, 1) << "group 1 is armed again";
    // A living enemy is never moved back to the top.
    enemies[1].y = 250;
    RunStage1EnemyWindows();
    EXPECT_FLOAT_EQ(enemies[1].y, 250);
}

TEST(WorldTimeline, FirstWindowsOfEnemiesNineAndTenOnlyFly) {
    FreshStage();
    // At 130 only the first windows of enemies 9 and 10 are open, and they spawn without aimed
    // shots.
    stageClock = 130;
    RunStage1EnemyWindows();
    EXPECT_EQ(enemies[9].active, 1);
    EXPECT_EQ(enemies[10].active, 1);
    EXPECT_EQ(enemyAimedShots[9].active, 0);
    EXPECT_EQ(enemyAimedShots[10].active, 0);
    EXPECT_EQ(enemies[0].active, 0);
}

TEST(WorldTimeline, TallSecondStageEnemiesStartFarAboveAndStayInsideTheirMargins) {
    FreshStage();
    // The tall enemies 15 and 16 enter at -300, and 19 and 20 enter at -440.
    stageClock = 200;
    RunStage2EnemyWindows();
    EXPECT_FLOAT_EQ(enemies[15].y, -300);
    EXPECT_FLOAT_EQ(enemies[16].y, -300);
    stageClock = 345;
    RunStage2EnemyWindows();
    EXPECT_FLOAT_EQ(enemies[19].y, -440);
    EXPECT_FLOAT_EQ(enemies[20].y, -440);
    // With a zero frame time nothing moves, so the parking checks see the spawn heights unchanged.
    frameTime = 0;
    MoveAndDrawStage2Enemies();
    EXPECT_EQ(enemies[15].active, 1) << "not parked inside its 450-pixel margin";
    EXPECT_EQ(enemies[19].active, 1) << "not parked inside its 660-pixel margin";
    EXPECT_EQ(enemies[2].active, 0) << "index 2 has no window in the second stage";
}

TEST(WorldTimeline, SecondStageAlsoShowsAndMovesTheCoinsOfItsTallEnemies) {
    FreshStage();
    // Coin 17 lies past the frame's own coins 0 to 14, and the second stage's coin routines handle
    // it.
    CoinRecord& c = enemyCoins[17];
    c.active = 1;
    c.x = 300;
    c.y = 100;
    c.fallSpeed = 100;
    c.burstFlag = 1;
    DrawStage2Coins();
    EXPECT_EQ(c.burstFrame, 1);
    // At 0.05 s and 100 px/s the coin falls 5 px, from 100 to 105.
    MoveStage2Coins();
    EXPECT_FLOAT_EQ(c.y, 105);
    CoinRecord& d = enemyCoins[14];
    d.active = 1;
    d.y = 100;
    d.fallSpeed = 100;
    MoveStage2Coins();
    EXPECT_FLOAT_EQ(d.y, 100) << "coins 0 to 14 are the frame's own";
}

// ---------------------------------------------------------------- backgrounds

TEST(WorldBackground, LayersPlaceAtResetXFirstThenTheFieldAndScrollByEveryBand) {
    // The first stacking places the layers at their reset positions, before any draw moves base
    // tile 0 to the field.
    StackBackgroundLayers();
    EXPECT_FLOAT_EQ(baseLayer[0].x, -500);
    EXPECT_FLOAT_EQ(baseLayer[1].y, static_cast<float>(screenHeight - 960));
    EXPECT_FLOAT_EQ(stage1MidLayer[0].x, fieldLeft - 40.0f);
    additiveBackground = 0;
    frameTime = 0.1f;
    // Each row gives a clock and each layer's speed in px/s. At a 0.1 s frame a layer moves a
    // tenth of that per draw; at clock 500, for example, the base layer moves 35 px.
    const struct {
        float clock;
        float base, mid1, mid2, top1, top2;
    } cases[] = {
        {0, 150, 140, 180, 130, 100},
        {499, 150, 140, 250, 130, 100},
        {500, 350, 290, 570, 130, 100},
        {400, 150, 140, 380, 130, 100},
        {650, 650, 1200, 850, 130, 100},
        {1150, 350, 450, 600, 130, 100},
        {5000, 150, 150, 240, 130, 100},
    };
    for (const auto& c : cases) {
        // Restacking before each case measures every layer's first tile from the same y0, which
        // requires every layer's first tile to start at the base tile's y.
        StackBackgroundLayers();
        stageClock = c.clock;
        const float y0 = baseLayer[0].y;
        DrawBaseLayer();
        DrawStage1MidLayer();
        DrawStage2MidLayer();
        DrawStage1TopLayer();
        DrawStage2TopLayer();
        EXPECT_NEAR(baseLayer[0].y - y0, c.base * 0.1f, 1e-3) << c.clock;
        // Neighbouring base tiles stay 480 px apart after a scroll.
        EXPECT_NEAR(baseLayer[4998].y - baseLayer[4999].y, 480, 0.5) << "tiles stay stacked";
        EXPECT_NEAR(stage1MidLayer[0].y - y0, c.mid1 * 0.1f, 1e-3) << c.clock;
        EXPECT_NEAR(stage2MidLayer[0].y - y0, c.mid2 * 0.1f, 1e-3) << c.clock;
        EXPECT_NEAR(stage1TopLayer[0].y - y0, c.top1 * 0.1f, 1e-3) << c.clock;
        EXPECT_NEAR(stage2TopLayer[0].y - y0, c.top2 * 0.1f, 1e-3) << c.clock;
        EXPECT_FLOAT_EQ(baseLayer[0].x, static_cast<float>(fieldLeft));
    }
}

TEST(WorldBackground, AStarAtTheBottomEdgeStaysOneBeyondItRespawnsAtTheTop) {
    SeedRandom(5);
    ScatterStars();
    frameTime = 0;
    for (Star& s : stars) {
        s.y = 10;
        s.fallSpeed = 100;
    }
    // A zero frame time leaves stars 3 and 4 where they are placed: star 3 sits exactly on the
    // bottom edge, and star 4 is half a pixel past it and must respawn.
    stars[3].y = static_cast<float>(screenHeight);
    stars[4].y = static_cast<float>(screenHeight) + 0.5f;
    UpdateStarfield(130, 130);
    EXPECT_FLOAT_EQ(stars[3].y, static_cast<float>(screenHeight));
    EXPECT_LE(stars[4].y, 0);
    EXPECT_GE(stars[4].y, -49);
    EXPECT_GE(stars[4].x, 0);
    EXPECT_LT(stars[4].x, 640);
    // A respawned star gets a speed from 130 up to, but not including, 260, and a kind from 0 to
    // 6.
    EXPECT_GE(stars[4].fallSpeed, 130);
    EXPECT_LT(stars[4].fallSpeed, 260);
    EXPECT_GE(stars[4].kind, 0);
    EXPECT_LE(stars[4].kind, 6);
}

TEST(WorldBackground, HomeBaseWaitsMovesThenParksBeyondSixHundredFifty) {
    PlaceHomeBase();
    EXPECT_FLOAT_EQ(homeBase.y, static_cast<float>(screenHeight - 360));
    frameTime = 0.1f;
    // Below clock 140 the base does not move, but the draw still sets its x to fieldLeft.
    stageClock = 139;
    const float y0 = homeBase.y;
    DrawHomeBase();
    EXPECT_FLOAT_EQ(homeBase.y, y0) << "still below 140";
    EXPECT_FLOAT_EQ(homeBase.x, static_cast<float>(fieldLeft));
    stageClock = 140;
    DrawHomeBase();
    // 15 px in a 0.1 s frame is 150 px/s.
    EXPECT_FLOAT_EQ(homeBase.y, y0 + 15);
    // From 635 a step lands exactly on 650, which is kept; the next step passes 650 and parks the
    // base at x -100, y 2550.
    homeBase.y = 635;
    DrawHomeBase();
    EXPECT_FLOAT_EQ(homeBase.y, 650) << "exactly 650 stays";
    DrawHomeBase();
    EXPECT_FLOAT_EQ(homeBase.x, -100);
    EXPECT_FLOAT_EQ(homeBase.y, 2550);
}

}  // namespace
