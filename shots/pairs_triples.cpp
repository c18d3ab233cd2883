// The bosses' pairs and triples.  A pair is two shots at two muzzles that fall
// together, straight or splaying apart; a triple is a short column at one
// muzzle whose members drift towards the middle of the boss, the lowest
// fastest.  Both are placed group by group by a per-record scheduler.
#include "shots/pairs_triples.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/beams.h"
#include "shots/chains.h"
#include "shots/drops.h"
#include "shots/fans_rings.h"
#include "shots/patterns.h"
#include "shots/spirals_angled.h"

TimedShot boss1Pair01[kPairShots];
TimedShot boss1Pair02[kPairShots];
TimedShot boss1Pair03[kPairShots];
TimedShot boss1Pair04[kPairShots];
TimedShot boss2Pair01[kPairShots];
TimedShot boss2Pair02[kPairShots];
TimedShot boss1Triple01[kTripleShots];
TimedShot boss1Triple02[kTripleShots];

// The ninth and tenth pairs of the 150-frame tables keep the fire values 150
// and 160.  The count goes back to 0 on reaching 150, so neither value is ever
// met and those two pairs never fire: a burst is eight pairs.  We keep that
// as it is (our choice where the ninth and tenth pairs could have been given
// counts inside the cycle), since the rhythm of the bursts is what the fights
// were tuned with.
// clang-format off
const PairTriplePattern kPairTriplePatterns[kPairTripleCount] = {
    // table       count group kind        boss    fire values                                  wrap formation x       formation y             fall    drift by member          hit box                     picture   even cell          odd cell            clears
    {boss1Pair01,   20, 2, kKindPair,   &boss1, {10, 20, 30, 70, 80, 90, 130, 140, 150, 160}, 150, {120.0f, 280.0f}, {130.0f},               250.0f, {-120.0f, 120.0f},       {0.0f, 20.0f, 0.0f, 20.0f},  &VAL405,  {80, 0, 120, 40},  {160, 0, 200, 40}, 1},
    {boss1Pair02,   20, 2, kKindPair,   &boss1, {10, 20, 30, 70, 80, 90, 130, 140, 150, 160}, 150, {120.0f, 280.0f}, {130.0f},               280.0f, {},                      {0.0f, 20.0f, 0.0f, 20.0f},  &VAL405,  {120, 0, 160, 40}, {120, 0, 160, 40}, 1},
    {boss1Pair03,   20, 2, kKindPair,   &boss1, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120},  140, {110.0f, 310.0f}, {170.0f},               200.0f, {},                      {10.0f, 30.0f, 20.0f, 30.0f}, &VALL20, {0, 0, 20, 20},    {0, 0, 20, 20},    1},
    {boss1Pair04,   20, 2, kKindPair,   &boss1, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120},  140, {75.0f, 345.0f},  {150.0f},               200.0f, {},                      {10.0f, 30.0f, 20.0f, 30.0f}, &VALL20, {0, 0, 20, 20},    {0, 0, 20, 20},    1},
    {boss2Pair01,   20, 2, kKindPair,   &boss2, {10, 20, 30, 70, 80, 90, 130, 140, 150, 160}, 150, {150.0f, 310.0f}, {130.0f},               250.0f, {-120.0f, 120.0f},       {0.0f, 20.0f, 0.0f, 20.0f},  &VAL405,  {80, 0, 120, 40},  {160, 0, 200, 40}, 1},
    {boss2Pair02,   20, 2, kKindPair,   &boss2, {10, 20, 30, 70, 80, 90, 130, 140, 150, 160}, 150, {150.0f, 310.0f}, {130.0f},               280.0f, {},                      {0.0f, 20.0f, 0.0f, 20.0f},  &VAL405,  {120, 0, 160, 40}, {120, 0, 160, 40}, 1},
    {boss1Triple01, 30, 3, kKindTriple, &boss1, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}, 800, {90.0f},     {90.0f, 113.0f, 120.0f}, 120.0f, {30.0f, 60.0f, 90.0f},   {10.0f, 30.0f, 20.0f, 30.0f}, &VALL20, {0, 0, 20, 20},    {0, 0, 20, 20},    0},
    {boss1Triple02, 30, 3, kKindTriple, &boss1, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}, 800, {330.0f},    {90.0f, 113.0f, 120.0f}, 120.0f, {-30.0f, -60.0f, -90.0f}, {10.0f, 30.0f, 20.0f, 30.0f}, &VALL20, {0, 0, 20, 20},    {0, 0, 20, 20},    0},
};
// clang-format on

void SchedulePairTriple(const PairTriplePattern& p) {
    AdvanceShotTimers(p.table, p.count, p.wrap, 0);
    EmitDueGroups(p.table, p.count, p.groupSize, p.fireValues,
                  [&p](int i, int first) { EmitPairTriple(p, i, first); });
}

// Placing a free record writes the formation over its group: a pair sets both
// x (the two shots are emitted in one call from one boss position, so they
// stay level); a triple pulls every member back to the column's heights, also
// one still falling from an earlier cycle, which keeps its drifted x.
void EmitPairTriple(const PairTriplePattern& p, int i, int first) {
    TimedShot* shots = p.table;
    if (i < 0 || i >= p.count || first < 0 || first + p.groupSize > p.count) return;
    if (shots[i].active != 0) return;
    shots[i].active = 1;
    if (p.kind == kKindPair) {
        shots[first].x = p.boss->x + p.formationX[0];
        shots[first + 1].x = p.boss->x + p.formationX[1];
        shots[i].y = p.boss->y + p.formationY[0];
    } else {
        shots[i].x = p.boss->x + p.formationX[0];
        for (int m = 0; m < p.groupSize; ++m) shots[first + m].y = p.boss->y + p.formationY[m];
    }
}

void MovePairTriple(const PairTriplePattern& p) {
    TimedShot* shots = p.table;
    // The sideways drift moves parked records too; they lie far below the
    // screen, out of sight and reach.
    for (int i = 0; i < p.count; ++i) {
        const float drift = p.drift[i % p.groupSize];
        if (drift != 0.0f) shots[i].x += drift * frameTime;
    }
    int testing = BeginHitTests();
    for (int i = 0; i < p.count; ++i) {
        TimedShot& s = shots[i];
        if (s.active == 0) continue;
        s.y += p.fall * frameTime;
        // Only the bottom edge retires.  The triples ignore clearAllShots.
        if (IsBelowScreen(s.y) || (p.clearsOnRequest != 0 && clearAllShots == 1)) {
            ParkShot(s);
            continue;
        }
        TestPlayerHit(testing, s.x, s.y, p.hit);
    }
}

void DrawPairTriple(const PairTriplePattern& p) {
    TimedShot* shots = p.table;
    for (int i = 0; i < p.count; ++i) {
        const CellRect& cell = (i % p.groupSize == 1) ? p.oddCell : p.evenCell;
        DrawShotCell(shots[i].x, shots[i].y, 0, 0, *p.slot, cell);
    }
}

void ParkPairTripleTables() {
    for (const PairTriplePattern& p : kPairTriplePatterns) {
        for (int i = 0; i < p.count; ++i) {
            TimedShot& s = p.table[i];
            s.animFrame = Random() % 10;
            s.timer = 0;
            ParkShot(s);
        }
    }
}

void ParkStageShotTables() {
    ParkPairTripleTables();
    ParkBeamTables();
    ParkFanRingTables();
    ParkSpiralAngledTables();
    ParkChainTables();
    ParkDropTables();
}

void ScheduleBoss1Pair01() { SchedulePairTriple(kPairTriplePatterns[0]); }
void ScheduleBoss1Pair02() { SchedulePairTriple(kPairTriplePatterns[1]); }
void ScheduleBoss1Pair03() { SchedulePairTriple(kPairTriplePatterns[2]); }
void ScheduleBoss1Pair04() { SchedulePairTriple(kPairTriplePatterns[3]); }
void ScheduleBoss2Pair01() { SchedulePairTriple(kPairTriplePatterns[4]); }
void ScheduleBoss2Pair02() { SchedulePairTriple(kPairTriplePatterns[5]); }
void ScheduleBoss1Triple01() { SchedulePairTriple(kPairTriplePatterns[6]); }
void ScheduleBoss1Triple02() { SchedulePairTriple(kPairTriplePatterns[7]); }
void EmitBoss1Pair01(int i, int first) { EmitPairTriple(kPairTriplePatterns[0], i, first); }
void EmitBoss1Pair02(int i, int first) { EmitPairTriple(kPairTriplePatterns[1], i, first); }
void EmitBoss1Pair03(int i, int first) { EmitPairTriple(kPairTriplePatterns[2], i, first); }
void EmitBoss1Pair04(int i, int first) { EmitPairTriple(kPairTriplePatterns[3], i, first); }
void EmitBoss2Pair01(int i, int first) { EmitPairTriple(kPairTriplePatterns[4], i, first); }
void EmitBoss2Pair02(int i, int first) { EmitPairTriple(kPairTriplePatterns[5], i, first); }
void EmitBoss1Triple01(int i, int first) { EmitPairTriple(kPairTriplePatterns[6], i, first); }
void EmitBoss1Triple02(int i, int first) { EmitPairTriple(kPairTriplePatterns[7], i, first); }
void MoveBoss1Pair01() { MovePairTriple(kPairTriplePatterns[0]); }
void DrawBoss1Pair01() { DrawPairTriple(kPairTriplePatterns[0]); }
void MoveBoss1Pair02() { MovePairTriple(kPairTriplePatterns[1]); }
void DrawBoss1Pair02() { DrawPairTriple(kPairTriplePatterns[1]); }
void MoveBoss1Pair03() { MovePairTriple(kPairTriplePatterns[2]); }
void DrawBoss1Pair03() { DrawPairTriple(kPairTriplePatterns[2]); }
void MoveBoss1Pair04() { MovePairTriple(kPairTriplePatterns[3]); }
void DrawBoss1Pair04() { DrawPairTriple(kPairTriplePatterns[3]); }
void MoveBoss2Pair01() { MovePairTriple(kPairTriplePatterns[4]); }
void DrawBoss2Pair01() { DrawPairTriple(kPairTriplePatterns[4]); }
void MoveBoss2Pair02() { MovePairTriple(kPairTriplePatterns[5]); }
void DrawBoss2Pair02() { DrawPairTriple(kPairTriplePatterns[5]); }
void MoveBoss1Triple01() { MovePairTriple(kPairTriplePatterns[6]); }
void DrawBoss1Triple01() { DrawPairTriple(kPairTriplePatterns[6]); }
void MoveBoss1Triple02() { MovePairTriple(kPairTriplePatterns[7]); }
void DrawBoss1Triple02() { DrawPairTriple(kPairTriplePatterns[7]); }
