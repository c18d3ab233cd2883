// The small enemies: a table of 21 records, their spawn above the field, eleven
// movement patterns, eleven looks, the explosions and the coins they drop.
#pragma once

struct EnemyRecord {
    int explosionCycle;  // completed ten-frame explosion cycles, 0 or 1
    int explosionFrame;  // 0..9
    int flameFrame;      // 0..19
    int explosionStyle;  // 0..3
    float x, y;          // screen pixels
    float vx, vy;        // pixels per second
    float phase;         // clock of patterns 2 to 8
    float angle;         // heading of patterns 9 and 10, radians
    float speed;         // speed of patterns 9 and 10, pixels per second
    int hitGuard;        // while non-zero the collision pass skips the enemy
    int active;
    int destroyed;
};

inline constexpr int kEnemyCount = 21;
extern EnemyRecord enemies[kEnemyCount];

void SpawnEnemy(int i, int h);
void MoveEnemy(int i, int pattern, int mx, int my);
void DrawEnemy(int i, int look);
void DropEnemyCoin(int i);
void DrawEnemyCoin(int i);
void MoveEnemyCoin(int i);

// Reset helper: frees enemy i as the play-state reset does, with the given
// explosion style (the reset draws it); angle and speed are kept.
void FreeEnemy(int i, int explosionStyle);
