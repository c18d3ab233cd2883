// The small enemies: spawn, the eleven movement patterns with their band
// tables, the eleven looks with their engine flames, the four explosion styles
// and the coins they drop.
#include "game/enemies.h"

#include <cmath>

#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"
#include "game/items.h"

EnemyRecord enemies[kEnemyCount];

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;
constexpr float kFullTurn = 2.0f * 3.14159265358979f;
constexpr float kCircleSpeed = 170.0f;
constexpr int kFlameCells = 20;
constexpr int kFlameWidth = 20;
constexpr int kFlameHeight = 70;
constexpr int kExplosionCell = 80;
constexpr int kSmallPieceCell = 40;

// A band of a movement pattern: while lo <= phase <= hi it sets the velocities.
struct SideBand {
    float lo, hi;
    float vx;
};

struct DiveBand {
    float lo, hi;
    float vy, vx;
};

// Patterns 3 and 4: the sideways speed grows while they fall at 120 px/s.
constexpr SideBand kSideBands[] = {
    {0, 20, 10},    {21, 40, 15},   {41, 60, 20},   {61, 80, 30},   {81, 100, 40},
    {101, 120, 70}, {121, 140, 120}, {141, 160, 160}, {161, 380, 180},
};

// Patterns 5 and 6: a dive that swerves ever faster, then a sideways glide.
constexpr DiveBand kSwerveBands[] = {
    {0, 10, 220, 0},    {11, 20, 220, 40},  {21, 30, 220, 110}, {31, 40, 220, 160},
    {41, 50, 220, 210}, {51, 60, 220, 255}, {61, 70, 220, 310}, {71, 80, 220, 240},
    {81, 90, 220, 180}, {91, 200, 0, 90},
};

// Patterns 7 and 8: a swoop down and out, then a climb back out of the top.
constexpr DiveBand kSwoopBands[] = {
    {0, 10, 320, 0},        {11, 20, 280, 40},      {21, 30, 260, 110},
    {31, 40, 240, 160},     {41, 50, 220, 180},     {51, 60, 220, 200},
    {61, 70, 220, 220},     {71, 80, 220, 200},     {81, 90, 120, 180},
    {91, 100, 0, 90},       {101, 110, -90, 0},     {111, 120, -130, -30},
    {121, 130, -160, -60},  {131, 140, -190, -90},  {141, 150, -220, -180},
    {151, 260, -220, -240},
};

// A phase that falls between two bands (as 20.5) leaves the velocities alone.
void ApplySideBands(EnemyRecord& e) {
    for (const SideBand& b : kSideBands) {
        if (e.phase >= b.lo && e.phase <= b.hi) e.vx = b.vx;
    }
}

template <int N>
void ApplyDiveBands(EnemyRecord& e, const DiveBand (&bands)[N]) {
    for (const DiveBand& b : bands) {
        if (e.phase >= b.lo && e.phase <= b.hi) {
            e.vy = b.vy;
            e.vx = b.vx;
        }
    }
}

// How each of the banded patterns 3 to 8 runs: its sideways sign (a mirrored
// pattern subtracts vx), phase rate per second and wrap value.
struct BandedPattern {
    int side;
    float phaseRate;
    float wrapAt;
};

constexpr BandedPattern kBandedPatterns[] = {
    {+1, 10, 381},  // 3
    {-1, 10, 381},  // 4
    {+1, 40, 201},  // 5
    {-1, 40, 201},  // 6
    {+1, 80, 261},  // 7
    {-1, 80, 261},  // 8
};

void StepPattern(EnemyRecord& e, int pattern, float dt) {
    switch (pattern) {
    case 0:
        e.y += e.vy * dt;
        break;
    case 1:
        e.y += e.vy * dt;
        e.x += e.vx * dt;
        if (e.x > playerX) {
            e.vx = -50;
        } else if (e.x < playerX) {
            e.vx = 50;
        }
        break;
    case 2:
        e.y += e.vy * dt;
        e.phase += 10 * dt;
        // At exactly 20 both apply: a net zero.
        if (e.phase >= 0 && e.phase <= 20) e.x += e.vx * dt;
        if (e.phase >= 20 && e.phase <= 40) e.x -= e.vx * dt;
        if (e.phase >= 41) e.phase = 0;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        const BandedPattern& p = kBandedPatterns[pattern - 3];
        // Patterns 3 and 4 fall at a fixed speed and leave vy alone.
        e.y += (pattern <= 4 ? 120.0f : e.vy) * dt;
        e.x += p.side * e.vx * dt;
        e.phase += p.phaseRate * dt;
        if (pattern <= 4) {
            ApplySideBands(e);
        } else if (pattern <= 6) {
            ApplyDiveBands(e, kSwerveBands);
        } else {
            ApplyDiveBands(e, kSwoopBands);
        }
        if (e.phase >= p.wrapAt) e.phase = 0;
        break;
    }
    case 9:
        // The speed is set only after it has been used, so the first move of a
        // run (speed still 0) stands still.  The heading turns per frame.
        e.y += std::sin(e.angle) * e.speed * dt;
        e.x -= std::cos(e.angle) * e.speed * dt;
        e.speed = kCircleSpeed;
        e.angle += kDegree;
        if (e.angle >= kFullTurn) e.angle = kDegree;
        break;
    case 10:
        e.y -= std::sin(e.angle) * e.speed * dt;
        e.x += std::cos(e.angle) * e.speed * dt;
        e.speed = kCircleSpeed;
        e.angle -= kDegree;
        if (e.angle <= -kFullTurn) e.angle = -kDegree;
        break;
    default:
        break;
    }
}

// A look: up to two engine flames (offsets from x, y), then the body, whose
// source rectangle starts at (0, 0).
struct EnemyLook {
    int* flamePicture;  // nullptr: no flames
    int flameCount;
    int flameX[2], flameY[2];
    int* bodyPicture;
    int bodyWidth, bodyHeight;
    int bodyX, bodyY;
};

const EnemyLook kLooks[] = {
    {nullptr, 0, {0, 0}, {0, 0}, &SZAK1, 60, 60, 5, 10},
    {&ZFIRE1, 1, {25, 0}, {-40, 0}, &SZAK2, 70, 80, 0, 0},
    {&ZFIRE2, 2, {5, 55}, {-54, -54}, &SZAK3, 80, 80, 0, 0},
    {&ZFIRE2, 2, {17, 43}, {-38, -38}, &SZAK4, 80, 80, 0, 0},
    {&ZFIRE2, 2, {12, 48}, {-42, -42}, &SZAK5, 80, 80, 0, 0},
    {nullptr, 0, {0, 0}, {0, 0}, &SZAK6, 80, 80, 0, 0},
    {nullptr, 0, {0, 0}, {0, 0}, &SZAK6, 80, 80, 0, 0},
    {&ZFIRE2, 2, {0, 60}, {-115, -115}, &SZAK7, 240, 300, -80, -110},
    {&ZFIRE2, 2, {0, 60}, {-115, -115}, &SZAK8, 240, 300, -80, -110},
    {&ZFIRE2, 2, {0, 60}, {-115, -115}, &SZAK9, 240, 300, -80, -110},
    {&ZFIRE2, 2, {-10, 70}, {-185, -185}, &SZAK10, 240, 440, -80, -180},
};
constexpr int kLookCount = sizeof(kLooks) / sizeof(kLooks[0]);

// One piece of an explosion: a centre piece sits at (x, y); a flying piece at
// offset (a, b) sits at (x + a f + 20, y + b f + 20) on explosion frame f.
struct ExplosionPiece {
    int* picture;
    int cell;
    int centre;
    int a, b;
};

struct ExplosionStyle {
    const ExplosionPiece* pieces;
    int count;
};

const ExplosionPiece kStyle01Pieces[] = {
    {&ZBAK3B, kExplosionCell, 1, 0, 0},  {&ZBAK3B, kExplosionCell, 0, -6, -6},
    {&ZBAK3B, kExplosionCell, 0, 6, 2},  {&ZBAK3B, kExplosionCell, 0, -6, 6},
    {&ZBAK3B, kExplosionCell, 0, 1, -6},
};
const ExplosionPiece kStyle2Pieces[] = {
    {&ZBAK2B, kExplosionCell, 1, 0, 0},    {&ZBAK6B, kSmallPieceCell, 0, -4, -6},
    {&ZBAK6B, kSmallPieceCell, 0, 1, 7},   {&ZBAK6B, kSmallPieceCell, 0, 7, -1},
    {&ZBAK6B, kSmallPieceCell, 0, -6, 3},  {&ZBAK6B, kSmallPieceCell, 0, -7, -6},
    {&ZBAK6B, kSmallPieceCell, 0, 5, -8},
};
const ExplosionPiece kStyle3Pieces[] = {
    {&ZBAK2B, kExplosionCell, 0, 6, -1}, {&ZBAK2B, kExplosionCell, 0, 6, 6},
    {&ZBAK2B, kExplosionCell, 0, -6, 4}, {&ZBAK2B, kExplosionCell, 0, 2, -6},
    {&ZBAK2B, kExplosionCell, 1, 0, 0},  {&ZBAK2B, kExplosionCell, 0, -6, -6},
};

const ExplosionStyle kExplosionStyles[] = {
    {kStyle01Pieces, 5},
    {kStyle01Pieces, 5},
    {kStyle2Pieces, 7},
    {kStyle3Pieces, 6},
};

// The stages pass only scripted indices; anything else is ignored rather than
// written past the tables.
bool IsEnemyIndex(int i) { return i >= 0 && i < kEnemyCount; }

void ParkEnemy(EnemyRecord& e) {
    e.active = 0;
    e.x = kRecordParkX;
    e.y = kRecordParkY;
}

void DrawLook(EnemyRecord& e, int look) {
    if (look < 0 || look >= kLookCount) return;
    const EnemyLook& l = kLooks[look];
    const int x = static_cast<int>(e.x);
    const int y = static_cast<int>(e.y);
    for (int k = 0; k < l.flameCount; ++k) {
        const int left = kFlameWidth * e.flameFrame;
        elDraw::Blit(x + l.flameX[k], y + l.flameY[k], *l.flamePicture, left, 0, left + kFlameWidth,
                     kFlameHeight);
    }
    elDraw::Blit(x + l.bodyX, y + l.bodyY, *l.bodyPicture, 0, 0, l.bodyWidth, l.bodyHeight);
    if (l.flameCount > 0) {
        ++e.flameFrame;
        if (e.flameFrame >= kFlameCells) e.flameFrame = 0;
    }
}

void DrawExplosion(int i) {
    EnemyRecord& e = enemies[i];
    // Without the detail setting every explosion uses the plain style.
    const int style = explosionDetail == 1 ? e.explosionStyle : 0;
    const ExplosionStyle& s = kExplosionStyles[style & 3];
    const int x = static_cast<int>(e.x);
    const int y = static_cast<int>(e.y);
    const int f = e.explosionFrame;
    for (int k = 0; k < s.count; ++k) {
        const ExplosionPiece& p = s.pieces[k];
        const int px = p.centre ? x : x + p.a * f + 20;
        const int py = p.centre ? y : y + p.b * f + 20;
        elDraw::Blit(px, py, *p.picture, p.cell * f, 0, p.cell * f + p.cell, p.cell);
    }
    DropEnemyCoin(i);
    e.vx = 0;
    e.vy = 0;
    if (e.explosionFrame == 0) elSound::Play(BOM, -1);
    ++e.explosionFrame;
    if (e.explosionFrame > 9) {
        e.explosionFrame = 0;
        ++e.explosionCycle;
    }
    if (e.explosionCycle > 1) {
        e.destroyed = 0;
        e.hitGuard = 0;
        e.explosionFrame = 0;
        e.explosionCycle = 0;
        ParkEnemy(e);
    }
}

}  // namespace

void SpawnEnemy(int i, int h) {
    if (!IsEnemyIndex(i)) return;
    EnemyRecord& e = enemies[i];
    if (e.active) return;
    e.x = static_cast<float>(fieldLeft + Random() % 290);
    e.y = static_cast<float>(-h);
    e.explosionStyle = Random() % 4;
    e.vy = static_cast<float>(Random() % 70 + 70);
    e.vx = static_cast<float>(Random() % 20 + 20);
    e.active = 1;
    e.destroyed = 0;
    e.explosionFrame = 0;
    e.flameFrame = 0;
    e.phase = 0;
    e.angle = 0;
    // A hit raises the guard so that an exploding enemy pays once; a spawn
    // (also one during an explosion) starts it hittable again.
    e.hitGuard = 0;
}

void MoveEnemy(int i, int pattern, int mx, int my) {
    if (!IsEnemyIndex(i)) return;
    EnemyRecord& e = enemies[i];
    if (e.active) StepPattern(e, pattern, frameTime);
    if (e.x + mx < 0 || e.x > screenWidth || e.y + my < 0 || e.y > my + screenHeight) {
        ParkEnemy(e);
    }
}

void DrawEnemy(int i, int look) {
    if (!IsEnemyIndex(i)) return;
    if (enemies[i].destroyed) {
        DrawExplosion(i);
    } else {
        DrawLook(enemies[i], look);
    }
}

void DropEnemyCoin(int i) {
    if (!IsEnemyIndex(i)) return;
    CoinRecord& c = enemyCoins[i];
    if (c.active) return;
    c.x = enemies[i].x + 20;
    c.y = enemies[i].y + 20;
    c.fallSpeed = static_cast<float>(Random() % 160 + 110);
    c.active = 1;
    c.burstFlag = 0;
    c.burstFrame = 0;
}

void DrawEnemyCoin(int i) {
    if (IsEnemyIndex(i)) DrawCoin(enemyCoins[i], COIN1);
}

void MoveEnemyCoin(int i) {
    if (IsEnemyIndex(i)) MoveCoin(enemyCoins[i]);
}

void FreeEnemy(int i, int explosionStyle) {
    if (!IsEnemyIndex(i)) return;
    EnemyRecord& e = enemies[i];
    e.explosionStyle = explosionStyle;
    e.x = kRecordParkX;
    e.y = kRecordParkY;
    e.explosionCycle = 0;
    e.explosionFrame = 0;
    e.flameFrame = 0;
    e.vx = 0;
    e.vy = 0;
    e.phase = 0;
    e.hitGuard = 0;
    e.active = 0;
    e.destroyed = 0;
}
