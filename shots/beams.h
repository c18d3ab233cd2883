// The bosses' beams: one large piece every 10 scheduled frames at a fixed
// point on the boss, falling straight or down and sideways at 45 degrees.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kBeamPieces = 20;
inline constexpr int kBeamCount = 11;
// The count runs 1..199, then 10, 11, ...: a cycle of 190 scheduled frames.
inline constexpr int kBeamWrap = 200;
inline constexpr int kBeamRestart = 10;

extern TimedShot boss1Beam01[kBeamPieces];
extern TimedShot boss1Beam02[kBeamPieces];
extern TimedShot boss2Beam01[kBeamPieces];
extern TimedShot boss2Beam02[kBeamPieces];
extern TimedShot boss2Beam03[kBeamPieces];
extern TimedShot boss2Beam04[kBeamPieces];
extern TimedShot boss2Beam05[kBeamPieces];
extern TimedShot boss2Beam06[kBeamPieces];
extern TimedShot boss2Beam07[kBeamPieces];
extern TimedShot boss2Beam08[kBeamPieces];
extern TimedShot boss2Beam09[kBeamPieces];

struct BeamPattern {
    TimedShot* table;
    BossRecord* boss;
    float muzzleX, muzzleY;  // from the boss's top-left corner
    float fall;              // px/s
    float sideways;          // px/s, negative to the left; 0 for a straight beam
    int hitsPlayer;          // 0: the diagonal pieces pass over the ship
    HitBox hit;
    int* slot;
    int width, height;  // the one cell of the picture
};

// Boss1Beam01..02, Boss2Beam01..09, in that order.
extern const BeamPattern kBeamPatterns[kBeamCount];

void ScheduleBeam(const BeamPattern& p);
// Tests and sets the active flag of record `test` and places record `place`.
void EmitBeam(const BeamPattern& p, int test, int place);
void MoveBeam(const BeamPattern& p);
void DrawBeam(const BeamPattern& p);
void ParkBeamTables();

void EmitBoss1Beam01(int test, int place);
void EmitBoss1Beam02(int test, int place);
void EmitBoss2Beam01(int test, int place);
void EmitBoss2Beam02(int test, int place);
void EmitBoss2Beam03(int test, int place);
void EmitBoss2Beam04(int test, int place);
void EmitBoss2Beam05(int test, int place);
void EmitBoss2Beam06(int test, int place);
void EmitBoss2Beam07(int test, int place);
void EmitBoss2Beam08(int test, int place);
void EmitBoss2Beam09(int test, int place);
