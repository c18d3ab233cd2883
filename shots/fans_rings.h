// The aimed fans and rings: groups of shots centred on (fans) or starting
// from (rings) the line from a muzzle on the boss to a point near the player,
// placed by a per-record scheduler; and the second stage's angled table of the
// same kind, which nothing arms.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kFanCount = 11;
inline constexpr int kRingCount = 2;
inline constexpr int kRingShots = 72;
inline constexpr int kRingWays = 12;
inline constexpr int kStage2AngledShots = 200;
inline constexpr int kMaxFanGroups = 6;

extern FanShot boss1AimedFan01[35];
extern FanShot boss1AimedFan02[35];
extern FanShot boss1AimedFan03[25];
extern FanShot boss1AimedFan04[25];
extern FanShot boss2AimedFan01[55];
extern FanShot boss2AimedFan02[55];
extern FanShot boss2AimedFan03[55];
extern FanShot boss2AimedFan04[15];
extern FanShot boss2AimedFan05[15];
extern FanShot boss2AimedFan06[35];
extern FanShot boss2AimedFan07[35];
extern RingShot boss2Ring01[kRingShots];
extern RingShot boss2Ring02[kRingShots];
extern RingShot stage2Angled01[kStage2AngledShots];

// How a table of this family is drawn.
enum AimedLook {
    kAimedLookCell20,   // one 20 x 20 picture
    kAimedLookStrip24,  // 24-cell strip of 20 x 20, stepped per draw
    kAimedLookCell39,   // one 39 x 39 picture
};

// Flight, hit and picture.
struct AimedFlight {
    float margin;  // retire margin beyond the left and top edges
    HitBox hit;
    int* slot;
    AimedLook look;
};

// Schedule and emission of one fan or ring.
struct AimedPattern {
    int count;
    int groupSize;  // the fan's ways; 12 for a ring
    BossRecord* boss;
    int fireValues[kMaxFanGroups];  // group by group
    int wrap;
    float muzzleX;  // from the boss's x; every muzzle is 130 below the boss's y
    float aim;      // the aim point is (playerX + aim, playerY + aim)
    int halfSpreadDegrees;  // fans: the first shot's turn away from the aim line
    float speed;
    AimedFlight flight;
};

// Boss1AimedFan01..04, Boss2AimedFan01..07, in that order.
extern const AimedPattern kFanPatterns[kFanCount];
extern FanShot* const kFanTables[kFanCount];
// Boss2Ring01..02.
extern const AimedPattern kRingPatterns[kRingCount];
extern RingShot* const kRingTables[kRingCount];
extern const AimedFlight kStage2AngledFlight;

void ScheduleFan(int f);
void EmitFan(int f, int i, int first);
void ScheduleRing(int r);
void EmitRing(int r, int i);
void MoveFanTable(FanShot* table, int count, const AimedFlight& flight);
void DrawFanTable(FanShot* table, int count, const AimedFlight& flight);
void MoveRingTable(RingShot* table, int count, const AimedFlight& flight);
void DrawRingTable(RingShot* table, int count, const AimedFlight& flight);
void ParkFanRingTables();

// Emitters: a fan record i with the first record of its group; a ring record i.
void EmitBoss1AimedFan01(int i, int first);
void EmitBoss1AimedFan02(int i, int first);
void EmitBoss1AimedFan03(int i, int first);
void EmitBoss1AimedFan04(int i, int first);
void EmitBoss2AimedFan01(int i, int first);
void EmitBoss2AimedFan02(int i, int first);
void EmitBoss2AimedFan03(int i, int first);
void EmitBoss2AimedFan04(int i, int first);
void EmitBoss2AimedFan05(int i, int first);
void EmitBoss2AimedFan06(int i, int first);
void EmitBoss2AimedFan07(int i, int first);
void EmitBoss2Ring01(int i);
void EmitBoss2Ring02(int i);
