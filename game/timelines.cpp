// Both stage scripts: which small enemy moves how and looks like what, the
// windows of stageClock in which each appears and fires, and the power-up
// windows.
#include "game/timelines.h"

#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"
#include "shots/patterns.h"

namespace {

template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

// ---------------------------------------------------------------- the first stage

constexpr EnemyScript kStage1Enemies[] = {
    {0, 1, 1, 80, 80},   {1, 2, 1, 80, 80},   {2, 2, 1, 80, 80},  {3, 3, 2, 80, 80},
    {4, 4, 2, 80, 80},   {5, 5, 0, 80, 80},   {6, 6, 0, 80, 80},  {7, 7, 0, 80, 80},
    {8, 8, 0, 80, 80},   {9, 9, 5, 80, 80},   {10, 10, 6, 80, 80}, {11, 5, 0, 80, 80},
    {12, 6, 0, 80, 80},  {13, 7, 4, 80, 80},  {14, 8, 4, 80, 80},
};

// Enemies 9 and 10 have two windows: in the first they only fly.
constexpr EnemyWindow kStage1Windows[] = {
    {9, 120, 700, 80, 0, 0},    {10, 120, 700, 80, 0, 0},  {0, 250, 500, 80, 1, 0},
    {1, 300, 600, 80, 1, 1},    {2, 350, 600, 80, 1, 1},   {3, 600, 900, 80, 1, 1},
    {4, 700, 900, 80, 1, 1},    {5, 800, 1200, 80, 1, 0},  {6, 900, 1250, 80, 1, 0},
    {7, 1050, 1200, 80, 1, 1},  {8, 1050, 1200, 80, 1, 1}, {9, 1200, 1300, 80, 1, 1},
    {10, 1300, 1400, 80, 1, 1}, {11, 1300, 1450, 80, 1, 0}, {12, 1300, 1450, 80, 1, 0},
    {13, 1350, 1500, 80, 1, 1}, {14, 1350, 1500, 80, 1, 1},
};

constexpr PowerUpWindow kStage1PowerUps[] = {{500, 550}, {800, 850}, {950, 1000}};

// ---------------------------------------------------------------- the second stage

// Indices 2, 3 and 4 are moved and drawn too but have no window, so they stay
// parked.  The tall enemies 15 to 20 come from far above the field and have
// margins to match.
constexpr EnemyScript kStage2Enemies[] = {
    {0, 1, 4, 80, 80},     {1, 2, 4, 80, 80},     {2, 2, 4, 80, 80},     {3, 3, 2, 80, 80},
    {4, 4, 2, 80, 80},     {5, 5, 0, 80, 80},     {6, 6, 0, 80, 80},     {7, 7, 0, 80, 80},
    {8, 8, 0, 80, 80},     {9, 9, 5, 80, 80},     {10, 10, 6, 80, 80},   {15, 0, 7, 240, 450},
    {16, 0, 7, 240, 450},  {17, 3, 9, 240, 450},  {18, 4, 9, 240, 450},  {19, 0, 10, 240, 660},
    {20, 0, 10, 240, 660},
};

constexpr EnemyWindow kStage2Windows[] = {
    {5, 80, 150, 80, 1, 0},     {6, 90, 160, 80, 1, 0},     {7, 100, 180, 80, 1, 1},
    {8, 105, 180, 80, 1, 1},    {9, 120, 200, 80, 1, 1},    {10, 130, 200, 80, 1, 1},
    {15, 180, 250, 300, 1, 1},  {16, 180, 250, 300, 1, 1},  {17, 240, 300, 300, 1, 1},
    {18, 240, 300, 300, 1, 1},  {19, 280, 350, 440, 1, 1},  {20, 340, 400, 440, 1, 1},
    {0, 300, 400, 80, 1, 0},    {1, 300, 400, 80, 1, 0},
};

constexpr PowerUpWindow kStage2PowerUps[] = {{300, 350}, {500, 550}, {800, 850}, {1000, 1050}};

void MoveAndDrawEnemies(const EnemyScript* script, int count) {
    for (int k = 0; k < count; ++k) {
        const EnemyScript& s = script[k];
        MoveEnemy(s.enemy, s.pattern, s.mx, s.my);
        DrawEnemy(s.enemy, s.look);
    }
}

// Both bounds excluded.  The enemy is spawned only if free, and its fire is
// armed only on free records, so an enemy destroyed inside its window comes
// back (and fires again) as soon as its explosion and shots have ended.
void RunEnemyWindows(const EnemyWindow* windows, int count) {
    for (int k = 0; k < count; ++k) {
        const EnemyWindow& w = windows[k];
        if (!(stageClock > w.lo && stageClock < w.hi)) continue;
        SpawnEnemy(w.enemy, w.spawnHeight);
        if (w.aimedShot) ArmEnemyAimedShot(w.enemy);
        if (w.lineVolley) ArmEnemyLineVolley(w.enemy);
    }
}

// Both bounds included.
void RunPowerUpWindows(const PowerUpWindow* windows, int count) {
    for (int k = 0; k < count; ++k) {
        if (stageClock >= windows[k].lo && stageClock <= windows[k].hi) SpawnPowerUp();
    }
}

}  // namespace

void MoveAndDrawStage1Enemies() { MoveAndDrawEnemies(kStage1Enemies, CountOf(kStage1Enemies)); }
void MoveAndDrawStage2Enemies() { MoveAndDrawEnemies(kStage2Enemies, CountOf(kStage2Enemies)); }
void RunStage1EnemyWindows() { RunEnemyWindows(kStage1Windows, CountOf(kStage1Windows)); }
void RunStage2EnemyWindows() { RunEnemyWindows(kStage2Windows, CountOf(kStage2Windows)); }
void RunStage1PowerUpWindows() { RunPowerUpWindows(kStage1PowerUps, CountOf(kStage1PowerUps)); }
void RunStage2PowerUpWindows() { RunPowerUpWindows(kStage2PowerUps, CountOf(kStage2PowerUps)); }
