// The bosses' beams.  Every beam places its pieces one per 10 scheduled frames
// from one muzzle; the pieces overlap into a falling column or a diagonal
// streak.  Only the straight beams can hit the player.
#include "shots/beams.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/patterns.h"

// One table of kBeamPieces records per beam; kBeamPatterns holds each by address, and the
// schedule, emit, move and draw functions reach a beam's records only through its pattern.
TimedShot boss1Beam01[kBeamPieces];
TimedShot boss1Beam02[kBeamPieces];
TimedShot boss2Beam01[kBeamPieces];
TimedShot boss2Beam02[kBeamPieces];
TimedShot boss2Beam03[kBeamPieces];
TimedShot boss2Beam04[kBeamPieces];
TimedShot boss2Beam05[kBeamPieces];
TimedShot boss2Beam06[kBeamPieces];
TimedShot boss2Beam07[kBeamPieces];
TimedShot boss2Beam08[kBeamPieces];
TimedShot boss2Beam09[kBeamPieces];

// Record k is placed when the count reaches 10 (k + 1).  The last record's
// value, 200, is the wrap value, which the count never holds (it goes to 10
// there), so a cycle places records 0 to 18 and record 19 stays parked.  We
// keep it so (our choice where record 19 could have been given a turn): the
// column is nineteen pieces, one per 10 frames, then the cycle begins again.
static const int kBeamFireValues[kBeamPieces] = {10,  20,  30,  40,  50,  60,  70,
                                                 80,  90,  100, 110, 120, 130, 140,
                                                 150, 160, 170, 180, 190, 200};

// clang-format off
const BeamPattern kBeamPatterns[kBeamCount] = {
    // table       boss    muzzle          fall    sideways  hits hit box                           picture     cell
    {boss1Beam01, &boss1, 0.0f,   100.0f, 150.0f,    0.0f, 1, {-120.0f, 30.0f, -140.0f, 30.0f}, &VALARM11, 150, 180},
    {boss1Beam02, &boss1, 290.0f, 100.0f, 150.0f,    0.0f, 1, {-120.0f, 30.0f, -140.0f, 30.0f}, &VALARM12, 150, 180},
    {boss2Beam01, &boss2, 190.0f, 126.0f, 143.0f,    0.0f, 1, {-90.0f, 30.0f, -80.0f, 30.0f},   &VALARM70, 120, 120},
    {boss2Beam02, &boss2, 190.0f, 150.0f, 143.0f, -143.0f, 0, {},                                &VALARM71, 120, 120},
    {boss2Beam03, &boss2, 190.0f, 150.0f, 143.0f,  143.0f, 0, {},                                &VALARM72, 120, 120},
    {boss2Beam04, &boss2, 30.0f,  66.0f,  143.0f,    0.0f, 1, {-30.0f, 30.0f, -80.0f, 30.0f},   &VALARM73, 60, 120},
    {boss2Beam05, &boss2, 30.0f,  90.0f,  143.0f, -143.0f, 0, {},                                &VALARM74, 60, 60},
    {boss2Beam06, &boss2, 30.0f,  90.0f,  143.0f,  143.0f, 0, {},                                &VALARM75, 60, 60},
    {boss2Beam07, &boss2, 410.0f, 66.0f,  143.0f,    0.0f, 1, {-30.0f, 30.0f, -80.0f, 30.0f},   &VALARM73, 60, 120},
    {boss2Beam08, &boss2, 410.0f, 90.0f,  143.0f, -143.0f, 0, {},                                &VALARM74, 60, 60},
    {boss2Beam09, &boss2, 410.0f, 90.0f,  143.0f,  143.0f, 0, {},                                &VALARM75, 60, 60},
};
// clang-format on

void ScheduleBeam(const BeamPattern& p) {
    // Advancing comes before emitting, so the records due are judged against this frame's count,
    // with the wrap and restart values shared by every beam.
    AdvanceShotTimers(p.table, kBeamPieces, kBeamWrap, kBeamRestart);
    // Groups of one record each are matched against kBeamFireValues; the callback passes the
    // record's index as both test and place, so each due record checks its own flag and places
    // itself at the muzzle.
    EmitDueGroups(p.table, kBeamPieces, 1, kBeamFireValues,
                  [&p](int i, int) { EmitBeam(p, i, i); });
}

// Nothing happens for an index outside 0 to 19 or when the test record is already active, so a
// piece still falling is never pulled back to the muzzle. Only test's flag is set: when place
// differs, place gets the muzzle position but keeps its own flag.
void EmitBeam(const BeamPattern& p, int test, int place) {
    if (test < 0 || test >= kBeamPieces || place < 0 || place >= kBeamPieces) return;
    if (p.table[test].active != 0) return;
    p.table[test].active = 1;
    // The muzzle is an offset from the boss's position in this frame, so a piece starts wherever
    // the boss has moved to; with boss 1 at x 100, Beam02's piece starts at x 390.
    p.table[place].x = p.boss->x + p.muzzleX;
    p.table[place].y = p.boss->y + p.muzzleY;
}

// Each active piece moves by its speeds times frameTime; fall and sideways are in px/s, so at 150
// px/s and a frameTime of 1/60 s a piece drops 2.5 px per frame.
void MoveBeam(const BeamPattern& p) {
    // Taken once per frame and handed to every player test in the loop.
    int testing = BeginHitTests();
    for (int i = 0; i < kBeamPieces; ++i) {
        TimedShot& s = p.table[i];
        if (s.active == 0) continue;
        s.y += p.fall * frameTime;
        if (p.sideways != 0.0f) s.x += p.sideways * frameTime;
        // A diagonal piece that leaves at a side flies on, clipped away, until
        // it falls below the screen.
        if (IsBelowScreen(s.y) || clearAllShots == 1) {
            // Parking comes before the hit test, so a piece that has left the bottom, or every
            // piece when clearAllShots is 1, cannot hit the ship in that frame.
            ParkShot(s);
            continue;
        }
        // Only the straight beams have hitsPlayer set; the diagonal patterns carry an empty hit
        // box that never reaches this test.
        if (p.hitsPlayer != 0) TestPlayerHit(testing, s.x, s.y, p.hit);
    }
}

void DrawBeam(const BeamPattern& p) {
    // The whole picture is one cell taken from its top-left corner, for example 150 by 180 for
    // both of boss 1's beams.
    const CellRect cell{0, 0, p.width, p.height};
    // Every record is drawn, active or not, and both frame arguments are 0, so a beam always shows
    // the same image.
    for (int i = 0; i < kBeamPieces; ++i) DrawShotCell(p.table[i].x, p.table[i].y, 0, 0, *p.slot, cell);
}

// Covers all eleven tables, 220 records in all.
void ParkBeamTables() {
    for (const BeamPattern& p : kBeamPatterns) {
        for (int i = 0; i < kBeamPieces; ++i) {
            TimedShot& s = p.table[i];
            s.animFrame = Random() % 10;
            // A zero timer puts each beam's schedule back before its first fire value, so the next
            // ScheduleBeam starts the column from record 0.
            s.timer = 0;
            ParkShot(s);
        }
    }
}

// Each wrapper's index must match the row order of kBeamPatterns, boss 1's two beams and then boss
// 2's nine; moving a row there changes which beam these drive.
void ScheduleBoss1Beam01() { ScheduleBeam(kBeamPatterns[0]); }
void ScheduleBoss1Beam02() { ScheduleBeam(kBeamPatterns[1]); }
void ScheduleBoss2Beam01() { ScheduleBeam(kBeamPatterns[2]); }
void ScheduleBoss2Beam02() { ScheduleBeam(kBeamPatterns[3]); }
void ScheduleBoss2Beam03() { ScheduleBeam(kBeamPatterns[4]); }
void ScheduleBoss2Beam04() { ScheduleBeam(kBeamPatterns[5]); }
void ScheduleBoss2Beam05() { ScheduleBeam(kBeamPatterns[6]); }
void ScheduleBoss2Beam06() { ScheduleBeam(kBeamPatterns[7]); }
void ScheduleBoss2Beam07() { ScheduleBeam(kBeamPatterns[8]); }
void ScheduleBoss2Beam08() { ScheduleBeam(kBeamPatterns[9]); }
void ScheduleBoss2Beam09() { ScheduleBeam(kBeamPatterns[10]); }
// Same indices as the schedulers, with test and place passed through unchanged.
void EmitBoss1Beam01(int test, int place) { EmitBeam(kBeamPatterns[0], test, place); }
void EmitBoss1Beam02(int test, int place) { EmitBeam(kBeamPatterns[1], test, place); }
void EmitBoss2Beam01(int test, int place) { EmitBeam(kBeamPatterns[2], test, place); }
void EmitBoss2Beam02(int test, int place) { EmitBeam(kBeamPatterns[3], test, place); }
void EmitBoss2Beam03(int test, int place) { EmitBeam(kBeamPatterns[4], test, place); }
void EmitBoss2Beam04(int test, int place) { EmitBeam(kBeamPatterns[5], test, place); }
void EmitBoss2Beam05(int test, int place) { EmitBeam(kBeamPatterns[6], test, place); }
void EmitBoss2Beam06(int test, int place) { EmitBeam(kBeamPatterns[7], test, place); }
void EmitBoss2Beam07(int test, int place) { EmitBeam(kBeamPatterns[8], test, place); }
void EmitBoss2Beam08(int test, int place) { EmitBeam(kBeamPatterns[9], test, place); }
void EmitBoss2Beam09(int test, int place) { EmitBeam(kBeamPatterns[10], test, place); }
// Move and draw wrappers come in pairs per beam and must use the same pattern index.
void MoveBoss1Beam01() { MoveBeam(kBeamPatterns[0]); }
void DrawBoss1Beam01() { DrawBeam(kBeamPatterns[0]); }
void MoveBoss1Beam02() { MoveBeam(kBeamPatterns[1]); }
void DrawBoss1Beam02() { DrawBeam(kBeamPatterns[1]); }
void MoveBoss2Beam01() { MoveBeam(kBeamPatterns[2]); }
void DrawBoss2Beam01() { DrawBeam(kBeamPatterns[2]); }
void MoveBoss2Beam02() { MoveBeam(kBeamPatterns[3]); }
void DrawBoss2Beam02() { DrawBeam(kBeamPatterns[3]); }
void MoveBoss2Beam03() { MoveBeam(kBeamPatterns[4]); }
void DrawBoss2Beam03() { DrawBeam(kBeamPatterns[4]); }
void MoveBoss2Beam04() { MoveBeam(kBeamPatterns[5]); }
void DrawBoss2Beam04() { DrawBeam(kBeamPatterns[5]); }
void MoveBoss2Beam05() { MoveBeam(kBeamPatterns[6]); }
void DrawBoss2Beam05() { DrawBeam(kBeamPatterns[6]); }
void MoveBoss2Beam06() { MoveBeam(kBeamPatterns[7]); }
void DrawBoss2Beam06() { DrawBeam(kBeamPatterns[7]); }
void MoveBoss2Beam07() { MoveBeam(kBeamPatterns[8]); }
void DrawBoss2Beam07() { DrawBeam(kBeamPatterns[8]); }
void MoveBoss2Beam08() { MoveBeam(kBeamPatterns[9]); }
void DrawBoss2Beam08() { DrawBeam(kBeamPatterns[9]); }
void MoveBoss2Beam09() { MoveBeam(kBeamPatterns[10]); }
void DrawBoss2Beam09() { DrawBeam(kBeamPatterns[10]); }
