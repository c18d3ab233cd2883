// The second boss's two chains: seven segments leave one muzzle together at
// seven speeds, bend for 0.85 seconds, drift apart, and vanish together when
// the slowest segment leaves the screen.
#pragma once

#include "shots/shots.h"

inline constexpr int kChainSegments = 7;
inline constexpr int kChainCount = 2;
inline constexpr int kChainHead = 6;  // the fastest segment, drawn as the head

extern ChainSegment boss2Chain01[kChainSegments];
extern ChainSegment boss2Chain02[kChainSegments];

struct ChainPattern {
    ChainSegment* table;
    float muzzleX;     // from boss2's x; every muzzle is 30 below boss2's y
    float startAngle;  // radians
    int reverse;       // 1: flies against its angle
    float turn;        // radians added to the angle per frame while it bends
    float driftSignX;  // how driftX is applied to x (+1 or -1)
    float driftSignY;  // how driftY is applied to y
    int* segmentSlot;
    int* headSlot;
};

// Boss2Chain01, Boss2Chain02.
extern const ChainPattern kChainPatterns[kChainCount];
// Speed and drift value of segment j.
extern const float kChainSpeeds[kChainSegments];
extern const float kChainDrifts[kChainSegments];

void ArmChain(const ChainPattern& p);
void MoveChain(const ChainPattern& p);
void DrawChain(const ChainPattern& p);
void ParkChainTables();
