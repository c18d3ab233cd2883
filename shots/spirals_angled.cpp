// The first boss's spirals and the first stage's angled tables.  A spiral's
// counter counts its scheduler's calls; every tenth call fires the next shot of
// the turn, 10 degrees further round, so three spirals sweep one way and three
// the other.
#include "shots/spirals_angled.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/patterns.h"

SpiralShot boss1Spiral01[kSpiralShots];
SpiralShot boss1Spiral02[kSpiralShots];
SpiralShot boss1Spiral03[kSpiralShots];
SpiralShot boss1Spiral04[kSpiralShots];
SpiralShot boss1Spiral05[kSpiralShots];
SpiralShot boss1Spiral06[kSpiralShots];
int boss1Spiral01Counter;
int boss1Spiral02Counter;
int boss1Spiral03Counter;
int boss1Spiral04Counter;
int boss1Spiral05Counter;
int boss1Spiral06Counter;
AngledShot stage1Angled01[kStage1Angled01Shots];
SpiralShot stage1Angled02[kStage1AngledShots];
SpiralShot stage1Angled03[kStage1AngledShots];
SpiralShot stage1Angled04[kStage1AngledShots];
SpiralShot stage1Angled05[kStage1AngledShots];
SpiralShot stage1Angled06[kStage1AngledShots];
SpiralShot stage1Angled07[kStage1AngledShots];

namespace {

constexpr double kPiDouble = 3.14159265358979323846;
constexpr float kSpiralSpeed = 110.0f;
constexpr float kSpiralMargin = 20.0f;
constexpr HitBox kSpiralHit{10.0f, 30.0f, 20.0f, 30.0f};
constexpr CellRect kSingleCell{0, 0, 20, 20};

// The second and third blocks of each Stage1Angled02..07 table retire against
// a 640 x 480 screen in every display profile.
constexpr float kFixedRight = 640.0f;
constexpr float kFixedBottom = 480.0f;
constexpr int kSpiralBlock = 36;

}  // namespace

// clang-format off
const SpiralPattern kSpiralPatterns[kSpiralCount] = {
    // table         counter                muzzle  turn reverse
    {boss1Spiral01, &boss1Spiral01Counter, 210.0f, -1, 1},
    {boss1Spiral02, &boss1Spiral02Counter, 210.0f, +1, 0},
    {boss1Spiral03, &boss1Spiral03Counter, 120.0f, -1, 1},
    {boss1Spiral04, &boss1Spiral04Counter, 300.0f, +1, 0},
    {boss1Spiral05, &boss1Spiral05Counter, 120.0f, +1, 0},
    {boss1Spiral06, &boss1Spiral06Counter, 300.0f, -1, 1},
};

const Stage1AngledTable kStage1AngledTables[kStage1AngledCount] = {
    {stage1Angled02, 1},
    {stage1Angled03, 0},
    {stage1Angled04, 1},
    {stage1Angled05, 0},
    {stage1Angled06, 1},
    {stage1Angled07, 0},
};
// clang-format on

// Record k is fired when the counter reaches 10 (k + 1).  The last record's
// value, 360, is the wrap value, which the counter never holds (it goes to 10
// there), so a turn fires records 0 to 34 and the direction 350 degrees stays
// empty.  We keep it so (our choice where record 35 could have been given a
// turn): a turn is 350 calls, and the sweep's gap is part of its look.
void ScheduleSpiral(const SpiralPattern& p) {
    int& counter = *p.counter;
    counter += 1;
    if (counter >= kSpiralWrap) counter = kSpiralRestart;
    for (int k = 0; k < kSpiralShots; ++k) {
        if (counter == 10 * (k + 1)) EmitSpiral(p, k);
    }
}

void EmitSpiral(const SpiralPattern& p, int k) {
    if (k < 0 || k >= kSpiralShots) return;
    SpiralShot& s = p.table[k];
    if (s.active != 0) return;  // still flying from the last turn: a gap this turn
    s.active = 1;
    s.x = boss1.x + p.muzzleX;
    s.y = boss1.y + 130.0f;
    s.speed = kSpiralSpeed;
    s.angle = static_cast<float>(k * (p.turn * kPiDouble / 18.0));
}

void MoveSpiralTable(SpiralShot* table, int count, int reverse) {
    int testing = BeginHitTests();
    for (int i = 0; i < count; ++i) {
        SpiralShot& s = table[i];
        if (s.active == 0) continue;
        if (reverse != 0) {
            MoveAgainstAngle(s.x, s.y, s.angle, s.speed);
        } else {
            MoveAlongAngle(s.x, s.y, s.angle, s.speed);
        }
        if (IsOffScreen(s.x, s.y, kSpiralMargin) || clearAllShots == 1) {
            ParkShot(s);
            continue;
        }
        TestPlayerHit(testing, s.x, s.y, kSpiralHit);
    }
}

void DrawSpiralTable(SpiralShot* table, int count) {
    for (int i = 0; i < count; ++i) {
        DrawStripCell(table[i].x, table[i].y, 0, 0, VAL20241, table[i].animFrame, 20, 20, 24);
    }
}

// Stage1Angled02..07: as a spiral, but only the first block retires at the
// screen's edges; the other two use the fixed 640 x 480 bounds.
void MoveStage1AngledTable(const Stage1AngledTable& t) {
    int testing = BeginHitTests();
    for (int i = 0; i < kStage1AngledShots; ++i) {
        SpiralShot& s = t.table[i];
        if (s.active == 0) continue;
        if (t.reverse != 0) {
            MoveAgainstAngle(s.x, s.y, s.angle, s.speed);
        } else {
            MoveAlongAngle(s.x, s.y, s.angle, s.speed);
        }
        bool off;
        if (i < kSpiralBlock) {
            off = IsOffScreen(s.x, s.y, kSpiralMargin);
        } else {
            off = s.x > kFixedRight || s.x < -kSpiralMargin || s.y > kFixedBottom ||
                  s.y < -kSpiralMargin;
        }
        if (off || clearAllShots == 1) {
            ParkShot(s);
            continue;
        }
        TestPlayerHit(testing, s.x, s.y, kSpiralHit);
    }
}

// Stage1Angled01 takes every record, free or not, through the retire test and
// the hit test, and the shot that hits is parked.
static void MoveStage1Angled01Table() {
    int testing = BeginHitTests();
    for (int i = 0; i < kStage1Angled01Shots; ++i) {
        AngledShot& s = stage1Angled01[i];
        if (s.active != 0) MoveAlongAngle(s.x, s.y, s.angle, s.speed);
        if (IsOffScreen(s.x, s.y, kSpiralMargin) || clearAllShots == 1) ParkShot(s);
        if (TestPlayerHit(testing, s.x, s.y, kSpiralHit)) ParkShot(s);
    }
}

static void DrawStage1Angled01Table() {
    for (int i = 0; i < kStage1Angled01Shots; ++i) {
        const AngledShot& s = stage1Angled01[i];
        if (s.active != 0) DrawShotCell(s.x, s.y, 0, 0, VALL20, kSingleCell);
    }
}

void ParkSpiralAngledTables() {
    // The random draw of an angled record has no animation frame to go to,
    // but it is made all the same: one draw per shot record.
    for (const SpiralPattern& p : kSpiralPatterns) {
        *p.counter = 0;
        for (int i = 0; i < kSpiralShots; ++i) {
            SpiralShot& s = p.table[i];
            s.animFrame = Random() % 7;
            s.angle = kParkAngle;
            s.speed = 0.0f;
            ParkShot(s);
        }
    }
    for (int i = 0; i < kStage1Angled01Shots; ++i) {
        AngledShot& s = stage1Angled01[i];
        (void)(Random() % 7);
        s.angle = kParkAngle;
        s.speed = 0.0f;
        ParkShot(s);
    }
    for (const Stage1AngledTable& t : kStage1AngledTables) {
        for (int i = 0; i < kStage1AngledShots; ++i) {
            SpiralShot& s = t.table[i];
            s.animFrame = Random() % 7;
            s.angle = kParkAngle;
            s.speed = 0.0f;
            ParkShot(s);
        }
    }
}

void ScheduleBoss1Spiral01() { ScheduleSpiral(kSpiralPatterns[0]); }
void ScheduleBoss1Spiral02() { ScheduleSpiral(kSpiralPatterns[1]); }
void ScheduleBoss1Spiral03() { ScheduleSpiral(kSpiralPatterns[2]); }
void ScheduleBoss1Spiral04() { ScheduleSpiral(kSpiralPatterns[3]); }
void ScheduleBoss1Spiral05() { ScheduleSpiral(kSpiralPatterns[4]); }
void ScheduleBoss1Spiral06() { ScheduleSpiral(kSpiralPatterns[5]); }
void EmitBoss1Spiral01(int k) { EmitSpiral(kSpiralPatterns[0], k); }
void EmitBoss1Spiral02(int k) { EmitSpiral(kSpiralPatterns[1], k); }
void EmitBoss1Spiral03(int k) { EmitSpiral(kSpiralPatterns[2], k); }
void EmitBoss1Spiral04(int k) { EmitSpiral(kSpiralPatterns[3], k); }
void EmitBoss1Spiral05(int k) { EmitSpiral(kSpiralPatterns[4], k); }
void EmitBoss1Spiral06(int k) { EmitSpiral(kSpiralPatterns[5], k); }
void MoveBoss1Spiral01() { MoveSpiralTable(boss1Spiral01, kSpiralShots, kSpiralPatterns[0].reverse); }
void DrawBoss1Spiral01() { DrawSpiralTable(boss1Spiral01, kSpiralShots); }
void MoveBoss1Spiral02() { MoveSpiralTable(boss1Spiral02, kSpiralShots, kSpiralPatterns[1].reverse); }
void DrawBoss1Spiral02() { DrawSpiralTable(boss1Spiral02, kSpiralShots); }
void MoveBoss1Spiral03() { MoveSpiralTable(boss1Spiral03, kSpiralShots, kSpiralPatterns[2].reverse); }
void DrawBoss1Spiral03() { DrawSpiralTable(boss1Spiral03, kSpiralShots); }
void MoveBoss1Spiral04() { MoveSpiralTable(boss1Spiral04, kSpiralShots, kSpiralPatterns[3].reverse); }
void DrawBoss1Spiral04() { DrawSpiralTable(boss1Spiral04, kSpiralShots); }
void MoveBoss1Spiral05() { MoveSpiralTable(boss1Spiral05, kSpiralShots, kSpiralPatterns[4].reverse); }
void DrawBoss1Spiral05() { DrawSpiralTable(boss1Spiral05, kSpiralShots); }
void MoveBoss1Spiral06() { MoveSpiralTable(boss1Spiral06, kSpiralShots, kSpiralPatterns[5].reverse); }
void DrawBoss1Spiral06() { DrawSpiralTable(boss1Spiral06, kSpiralShots); }
void MoveStage1Angled01() { MoveStage1Angled01Table(); }
void DrawStage1Angled01() { DrawStage1Angled01Table(); }
void MoveStage1Angled02() { MoveStage1AngledTable(kStage1AngledTables[0]); }
void DrawStage1Angled02() { DrawSpiralTable(stage1Angled02, kStage1AngledShots); }
void MoveStage1Angled03() { MoveStage1AngledTable(kStage1AngledTables[1]); }
void DrawStage1Angled03() { DrawSpiralTable(stage1Angled03, kStage1AngledShots); }
void MoveStage1Angled04() { MoveStage1AngledTable(kStage1AngledTables[2]); }
void DrawStage1Angled04() { DrawSpiralTable(stage1Angled04, kStage1AngledShots); }
void MoveStage1Angled05() { MoveStage1AngledTable(kStage1AngledTables[3]); }
void DrawStage1Angled05() { DrawSpiralTable(stage1Angled05, kStage1AngledShots); }
void MoveStage1Angled06() { MoveStage1AngledTable(kStage1AngledTables[4]); }
void DrawStage1Angled06() { DrawSpiralTable(stage1Angled06, kStage1AngledShots); }
void MoveStage1Angled07() { MoveStage1AngledTable(kStage1AngledTables[5]); }
void DrawStage1Angled07() { DrawSpiralTable(stage1Angled07, kStage1AngledShots); }
