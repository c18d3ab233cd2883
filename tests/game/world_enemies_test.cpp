// The small enemies: spawn, the movement patterns and their bands, the bounds
// test, the explosion and the coins they drop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/el.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"

namespace {

// Every test starts from this state: enemies and coins free, the ship at a fixed place, frameTime
// 0.05 and explosion detail on.
void FreeAll() {
    for (int i = 0; i < kEnemyCount; ++i) FreeEnemy(i, 0);
    FreeCoins(enemyCoins, kEnemyCoinCount);
    playerX = 370.0f;
    playerY = 520.0f;
    frameTime = 0.05f;
    explosionDetail = 1;
}

// A spawn takes four random draws in order (x, explosion style, vy, vx): x is fieldLeft + r % 290,
// the style r % 4, vy in 70 to 139 and vx in 20 to 39, and it clears the hit guard.
TEST(WorldEnemySpawn, PlacesAFreeEnemyAboveTheFieldWithFourDrawsInOrder) {
    FreeAll();
    SeedRandom(1234);
    const int rx = Random(), rs = Random(), rvy = Random(), rvx = Random();
    // Reseeding replays the same four draws, so the spawn's values can be predicted.
    SeedRandom(1234);
    enemies[3].hitGuard = 1;
    SpawnEnemy(3, 80);
    const EnemyRecord& e = enemies[3];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.destroyed, 0);
    EXPECT_FLOAT_EQ(e.x, static_cast<float>(fieldLeft + rx % 290));
    // The spawn height is the negated margin passed in.
    EXPECT_FLOAT_EQ(e.y, -80.0f);
    EXPECT_EQ(e.explosionStyle, rs % 4);
    EXPECT_FLOAT_EQ(e.vy, static_cast<float>(rvy % 70 + 70));
    EXPECT_FLOAT_EQ(e.vx, static_cast<float>(rvx % 20 + 20));
    EXPECT_EQ(e.hitGuard, 0);
}

// An enemy that is active, even one still exploding, is left untouched and costs no random draws.
TEST(WorldEnemySpawn, LeavesAnActiveEnemyAloneAlsoWhileItExplodes) {
    FreeAll();
    SpawnEnemy(0, 80);
    enemies[0].x = 300;
    enemies[0].y = 200;
    enemies[0].destroyed = 1;
    enemies[0].explosionFrame = 4;
    const EnemyRecord before = enemies[0];
    const uint32_t state = randomState;
    SpawnEnemy(0, 80);
    EXPECT_EQ(randomState, state) << "no draws for an active enemy";
    EXPECT_FLOAT_EQ(enemies[0].x, before.x);
    EXPECT_FLOAT_EQ(enemies[0].y, before.y);
    EXPECT_EQ(enemies[0].destroyed, 1);
    EXPECT_EQ(enemies[0].explosionFrame, 4);
}

// An active enemy at a known place and speed.
EnemyRecord& PlaceEnemy(int i, float x, float y, float vx, float vy) {
    EnemyRecord& e = enemies[i];
    // Resetting the whole record first zeroes phase, speed, angle, guards and explosion fields.
    e = EnemyRecord{};
    e.active = 1;
    e.x = x;
    e.y = y;
    e.vx = vx;
    e.vy = vy;
    return e;
}

struct FirstMoveCase {
    int pattern;
    int side;         // +1 adds vx, -1 subtracts it
    // 120 for patterns 3 and 4, which fall at a fixed speed.
    float fall;       // the fall speed of the first move (0: the spawn's vy)
    float bandVx;     // the velocities the band of the new phase sets
    float bandVy;
    bool bandSetsVy;
};

// The first move uses the spawn's vx and fall, and the band it lands in then sets new velocities
// that only the second move applies.
TEST(WorldEnemyMove, FirstMoveUsesTheSpawnVelocityThenTheBandTakesOver) {
    const FirstMoveCase cases[] = {
        {3, +1, 120, 10, 0, false}, {4, -1, 120, 10, 0, false},
        {5, +1, 0, 0, 220, true},   {6, -1, 0, 0, 220, true},
        {7, +1, 0, 0, 320, true},   {8, -1, 0, 0, 320, true},
    };
    for (const FirstMoveCase& c : cases) {
        FreeAll();
        frameTime = 0.05f;
        EnemyRecord& e = PlaceEnemy(1, 400, 100, 33, 77);
        MoveEnemy(1, c.pattern, 80, 80);
        const float fall = c.fall != 0 ? c.fall : 77.0f;
        EXPECT_FLOAT_EQ(e.y, 100 + fall * 0.05f) << "pattern " << c.pattern;
        EXPECT_FLOAT_EQ(e.x, 400 + c.side * 33 * 0.05f) << "pattern " << c.pattern;
        EXPECT_FLOAT_EQ(e.vx, c.bandVx) << "pattern " << c.pattern;
        if (c.bandSetsVy) {
            EXPECT_FLOAT_EQ(e.vy, c.bandVy) << "pattern " << c.pattern;
        } else {
            EXPECT_FLOAT_EQ(e.vy, 77.0f) << "patterns 3 and 4 leave vy alone";
        }
        const float x1 = e.x, y1 = e.y;
        MoveEnemy(1, c.pattern, 80, 80);
        const float fall2 = c.bandSetsVy ? c.bandVy : 120.0f;
        EXPECT_FLOAT_EQ(e.y, y1 + fall2 * 0.05f) << "pattern " << c.pattern;
        EXPECT_FLOAT_EQ(e.x, x1 + c.side * c.bandVx * 0.05f) << "pattern " << c.pattern;
    }
}

// Each pattern advances its phase at its own rate: 4 for pattern 7, 0.5 for pattern 3 and 2 for
// pattern 5 at frameTime 0.05.
TEST(WorldEnemyMove, BandsFollowThePhaseAndWrap) {
    FreeAll();
    // Pattern 7 at phase 140 + 80 * 0.05 = 144: the band [141, 150].
    EnemyRecord& e = PlaceEnemy(2, 400, 300, 0, 0);
    e.phase = 140;
    MoveEnemy(2, 7, 80, 80);
    EXPECT_FLOAT_EQ(e.vy, -220);
    EXPECT_FLOAT_EQ(e.vx, -180);
    // Pattern 3 at a phase landing between two bands keeps its vx.
    EnemyRecord& f = PlaceEnemy(3, 400, 300, 15, 0);
    f.phase = 20.0f;
    MoveEnemy(3, 3, 80, 80);
    EXPECT_FLOAT_EQ(f.phase, 20.5f);
    EXPECT_FLOAT_EQ(f.vx, 15);
    // Pattern 5 glides sideways in its last band, and wraps once the phase
    // reaches 201, which no band holds.
    EnemyRecord& g = PlaceEnemy(4, 400, 300, 1, 1);
    g.phase = 197;
    MoveEnemy(4, 5, 80, 80);
    EXPECT_FLOAT_EQ(g.phase, 199);
    EXPECT_FLOAT_EQ(g.vy, 0);
    EXPECT_FLOAT_EQ(g.vx, 90);
    g.vx = 1;
    g.vy = 1;
    MoveEnemy(4, 5, 80, 80);
    // Reaching 201 wraps the phase to 0, and since no band holds, the velocities stay as set.
    EXPECT_FLOAT_EQ(g.phase, 0);
    EXPECT_FLOAT_EQ(g.vy, 1);
    EXPECT_FLOAT_EQ(g.vx, 1);
}

TEST(WorldEnemyMove, PatternOneSteersTowardTheShipColumn) {
    FreeAll();
    // With frameTime 0 nothing moves, so only the steering shows: vx becomes -50 or +50 by the
    // ship's side.
    frameTime = 0;
    EnemyRecord& e = PlaceEnemy(0, 400, 100, 33, 70);
    playerX = 300;
    MoveEnemy(0, 1, 80, 80);
    EXPECT_FLOAT_EQ(e.vx, -50);
    playerX = 500;
    MoveEnemy(0, 1, 80, 80);
    EXPECT_FLOAT_EQ(e.vx, 50);
    playerX = 400;
    MoveEnemy(0, 1, 80, 80);
    EXPECT_FLOAT_EQ(e.vx, 50) << "equal columns keep vx";
}

TEST(WorldEnemyMove, PatternTwoAtExactlyTwentyMovesBothWays) {
    FreeAll();
    EnemyRecord& e = PlaceEnemy(1, 400, 100, 30, 0);
    // At phase exactly 20 this move both adds and subtracts vx, so x stays at 400; from 20.5
    // onward it only subtracts.
    e.phase = 19.5f;
    MoveEnemy(1, 2, 80, 80);
    EXPECT_FLOAT_EQ(e.phase, 20.0f);
    EXPECT_FLOAT_EQ(e.x, 400.0f);
    MoveEnemy(1, 2, 80, 80);
    EXPECT_FLOAT_EQ(e.x, 400.0f - 30 * 0.05f);
}

TEST(WorldEnemyMove, CirclingPatternsStandStillOnTheirVeryFirstMove) {
    FreeAll();
    EnemyRecord& e = PlaceEnemy(9, 400, 200, 0, 0);
    e.speed = 0;
    // Speed 0 marks the first move: it sets speed 170 and a one-degree angle without moving.
    MoveEnemy(9, 9, 80, 80);
    EXPECT_FLOAT_EQ(e.x, 400);
    EXPECT_FLOAT_EQ(e.y, 200);
    EXPECT_FLOAT_EQ(e.speed, 170);
    const float a = e.angle;
    EXPECT_NEAR(a, 3.14159265f / 180, 1e-6);
    MoveEnemy(9, 9, 80, 80);
    // Pattern 9 steps by -cos and +sin of its angle; pattern 10 steps by +cos and turns its angle
    // back by a degree.
    EXPECT_NEAR(e.x, 400 - std::cos(a) * 170 * 0.05f, 1e-3);
    EXPECT_NEAR(e.y, 200 + std::sin(a) * 170 * 0.05f, 1e-3);
    EnemyRecord& f = PlaceEnemy(10, 400, 200, 0, 0);
    f.speed = 170;
    f.angle = 0;
    MoveEnemy(10, 10, 80, 80);
    EXPECT_NEAR(f.x, 400 + 170 * 0.05f, 1e-3) << "pattern 10 starts rightwards";
    EXPECT_NEAR(f.angle, -3.14159265f / 180, 1e-6);
}

struct BoundsCase {
    float x, y;
    int mx, my;
    bool freed;
};

// The right edge is screenWidth itself, the left is -mx, and the top is -my (-450 kept with my
// 450, -661 freed with my 660); the bottom sits 80 beyond screenHeight for these margins, and a
// freed enemy goes to (-500, 2550).
TEST(WorldEnemyMove, TheBoundsTestFreesOnlyBeyondItsEdges) {
    const BoundsCase cases[] = {
        {static_cast<float>(screenWidth), 100, 80, 80, false},
        {static_cast<float>(screenWidth) + 1, 100, 80, 80, true},
        {-80, 100, 80, 80, false},
        {-81, 100, 80, 80, true},
        {400, -80, 80, 80, false},
        {400, -81, 80, 80, true},
        {400, static_cast<float>(80 + screenHeight), 80, 80, false},
        {400, static_cast<float>(81 + screenHeight), 80, 80, true},
        {400, -450, 240, 450, false},
        {400, -661, 240, 660, true},
    };
    for (const BoundsCase& c : cases) {
        FreeAll();
        // Not active: the test runs on every call, moved or not.
        EnemyRecord& e = PlaceEnemy(5, c.x, c.y, 0, 0);
        e.active = 0;
        e.destroyed = 1;
        MoveEnemy(5, 0, c.mx, c.my);
        if (c.freed) {
            EXPECT_FLOAT_EQ(e.x, -500) << c.x << "," << c.y;
            EXPECT_FLOAT_EQ(e.y, 2550) << c.x << "," << c.y;
            EXPECT_EQ(e.destroyed, 1) << "a destroyed enemy stays destroyed";
        } else {
            EXPECT_FLOAT_EQ(e.x, c.x);
            EXPECT_FLOAT_EQ(e.y, c.y);
        }
    }
}

// The first explosion draw drops the coin 20 pixels right of and below the enemy, falling at 110
// to 269, and stops the enemy; after 19 draws it is on frame 9 of its second cycle, and the 20th
// frees it, clearing its guard.
TEST(WorldEnemyExplosion, LastsTwentyDrawsDropsTheCoinAndFreesTheEnemy) {
    FreeAll();
    EnemyRecord& e = PlaceEnemy(6, 300, 200, 40, 90);
    e.destroyed = 1;
    e.hitGuard = 1;
    DrawEnemy(6, 0);
    EXPECT_EQ(enemyCoins[6].active, 1);
    EXPECT_FLOAT_EQ(enemyCoins[6].x, 320);
    EXPECT_FLOAT_EQ(enemyCoins[6].y, 220);
    EXPECT_GE(enemyCoins[6].fallSpeed, 110);
    EXPECT_LE(enemyCoins[6].fallSpeed, 269);
    EXPECT_FLOAT_EQ(e.vx, 0);
    EXPECT_FLOAT_EQ(e.vy, 0);
    for (int k = 2; k <= 19; ++k) DrawEnemy(6, 0);
    EXPECT_EQ(e.destroyed, 1) << "still exploding after 19 draws";
    EXPECT_EQ(e.explosionFrame, 9);
    EXPECT_EQ(e.explosionCycle, 1);
    DrawEnemy(6, 0);
    EXPECT_EQ(e.destroyed, 0);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.hitGuard, 0);
    EXPECT_FLOAT_EQ(e.x, -500);
    EXPECT_FLOAT_EQ(e.y, 2550);
}

TEST(WorldEnemyCoin, ADropOnAnActiveCoinChangesNothing) {
    FreeAll();
    PlaceEnemy(2, 300, 200, 0, 0);
    DropEnemyCoin(2);
    const CoinRecord first = enemyCoins[2];
    enemies[2].x = 100;
    // A second drop on a still-active coin keeps the first coin's place and speed.
    DropEnemyCoin(2);
    EXPECT_FLOAT_EQ(enemyCoins[2].x, first.x);
    EXPECT_FLOAT_EQ(enemyCoins[2].fallSpeed, first.fallSpeed);
}

TEST(WorldEnemyCoin, BurstLastsTwentyFramesAndAFallFreesTheCoinBelowTheScreen) {
    FreeAll();
    CoinRecord& c = enemyCoins[4];
    c.active = 1;
    c.x = 300;
    c.y = 100;
    c.burstFlag = 1;
    c.collectGuard = 1;
    // The burst ends on its 20th draw, freeing the coin and clearing its collect guard.
    for (int k = 1; k <= 19; ++k) DrawEnemyCoin(4);
    EXPECT_EQ(c.burstFlag, 1);
    DrawEnemyCoin(4);
    EXPECT_EQ(c.burstFlag, 0);
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(c.collectGuard, 0);
    EXPECT_FLOAT_EQ(c.y, 2550);

    c = CoinRecord{};
    c.active = 1;
    c.collectGuard = 1;
    c.y = static_cast<float>(screenHeight);
    c.fallSpeed = 0;
    MoveEnemyCoin(4);
    // A coin exactly at screenHeight stays; only one moved beyond it is freed to y 2550.
    EXPECT_EQ(c.active, 1) << "exactly screenHeight stays";
    c.fallSpeed = 20;
    MoveEnemyCoin(4);
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(c.collectGuard, 0);
    EXPECT_FLOAT_EQ(c.y, 2550);
}

}  // namespace
