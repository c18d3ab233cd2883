// The three resets: a new game, the play state of a stage, and the stage's
// bosses and shot tables.  Nothing is created or freed; every table is written
// back to its start values.  The random draws follow the seed that
// ResetPlayState makes, in the order listed there.
#include "engine/el.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"
#include "shots/pairs_triples.h"
#include "shots/shots.h"

namespace {
void ParkPlayerShots(PlayerShot* shots, int count) {
    for (int i = 0; i < count; ++i) {
        shots[i].x = kIntParkX;
        shots[i].y = kIntParkY;
        shots[i].active = 0;
    }
}

void ParkDeathBurst() {
    for (ExplosionRecord& r : deathBurst) {
        r = ExplosionRecord{};
        r.x = kRecordParkX;
        r.y = kRecordParkY;
        r.angle = kRecordParkAngle;
    }
}
}  // namespace

void ResetGame() {
    PlaceHomeBase();
    StackBackgroundLayers();
    autoFire = 0;
    gameLevel = 0;
    score = 0;
    powerUpCount = 5;
    lives = 999;
    playerX = static_cast<float>(fieldLeft + 150);
    playerY = static_cast<float>(screenHeight - 80);
    ParkPowerUp();
    extraShots = 0;
    fastShots = 0;
    powerUpSpawns = 0;
}

void ResetPlayState() {
    SeedRandomFromTime();
    ParkPowerUp();

    sceneFrameCount = 0;
    playerVX = 0.0f;
    playerVY = 0.0f;
    sideBeamFrame = 0;
    twinShotCounter = 0;
    curvedLaserCounter = 0;
    mainShotCounter = 0;
    sixWayCounter = 0;
    bombFanCounter = 0;
    shipFlameFrame = 0;
    twinFlash = 0;
    mainFlash = 0;
    sixWayFlash = 0;
    invulnerable = 0;
    invulnerableFrames = 0;
    mouseShipCell = 3;
    clearAllShots = 0;
    specialAttack = 0;
    playTimeLeft = 800;
    stageClock = 0.0f;
    playerAlive = 1;
    gameOver = 0;
    paused = 0;
    continuePromptShown = 0;
    timedPlay = 0;

    ParkPlayerShots(sixWayShots, kSixWayShotCount);
    ParkPlayerShots(mainShots, kMainShotCount);
    ParkPlayerShots(twinShots, kTwinShotCount);
    for (CurvedLaserShot& l : curvedLasers) {
        l.x = kIntParkX;
        l.y = kIntParkY;
        l.timer = 0.0f;
        l.active = 0;
    }
    for (SideBeamAnchor& a : sideBeamAnchors) {
        a.x = kIntParkX;
        a.y = kIntParkY;
        a.active = 0;
    }
    ParkDeathBurst();
    FreeBossDebris();
    for (BombRecord& b : bombs) {
        b.x = kIntParkX;
        b.y = kIntParkY;
        b.speed = 0;
        b.active = 0;
        b.angle = kRecordParkAngle;
    }

    // Draws after the seed: 21 explosion styles, 21 + 105 animation frames of
    // the small enemies' fire, then four per star.
    for (int i = 0; i < kEnemyCount; ++i) FreeEnemy(i, Random() % 4);
    FreeCoins(enemyCoins, kEnemyCoinCount);
    ParkEnemyShotTables();
    ScatterStars();
}

void ResetStageEntities() {
    ParkBossesAndBlasts();
    FreeCoins(stage1Coins, kStageCoinCount);
    FreeCoins(stage2Coins, kStageCoinCount);
    FreeCoins(spareCoins, kStageCoinCount);
    // The spiral counters of the first boss are parked with its tables.
    ParkBossShotTables();
    ParkStageShotTables();
}
