// The drops: slow pellets that fall in sets of two, three or four from one
// point on the second boss and spread sideways as they fall; and the stage
// drop tables, which the stages move and draw but nothing arms.
#pragma once

#include "game/bosses.h"
#include "shots/shots.h"

inline constexpr int kMaxDropShots = 4;
inline constexpr int kBossDropCount = 9;
inline constexpr int kDropTableCount = 19;  // Boss2Drop01..09, Stage1Drop01..03, Stage2Drop01..07

extern DropShot boss2Drop01[2];
extern DropShot boss2Drop02[2];
extern DropShot boss2Drop03[2];
extern DropShot boss2Drop04[3];
extern DropShot boss2Drop05[3];
extern DropShot boss2Drop06[3];
extern DropShot boss2Drop07[3];
extern DropShot boss2Drop08[3];
extern DropShot boss2Drop09[4];
extern DropShot stage1Drop01[2];
extern DropShot stage1Drop02[3];
extern DropShot stage1Drop03[4];
extern DropShot stage2Drop01[2];
extern DropShot stage2Drop02[3];
extern DropShot stage2Drop03[3];
extern DropShot stage2Drop04[3];
extern DropShot stage2Drop05[3];
extern DropShot stage2Drop06[3];
extern DropShot stage2Drop07[4];

struct DropPattern {
    DropShot* table;
    int count;
    float startX, startY;  // from boss2's top-left corner (boss drops only)
    float fall;            // px/s
    // Sideways step of record j per mover pass, px/s; the mover makes one pass
    // per record, so record j spreads at count x step[j].
    float step[kMaxDropShots];
    int bossStrip;  // 1: the boss drops' 16-cell strip; 0: the stage drops' one picture
};

// Boss2Drop01..09, Stage1Drop01..03, Stage2Drop01..07, in that order.
extern const DropPattern kDropPatterns[kDropTableCount];

void ArmDrop(const DropPattern& p);
void MoveDrop(const DropPattern& p);
void DrawDrop(const DropPattern& p);
void ParkDropTables();
