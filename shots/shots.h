// Enemy shots: the record types every shot table is made of, and the mechanics
// that all patterns share (aiming, scheduling, motion, retiring, the hit test
// against the player, strip drawing).  The patterns themselves are declared in
// shots/patterns.h.
#pragma once

#include <cstdint>

// ---- record types.  Positions are the top-left corner of the shot picture in
// screen pixels, never rounded while a shot flies; angles are radians with 0
// along +x and pi/2 straight down; speeds are pixels per second.

struct LineShot {
    int32_t animFrame;
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct TimedShot {
    int32_t animFrame;
    int32_t timer;
    float x, y;
    int32_t active;
};

struct FanShot {
    int32_t animFrame;
    int32_t timer;
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct RingShot {
    int32_t animFrame;
    int32_t timer;
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct SpiralShot {
    int32_t animFrame;
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct AngledShot {
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct ChainSegment {
    float x, y;
    float driftX, driftY;  // px/s
    float angle;
    float speed;
    float turnTimer;  // 20 units per second
    int32_t active;
};

struct DropShot {
    int32_t animFrame;
    float x, y;
    int32_t active;
};

// ---- shared constants

// Where a free record waits, far outside the clip rectangle and the player's reach.
inline constexpr float kParkX = -500.0f;
inline constexpr float kParkY = 2550.0f;
// The angle a reset gives every record that has one: -3 degrees.
inline constexpr float kParkAngle = -0.05235988f;

// Single-precision angle constants as the patterns add them.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kDeg18 = 0.31415927f;
inline constexpr float kDeg36 = 0.62831855f;
inline constexpr float kDeg54 = 0.9424778f;

// A hit box: the ranges of x - playerX and y - playerY in which a shot hits the
// player, both ends of both ranges included.
struct HitBox {
    float left, right;
    float top, bottom;
};

// A source rectangle of a shot picture.
struct CellRect {
    int left, top, right, bottom;
};

// ---- aiming

// The direction from (x0, y0) to (playerX + aim, playerY + aim), turned by
// `offset` (positive turns clockwise on the screen).  dx = 0 gives straight
// down when the aim point lies below, straight up when it lies above or on the
// start point.  The result is not reduced to one turn.
float AimedAngle(float x0, float y0, float aim, float offset);
// The same rule from a given offset to the aim point; AimedAngle forms dx, dy.
float AngleOfOffset(float dx, float dy, float offset);

// ---- motion (speed x frameTime, single precision, sin/cos in double)

void MoveAlongAngle(float& x, float& y, float angle, float speed);
void MoveAgainstAngle(float& x, float& y, float angle, float speed);

// ---- retire tests, all bounds strict: a record exactly on a bound stays

// Angle kinds: beyond the right or bottom edge of the screen, or more than
// `margin` pixels beyond the left or top edge.
bool IsOffScreen(float x, float y, float margin);
// Falling kinds: below the bottom edge of the screen.
bool IsBelowScreen(float y);

template <class Record>
inline void ParkShot(Record& r) {
    r.active = 0;
    r.x = kParkX;
    r.y = kParkY;
}

// ---- hit test against the player
//
// A mover takes playerAlive once when it begins (BeginHitTests) and passes the
// result to every TestPlayerHit of that call.  A hit clears playerAlive and the
// mover's own flag, so the mover tests nothing more, and the movers that run
// later in the frame find playerAlive 0: at most one shot hits per frame.

int BeginHitTests();
bool IsInsideHitBox(float x, float y, const HitBox& box);
bool TestPlayerHit(int& testing, float x, float y, const HitBox& box);

// ---- per-record scheduling
//
// Every record's timer rises by one; a timer at `wrap` or more goes to
// `restart`.  Then, group by group in table order and within a group in record
// order, every record whose timer equals its group's fire value is handed to
// `emit(i, first)`.  A fire value of `wrap` or more is never reached.

template <class Record>
inline void AdvanceShotTimers(Record* table, int count, int wrap, int restart) {
    for (int i = 0; i < count; ++i) {
        table[i].timer += 1;
        if (table[i].timer >= wrap) table[i].timer = restart;
    }
}

template <class Record, class Emit>
inline void EmitDueGroups(Record* table, int count, int groupSize, const int* fireValues,
                          Emit emit) {
    for (int first = 0, g = 0; first < count; first += groupSize, ++g) {
        for (int i = first; i < first + groupSize && i < count; ++i) {
            if (table[i].timer == fireValues[g]) emit(i, first);
        }
    }
}

// ---- drawing

// Blits a record at (x, y) truncated toward zero plus a whole-pixel offset.
void DrawShotCell(float x, float y, int dx, int dy, int slot, const CellRect& cell);
// Blits cell animFrame of a horizontal strip of `cells` cells of w x h, then
// steps animFrame and wraps it to 0 once it reaches `cells` (a reset may leave
// it past the last cell; the next draw brings it back).
void DrawStripCell(float x, float y, int dx, int dy, int slot, int32_t& animFrame, int w, int h,
                   int cells);

// ---- resets of this owner's tables
//
// ParkBossShotTables parks every boss line volley, spread and row table and the
// second stage's spread and falling tables (one random draw per record for its
// animation frame); the stage reset calls it.  ParkEnemyShotTables parks
// enemyAimedShots then enemyLineVolleys; the play-state reset calls it.
void ParkBossShotTables();
void ParkEnemyShotTables();
