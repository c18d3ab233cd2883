// The mechanics that every shot pattern shares.
#include "shots/shots.h"

#include <cmath>

#include "engine/el.h"
#include "game/game.h"
#include "shots/enemy_fire.h"
#include "shots/line_volleys.h"
#include "shots/spreads_rows.h"

float AngleOfOffset(float dx, float dy, float offset) {
    float angle;
    if (dx != 0.0f) {
        // The quotient stays single precision (it may be infinite for a tiny
        // dx); only the arctangent is taken in double and rounded back.
        const float slope = dy / dx;
        angle = static_cast<float>(std::atan(static_cast<double>(slope))) + offset;
    } else {
        angle = kHalfPi + offset;
    }
    if (dx < 0.0f || (dx == 0.0f && dy <= 0.0f)) angle += kPi;
    return angle;
}

float AimedAngle(float x0, float y0, float aim, float offset) {
    const float dx = (playerX + aim) - x0;
    const float dy = (playerY + aim) - y0;
    return AngleOfOffset(dx, dy, offset);
}

void MoveAlongAngle(float& x, float& y, float angle, float speed) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    x = (c * speed) * frameTime + x;
    y = (s * speed) * frameTime + y;
}

void MoveAgainstAngle(float& x, float& y, float angle, float speed) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    x = x - (c * speed) * frameTime;
    y = y - (s * speed) * frameTime;
}

bool IsOffScreen(float x, float y, float margin) {
    return x > static_cast<float>(screenWidth) || x < -margin ||
           y > static_cast<float>(screenHeight) || y < -margin;
}

bool IsBelowScreen(float y) { return y > static_cast<float>(screenHeight); }

int BeginHitTests() { return playerAlive != 0 ? 1 : 0; }

bool IsInsideHitBox(float x, float y, const HitBox& box) {
    const float ox = x - playerX;
    const float oy = y - playerY;
    return box.left <= ox && ox <= box.right && box.top <= oy && oy <= box.bottom;
}

bool TestPlayerHit(int& testing, float x, float y, const HitBox& box) {
    if (!testing) return false;
    if (!IsInsideHitBox(x, y, box)) return false;
    playerAlive = 0;
    testing = 0;
    return true;
}

// Truncation toward zero of a drawing position.  A shot that a very long frame
// has thrown beyond the range of an int (or a position that is not a number) is
// held at a far-off-screen value instead, where the clip rectangle hides it,
// rather than left to an undefined conversion.
static int TruncateDrawPosition(float v) {
    constexpr float kFarAway = 1.0e9f;
    if (!(v > -kFarAway)) return -1000000000;
    if (!(v < kFarAway)) return 1000000000;
    return static_cast<int>(v);
}

void DrawShotCell(float x, float y, int dx, int dy, int slot, const CellRect& cell) {
    elDraw::Blit(TruncateDrawPosition(x) + dx, TruncateDrawPosition(y) + dy, slot, cell.left,
                 cell.top, cell.right, cell.bottom);
}

void DrawStripCell(float x, float y, int dx, int dy, int slot, int32_t& animFrame, int w, int h,
                   int cells) {
    const int left = animFrame * w;
    elDraw::Blit(TruncateDrawPosition(x) + dx, TruncateDrawPosition(y) + dy, slot, left, 0,
                 left + w, h);
    animFrame += 1;
    if (animFrame >= cells) animFrame = 0;
}

// ---- resets: one random draw per record, for its animation frame

static void ParkLineShots(LineShot* table, int count) {
    for (int i = 0; i < count; ++i) {
        LineShot& s = table[i];
        s.animFrame = Random() % 10;
        s.x = kParkX;
        s.y = kParkY;
        s.angle = kParkAngle;
        s.speed = 0.0f;
        s.active = 0;
    }
}

static void ParkTimedShots(TimedShot* table, int count) {
    for (int i = 0; i < count; ++i) {
        TimedShot& s = table[i];
        s.animFrame = Random() % 10;
        s.timer = 0;
        s.x = kParkX;
        s.y = kParkY;
        s.active = 0;
    }
}

void ParkBossShotTables() {
    for (const LineVolleyPattern& p : kLineVolleyPatterns) ParkLineShots(p.table, kLineVolleyShots);
    for (const FallingTable& t : kFallingTables) ParkTimedShots(t.table, t.count);
}

void ParkEnemyShotTables() {
    ParkLineShots(enemyAimedShots, kEnemyAimedShotCount);
    ParkLineShots(enemyLineVolleys, kEnemyLineVolleyCount);
}
