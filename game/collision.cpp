// The collision pass of the player's side: pickups, the player's shots and
// curved lasers against the small enemies and the bosses, and the score.
#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"

namespace {
// One boss as the player's weapons see it, in the order the bosses are tested.
// The y box is always [by + 10, by + 200].
struct BossBox {
    BossRecord* boss;
    int left;         // x box of shots and lasers starts at bx + left
    int shotRight;    // shots end at bx + shotRight
    int laserRight;   // lasers end at bx + laserRight
    int heavyPoints;  // six-way and main shots
    int twinPoints;
    int laserPoints;
    void (*markHit)();
    void (*placeWreck)();
};
const BossBox kBossBoxes[5] = {
    {&boss1, 80, 300, 340, 100, 50, 50, MarkBoss1Hit, PlaceBoss1WreckFragments},
    {&boss3, 80, 320, 360, 100, 50, 50, MarkBoss3Hit, PlaceBoss3WreckFragments},
    {&boss4, 80, 300, 340, 100, 50, 50, MarkBoss4Hit, PlaceBoss4WreckFragments},
    {&boss5, 50, 270, 310, 100, 50, 50, MarkBoss5Hit, PlaceBoss5WreckFragments},
    {&boss2, 50, 390, 430, 250, 60, 60, MarkBoss2Hit, PlaceBoss2WreckFragments},
};

// The curved lasers' step per frame, picked by the laser's timer (both bounds
// of a row included; between rows and above the last the laser stands).  The
// dx column is for the groups that start to the left (0 and 2); the groups
// that start to the right (1 and 3) take it mirrored.
struct LaserStep {
    float lo, hi;
    int dx, dy;
};
const LaserStep kLongArcSteps[] = {
    {0, 3, -6, 0},   {4, 6, -6, -3},  {7, 9, -6, -6},  {10, 12, -3, -6},  {13, 15, 0, -6},
    {16, 18, 1, -6}, {19, 21, 2, -6}, {22, 24, 3, -6}, {25, 27, 4, -6},   {28, 200, 5, -6},
};
const LaserStep kShortArcSteps[] = {
    {0, 3, -6, 0},   {4, 6, -6, -3},  {7, 9, -6, -6},   {10, 12, -3, -6},
    {13, 15, 0, -6}, {16, 18, 1, -6}, {19, 21, 2, -6},  {22, 250, 3, -6},
};

struct CoinTable {
    CoinRecord* coins;
    int count;
    int points;
    void (*collect)(int);
};
const CoinTable kCoinTables[4] = {
    {enemyCoins, kEnemyCoinCount, 558, CollectEnemyCoin},
    {stage1Coins, kStageCoinCount, 1556, CollectStage1Coin},
    {spareCoins, kStageCoinCount, 2556, CollectSpareCoin},
    {stage2Coins, kStageCoinCount, 1556, CollectStage2Coin},
};

int Trunc(float v) { return static_cast<int>(v); }

void RetireShot(PlayerShot& s) {
    s.active = 0;
    s.x = kRetiredShotPos;
    s.y = kRetiredShotPos;
}

// Small enemies: a shot flies on through every enemy it hits.
void HitSmallEnemies(int x, int y) {
    for (int i = 0; i < kEnemyCount; ++i) {
        const EnemyRecord& e = enemies[i];
        const int ex = Trunc(e.x), ey = Trunc(e.y);
        if (e.hitGuard != 0 || ey < 10) continue;
        if (x >= ex - 40 && x <= ex + 50 && y >= ey - 60 && y <= ey + 50) {
            MarkEnemyDestroyed(i);
            AddScore(100);
        }
    }
}

// Bosses against a shot: the first boss hit takes the shot.
void HitBossesWithShot(PlayerShot& s, bool twin) {
    for (const BossBox& box : kBossBoxes) {
        const int bx = Trunc(box.boss->x), by = Trunc(box.boss->y);
        if (by < 0) continue;
        if (s.x >= bx + box.left && s.x <= bx + box.shotRight && s.y >= by + 10 && s.y <= by + 200) {
            box.markHit();
            AddScore(twin ? box.twinPoints : box.heavyPoints);
            box.boss->hitPoints -= 100.0f * frameTime;
            RetireShot(s);
            return;
        }
    }
}

// Six-way band directions: x sign and y sign per band.
struct BandMotion {
    int xSign, ySign;
};
const BandMotion kSixWayBands[6] = {{0, -1}, {-1, 1}, {-1, 1}, {0, 1}, {1, 1}, {1, 1}};
const BandMotion kForwardBands[3] = {{0, -1}, {-1, -1}, {1, -1}};

void RunShotTable(PlayerShot* shots, int count, const BandMotion* bands, bool retireBelow, bool twin) {
    for (int i = 0; i < count; ++i) {
        PlayerShot& s = shots[i];
        if (!s.active) continue;
        const BandMotion& m = bands[i / kShotBand];
        s.y += m.ySign * s.dy;
        s.x += m.xSign * s.dx;
        if (s.y < -60 || (retireBelow && s.y > screenHeight)) {
            RetireShot(s);
            continue;
        }
        HitSmallEnemies(s.x, s.y);
        HitBossesWithShot(s, twin);
    }
}

void StepLaser(CurvedLaserShot& l, int group) {
    const bool shortArc = group >= 2;
    const LaserStep* steps = shortArc ? kShortArcSteps : kLongArcSteps;
    const int stepCount = shortArc ? 8 : 10;
    const int mirror = (group == 1 || group == 3) ? -1 : 1;
    for (int r = 0; r < stepCount; ++r) {
        if (l.timer >= steps[r].lo && l.timer <= steps[r].hi) {
            l.x += mirror * steps[r].dx;
            l.y += steps[r].dy;
            return;
        }
    }
}

void RunCurvedLasers() {
    for (int i = 0; i < kCurvedLaserCount; ++i) {
        CurvedLaserShot& l = curvedLasers[i];
        if (!l.active) continue;
        l.timer += 20.0f * frameTime;
        StepLaser(l, i / kCurvedLaserGroup);
        if (l.y < -60) {
            l.active = 0;
            l.x = kRetiredShotPos;
            l.y = kRetiredShotPos;
            l.timer = 0.0f;
            continue;
        }
        HitSmallEnemies(l.x, l.y);
        // A laser is not used up by a boss: it scores on every frame it stays.
        for (const BossBox& box : kBossBoxes) {
            const int bx = Trunc(box.boss->x), by = Trunc(box.boss->y);
            if (by < 0) continue;
            if (l.x >= bx + box.left && l.x <= bx + box.laserRight && l.y >= by + 10 && l.y <= by + 200) {
                box.placeWreck();
                box.markHit();
                AddScore(box.laserPoints);
                box.boss->hitPoints -= 3.0f * frameTime;
            }
        }
    }
}
}  // namespace

void AddScore(int points) {
    if ((gameMode == 1 || gameMode == 2) && (gameOption == 0 || gameOption == 1)) score += points;
    if (score > kScoreMax) score = kScoreMax;
    if (score > hiScore) hiScore = score;
}

void CollectPowerUp() {
    powerUp.collected = 1;
    elSound::Play(BOM, -1);
}

// A collection raises the coin's guard, so a bursting coin pays once; the end
// of the burst and every free of the coin clear it again.
static void CollectCoin(CoinRecord& coin) {
    coin.burstFlag = 1;
    coin.collectGuard = 1;
    elSound::Play(BOM, -1);
}
void CollectEnemyCoin(int i) { CollectCoin(enemyCoins[i]); }
void CollectStage1Coin(int i) { CollectCoin(stage1Coins[i]); }
void CollectStage2Coin(int i) { CollectCoin(stage2Coins[i]); }
void CollectSpareCoin(int i) { CollectCoin(spareCoins[i]); }

// A hit raises the enemy's guard, so an exploding enemy pays once; the end of
// the explosion, a spawn and every free clear it again.
void MarkEnemyDestroyed(int i) {
    enemies[i].destroyed = 1;
    enemies[i].hitGuard = 1;
}

void MarkBoss1Hit() { boss1.hitFlag = 1; }
void MarkBoss2Hit() { boss2.hitFlag = 1; }
void MarkBoss3Hit() { boss3.hitFlag = 1; }
void MarkBoss4Hit() { boss4.hitFlag = 1; }
void MarkBoss5Hit() { boss5.hitFlag = 1; }

void RunCollisionPass() {
    if (powerUp.active && powerUp.y > 50.0f) {
        const int x = Trunc(powerUp.x), y = Trunc(powerUp.y);
        const int px = Trunc(playerX), py = Trunc(playerY);
        if (px >= x - 60 && px <= x + 60 && py >= y - 60 && py <= y + 60) {
            CollectPowerUp();
            AddScore(2555);
        }
    }

    for (const CoinTable& table : kCoinTables) {
        for (int i = 0; i < table.count; ++i) {
            const CoinRecord& coin = table.coins[i];
            const int x = Trunc(coin.x), y = Trunc(coin.y);
            if (coin.collectGuard != 0 || y < -10) continue;
            const int px = Trunc(playerX), py = Trunc(playerY);
            if (px >= x - 60 && px <= x + 60 && py >= y - 60 && py <= y + 40) {
                table.collect(i);
                AddScore(table.points);
            }
        }
    }

    RunShotTable(sixWayShots, kSixWayShotCount, kSixWayBands, true, false);
    RunShotTable(mainShots, kMainShotCount, kForwardBands, false, false);
    RunShotTable(twinShots, kTwinShotCount, kForwardBands, false, true);
    RunCurvedLasers();
}
