// The falling formations: the bosses' spreads and rows and the second stage's
// spread and falling tables, each run by one routine per role over the
// constants of its row.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kFallingTableCount = 15;
inline constexpr int kFormationCount = 8;
inline constexpr int kMaxGroupSize = 7;
inline constexpr int kMaxGroups = 10;

extern TimedShot boss1Spread01[35];
extern TimedShot boss2Spread01[50];
extern TimedShot boss2Spread02[50];
extern TimedShot boss2Spread03[50];
extern TimedShot boss2Spread04[50];
extern TimedShot boss2Spread05[50];
extern TimedShot boss2Row01[50];
extern TimedShot boss2Row02[50];
extern TimedShot stage2Spread01[50];
extern TimedShot stage2Spread02[50];
extern TimedShot stage2Spread03[50];
extern TimedShot stage2Spread04[50];
extern TimedShot stage2Spread05[50];
extern TimedShot stage2Falling01[20];
extern TimedShot stage2Falling02[20];

// How a table is drawn.
enum FallingLook {
    kLookCellByMember,  // member m draws cell m of a row of 40 x 40 cells
    kLookStrip24,       // 24-cell strip of 20 x 20, stepped per draw
    kLookSingle20,      // one 20 x 20 picture
    kLookFixedCell3,    // cell 3 of a row of 40 x 40 cells
};

// Flight, hit and picture of one table.
struct FallingTable {
    TimedShot* table;
    int count;
    int groupSize;                  // the drift goes by index within the group
    float fall;                     // px/s
    float drift[kMaxGroupSize];     // px/s by member, negative to the left
    int drifts;                     // 0: the table falls straight
    HitBox hit;
    int* slot;
    FallingLook look;
};

// Schedule and formation of one boss pattern.
enum FormationKind {
    kFormationSpread,  // one column at formationX[0], staggered heights
    kFormationRow,     // one bowed line, x and y by member
};

struct FormationPattern {
    int table;  // index into kFallingTables
    BossRecord* boss;
    FormationKind kind;
    int fireValues[kMaxGroups];  // group by group
    int wrap;
    float formationX[kMaxGroupSize];  // boss x + ...; a spread uses [0] only
    float formationY[kMaxGroupSize];  // boss y + ... by member
};

// Boss1Spread01, Boss2Spread01..05, Boss2Row01..02, Stage2Spread01..05,
// Stage2Falling01..02, in that order.
extern const FallingTable kFallingTables[kFallingTableCount];
// Boss1Spread01, Boss2Spread01..05, Boss2Row01..02.
extern const FormationPattern kFormationPatterns[kFormationCount];

void ScheduleFormation(const FormationPattern& p);
void EmitFormation(const FormationPattern& p, int i, int first);
void MoveFallingTable(const FallingTable& t);
void DrawFallingTable(const FallingTable& t);
