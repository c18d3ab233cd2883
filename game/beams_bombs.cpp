// The side beams that sweep up beside the ship while the power-up lasts, and
// the bomb fans of the M key.
#include <cmath>

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/game.h"

namespace {
// The sixteen beam pictures, left beam in the left cell, right beam in the right.
int* const kBeamPictures[16] = {&MYRCL51G, &MYRCL52G, &MYRCL53G, &MYRCL54G, &MYRCL55G, &MYRCL56G,
                                &MYRCL57G, &MYRCL58G, &MYRCL59G, &MYRCL60G, &MYRCL61G, &MYRCL62G,
                                &MYRCL63G, &MYRCL64G, &MYRCL65G, &MYRCL66G};
constexpr int kBeamCycle = 81;
constexpr int kRightBeamFirstFrame = 41;

bool IsBeamKillFrame(int f) { return f == 15 || f == 16 || f == 55 || f == 56; }

// The boss boxes that a bomb tests, in the order the bosses are tested.
struct BombBossBox {
    BossRecord* boss;
    int left, right;  // x box relative to the boss
    int points;
    void (*markHit)();
};
const BombBossBox kBombBossBoxes[5] = {
    {&boss1, 80, 300, 100, MarkBoss1Hit}, {&boss3, 80, 320, 100, MarkBoss3Hit},
    {&boss4, 80, 300, 100, MarkBoss4Hit}, {&boss5, 50, 270, 100, MarkBoss5Hit},
    {&boss2, 50, 390, 250, MarkBoss2Hit},
};

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr float kDeg90 = 1.5707964f;
constexpr float kDeg20 = 0.34906584f;
constexpr float kDeg180 = 3.1415927f;
}  // namespace

void UpdateSideBeams() {
    if (playMode != 1 || extraShots != 1) return;
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    elDraw::Blit(px, py - 160, RPANEL3R, 0, 0, 60, 50);

    int f = sideBeamFrame + 1;
    for (int i = 0; i < kSideBeamAnchorCount; ++i) {
        SideBeamAnchor& a = sideBeamAnchors[i];
        if (!a.active) continue;
        a.x = (i < 16) ? px - 90 : px + 30;
        a.y = py - 170;
    }
    if (f >= 1 && f <= 16) {
        const SideBeamAnchor& a = sideBeamAnchors[f - 1];
        elDraw::Blit(a.x, a.y, *kBeamPictures[f - 1], 0, 0, 120, 280);
    } else if (f >= kRightBeamFirstFrame && f < kRightBeamFirstFrame + 16) {
        const int n = f - 40;
        const SideBeamAnchor& a = sideBeamAnchors[15 + n];
        elDraw::Blit(a.x, a.y, *kBeamPictures[n - 1], 120, 0, 240, 280);
    }
    if (f >= kBeamCycle) f = 0;
    sideBeamFrame = f;

    if (!IsBeamKillFrame(f)) return;
    for (const SideBeamAnchor& a : sideBeamAnchors) {
        const int tipX = a.x + 120, tipY = a.y + 4;
        for (int i = 0; i < kEnemyCount; ++i) {
            const EnemyRecord& e = enemies[i];
            const int ex = static_cast<int>(e.x), ey = static_cast<int>(e.y);
            if (e.hitGuard != 0 || ey < -10) continue;
            if (tipX >= ex && tipX <= ex + 80 && tipY >= ey && tipY <= ey + 80) {
                MarkEnemyDestroyed(i);
                AddScore(500);
            }
        }
    }
}

void ScheduleBombFans() {
    const int c = ++bombFanCounter;
    for (int fan = 0; fan < 8; ++fan) {
        const bool fires = (fan == 0) ? (c == 24) : (c == 3 * fan || c == 24 + 3 * fan);
        if (!fires) continue;
        for (int a = 5 * fan; a < 5 * fan + 5; ++a) LaunchBomb(a);
    }
    if (bombFanCounter >= 48) bombFanCounter = 0;
}

void LaunchBomb(int a) {
    BombRecord& b = bombs[a];
    if (b.active) return;
    b.active = 1;
    b.x = static_cast<int>(playerX) - 10;
    b.y = static_cast<int>(playerY) - 10;
    b.speed = -30;
    // With the negative speed the bomb flies away from this direction.
    float angle = static_cast<float>((a - 5) * 10 * kDegToRad);
    angle += kDeg90;
    angle -= kDeg20;
    angle += kDeg180;
    b.angle = angle;
}

void DrawBombs() {
    for (int i = 0; i < kLaunchedBombCount; ++i) {
        elDraw::Blit(bombs[i].x, bombs[i].y, FBOM1, 0, 0, 80, 80);
    }
}

void MoveBombs() {
    for (BombRecord& b : bombs) {
        if (!b.active) continue;
        b.y += static_cast<int>(std::sin(static_cast<double>(b.angle)) * b.speed);
        b.x += static_cast<int>(std::cos(static_cast<double>(b.angle)) * b.speed);
        if (b.x < -80 || b.x > screenWidth || b.y > screenHeight || b.y < -80) {
            b.active = 0;
            b.x = kIntParkX;
            b.y = kIntParkY;
            continue;
        }
        for (int i = 0; i < kEnemyCount; ++i) {
            const EnemyRecord& e = enemies[i];
            const int ex = static_cast<int>(e.x), ey = static_cast<int>(e.y);
            if (e.hitGuard != 0 || ey < 10) continue;
            if (b.x >= ex - 40 && b.x <= ex + 50 && b.y >= ey - 60 && b.y <= ey + 50) {
                MarkEnemyDestroyed(i);
                AddScore(100);
            }
        }
        // A bomb that hits a boss flies on, as after a small enemy, and hits
        // again on every frame it stays in the box.
        for (const BombBossBox& box : kBombBossBoxes) {
            const int bx = static_cast<int>(box.boss->x), by = static_cast<int>(box.boss->y);
            if (by < 0) continue;
            if (b.x >= bx + box.left && b.x <= bx + box.right && b.y >= by + 10 && b.y <= by + 200) {
                box.markHit();
                AddScore(box.points);
                box.boss->hitPoints -= 100.0f * frameTime;
            }
        }
    }
}
