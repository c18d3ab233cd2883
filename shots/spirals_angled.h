// The first boss's spirals, each one shot per 10 calls of its own counter
// turning 10 degrees per shot, and the first stage's angled tables, which the
// stage moves and draws but nothing arms.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kSpiralShots = 36;
inline constexpr int kSpiralCount = 6;
inline constexpr int kSpiralWrap = 360;     // the counter goes back to 10 there
inline constexpr int kSpiralRestart = 10;
inline constexpr int kStage1Angled01Shots = 20;
inline constexpr int kStage1AngledShots = 108;  // three blocks of 36
inline constexpr int kStage1AngledCount = 6;    // Stage1Angled02..07

extern SpiralShot boss1Spiral01[kSpiralShots];
extern SpiralShot boss1Spiral02[kSpiralShots];
extern SpiralShot boss1Spiral03[kSpiralShots];
extern SpiralShot boss1Spiral04[kSpiralShots];
extern SpiralShot boss1Spiral05[kSpiralShots];
extern SpiralShot boss1Spiral06[kSpiralShots];
extern int boss1Spiral01Counter;
extern int boss1Spiral02Counter;
extern int boss1Spiral03Counter;
extern int boss1Spiral04Counter;
extern int boss1Spiral05Counter;
extern int boss1Spiral06Counter;
extern AngledShot stage1Angled01[kStage1Angled01Shots];
extern SpiralShot stage1Angled02[kStage1AngledShots];
extern SpiralShot stage1Angled03[kStage1AngledShots];
extern SpiralShot stage1Angled04[kStage1AngledShots];
extern SpiralShot stage1Angled05[kStage1AngledShots];
extern SpiralShot stage1Angled06[kStage1AngledShots];
extern SpiralShot stage1Angled07[kStage1AngledShots];

struct SpiralPattern {
    SpiralShot* table;
    int* counter;
    float muzzleX;  // from boss1's x; every muzzle is 130 below boss1's y
    int turn;       // +1: shot k at +k x 10 degrees; -1: at -k x 10 degrees
    int reverse;    // 1: flies against its angle
};

// Boss1Spiral01..06, in that order.
extern const SpiralPattern kSpiralPatterns[kSpiralCount];

struct Stage1AngledTable {
    SpiralShot* table;
    int reverse;
};

// Stage1Angled02..07, in that order.
extern const Stage1AngledTable kStage1AngledTables[kStage1AngledCount];

void ScheduleSpiral(const SpiralPattern& p);
void EmitSpiral(const SpiralPattern& p, int k);
void MoveSpiralTable(SpiralShot* table, int count, int reverse);
void DrawSpiralTable(SpiralShot* table, int count);
void MoveStage1AngledTable(const Stage1AngledTable& t);
void ParkSpiralAngledTables();

// Emitters: record k, which is also the shot's direction step.
void EmitBoss1Spiral01(int k);
void EmitBoss1Spiral02(int k);
void EmitBoss1Spiral03(int k);
void EmitBoss1Spiral04(int k);
void EmitBoss1Spiral05(int k);
void EmitBoss1Spiral06(int k);
