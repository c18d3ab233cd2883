// The bosses' falling formations (spreads and rows) and the second stage's
// spread and falling tables.  A group is placed at a muzzle on the boss, then
// falls at one speed while its members drift sideways by member index.
#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/patterns.h"
#include "shots/spreads_rows.h"

// Each table's size is the count in its kFallingTables row: 35 records make five groups of seven,
// one group per fire value of formation pattern 0.
TimedShot boss1Spread01[35];
// Fifty records in groups of five give ten groups, one for each of the ten fire values of the
// boss2 formation patterns.
TimedShot boss2Spread01[50];
TimedShot boss2Spread02[50];
TimedShot boss2Spread03[50];
TimedShot boss2Spread04[50];
TimedShot boss2Spread05[50];
TimedShot boss2Row01[50];
TimedShot boss2Row02[50];
TimedShot stage2Spread01[50];
TimedShot stage2Spread02[50];
TimedShot stage2Spread03[50];
TimedShot stage2Spread04[50];
TimedShot stage2Spread05[50];
// Twenty records in groups of five give four groups; these two rows set drifts to 0, so their
// shots only fall.
TimedShot stage2Falling01[20];
TimedShot stage2Falling02[20];

// clang-format off
const FallingTable kFallingTables[kFallingTableCount] = {
    // table          count group fall    drift by member                                  drifts hit box                  picture    look
    {boss1Spread01, 35, 7, 200.0f, {-210.0f, -140.0f, -70.0f, 0.0f, 70.0f, 140.0f, 210.0f}, 1, {-10.0f, 30.0f, 0.0f, 30.0f}, &VAL404, kLookCellByMember},
    {boss2Spread01, 50, 5, 130.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VAL20241, kLookStrip24},
    {boss2Spread02, 50, 5, 120.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {0.0f, 20.0f, 0.0f, 20.0f}, &VAL402, kLookCellByMember},
    {boss2Spread03, 50, 5, 120.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {0.0f, 20.0f, 0.0f, 20.0f}, &VAL402, kLookCellByMember},
    {boss2Spread04, 50, 5, 120.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {0.0f, 20.0f, 0.0f, 20.0f}, &VAL402, kLookCellByMember},
    {boss2Spread05, 50, 5, 120.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {0.0f, 20.0f, 0.0f, 20.0f}, &VAL402, kLookCellByMember},
    {boss2Row01, 50, 5, 180.0f, {-100.0f, 0.0f, 0.0f, 0.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VAL20241, kLookStrip24},
    {boss2Row02, 50, 5, 180.0f, {-100.0f, 0.0f, 0.0f, 0.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VAL20241, kLookStrip24},
    {stage2Spread01, 50, 5, 230.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VAL20241, kLookStrip24},
    {stage2Spread02, 50, 5, 90.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VAL20241, kLookStrip24},
    {stage2Spread03, 50, 5, 90.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VAL20241, kLookStrip24},
    {stage2Spread04, 50, 5, 120.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VALL20, kLookSingle20},
    {stage2Spread05, 50, 5, 120.0f, {-100.0f, -50.0f, 0.0f, 50.0f, 100.0f}, 1, {10.0f, 30.0f, 20.0f, 30.0f}, &VALL20, kLookSingle20},
    {stage2Falling01, 20, 5, 200.0f, {}, 0, {-10.0f, 30.0f, 0.0f, 30.0f}, &VAL405, kLookFixedCell3},
    {stage2Falling02, 20, 5, 200.0f, {}, 0, {-10.0f, 30.0f, 0.0f, 30.0f}, &VAL405, kLookFixedCell3},
};

// Columns: index into kFallingTables, boss, kind, one fire value per group, wrap, muzzle x (one
// value for a spread, one per member for a row), then the height below the boss for each member.
// Every fire value lies below its wrap, so each group fires once per cycle; for pattern 0 the
// timers count 1 to 139 and then 0, so group 0 fires on calls 25, 165 and 305 after a reset.
const FormationPattern kFormationPatterns[kFormationCount] = {
    {0, &boss1, kFormationSpread, {25, 50, 75, 100, 125}, 140, {200.0f}, {154.0f, 183.0f, 194.0f, 200.0f, 194.0f, 183.0f, 154.0f}},
    {1, &boss2, kFormationSpread, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200}, 230, {240.0f}, {110.0f, 133.0f, 140.0f, 133.0f, 110.0f}},
    {2, &boss2, kFormationSpread, {80, 160, 240, 320, 400, 480, 560, 640, 720, 800}, 860, {200.0f}, {60.0f, 83.0f, 90.0f, 83.0f, 60.0f}},
    {3, &boss2, kFormationSpread, {80, 160, 240, 320, 400, 480, 560, 640, 720, 800}, 860, {260.0f}, {60.0f, 83.0f, 90.0f, 83.0f, 60.0f}},
    {4, &boss2, kFormationSpread, {10, 20, 30, 40, 100, 110, 120, 180, 190, 200}, 260, {110.0f}, {60.0f, 83.0f, 90.0f, 83.0f, 60.0f}},
    {5, &boss2, kFormationSpread, {10, 20, 30, 40, 100, 110, 120, 180, 190, 200}, 260, {350.0f}, {60.0f, 83.0f, 90.0f, 83.0f, 60.0f}},
    {6, &boss2, kFormationRow, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 150, {76.0f, 98.0f, 120.0f, 142.0f, 164.0f}, {50.0f, 73.0f, 80.0f, 73.0f, 50.0f}},
    {7, &boss2, kFormationRow, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 150, {316.0f, 338.0f, 360.0f, 382.0f, 404.0f}, {50.0f, 73.0f, 80.0f, 73.0f, 50.0f}},
};
// clang-format on

void ScheduleFormation(const FormationPattern& p) {
    // p.table is an index, not a pointer; it picks the records, count and group size that the
    // timers and the groups use.
    const FallingTable& t = kFallingTables[p.table];
    // Timers restart at 0 rather than at a fire value, so one full cycle is exactly wrap calls
    // long.
    AdvanceShotTimers(t.table, t.count, p.wrap, 0);
    // A reset sets every timer to 0 and all timers then rise together, so a group's members reach
    // their fire value on the same call; each member is handed to EmitFormation in turn, and the
    // group's first index lets every emit rewrite the whole group.
    EmitDueGroups(t.table, t.count, t.groupSize, p.fireValues,
                  [&p](int i, int first) { EmitFormation(p, i, first); });
}

// Placing a free record writes the formation over its whole group: members
// still falling from an earlier cycle jump back to the formation's heights (a
// spread keeps their drifted x; a row puts them back in line too).
void EmitFormation(const FormationPattern& p, int i, int first) {
    const FallingTable& t = kFallingTables[p.table];
    TimedShot* shots = t.table;
    // Rejects a member index outside the table or a group that would run past its end; with 35
    // records in groups of 7, first = 28 is the last group accepted.
    if (i < 0 || i >= t.count || first < 0 || first + t.groupSize > t.count) return;
    if (shots[i].active != 0) return;
    shots[i].active = 1;
    // A spread places each newly armed member at the single muzzle x, formationX[0], and sideways
    // drift separates them later; in boss2Spread01, member 0 moves left at 100 px/s and member 4
    // moves right at 100 px/s.
    if (p.kind == kFormationSpread) {
        shots[i].x = p.boss->x + p.formationX[0];
        // Heights go to every member of the group, so pattern 0's arc puts member 3 at boss1.y +
        // 200 and members 0 and 6 at boss1.y + 154.
        for (int m = 0; m < t.groupSize; ++m) shots[first + m].y = p.boss->y + p.formationY[m];
    } else {
        for (int m = 0; m < t.groupSize; ++m) {
            // A row also takes a per-member x: pattern 6 puts its members at boss2.x + 76, 98,
            // 120, 142 and 164, and its drifts {-100, 0, 0, 0, 100} move only the two outer
            // members sideways.
            shots[first + m].x = p.boss->x + p.formationX[m];
            shots[first + m].y = p.boss->y + p.formationY[m];
        }
    }
}

void MoveFallingTable(const FallingTable& t) {
    TimedShot* shots = t.table;
    // Parked records drift too; they lie far below the screen, out of sight.
    if (t.drifts != 0) {
        // Drift is chosen by member, i % groupSize, so member m of every group moves drift[m] *
        // frameTime; at -100 px/s, a 0.02 s frame moves a shot 2 pixels left.
        for (int i = 0; i < t.count; ++i) shots[i].x += t.drift[i % t.groupSize] * frameTime;
    }
    int testing = BeginHitTests();
    for (int i = 0; i < t.count; ++i) {
        TimedShot& s = shots[i];
        if (s.active == 0) continue;
        // The fall applies only to active records and is the same for every member, so a group
        // keeps the shape of its heights as it falls.
        s.y += t.fall * frameTime;
        // Only the bottom edge retires: a shot drifting off a side stays
        // active until it has fallen below the screen.
        if (IsBelowScreen(s.y) || clearAllShots == 1) ParkShot(s);
        // The hit box is measured from the player: for {10, 30, 20, 30}, a shot hits when its x is
        // 10 to 30 pixels and its y is 20 to 30 pixels past the player's.
        TestPlayerHit(testing, s.x, s.y, t.hit);
    }
}

void DrawFallingTable(const FallingTable& t) {
    TimedShot* shots = t.table;
    // Every record is drawn, active or parked; a parked record sits at the park position outside
    // the clip rectangle, and a strip record's frame still steps.
    for (int i = 0; i < t.count; ++i) {
        TimedShot& s = shots[i];
        // A look outside these four cases draws nothing.
        switch (t.look) {
            case kLookCellByMember: {
                // Member m takes the m-th 40 x 40 cell of the picture, so member 2 draws source x
                // 80 to 120.
                const int m = i % t.groupSize;
                DrawShotCell(s.x, s.y, 0, 0, *t.slot, CellRect{40 * m, 0, 40 * m + 40, 40});
                break;
            }
            case kLookStrip24:
                // The frame steps once per draw and wraps after 24 cells of 20 x 20.
                DrawStripCell(s.x, s.y, 0, 0, *t.slot, s.animFrame, 20, 20, 24);
                break;
            case kLookSingle20:
                DrawShotCell(s.x, s.y, 0, 0, *t.slot, CellRect{0, 0, 20, 20});
                break;
            case kLookFixedCell3:
                // This look always draws the cell at source x 120 to 160, whatever the member.
                DrawShotCell(s.x, s.y, 0, 0, *t.slot, CellRect{120, 0, 160, 40});
                break;
        }
    }
}

// Each wrapper uses kFormationPatterns[n], whose first column names falling table n for n from 0
// to 7; keep both indices in step when adding a row.
void ScheduleBoss1Spread01() { ScheduleFormation(kFormationPatterns[0]); }
void EmitBoss1Spread01(int i, int first) { EmitFormation(kFormationPatterns[0], i, first); }
void ScheduleBoss2Spread01() { ScheduleFormation(kFormationPatterns[1]); }
void EmitBoss2Spread01(int i, int first) { EmitFormation(kFormationPatterns[1], i, first); }
void ScheduleBoss2Spread02() { ScheduleFormation(kFormationPatterns[2]); }
void EmitBoss2Spread02(int i, int first) { EmitFormation(kFormationPatterns[2], i, first); }
void ScheduleBoss2Spread03() { ScheduleFormation(kFormationPatterns[3]); }
void EmitBoss2Spread03(int i, int first) { EmitFormation(kFormationPatterns[3], i, first); }
void ScheduleBoss2Spread04() { ScheduleFormation(kFormationPatterns[4]); }
void EmitBoss2Spread04(int i, int first) { EmitFormation(kFormationPatterns[4], i, first); }
void ScheduleBoss2Spread05() { ScheduleFormation(kFormationPatterns[5]); }
void EmitBoss2Spread05(int i, int first) { EmitFormation(kFormationPatterns[5], i, first); }
void ScheduleBoss2Row01() { ScheduleFormation(kFormationPatterns[6]); }
void EmitBoss2Row01(int i, int first) { EmitFormation(kFormationPatterns[6], i, first); }
void ScheduleBoss2Row02() { ScheduleFormation(kFormationPatterns[7]); }
void EmitBoss2Row02(int i, int first) { EmitFormation(kFormationPatterns[7], i, first); }
void MoveBoss1Spread01() { MoveFallingTable(kFallingTables[0]); }
void DrawBoss1Spread01() { DrawFallingTable(kFallingTables[0]); }
void MoveBoss2Spread01() { MoveFallingTable(kFallingTables[1]); }
void DrawBoss2Spread01() { DrawFallingTable(kFallingTables[1]); }
void MoveBoss2Spread02() { MoveFallingTable(kFallingTables[2]); }
void DrawBoss2Spread02() { DrawFallingTable(kFallingTables[2]); }
void MoveBoss2Spread03() { MoveFallingTable(kFallingTables[3]); }
void DrawBoss2Spread03() { DrawFallingTable(kFallingTables[3]); }
void MoveBoss2Spread04() { MoveFallingTable(kFallingTables[4]); }
void DrawBoss2Spread04() { DrawFallingTable(kFallingTables[4]); }
void MoveBoss2Spread05() { MoveFallingTable(kFallingTables[5]); }
void DrawBoss2Spread05() { DrawFallingTable(kFallingTables[5]); }
void MoveBoss2Row01() { MoveFallingTable(kFallingTables[6]); }
void DrawBoss2Row01() { DrawFallingTable(kFallingTables[6]); }
void MoveBoss2Row02() { MoveFallingTable(kFallingTables[7]); }
void DrawBoss2Row02() { DrawFallingTable(kFallingTables[7]); }
// Rows 8 to 14 of kFallingTables have no formation pattern in this file, so these wrappers only
// move and draw them.
void MoveStage2Spread01() { MoveFallingTable(kFallingTables[8]); }
void DrawStage2Spread01() { DrawFallingTable(kFallingTables[8]); }
void MoveStage2Spread02() { MoveFallingTable(kFallingTables[9]); }
void DrawStage2Spread02() { DrawFallingTable(kFallingTables[9]); }
void MoveStage2Spread03() { MoveFallingTable(kFallingTables[10]); }
void DrawStage2Spread03() { DrawFallingTable(kFallingTables[10]); }
void MoveStage2Spread04() { MoveFallingTable(kFallingTables[11]); }
void DrawStage2Spread04() { DrawFallingTable(kFallingTables[11]); }
void MoveStage2Spread05() { MoveFallingTable(kFallingTables[12]); }
void DrawStage2Spread05() { DrawFallingTable(kFallingTables[12]); }
void MoveStage2Falling01() { MoveFallingTable(kFallingTables[13]); }
void DrawStage2Falling01() { DrawFallingTable(kFallingTables[13]); }
void MoveStage2Falling02() { MoveFallingTable(kFallingTables[14]); }
void DrawStage2Falling02() { DrawFallingTable(kFallingTables[14]); }
