// The scripts of both stages before and during their bosses: which small enemy
// appears when, with which movement pattern and look, and when the power-up
// drops.
#pragma once

// One scripted small enemy of a stage: what the stage frame passes for that
// index on every call of MoveEnemy and DrawEnemy.
struct EnemyScript {
    int enemy;
    int pattern;
    int look;
    int mx, my;  // park margins
};

// One window of a stage's small-enemy script: open while lo < stageClock < hi.
struct EnemyWindow {
    int enemy;
    float lo, hi;
    int spawnHeight;
    int aimedShot;   // arm the enemy's aimed shot
    int lineVolley;  // arm the enemy's line volley
};

// One power-up window: open while lo <= stageClock <= hi.
struct PowerUpWindow {
    float lo, hi;
};

// Move and draw every scripted enemy of the stage in its order (the first
// stage 0 to 14, the second 0 to 10 then 15 to 20).
void MoveAndDrawStage1Enemies();
void MoveAndDrawStage2Enemies();
// The small-enemy windows: spawn, then the aimed shot and the line volley.
void RunStage1EnemyWindows();
void RunStage2EnemyWindows();
// The power-up windows; the caller runs UpdatePowerUp and MovePowerUp first.
void RunStage1PowerUpWindows();
void RunStage2PowerUpWindows();
