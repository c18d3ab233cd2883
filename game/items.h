// The power-up item and the coin records: the coins the small enemies drop and
// three further coin tables that the stages draw and move but nothing fills.
#pragma once

struct PowerUpItem {
    float x, y;       // top-left corner
    float fallSpeed;  // pixels per second
    int active;
    int collected;    // set by the collision pass, applied by the next UpdatePowerUp
};

extern PowerUpItem powerUp;

struct CoinRecord {
    float x, y;        // top-left corner
    float fallSpeed;   // pixels per second
    int collectGuard;  // while non-zero the collision pass skips the coin
    int active;
    int burstFlag;     // collected: its burst is playing
    int burstCycle;    // 0..1
    int burstFrame;    // 0..9
};

inline constexpr int kEnemyCoinCount = 21;
inline constexpr int kStageCoinCount = 30;
extern CoinRecord enemyCoins[kEnemyCoinCount];  // coin i belongs to enemy i
extern CoinRecord stage1Coins[kStageCoinCount];
extern CoinRecord stage2Coins[kStageCoinCount];
extern CoinRecord spareCoins[kStageCoinCount];

void SpawnPowerUp();
void UpdatePowerUp();
void MovePowerUp();
void DrawStage1Coins();
void MoveStage1Coins();
// The second stage's pair also draws and moves the enemy coins 15 to 20, the
// coins of that stage's tall enemies, so that no coin can be taken unseen.
void DrawStage2Coins();
void MoveStage2Coins();

// One coin's draw (its burst while collected, else the picture) and its fall;
// shared by the enemy coins and the stage coin tables.
void DrawCoin(CoinRecord& coin, int picture);
void MoveCoin(CoinRecord& coin);

// Reset helpers: park the power-up (inactive, not collected, no fall speed),
// free one coin table.
void ParkPowerUp();
void FreeCoins(CoinRecord* coins, int count);
