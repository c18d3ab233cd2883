// The line volleys: five shots leave one muzzle on a boss in the same frame
// along one aimed ray, each at its own speed, so that they string out into a
// line.  A volley retires as a whole, in place, when its first and slowest shot
// leaves the screen; the armer, called on every frame of a window, then fires
// the next one.  The 22 members differ only by the constants of their rows.
#include <cstdint>

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/line_volleys.h"
#include "shots/patterns.h"

// One five-record table per member, indexed like the speed arrays; row n of kLineVolleyPatterns
// points at the nth table below, so a new member needs its table, its row and the counts in the
// header kept in the same order.
LineShot boss1LineVolley01[kLineVolleyShots];
LineShot boss1LineVolley02[kLineVolleyShots];
LineShot boss1LineVolley03[kLineVolleyShots];
LineShot boss1LineVolley04[kLineVolleyShots];
LineShot boss1LineVolley05[kLineVolleyShots];
LineShot boss1LineVolley06[kLineVolleyShots];
LineShot boss1LineVolley07[kLineVolleyShots];
LineShot boss1LineVolley08[kLineVolleyShots];
LineShot boss1LineVolley09[kLineVolleyShots];
LineShot boss1LineVolley10[kLineVolleyShots];
// Boss 2's twelve tables, reached through rows 10 to 21.
LineShot boss2LineVolley01[kLineVolleyShots];
LineShot boss2LineVolley02[kLineVolleyShots];
LineShot boss2LineVolley03[kLineVolleyShots];
LineShot boss2LineVolley04[kLineVolleyShots];
LineShot boss2LineVolley05[kLineVolleyShots];
LineShot boss2LineVolley06[kLineVolleyShots];
LineShot boss2LineVolley07[kLineVolleyShots];
LineShot boss2LineVolley08[kLineVolleyShots];
LineShot boss2LineVolley09[kLineVolleyShots];
LineShot boss2LineVolley10[kLineVolleyShots];
LineShot boss2LineVolley11[kLineVolleyShots];
LineShot boss2LineVolley12[kLineVolleyShots];

namespace {

// Speeds of records 0 to 4; record 0 is always the slowest.
const float kBoss1VolleySpeeds[kLineVolleyShots] = {260.0f, 280.0f, 300.0f, 320.0f, 340.0f};
// Boss 2's volleys are slower, and its neighbours differ by 30, 30, 20 and 20 where boss 1's
// differ by a steady 20, so the last record outruns the first by 100 speed units against 80.
const float kBoss2VolleySpeeds[kLineVolleyShots] = {170.0f, 200.0f, 230.0f, 250.0f, 270.0f};

// The two members drawn from the 7-cell strip of 20 x 20 have a smaller box
// than the ones drawn from a single 30 x 30 picture.
const HitBox kStripVolleyHit = {10.0f, 30.0f, 20.0f, 30.0f};
// Every row pairs the strip flag 1 with kStripVolleyHit and margin 20, and the flag 0 with
// kPlainVolleyHit and margin 30, each margin equal to the side of the row's picture.
const HitBox kPlainVolleyHit = {0.0f, 30.0f, 10.0f, 30.0f};
// Source rectangle of the whole 30 x 30 picture, shared by every plain row.
const CellRect kPlainVolleyCell = {0, 0, 30, 30};

}  // namespace

// Muzzle x = (boss x + muzzleA) + muzzleB, y = boss y + 100; aim point is the
// player plus `aim` on both axes; `offset` turns the ray clockwise.
const LineVolleyPattern kLineVolleyPatterns[kLineVolleyPatternCount] = {
    // table               boss    A      B       aim    offset    picture   strip  margin  hit box            speeds
    {boss1LineVolley01, &boss1, 210.0f, -120.0f, 20.0f, 0.0f, &VAL201, 1, 20.0f, kStripVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley02, &boss1, 205.0f, -100.0f, 15.0f, 0.0f, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley03, &boss1, 205.0f, -120.0f, 15.0f, kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley04, &boss1, 205.0f, -120.0f, 9.0f, 0.0f, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley05, &boss1, 205.0f, -120.0f, 9.0f, -kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley06, &boss1, 205.0f, 120.0f, 15.0f, kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley07, &boss1, 205.0f, 120.0f, 15.0f, 0.0f, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley08, &boss1, 205.0f, 120.0f, 15.0f, -kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley09, &boss1, 210.0f, 120.0f, 20.0f, 0.0f, &VAL201, 1, 20.0f, kStripVolleyHit, kBoss1VolleySpeeds},
    {boss1LineVolley10, &boss1, 205.0f, 100.0f, 15.0f, 0.0f, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss1VolleySpeeds},
    {boss2LineVolley01, &boss2, 235.0f, 120.0f, 15.0f, 0.0f, &VALL302, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley02, &boss2, 235.0f, 120.0f, 15.0f, kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley03, &boss2, 235.0f, 120.0f, 15.0f, kDeg36, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley04, &boss2, 235.0f, -120.0f, 15.0f, kDeg54, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley05, &boss2, 235.0f, -120.0f, 15.0f, kDeg36, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley06, &boss2, 235.0f, -120.0f, 15.0f, kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley07, &boss2, 235.0f, -120.0f, 15.0f, 0.0f, &VALL302, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley08, &boss2, 235.0f, -120.0f, 15.0f, -kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley09, &boss2, 235.0f, -120.0f, 15.0f, -kDeg36, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley10, &boss2, 235.0f, 120.0f, 15.0f, -kDeg54, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley11, &boss2, 235.0f, 120.0f, 15.0f, -kDeg36, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
    {boss2LineVolley12, &boss2, 235.0f, 120.0f, 15.0f, -kDeg18, &VALL301, 0, 30.0f, kPlainVolleyHit, kBoss2VolleySpeeds},
};

// Fires into every idle record and leaves records in flight alone. MoveLineVolley retires all five
// in one call, so the records are idle or busy together, and a call either launches a full volley
// or does nothing; calling it on each frame of a window relaunches as soon as the previous volley
// has gone.
void ArmLineVolley(const LineVolleyPattern& p) {
    LineShot* shots = p.table;
    for (int k = 0; k < kLineVolleyShots; ++k) {
        LineShot& s = shots[k];
        if (s.active != 0) continue;
        s.active = 1;
        // Worked values: row 0 gives boss x + 210 - 120 = boss x + 90, rows 2 to 4 give +85, row 1
        // +105, rows 5 to 7 +325, row 8 +330 and row 9 +305; boss 2's rows give +115 or +355.
        s.x = (p.boss->x + p.muzzleA) + p.muzzleB;
        s.y = p.boss->y + 100.0f;
        // Record k takes the k-th speed; both speed arrays rise with k, which keeps record 0 the
        // slowest and makes it the one whose exit retires the volley.
        s.speed = p.speeds[k];
        // All five records start from one muzzle with the row's aim and offset, so they share one
        // ray and separate only by speed; the rows use 0 and plus or minus kDeg18, kDeg36 and
        // kDeg54.
        s.angle = AimedAngle(s.x, s.y, p.aim, p.offset);
    }
}

// Each pass moves the live records, retires the whole volley once record 0 is beyond the row's
// margin, and hit-tests all five records, live or not.
void MoveLineVolley(const LineVolleyPattern& p) {
    LineShot* shots = p.table;
    // The value from BeginHitTests is handed to each TestPlayerHit of this pass.
    int testing = BeginHitTests();
    for (int k = 0; k < kLineVolleyShots; ++k) {
        LineShot& s = shots[k];
        // Idle records stay where they were retired, so record 0 stays off screen and the retire
        // test keeps clearing the table on later passes until ArmLineVolley puts record 0 back at
        // the muzzle.
        if (s.active != 0) MoveAlongAngle(s.x, s.y, s.angle, s.speed);
        // The whole volley goes with its first record, which is the slowest:
        // the faster shots fly on unseen until it has left too.
        if (IsOffScreen(shots[0].x, shots[0].y, p.margin)) s.active = 0;
        // Retired shots are tested where they stopped, outside the screen.
        TestPlayerHit(testing, s.x, s.y, p.hit);
    }
}

// Every record is drawn whether live or not, so a retired volley is drawn at the off-screen spot
// where it stopped; the strip flag picks between the two picture forms.
void DrawLineVolley(const LineVolleyPattern& p) {
    LineShot* shots = p.table;
    for (int k = 0; k < kLineVolleyShots; ++k) {
        LineShot& s = shots[k];
        if (p.strip != 0) {
            // The cell comes from the record's animFrame within the 7-cell strip of 20 x 20;
            // nothing in this file steps animFrame.
            DrawStripCell(s.x, s.y, 0, 0, *p.slot, s.animFrame, 20, 20, 7);
        } else {
            // Plain rows always draw the fixed 30 x 30 cell from the row's picture slot.
            DrawShotCell(s.x, s.y, 0, 0, *p.slot, kPlainVolleyCell);
        }
    }
}

// Each wrapper binds one row: Boss1 member n uses row n - 1 and Boss2 member n uses row 9 + n, so
// reordering the table changes which member every wrapper below runs.
void ArmBoss1LineVolley01() { ArmLineVolley(kLineVolleyPatterns[0]); }
void MoveBoss1LineVolley01() { MoveLineVolley(kLineVolleyPatterns[0]); }
void DrawBoss1LineVolley01() { DrawLineVolley(kLineVolleyPatterns[0]); }
void ArmBoss1LineVolley02() { ArmLineVolley(kLineVolleyPatterns[1]); }
void MoveBoss1LineVolley02() { MoveLineVolley(kLineVolleyPatterns[1]); }
void DrawBoss1LineVolley02() { DrawLineVolley(kLineVolleyPatterns[1]); }
void ArmBoss1LineVolley03() { ArmLineVolley(kLineVolleyPatterns[2]); }
void MoveBoss1LineVolley03() { MoveLineVolley(kLineVolleyPatterns[2]); }
void DrawBoss1LineVolley03() { DrawLineVolley(kLineVolleyPatterns[2]); }
void ArmBoss1LineVolley04() { ArmLineVolley(kLineVolleyPatterns[3]); }
void MoveBoss1LineVolley04() { MoveLineVolley(kLineVolleyPatterns[3]); }
void DrawBoss1LineVolley04() { DrawLineVolley(kLineVolleyPatterns[3]); }
void ArmBoss1LineVolley05() { ArmLineVolley(kLineVolleyPatterns[4]); }
void MoveBoss1LineVolley05() { MoveLineVolley(kLineVolleyPatterns[4]); }
void DrawBoss1LineVolley05() { DrawLineVolley(kLineVolleyPatterns[4]); }
void ArmBoss1LineVolley06() { ArmLineVolley(kLineVolleyPatterns[5]); }
void MoveBoss1LineVolley06() { MoveLineVolley(kLineVolleyPatterns[5]); }
void DrawBoss1LineVolley06() { DrawLineVolley(kLineVolleyPatterns[5]); }
void ArmBoss1LineVolley07() { ArmLineVolley(kLineVolleyPatterns[6]); }
void MoveBoss1LineVolley07() { MoveLineVolley(kLineVolleyPatterns[6]); }
void DrawBoss1LineVolley07() { DrawLineVolley(kLineVolleyPatterns[6]); }
void ArmBoss1LineVolley08() { ArmLineVolley(kLineVolleyPatterns[7]); }
void MoveBoss1LineVolley08() { MoveLineVolley(kLineVolleyPatterns[7]); }
void DrawBoss1LineVolley08() { DrawLineVolley(kLineVolleyPatterns[7]); }
void ArmBoss1LineVolley09() { ArmLineVolley(kLineVolleyPatterns[8]); }
void MoveBoss1LineVolley09() { MoveLineVolley(kLineVolleyPatterns[8]); }
void DrawBoss1LineVolley09() { DrawLineVolley(kLineVolleyPatterns[8]); }
void ArmBoss1LineVolley10() { ArmLineVolley(kLineVolleyPatterns[9]); }
void MoveBoss1LineVolley10() { MoveLineVolley(kLineVolleyPatterns[9]); }
void DrawBoss1LineVolley10() { DrawLineVolley(kLineVolleyPatterns[9]); }
// Boss 2 starts at row 10, right after boss 1's ten rows.
void ArmBoss2LineVolley01() { ArmLineVolley(kLineVolleyPatterns[10]); }
void MoveBoss2LineVolley01() { MoveLineVolley(kLineVolleyPatterns[10]); }
void DrawBoss2LineVolley01() { DrawLineVolley(kLineVolleyPatterns[10]); }
void ArmBoss2LineVolley02() { ArmLineVolley(kLineVolleyPatterns[11]); }
void MoveBoss2LineVolley02() { MoveLineVolley(kLineVolleyPatterns[11]); }
void DrawBoss2LineVolley02() { DrawLineVolley(kLineVolleyPatterns[11]); }
void ArmBoss2LineVolley03() { ArmLineVolley(kLineVolleyPatterns[12]); }
void MoveBoss2LineVolley03() { MoveLineVolley(kLineVolleyPatterns[12]); }
void DrawBoss2LineVolley03() { DrawLineVolley(kLineVolleyPatterns[12]); }
void ArmBoss2LineVolley04() { ArmLineVolley(kLineVolleyPatterns[13]); }
void MoveBoss2LineVolley04() { MoveLineVolley(kLineVolleyPatterns[13]); }
void DrawBoss2LineVolley04() { DrawLineVolley(kLineVolleyPatterns[13]); }
void ArmBoss2LineVolley05() { ArmLineVolley(kLineVolleyPatterns[14]); }
void MoveBoss2LineVolley05() { MoveLineVolley(kLineVolleyPatterns[14]); }
void DrawBoss2LineVolley05() { DrawLineVolley(kLineVolleyPatterns[14]); }
void ArmBoss2LineVolley06() { ArmLineVolley(kLineVolleyPatterns[15]); }
void MoveBoss2LineVolley06() { MoveLineVolley(kLineVolleyPatterns[15]); }
void DrawBoss2LineVolley06() { DrawLineVolley(kLineVolleyPatterns[15]); }
void ArmBoss2LineVolley07() { ArmLineVolley(kLineVolleyPatterns[16]); }
void MoveBoss2LineVolley07() { MoveLineVolley(kLineVolleyPatterns[16]); }
void DrawBoss2LineVolley07() { DrawLineVolley(kLineVolleyPatterns[16]); }
void ArmBoss2LineVolley08() { ArmLineVolley(kLineVolleyPatterns[17]); }
void MoveBoss2LineVolley08() { MoveLineVolley(kLineVolleyPatterns[17]); }
void DrawBoss2LineVolley08() { DrawLineVolley(kLineVolleyPatterns[17]); }
void ArmBoss2LineVolley09() { ArmLineVolley(kLineVolleyPatterns[18]); }
void MoveBoss2LineVolley09() { MoveLineVolley(kLineVolleyPatterns[18]); }
void DrawBoss2LineVolley09() { DrawLineVolley(kLineVolleyPatterns[18]); }
void ArmBoss2LineVolley10() { ArmLineVolley(kLineVolleyPatterns[19]); }
void MoveBoss2LineVolley10() { MoveLineVolley(kLineVolleyPatterns[19]); }
void DrawBoss2LineVolley10() { DrawLineVolley(kLineVolleyPatterns[19]); }
void ArmBoss2LineVolley11() { ArmLineVolley(kLineVolleyPatterns[20]); }
void MoveBoss2LineVolley11() { MoveLineVolley(kLineVolleyPatterns[20]); }
void DrawBoss2LineVolley11() { DrawLineVolley(kLineVolleyPatterns[20]); }
// Row 21 is the last entry, and kLineVolleyPatternCount (10 + 12) sizes the table, so a further
// member needs a new row, a new table and a larger count.
void ArmBoss2LineVolley12() { ArmLineVolley(kLineVolleyPatterns[21]); }
void MoveBoss2LineVolley12() { MoveLineVolley(kLineVolleyPatterns[21]); }
void DrawBoss2LineVolley12() { DrawLineVolley(kLineVolleyPatterns[21]); }
