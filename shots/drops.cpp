// The drops.  A set's pellets start at one point; each mover call makes one
// pass per pellet, and every pass shifts every pellet of the set sideways, so
// a set of n spreads at n times its steps while each pellet falls once.
#include "shots/drops.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/patterns.h"

// The length of each table must equal its count in kDropPatterns, because ArmDrop, MoveDrop,
// DrawDrop and ParkDropTables all index records 0 to count - 1 through the pattern.
DropShot boss2Drop01[2];
DropShot boss2Drop02[2];
DropShot boss2Drop03[2];
DropShot boss2Drop04[3];
DropShot boss2Drop05[3];
DropShot boss2Drop06[3];
DropShot boss2Drop07[3];
DropShot boss2Drop08[3];
DropShot boss2Drop09[4];
DropShot stage1Drop01[2];
DropShot stage1Drop02[3];
DropShot stage1Drop03[4];
DropShot stage2Drop01[2];
DropShot stage2Drop02[3];
DropShot stage2Drop03[3];
DropShot stage2Drop04[3];
DropShot stage2Drop05[3];
DropShot stage2Drop06[3];
DropShot stage2Drop07[4];

namespace {
// The same hit box serves every drop set, boss or stage, and is tested at each pellet's position.
constexpr HitBox kDropHit{14.0f, 30.0f, 24.0f, 30.0f};
// The stage drops draw one fixed 16 by 16 cell at the image's top-left corner and do not animate.
constexpr CellRect kStageDropCell{0, 0, 16, 16};
}  // namespace

// clang-format off
const DropPattern kDropPatterns[kDropTableCount] = {
    // table        n  start            fall    step by record                 boss strip
    {boss2Drop01,  2, 242.0f, 200.0f, 140.0f, {-15.0f, 15.0f},                1},
    {boss2Drop02,  2, 212.0f, 110.0f, 140.0f, {-15.0f, 15.0f},                1},
    {boss2Drop03,  2, 272.0f, 110.0f, 140.0f, {-15.0f, 15.0f},                1},
    {boss2Drop04,  3, 242.0f, 200.0f, 120.0f, {-13.0f, 0.0f, 13.0f},          1},
    {boss2Drop05,  3, 192.0f, 150.0f, 120.0f, {-13.0f, 0.0f, 13.0f},          1},
    {boss2Drop06,  3, 292.0f, 150.0f, 120.0f, {-13.0f, 0.0f, 13.0f},          1},
    {boss2Drop07,  3, 162.0f, 110.0f, 120.0f, {-13.0f, 0.0f, 13.0f},          1},
    {boss2Drop08,  3, 322.0f, 110.0f, 120.0f, {-13.0f, 0.0f, 13.0f},          1},
    {boss2Drop09,  4, 242.0f, 200.0f, 110.0f, {-7.0f, 7.0f, -20.0f, 20.0f},   1},
    {stage1Drop01, 2, 0.0f,   0.0f,   190.0f, {-30.0f, 30.0f},                0},
    {stage1Drop02, 3, 0.0f,   0.0f,   220.0f, {-23.0f, 0.0f, 23.0f},          0},
    {stage1Drop03, 4, 0.0f,   0.0f,   260.0f, {-7.0f, 7.0f, -20.0f, 20.0f},   0},
    {stage2Drop01, 2, 0.0f,   0.0f,   140.0f, {-15.0f, 15.0f},                0},
    {stage2Drop02, 3, 0.0f,   0.0f,   120.0f, {-13.0f, 0.0f, 13.0f},          0},
    {stage2Drop03, 3, 0.0f,   0.0f,   120.0f, {-13.0f, 0.0f, 13.0f},          0},
    {stage2Drop04, 3, 0.0f,   0.0f,   120.0f, {-13.0f, 0.0f, 13.0f},          0},
    {stage2Drop05, 3, 0.0f,   0.0f,   120.0f, {-13.0f, 0.0f, 13.0f},          0},
    {stage2Drop06, 3, 0.0f,   0.0f,   120.0f, {-13.0f, 0.0f, 13.0f},          0},
    {stage2Drop07, 4, 0.0f,   0.0f,   110.0f, {-7.0f, 7.0f, -20.0f, 20.0f},   0},
};
// clang-format on

// A pellet still falling when the window opens again is left where it is.
void ArmDrop(const DropPattern& p) {
    // Each free record is placed at boss2's corner plus the pattern's offset; Boss2Drop02, for
    // example, arms at boss2.x + 212, boss2.y + 110.
    for (int i = 0; i < p.count; ++i) {
        DropShot& s = p.table[i];
        // An active record keeps its position, so a set can be partly re-armed while some of its
        // pellets are still falling.
        if (s.active != 0) continue;
        s.active = 1;
        s.x = boss2.x + p.startX;
        s.y = boss2.y + p.startY;
    }
}

// One BeginHitTests per call covers every pellet tested below.
void MoveDrop(const DropPattern& p) {
    int testing = BeginHitTests();
    // With three pellets and steps {-13, 0, 13}, each call applies three sideways shifts, so
    // pellet 0 moves 39 px/s left and pellet 2 moves 39 px/s right while each falls 120 px/s.
    for (int pass = 0; pass < p.count; ++pass) {
        // Parked pellets drift too, at the parking height, out of sight.
        for (int j = 0; j < p.count; ++j) {
            // A zero step is skipped, so the middle pellet of a three-pellet set falls straight.
            if (p.step[j] != 0.0f) p.table[j].x += p.step[j] * frameTime;
        }
        // The pass index is also the record index, so record pass is fallen and tested after pass
        // + 1 of this call's shifts; the remaining shifts come after its test.
        DropShot& s = p.table[pass];
        if (s.active == 0) continue;
        // Each record falls exactly once per call, whatever the count.
        s.y += p.fall * frameTime;
        // Only the bottom edge retires: a pellet beside the field is clipped.
        if (IsBelowScreen(s.y) || clearAllShots == 1) {
            // A parked pellet skips its hit test in this call, so it cannot hit the player on the
            // frame it retires.
            ParkShot(s);
            continue;
        }
        // Only an active pellet still on the field reaches this point.
        TestPlayerHit(testing, s.x, s.y, kDropHit);
    }
}

// Every record is drawn, active or parked; a parked pellet is not hidden here but sits at the
// parking height, out of sight.
void DrawDrop(const DropPattern& p) {
    for (int i = 0; i < p.count; ++i) {
        DropShot& s = p.table[i];
        if (p.bossStrip != 0) {
            // animFrame selects the cell of the 16-cell strip; it is set only by ParkDropTables
            // and never advanced here.
            DrawStripCell(s.x, s.y, 0, 0, VAL1, s.animFrame, 16, 16, 16);
        } else {
            // The stage drops ignore animFrame and all use the same picture.
            DrawShotCell(s.x, s.y, 0, 0, VAL12, kStageDropCell);
        }
    }
}

// This resets every drop table, boss and stage, in kDropPatterns order.
void ParkDropTables() {
    for (const DropPattern& p : kDropPatterns) {
        for (int i = 0; i < p.count; ++i) {
            DropShot& s = p.table[i];
            // One random draw is made per record in table order, so changing the order or count of
            // kDropPatterns changes which draw each record gets and every draw after the reset.
            s.animFrame = Random() % 10;
            ParkShot(s);
        }
    }
}

// The indices must follow kDropPatterns' order; only the nine boss sets get arming entry points.
void ArmBoss2Drop01() { ArmDrop(kDropPatterns[0]); }
void ArmBoss2Drop02() { ArmDrop(kDropPatterns[1]); }
void ArmBoss2Drop03() { ArmDrop(kDropPatterns[2]); }
void ArmBoss2Drop04() { ArmDrop(kDropPatterns[3]); }
void ArmBoss2Drop05() { ArmDrop(kDropPatterns[4]); }
void ArmBoss2Drop06() { ArmDrop(kDropPatterns[5]); }
void ArmBoss2Drop07() { ArmDrop(kDropPatterns[6]); }
void ArmBoss2Drop08() { ArmDrop(kDropPatterns[7]); }
void ArmBoss2Drop09() { ArmDrop(kDropPatterns[8]); }
void MoveBoss2Drop01() { MoveDrop(kDropPatterns[0]); }
void DrawBoss2Drop01() { DrawDrop(kDropPatterns[0]); }
void MoveBoss2Drop02() { MoveDrop(kDropPatterns[1]); }
void DrawBoss2Drop02() { DrawDrop(kDropPatterns[1]); }
void MoveBoss2Drop03() { MoveDrop(kDropPatterns[2]); }
void DrawBoss2Drop03() { DrawDrop(kDropPatterns[2]); }
void MoveBoss2Drop04() { MoveDrop(kDropPatterns[3]); }
void DrawBoss2Drop04() { DrawDrop(kDropPatterns[3]); }
void MoveBoss2Drop05() { MoveDrop(kDropPatterns[4]); }
void DrawBoss2Drop05() { DrawDrop(kDropPatterns[4]); }
void MoveBoss2Drop06() { MoveDrop(kDropPatterns[5]); }
void DrawBoss2Drop06() { DrawDrop(kDropPatterns[5]); }
void MoveBoss2Drop07() { MoveDrop(kDropPatterns[6]); }
void DrawBoss2Drop07() { DrawDrop(kDropPatterns[6]); }
void MoveBoss2Drop08() { MoveDrop(kDropPatterns[7]); }
void DrawBoss2Drop08() { DrawDrop(kDropPatterns[7]); }
void MoveBoss2Drop09() { MoveDrop(kDropPatterns[8]); }
void DrawBoss2Drop09() { DrawDrop(kDropPatterns[8]); }
// The stage sets get only move and draw entry points, at indices 9 to 18.
void MoveStage1Drop01() { MoveDrop(kDropPatterns[9]); }
void DrawStage1Drop01() { DrawDrop(kDropPatterns[9]); }
void MoveStage1Drop02() { MoveDrop(kDropPatterns[10]); }
void DrawStage1Drop02() { DrawDrop(kDropPatterns[10]); }
void MoveStage1Drop03() { MoveDrop(kDropPatterns[11]); }
void DrawStage1Drop03() { DrawDrop(kDropPatterns[11]); }
void MoveStage2Drop01() { MoveDrop(kDropPatterns[12]); }
void DrawStage2Drop01() { DrawDrop(kDropPatterns[12]); }
void MoveStage2Drop02() { MoveDrop(kDropPatterns[13]); }
void DrawStage2Drop02() { DrawDrop(kDropPatterns[13]); }
void MoveStage2Drop03() { MoveDrop(kDropPatterns[14]); }
void DrawStage2Drop03() { DrawDrop(kDropPatterns[14]); }
void MoveStage2Drop04() { MoveDrop(kDropPatterns[15]); }
void DrawStage2Drop04() { DrawDrop(kDropPatterns[15]); }
void MoveStage2Drop05() { MoveDrop(kDropPatterns[16]); }
void DrawStage2Drop05() { DrawDrop(kDropPatterns[16]); }
void MoveStage2Drop06() { MoveDrop(kDropPatterns[17]); }
void DrawStage2Drop06() { DrawDrop(kDropPatterns[17]); }
void MoveStage2Drop07() { MoveDrop(kDropPatterns[18]); }
void DrawStage2Drop07() { DrawDrop(kDropPatterns[18]); }
