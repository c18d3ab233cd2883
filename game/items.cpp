// The power-up item (spawn, pickup with its tally, fall) and the coin tables.
#include "game/items.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/enemies.h"
#include "game/game.h"

PowerUpItem powerUp;
CoinRecord enemyCoins[kEnemyCoinCount];
CoinRecord stage1Coins[kStageCoinCount];
CoinRecord stage2Coins[kStageCoinCount];
CoinRecord spareCoins[kStageCoinCount];

namespace {

constexpr int kPowerUpSize = 60;
constexpr int kCoinSize = 30;
constexpr int kBurstCell = 80;
constexpr int kBurstOffset = 25;

// The enemy coins of the second stage's tall enemies, which that stage's frame
// would otherwise leave unseen (and still collectable) where they were dropped.
constexpr int kStage2ExtraCoinFirst = 15;
constexpr int kStage2ExtraCoinLast = 20;

void ParkCoin(CoinRecord& c) {
    c.x = kRecordParkX;
    c.y = kRecordParkY;
}

}  // namespace

void ParkPowerUp() {
    powerUp.x = kRecordParkX;
    powerUp.y = kRecordParkY;
    powerUp.fallSpeed = 0;
    powerUp.active = 0;
    powerUp.collected = 0;
}

void SpawnPowerUp() {
    if (powerUp.active) return;
    powerUp.x = static_cast<float>(Random() % 320 + fieldLeft - 10);
    powerUp.y = -60;
    powerUp.active = 1;
    powerUp.collected = 0;
    ++powerUpSpawns;
    powerUp.fallSpeed = static_cast<float>(Random() % 130 + 100);
}

void UpdatePowerUp() {
    if (!powerUp.collected) {
        elDraw::Blit(static_cast<int>(powerUp.x), static_cast<int>(powerUp.y), SPOWER1, 0, 0,
                     kPowerUpSize, kPowerUpSize);
        return;
    }
    // A pickup of an item spawned before a death (spawns back at 0) counts as
    // a later one and restarts the spawn count at 1.
    if (powerUpSpawns == 0) {
        powerUpCount += 2;
        powerUpSpawns = 1;
    } else if (powerUpSpawns >= 3) {
        powerUpCount += 2;
    } else {
        powerUpCount += 1;
    }
    extraShots = 1;
    fastShots = 1;
    powerUp.active = 0;
    powerUp.collected = 0;
    powerUp.x = kRecordParkX;
    powerUp.y = kRecordParkY;
}

void MovePowerUp() {
    if (powerUp.active) powerUp.y += powerUp.fallSpeed * frameTime;
    if (powerUp.y > screenHeight) {
        powerUp.active = 0;
        powerUp.x = kRecordParkX;
        powerUp.y = kRecordParkY;
    }
}

void DrawCoin(CoinRecord& c, int picture) {
    if (!c.burstFlag) {
        elDraw::Blit(static_cast<int>(c.x), static_cast<int>(c.y), picture, 0, 0, kCoinSize, kCoinSize);
        return;
    }
    const int left = kBurstCell * c.burstFrame;
    elDraw::Blit(static_cast<int>(c.x) - kBurstOffset, static_cast<int>(c.y) - kBurstOffset, COINBK1,
                 left, 0, left + kBurstCell, kBurstCell);
    ++c.burstFrame;
    if (c.burstFrame > 9) {
        c.burstFrame = 0;
        ++c.burstCycle;
    }
    if (c.burstCycle > 1) {
        c.active = 0;
        c.burstFlag = 0;
        c.collectGuard = 0;
        c.burstFrame = 0;
        c.burstCycle = 0;
        ParkCoin(c);
    }
}

void MoveCoin(CoinRecord& c) {
    if (c.active) c.y += c.fallSpeed * frameTime;
    if (c.y > screenHeight) {
        c.active = 0;
        // A collection raises the guard; a coin that leaves during its burst
        // must be collectable again when it is dropped next.
        c.collectGuard = 0;
        ParkCoin(c);
    }
}

void DrawStage1Coins() {
    for (CoinRecord& c : stage1Coins) DrawCoin(c, COIN2);
}

void MoveStage1Coins() {
    for (CoinRecord& c : stage1Coins) MoveCoin(c);
}

void DrawStage2Coins() {
    for (int i = kStage2ExtraCoinFirst; i <= kStage2ExtraCoinLast; ++i) DrawEnemyCoin(i);
    for (CoinRecord& c : stage2Coins) DrawCoin(c, COIN2);
}

void MoveStage2Coins() {
    for (int i = kStage2ExtraCoinFirst; i <= kStage2ExtraCoinLast; ++i) MoveEnemyCoin(i);
    for (CoinRecord& c : stage2Coins) MoveCoin(c);
}

void FreeCoins(CoinRecord* coins, int count) {
    for (int i = 0; i < count; ++i) {
        coins[i] = CoinRecord{};
        ParkCoin(coins[i]);
    }
}
