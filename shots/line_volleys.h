// The line-volley tables and the one routine per role that every member runs
// with the constants of its row.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kLineVolleyShots = 5;
inline constexpr int kBoss1LineVolleyCount = 10;
inline constexpr int kBoss2LineVolleyCount = 12;
inline constexpr int kLineVolleyPatternCount = kBoss1LineVolleyCount + kBoss2LineVolleyCount;

extern LineShot boss1LineVolley01[kLineVolleyShots];
extern LineShot boss1LineVolley02[kLineVolleyShots];
extern LineShot boss1LineVolley03[kLineVolleyShots];
extern LineShot boss1LineVolley04[kLineVolleyShots];
extern LineShot boss1LineVolley05[kLineVolleyShots];
extern LineShot boss1LineVolley06[kLineVolleyShots];
extern LineShot boss1LineVolley07[kLineVolleyShots];
extern LineShot boss1LineVolley08[kLineVolleyShots];
extern LineShot boss1LineVolley09[kLineVolleyShots];
extern LineShot boss1LineVolley10[kLineVolleyShots];
extern LineShot boss2LineVolley01[kLineVolleyShots];
extern LineShot boss2LineVolley02[kLineVolleyShots];
extern LineShot boss2LineVolley03[kLineVolleyShots];
extern LineShot boss2LineVolley04[kLineVolleyShots];
extern LineShot boss2LineVolley05[kLineVolleyShots];
extern LineShot boss2LineVolley06[kLineVolleyShots];
extern LineShot boss2LineVolley07[kLineVolleyShots];
extern LineShot boss2LineVolley08[kLineVolleyShots];
extern LineShot boss2LineVolley09[kLineVolleyShots];
extern LineShot boss2LineVolley10[kLineVolleyShots];
extern LineShot boss2LineVolley11[kLineVolleyShots];
extern LineShot boss2LineVolley12[kLineVolleyShots];

struct LineVolleyPattern {
    LineShot* table;
    BossRecord* boss;
    float muzzleA, muzzleB;  // muzzle x = (boss x + muzzleA) + muzzleB
    float aim;               // aim point = player + aim on both axes
    float offset;            // angle offset, radians
    int* slot;               // picture slot global
    int strip;               // 1: 7-cell strip of 20 x 20, 0: one 30 x 30 picture
    float margin;            // retire margin beyond the left and top edges
    HitBox hit;
    const float* speeds;     // records 0 to 4
};

// Boss 1's ten members, then boss 2's twelve, in pattern-number order.
extern const LineVolleyPattern kLineVolleyPatterns[kLineVolleyPatternCount];

void ArmLineVolley(const LineVolleyPattern& p);
void MoveLineVolley(const LineVolleyPattern& p);
void DrawLineVolley(const LineVolleyPattern& p);
