// The collision pass: the curved-laser path, the enemy and boss boxes with both
// ends, the scoring gate, the clamp, pickups and the hit guards.
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/items.h"
#include "tests/game/frame_harness.h"

using namespace frame_test;

namespace {
class CollisionTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        StartFirstStage();
        ResetPlayState();
        ResetStageEntities();
        frameTime = 0.0f;  // lasers keep their timers; hits cost no hit points
    }
    void TearDown() override { GameFrameTest::TearDown(); }

    static int FireOneShot(PlayerShot& s, int x, int y, int dy) {
        s = PlayerShot{x, y, 0, dy, 1};
        RunCollisionPass();
        return s.active;
    }
};
}  // namespace

TEST_F(CollisionTest, CurvedLaserStepsFollowTheTimerTable) {
    struct Case {
        float timer;
        int group;
        int dx, dy;
    };
    const Case cases[] = {
        {0.0f, 0, -6, 0},   {3.0f, 1, 6, 0},     {3.5f, 0, 0, 0},     {4.0f, 2, -6, -3},
        {9.0f, 3, 6, -6},   {10.0f, 0, -3, -6},  {12.0f, 1, 3, -6},   {15.0f, 2, 0, -6},
        {16.0f, 0, 1, -6},  {18.0f, 1, -1, -6},  {21.0f, 2, 2, -6},   {22.0f, 3, -3, -6},
        {25.0f, 0, 4, -6},  {27.0f, 1, -4, -6},  {28.0f, 0, 5, -6},   {28.0f, 2, 3, -6},
        {200.0f, 1, -5, -6}, {200.5f, 0, 0, 0},  {250.0f, 2, 3, -6},  {250.0f, 0, 0, 0},
        {250.5f, 3, 0, 0},
    };
    for (const Case& c : cases) {
        CurvedLaserShot& l = curvedLasers[c.group * kCurvedLaserGroup + 7];
        l = CurvedLaserShot{300, 300, c.timer, 1};
        RunCollisionPass();
        EXPECT_EQ(l.x - 300, c.dx) << c.timer << " group " << c.group;
        EXPECT_EQ(l.y - 300, c.dy) << c.timer << " group " << c.group;
        l = CurvedLaserShot{};
    }
}

TEST_F(CollisionTest, LasersAdvanceTheirTimerAndRetireAboveTheTop) {
    frameTime = 0.05f;
    CurvedLaserShot& l = curvedLasers[120];
    l = CurvedLaserShot{300, 100, 20.0f, 1};
    RunCollisionPass();
    EXPECT_FLOAT_EQ(l.timer, 21.0f);
    EXPECT_EQ(l.y, 94);
    l = CurvedLaserShot{300, -54, 20.0f, 1};
    RunCollisionPass();
    EXPECT_EQ(l.y, -60);  // exactly -60 stays
    EXPECT_EQ(l.active, 1);
    RunCollisionPass();
    EXPECT_EQ(l.active, 0);  // retired off the field with its timer cleared
    EXPECT_EQ(l.x, 5000);
    EXPECT_EQ(l.y, 5000);
    EXPECT_FLOAT_EQ(l.timer, 0.0f);
}

TEST_F(CollisionTest, ShotsRetireWhenTheyLeave) {
    // Up-going shots leave the top; six-way shots going down leave the bottom.
    EXPECT_EQ(FireOneShot(twinShots[3], 300, -51, 10), 0);
    EXPECT_EQ(FireOneShot(twinShots[3], 300, -50, 10), 1);  // exactly -60 stays
    EXPECT_EQ(FireOneShot(sixWayShots[26 * 3 + 1], 300, screenHeight - 5, 10), 0);
    EXPECT_EQ(FireOneShot(sixWayShots[26 * 3 + 1], 300, screenHeight - 10, 10), 1);  // exactly on the edge
    EXPECT_EQ(FireOneShot(mainShots[30], -200, 100, 10), 1);  // sideways off the screen: stays
}

TEST_F(CollisionTest, EnemyBoxIncludesBothEndsAndPaysOnce) {
    struct Case {
        int dx, dy;
        bool hit;
    };
    // The shot's position after its move, relative to the enemy: x in
    // [-40, 50], y in [-60, 50].
    const Case cases[] = {{-40, -60, true}, {50, 50, true},   {-41, 0, false},
                          {51, 0, false},   {0, -61, false},  {0, 51, false}};
    for (const Case& c : cases) {
        ResetPlayState();
        score = 0;
        EnemyRecord& e = enemies[4];
        e.x = 200.6f;
        e.y = 300.9f;
        FireOneShot(twinShots[2], 200 + c.dx, 300 + c.dy + 10, 10);
        EXPECT_EQ(e.destroyed == 1, c.hit) << c.dx << "," << c.dy;
        EXPECT_EQ(score, c.hit ? 100 : 0) << c.dx << "," << c.dy;
        if (c.hit) { EXPECT_EQ(twinShots[2].active, 1); }  // the shot flies on
    }
    // The hit raised the guard: a second shot through the exploding enemy
    // pays nothing.
    ResetPlayState();
    score = 0;
    enemies[4].x = 200.0f;
    enemies[4].y = 300.0f;
    FireOneShot(twinShots[2], 200, 310, 10);
    FireOneShot(twinShots[3], 200, 310, 10);
    EXPECT_EQ(score, 100);
    EXPECT_EQ(enemies[4].hitGuard, 1);
}

TEST_F(CollisionTest, EnemiesAboveY10CannotBeHit) {
    enemies[0].x = 200.0f;
    enemies[0].y = 9.0f;
    FireOneShot(twinShots[2], 200, 19, 10);
    EXPECT_EQ(enemies[0].destroyed, 0);
    enemies[0].y = 10.0f;
    FireOneShot(twinShots[2], 200, 20, 10);
    EXPECT_EQ(enemies[0].destroyed, 1);
}

TEST_F(CollisionTest, BossBoxesIncludeBothEndsAndTakeTheShot) {
    struct Box {
        BossRecord* boss;
        int left, shotRight, laserRight, heavy, twin, laser;
    };
    const Box boxes[] = {
        {&boss1, 80, 300, 340, 100, 50, 50}, {&boss3, 80, 320, 360, 100, 50, 50},
        {&boss4, 80, 300, 340, 100, 50, 50}, {&boss5, 50, 270, 310, 100, 50, 50},
        {&boss2, 50, 390, 430, 250, 60, 60},
    };
    for (const Box& b : boxes) {
        struct Probe {
            int x, y;
            bool hit;
        };
        const Probe probes[] = {
            {b.left, 10, true},   {b.shotRight, 200, true}, {b.left - 1, 100, false},
            {b.shotRight + 1, 100, false}, {b.left, 9, false}, {b.left, 201, false},
        };
        for (const Probe& p : probes) {
            ResetStageEntities();
            score = 0;
            b.boss->x = 100.0f;
            b.boss->y = 50.0f;
            frameTime = 0.01f;
            const float hp = b.boss->hitPoints;
            const int stillFlying = FireOneShot(mainShots[4], 100 + p.x, 50 + p.y + 10, 10);
            EXPECT_EQ(stillFlying, p.hit ? 0 : 1) << p.x << "," << p.y;
            EXPECT_EQ(b.boss->hitFlag, p.hit ? 1 : 0);
            EXPECT_EQ(score, p.hit ? b.heavy : 0);
            if (p.hit) { EXPECT_FLOAT_EQ(b.boss->hitPoints, hp - 1.0f); }
            b.boss->x = -500.0f;
            b.boss->y = 2550.0f;
        }
        // Twin shots pay their own points; lasers reach further right, stay,
        // and pay on every frame.
        ResetStageEntities();
        score = 0;
        b.boss->x = 100.0f;
        b.boss->y = 0.0f;  // at y 0 a boss can be hit
        FireOneShot(twinShots[4], 100 + b.left, 10 + 10, 10);
        EXPECT_EQ(score, b.twin);
        // A short-arc laser of group 2 steps 6 pixels left while its timer
        // is below 3: it enters the box at its right end and stays in it.
        score = 0;
        frameTime = 0.0f;
        curvedLasers[100] = CurvedLaserShot{100 + b.laserRight + 6, 100, 0.0f, 1};
        RunCollisionPass();
        EXPECT_EQ(score, b.laser);
        RunCollisionPass();
        EXPECT_EQ(score, 2 * b.laser);
        EXPECT_EQ(curvedLasers[100].active, 1);
        EXPECT_EQ(b.boss->hitFlag, 1);
        curvedLasers[100] = CurvedLaserShot{100 + b.laserRight + 7, 100, 0.0f, 1};
        score = 0;
        RunCollisionPass();
        EXPECT_EQ(score, 0);
        curvedLasers[100] = CurvedLaserShot{};
        b.boss->x = -500.0f;
        b.boss->y = 2550.0f;
    }
}

TEST_F(CollisionTest, BossesAboveTheTopCannotBeHit) {
    boss1.x = 100.0f;
    boss1.y = -1.0f;
    score = 0;
    EXPECT_EQ(FireOneShot(mainShots[4], 200, 100, 10), 1);
    EXPECT_EQ(boss1.hitFlag, 0);
    EXPECT_EQ(score, 0);
}

TEST_F(CollisionTest, ScoreClampsAndTheHighScoreFollows) {
    struct Case {
        int mode, option;
        int start, points;
        int want;
    };
    const Case cases[] = {
        {1, 0, 999999990, 100, 999999999}, {2, 1, 1000, 234, 1234}, {0, 0, 1000, 234, 1000},
        {1, 2, 1000, 234, 1000},           {3, 0, 1000, 50, 1000},
    };
    for (const Case& c : cases) {
        gameMode = c.mode;
        gameOption = c.option;
        score = c.start;
        hiScore = 500;
        AddScore(c.points);
        EXPECT_EQ(score, c.want) << c.mode << "/" << c.option;
        EXPECT_EQ(hiScore, c.want > 500 ? c.want : 500);
    }
    // The clamp acts on every call, even when nothing is added.
    gameMode = 0;
    score = 1000000005;
    AddScore(0);
    EXPECT_EQ(score, 999999999);
    gameMode = 1;
    gameOption = 0;
}

TEST_F(CollisionTest, PowerUpIsTakenOnlyBelowY50) {
    struct Case {
        float y;
        bool taken;
    };
    const Case cases[] = {{50.0f, false}, {50.5f, true}};
    for (const Case& c : cases) {
        ResetPlayState();
        score = 0;
        powerUp.active = 1;
        powerUp.collected = 0;
        powerUp.x = 300.0f;
        powerUp.y = c.y;
        playerX = 360.0f;  // x + 60
        playerY = c.y - 60.0f;
        RunCollisionPass();
        EXPECT_EQ(powerUp.collected == 1, c.taken) << c.y;
        EXPECT_EQ(score, c.taken ? 2555 : 0);
    }
}

TEST_F(CollisionTest, CoinsPayTheirTableAndOnlyOnce) {
    struct Case {
        CoinRecord* coin;
        int points;
    };
    const Case cases[] = {{&enemyCoins[3], 558}, {&stage1Coins[3], 1556}, {&spareCoins[3], 2556},
                          {&stage2Coins[3], 1556}};
    for (const Case& c : cases) {
        ResetPlayState();
        ResetStageEntities();
        score = 0;
        c.coin->x = 300.0f;
        c.coin->y = 400.0f;
        playerX = 240.0f;  // x - 60
        playerY = 440.0f;  // y + 40
        RunCollisionPass();
        EXPECT_EQ(score, c.points);
        EXPECT_EQ(c.coin->burstFlag, 1);
        RunCollisionPass();  // the collected coin's guard holds
        EXPECT_EQ(score, c.points);
        c.coin->x = -500.0f;
        c.coin->y = 2550.0f;
    }
    ResetPlayState();
    score = 0;
    enemyCoins[0].x = 300.0f;
    enemyCoins[0].y = 400.0f;
    playerX = 300.0f;
    playerY = 441.0f;  // one below the box
    RunCollisionPass();
    EXPECT_EQ(score, 0);
}
