// The two stage bosses: their records, the fly-by pictures that announce them,
// the damage blasts, and the wreck fragments the curved lasers knock off them.
#pragma once

// One boss.  Shot patterns take their muzzles from x, y; the attack windows
// run on phaseCounter; the collision pass lowers hitPoints and raises hitFlag.
struct BossRecord {
    int smokeFrame;      // 0..9, the cell of the smoke puffs, stepped on every draw
    int phaseCounter;    // frame counter of the attack windows, advanced by the stage frame
    float x, y;          // top-left corner of the boss picture
    float entranceClock; // 10 per second while the boss is moved
    float hitPoints;     // defeated while 0 or less
    float defeatTimer;   // 10 per second during the defeat; ends above 70
    int hitFlag;         // raised by every player hit
};

extern BossRecord boss1, boss2, boss3, boss4, boss5;

// The large picture that rises through the field before a boss comes in.
struct FlyByPicture {
    float x, y;
    float riseSpeed;  // pixels per second
};

extern FlyByPicture boss1FlyBy, boss2FlyBy;

struct BossBlast {
    int frame;
    float x, y;
};

inline constexpr int kBigBlastCount = 8;
inline constexpr int kSmallBlastCount = 6;
extern BossBlast bigBlasts[kBigBlastCount];  // damage blasts of both bosses, first boss's defeat
extern BossBlast boss1SmallBlasts[kSmallBlastCount];
extern BossBlast boss2BigBlasts[kBigBlastCount];
extern BossBlast boss2SmallBlasts[kSmallBlastCount];

// One wreck fragment; a free point is inactive and waits at (1000, 5000).
struct DebrisPoint {
    float x, y;
    int active;
};

inline constexpr float kFreeDebrisX = 1000.0f;
inline constexpr float kFreeDebrisY = 5000.0f;
inline constexpr int kWreckRowCount = 200;   // one row per curved laser
inline constexpr int kWreckRowPoints = 3;
inline constexpr int kDebrisTablePoints = 2340;  // 78 rows of 30

extern DebrisPoint boss1WreckRows[kWreckRowCount][kWreckRowPoints];
extern DebrisPoint boss2WreckRows[kWreckRowCount][kWreckRowPoints];
extern DebrisPoint boss3WreckRows[kWreckRowCount][kWreckRowPoints];
extern DebrisPoint boss4WreckRows[kWreckRowCount][kWreckRowPoints];
extern DebrisPoint boss5WreckRows[kWreckRowCount][kWreckRowPoints];
extern DebrisPoint boss1DebrisA[kDebrisTablePoints];
extern DebrisPoint boss1DebrisB[kDebrisTablePoints];
extern DebrisPoint boss2DebrisA[kDebrisTablePoints];
extern DebrisPoint boss2DebrisB[kDebrisTablePoints];

// Entrance, movement, drawing and defeat; the stage frame calls the move, then
// the draw, which ends with the defeat step.
void MoveBoss1();
void MoveBoss2();
void DrawBoss1();
void DrawBoss2();
void RunBoss1Defeat();
void RunBoss2Defeat();

// Which of the second boss's four pictures its hit points show: 0 whole
// (BOSS71) to 3 most damaged (BOSS71_3), -1 none (at -100 or below, or above
// 1000).
int Boss2DamageState(float hitPoints);

// Called once per frame, in this order, by the stage frame of the boss's stage.
void DrawBoss1DebrisA();
void MoveBoss1DebrisA();
void DrawBoss1DebrisB();
void MoveBoss1DebrisB();
void DrawBoss1WreckFragments();
void MoveBoss1WreckFragments();
void DrawBoss2DebrisA();
void MoveBoss2DebrisA();
void DrawBoss2DebrisB();
void MoveBoss2DebrisB();
void DrawBoss2WreckFragments();
void MoveBoss2WreckFragments();

// Called by the collision pass for each curved-laser hit on that boss.
void PlaceBoss1WreckFragments();
void PlaceBoss2WreckFragments();
void PlaceBoss3WreckFragments();
void PlaceBoss4WreckFragments();
void PlaceBoss5WreckFragments();

// Reset helpers for the resets: park every boss with its start hit points
// (1020, 1000, 1500, 1000, 1000), park the fly-bys and the blasts; free every
// wreck row and debris point of the first two bosses.
void ParkBossesAndBlasts();
void FreeBossDebris();
