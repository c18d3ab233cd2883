// The aimed fans and rings.  A fan is 3, 5, 7 or 11 shots 12 degrees apart
// centred on the line from its muzzle to a point near the player; a ring is
// 12 shots 30 degrees apart whose first shot flies along that line.  The
// second stage's angled table moves and draws like a ring but nothing arms it.
#include "shots/fans_rings.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/patterns.h"

FanShot boss1AimedFan01[35];
FanShot boss1AimedFan02[35];
FanShot boss1AimedFan03[25];
FanShot boss1AimedFan04[25];
FanShot boss2AimedFan01[55];
FanShot boss2AimedFan02[55];
FanShot boss2AimedFan03[55];
FanShot boss2AimedFan04[15];
FanShot boss2AimedFan05[15];
FanShot boss2AimedFan06[35];
FanShot boss2AimedFan07[35];
RingShot boss2Ring01[kRingShots];
RingShot boss2Ring02[kRingShots];
RingShot stage2Angled01[kStage2AngledShots];

namespace {

constexpr double kPiDouble = 3.14159265358979323846;

constexpr HitBox kSmallShotHit{10.0f, 30.0f, 20.0f, 30.0f};
constexpr HitBox kLargeShotHit{-10.0f, 30.0f, 0.0f, 30.0f};

// Angle offsets are formed in degrees and rounded once to a float in radians.
float DegreesToRadians(double degrees) { return static_cast<float>(degrees * kPiDouble / 180.0); }

}  // namespace

// Boss1AimedFan01's fifth group (records 28 to 34) has the fire value 150,
// which is the wrap value: the count goes to 0 there and never holds 150, so
// that group never fires and a cycle is four fans.  We keep it so (our choice
// where the fifth group could have been given a count inside the cycle).
// clang-format off
const AimedPattern kFanPatterns[kFanCount] = {
    // count group boss    fire values                 wrap muzzle  aim    half  speed   margin  hit box        picture    look
    {35, 7,  &boss1, {30, 60, 90, 120, 150},       150, 210.0f, 20.0f, 36, 200.0f, {20.0f, kSmallShotHit, &VALL20,   kAimedLookCell20}},
    {35, 7,  &boss1, {20, 40, 60, 80, 100},        130, 210.0f, 20.0f, 36, 200.0f, {20.0f, kSmallShotHit, &VAL20241, kAimedLookStrip24}},
    {25, 5,  &boss1, {40, 80, 120, 160, 200},      260, 210.0f, 20.0f, 24, 220.0f, {20.0f, kSmallShotHit, &VAL20241, kAimedLookStrip24}},
    {25, 5,  &boss1, {40, 80, 120, 160, 200},      260, 200.0f, 10.0f, 24, 220.0f, {40.0f, kLargeShotHit, &VAL40L,   kAimedLookCell39}},
    {55, 11, &boss2, {40, 80, 120, 160, 200},      260, 230.0f, 10.0f, 60, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
    {55, 11, &boss2, {40, 80, 120, 160, 200},      260, 100.0f, 10.0f, 60, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
    {55, 11, &boss2, {40, 80, 120, 160, 200},      260, 360.0f, 10.0f, 60, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
    {15, 3,  &boss2, {40, 80, 120, 160, 200},      260, 130.0f, 10.0f, 12, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
    {15, 3,  &boss2, {40, 80, 120, 160, 200},      260, 330.0f, 10.0f, 12, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
    {35, 7,  &boss2, {40, 80, 120, 160, 200},      260, 110.0f, 10.0f, 36, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
    {35, 7,  &boss2, {40, 80, 120, 160, 200},      260, 350.0f, 10.0f, 36, 220.0f, {40.0f, kLargeShotHit, &VAL40L2,  kAimedLookCell39}},
};

const AimedPattern kRingPatterns[kRingCount] = {
    {kRingShots, kRingWays, &boss2, {30, 50, 90, 110, 130, 150}, 200, 140.0f, 20.0f, 0, 140.0f, {20.0f, kSmallShotHit, &VAL20241, kAimedLookStrip24}},
    {kRingShots, kRingWays, &boss2, {30, 50, 90, 110, 130, 150}, 200, 340.0f, 20.0f, 0, 140.0f, {20.0f, kSmallShotHit, &VAL20241, kAimedLookStrip24}},
};
// clang-format on

FanShot* const kFanTables[kFanCount] = {
    boss1AimedFan01, boss1AimedFan02, boss1AimedFan03, boss1AimedFan04,
    boss2AimedFan01, boss2AimedFan02, boss2AimedFan03, boss2AimedFan04,
    boss2AimedFan05, boss2AimedFan06, boss2AimedFan07,
};

RingShot* const kRingTables[kRingCount] = {boss2Ring01, boss2Ring02};

const AimedFlight kStage2AngledFlight = {20.0f, kSmallShotHit, &VAL20241, kAimedLookStrip24};

// ---- scheduling and emitting

void ScheduleFan(int f) {
    const AimedPattern& p = kFanPatterns[f];
    AdvanceShotTimers(kFanTables[f], p.count, p.wrap, 0);
    EmitDueGroups(kFanTables[f], p.count, p.groupSize, p.fireValues,
                  [f](int i, int first) { EmitFan(f, i, first); });
}

// All records of a group are emitted in one call from one boss and player
// position: record `first` turns furthest counter-clockwise, the middle one
// flies at the aim point, the last furthest clockwise.
void EmitFan(int f, int i, int first) {
    const AimedPattern& p = kFanPatterns[f];
    if (i < 0 || i >= p.count || first < 0 || first > i) return;
    FanShot& s = kFanTables[f][i];
    if (s.active != 0) return;
    s.active = 1;
    s.x = p.boss->x + p.muzzleX;
    s.y = p.boss->y + 130.0f;
    s.speed = p.speed;
    const float offset = DegreesToRadians(12.0 * (i - first) - p.halfSpreadDegrees);
    s.angle = AimedAngle(s.x, s.y, p.aim, offset);
}

void ScheduleRing(int r) {
    const AimedPattern& p = kRingPatterns[r];
    AdvanceShotTimers(kRingTables[r], p.count, p.wrap, 0);
    EmitDueGroups(kRingTables[r], p.count, p.groupSize, p.fireValues,
                  [r](int i, int) { EmitRing(r, i); });
}

// The turn goes by the record's index in the whole table, so record 12g of
// every group flies at the aim point; the angle is kept unreduced.
void EmitRing(int r, int i) {
    const AimedPattern& p = kRingPatterns[r];
    if (i < 0 || i >= p.count) return;
    RingShot& s = kRingTables[r][i];
    if (s.active != 0) return;
    s.active = 1;
    s.x = p.boss->x + p.muzzleX;
    s.y = p.boss->y + 130.0f;
    s.speed = p.speed;
    s.angle = AimedAngle(s.x, s.y, p.aim, DegreesToRadians(30.0 * i));
}

// ---- moving and drawing (fans and rings share the record layout)

namespace {

template <class Record>
void MoveAimedRecords(Record* table, int count, const AimedFlight& flight) {
    int testing = BeginHitTests();
    for (int i = 0; i < count; ++i) {
        Record& s = table[i];
        if (s.active == 0) continue;
        MoveAlongAngle(s.x, s.y, s.angle, s.speed);
        if (IsOffScreen(s.x, s.y, flight.margin) || clearAllShots == 1) {
            ParkShot(s);
            continue;
        }
        TestPlayerHit(testing, s.x, s.y, flight.hit);
    }
}

template <class Record>
void DrawAimedRecords(Record* table, int count, const AimedFlight& flight) {
    for (int i = 0; i < count; ++i) {
        Record& s = table[i];
        switch (flight.look) {
            case kAimedLookCell20:
                DrawShotCell(s.x, s.y, 0, 0, *flight.slot, CellRect{0, 0, 20, 20});
                break;
            case kAimedLookStrip24:
                DrawStripCell(s.x, s.y, 0, 0, *flight.slot, s.animFrame, 20, 20, 24);
                break;
            case kAimedLookCell39:
                DrawShotCell(s.x, s.y, 0, 0, *flight.slot, CellRect{0, 0, 39, 39});
                break;
        }
    }
}

template <class Record>
void ParkAimedRecords(Record* table, int count, int frames) {
    for (int i = 0; i < count; ++i) {
        Record& s = table[i];
        s.animFrame = Random() % frames;
        s.timer = 0;
        s.angle = kParkAngle;
        s.speed = 0.0f;
        ParkShot(s);
    }
}

}  // namespace

void MoveFanTable(FanShot* table, int count, const AimedFlight& flight) {
    MoveAimedRecords(table, count, flight);
}
void DrawFanTable(FanShot* table, int count, const AimedFlight& flight) {
    DrawAimedRecords(table, count, flight);
}
void MoveRingTable(RingShot* table, int count, const AimedFlight& flight) {
    MoveAimedRecords(table, count, flight);
}
void DrawRingTable(RingShot* table, int count, const AimedFlight& flight) {
    DrawAimedRecords(table, count, flight);
}

void ParkFanRingTables() {
    for (int f = 0; f < kFanCount; ++f) ParkAimedRecords(kFanTables[f], kFanPatterns[f].count, 7);
    for (int r = 0; r < kRingCount; ++r) ParkAimedRecords(kRingTables[r], kRingPatterns[r].count, 10);
    ParkAimedRecords(stage2Angled01, kStage2AngledShots, 10);
}

// ---- the named entry points

static void MoveFan(int f) { MoveFanTable(kFanTables[f], kFanPatterns[f].count, kFanPatterns[f].flight); }
static void DrawFan(int f) { DrawFanTable(kFanTables[f], kFanPatterns[f].count, kFanPatterns[f].flight); }
static void MoveRing(int r) { MoveRingTable(kRingTables[r], kRingShots, kRingPatterns[r].flight); }
static void DrawRing(int r) { DrawRingTable(kRingTables[r], kRingShots, kRingPatterns[r].flight); }

void ScheduleBoss1AimedFan01() { ScheduleFan(0); }
void ScheduleBoss1AimedFan02() { ScheduleFan(1); }
void ScheduleBoss1AimedFan03() { ScheduleFan(2); }
void ScheduleBoss1AimedFan04() { ScheduleFan(3); }
void ScheduleBoss2AimedFan01() { ScheduleFan(4); }
void ScheduleBoss2AimedFan02() { ScheduleFan(5); }
void ScheduleBoss2AimedFan03() { ScheduleFan(6); }
void ScheduleBoss2AimedFan04() { ScheduleFan(7); }
void ScheduleBoss2AimedFan05() { ScheduleFan(8); }
void ScheduleBoss2AimedFan06() { ScheduleFan(9); }
void ScheduleBoss2AimedFan07() { ScheduleFan(10); }
void ScheduleBoss2Ring01() { ScheduleRing(0); }
void ScheduleBoss2Ring02() { ScheduleRing(1); }
void EmitBoss1AimedFan01(int i, int first) { EmitFan(0, i, first); }
void EmitBoss1AimedFan02(int i, int first) { EmitFan(1, i, first); }
void EmitBoss1AimedFan03(int i, int first) { EmitFan(2, i, first); }
void EmitBoss1AimedFan04(int i, int first) { EmitFan(3, i, first); }
void EmitBoss2AimedFan01(int i, int first) { EmitFan(4, i, first); }
void EmitBoss2AimedFan02(int i, int first) { EmitFan(5, i, first); }
void EmitBoss2AimedFan03(int i, int first) { EmitFan(6, i, first); }
void EmitBoss2AimedFan04(int i, int first) { EmitFan(7, i, first); }
void EmitBoss2AimedFan05(int i, int first) { EmitFan(8, i, first); }
void EmitBoss2AimedFan06(int i, int first) { EmitFan(9, i, first); }
void EmitBoss2AimedFan07(int i, int first) { EmitFan(10, i, first); }
void EmitBoss2Ring01(int i) { EmitRing(0, i); }
void EmitBoss2Ring02(int i) { EmitRing(1, i); }
void MoveBoss1AimedFan01() { MoveFan(0); }
void DrawBoss1AimedFan01() { DrawFan(0); }
void MoveBoss1AimedFan02() { MoveFan(1); }
void DrawBoss1AimedFan02() { DrawFan(1); }
void MoveBoss1AimedFan03() { MoveFan(2); }
void DrawBoss1AimedFan03() { DrawFan(2); }
void MoveBoss1AimedFan04() { MoveFan(3); }
void DrawBoss1AimedFan04() { DrawFan(3); }
void MoveBoss2AimedFan01() { MoveFan(4); }
void DrawBoss2AimedFan01() { DrawFan(4); }
void MoveBoss2AimedFan02() { MoveFan(5); }
void DrawBoss2AimedFan02() { DrawFan(5); }
void MoveBoss2AimedFan03() { MoveFan(6); }
void DrawBoss2AimedFan03() { DrawFan(6); }
void MoveBoss2AimedFan04() { MoveFan(7); }
void DrawBoss2AimedFan04() { DrawFan(7); }
void MoveBoss2AimedFan05() { MoveFan(8); }
void DrawBoss2AimedFan05() { DrawFan(8); }
void MoveBoss2AimedFan06() { MoveFan(9); }
void DrawBoss2AimedFan06() { DrawFan(9); }
void MoveBoss2AimedFan07() { MoveFan(10); }
void DrawBoss2AimedFan07() { DrawFan(10); }
void MoveBoss2Ring01() { MoveRing(0); }
void DrawBoss2Ring01() { DrawRing(0); }
void MoveBoss2Ring02() { MoveRing(1); }
void DrawBoss2Ring02() { DrawRing(1); }
void MoveStage2Angled01() { MoveRingTable(stage2Angled01, kStage2AngledShots, kStage2AngledFlight); }
void DrawStage2Angled01() { DrawRingTable(stage2Angled01, kStage2AngledShots, kStage2AngledFlight); }
