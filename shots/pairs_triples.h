// The bosses' pairs and triples: small falling volleys placed by a per-record
// scheduler at muzzles on the boss, each family run by one routine per role
// over the constants of its row.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kPairShots = 20;
inline constexpr int kTripleShots = 30;
inline constexpr int kPairTripleCount = 8;

extern TimedShot boss1Pair01[kPairShots];
extern TimedShot boss1Pair02[kPairShots];
extern TimedShot boss1Pair03[kPairShots];
extern TimedShot boss1Pair04[kPairShots];
extern TimedShot boss2Pair01[kPairShots];
extern TimedShot boss2Pair02[kPairShots];
extern TimedShot boss1Triple01[kTripleShots];
extern TimedShot boss1Triple02[kTripleShots];

enum PairTripleKind {
    kKindPair,    // two shots side by side at one height
    kKindTriple,  // three shots stacked in one column
};

struct PairTriplePattern {
    TimedShot* table;
    int count;
    int groupSize;  // 2 or 3
    PairTripleKind kind;
    BossRecord* boss;
    int fireValues[10];  // group by group
    int wrap;
    float formationX[2];  // pair: left, right shot; triple: [0] for the column
    float formationY[3];  // pair: [0] for both shots; triple: by member
    float fall;           // px/s
    float drift[3];       // px/s by member, negative to the left
    HitBox hit;
    int* slot;
    CellRect evenCell;  // source rectangle of members 0 (and 2)
    CellRect oddCell;   // source rectangle of member 1
    int clearsOnRequest;  // 1: clearAllShots retires the shots
};

// Boss1Pair01..04, Boss2Pair01..02, Boss1Triple01..02, in that order.
extern const PairTriplePattern kPairTriplePatterns[kPairTripleCount];

void SchedulePairTriple(const PairTriplePattern& p);
void EmitPairTriple(const PairTriplePattern& p, int i, int first);
void MovePairTriple(const PairTriplePattern& p);
void DrawPairTriple(const PairTriplePattern& p);
void ParkPairTripleTables();

// Emitters: record i, first record of its group.
void EmitBoss1Pair01(int i, int first);
void EmitBoss1Pair02(int i, int first);
void EmitBoss1Pair03(int i, int first);
void EmitBoss1Pair04(int i, int first);
void EmitBoss2Pair01(int i, int first);
void EmitBoss2Pair02(int i, int first);
void EmitBoss1Triple01(int i, int first);
void EmitBoss1Triple02(int i, int first);

// Parks every table of the pairs, triples, beams, aimed fans, rings, spirals
// (with their counters), angled tables, chains and drops, one random draw per
// record for its animation frame.  The stage reset calls it.
void ParkStageShotTables();
