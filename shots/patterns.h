// Every entry point of the enemy shot patterns that the stage frames and the
// boss attack timelines call.  One pattern = one table + its routines; the
// routines of a family live in the family's own file under shots/.
#pragma once

#include "shots/shots.h"

// ---- the boss attack timelines (one step each; they run only while the boss
// is damaged but alive, and advance and wrap its phase counter)
void RunBoss1Timeline();
void RunBoss2Timeline();

// ---- line volleys: armers
void ArmBoss1LineVolley01();
// Each armer runs ArmLineVolley on its row of kLineVolleyPatterns, Boss1 member n on row n - 1 and
// Boss2 member n on row 9 + n. An armer keeps no timer: it launches a full volley whenever all
// five records of its table are idle, and does nothing otherwise.
void ArmBoss1LineVolley02();
void ArmBoss1LineVolley03();
void ArmBoss1LineVolley04();
void ArmBoss1LineVolley05();
void ArmBoss1LineVolley06();
void ArmBoss1LineVolley07();
void ArmBoss1LineVolley08();
void ArmBoss1LineVolley09();
void ArmBoss1LineVolley10();
// Boss 2's armers share kBoss2VolleySpeeds, an aim of 15 and a muzzle 235 plus or minus 120 from
// the boss's x; only the offset and the picture slot change from row to row.
void ArmBoss2LineVolley01();
void ArmBoss2LineVolley02();
void ArmBoss2LineVolley03();
void ArmBoss2LineVolley04();
void ArmBoss2LineVolley05();
void ArmBoss2LineVolley06();
void ArmBoss2LineVolley07();
void ArmBoss2LineVolley08();
void ArmBoss2LineVolley09();
void ArmBoss2LineVolley10();
void ArmBoss2LineVolley11();
void ArmBoss2LineVolley12();

// ---- line volleys: movers and draws
void MoveBoss1LineVolley01();
// Each mover and draw goes through the same row as the member's armer; the draw shows all five
// records, so a retired volley is still drawn where it left the screen.
void DrawBoss1LineVolley01();
void MoveBoss1LineVolley02();
void DrawBoss1LineVolley02();
void MoveBoss1LineVolley03();
void DrawBoss1LineVolley03();
void MoveBoss1LineVolley04();
void DrawBoss1LineVolley04();
void MoveBoss1LineVolley05();
void DrawBoss1LineVolley05();
void MoveBoss1LineVolley06();
void DrawBoss1LineVolley06();
void MoveBoss1LineVolley07();
void DrawBoss1LineVolley07();
void MoveBoss1LineVolley08();
void DrawBoss1LineVolley08();
void MoveBoss1LineVolley09();
void DrawBoss1LineVolley09();
void MoveBoss1LineVolley10();
void DrawBoss1LineVolley10();
void MoveBoss2LineVolley01();
void DrawBoss2LineVolley01();
void MoveBoss2LineVolley02();
void DrawBoss2LineVolley02();
void MoveBoss2LineVolley03();
void DrawBoss2LineVolley03();
void MoveBoss2LineVolley04();
void DrawBoss2LineVolley04();
void MoveBoss2LineVolley05();
void DrawBoss2LineVolley05();
void MoveBoss2LineVolley06();
void DrawBoss2LineVolley06();
void MoveBoss2LineVolley07();
void DrawBoss2LineVolley07();
void MoveBoss2LineVolley08();
void DrawBoss2LineVolley08();
void MoveBoss2LineVolley09();
void DrawBoss2LineVolley09();
void MoveBoss2LineVolley10();
void DrawBoss2LineVolley10();
void MoveBoss2LineVolley11();
void DrawBoss2LineVolley11();
void MoveBoss2LineVolley12();
void DrawBoss2LineVolley12();

// ---- spreads and rows: schedulers
void ScheduleBoss1Spread01();
void ScheduleBoss2Spread01();
void ScheduleBoss2Spread02();
void ScheduleBoss2Spread03();
void ScheduleBoss2Spread04();
void ScheduleBoss2Spread05();
void ScheduleBoss2Row01();
void ScheduleBoss2Row02();

// ---- spreads and rows: emitters (record i, first record of its group)
void EmitBoss1Spread01(int i, int first);
void EmitBoss2Spread01(int i, int first);
void EmitBoss2Spread02(int i, int first);
void EmitBoss2Spread03(int i, int first);
void EmitBoss2Spread04(int i, int first);
void EmitBoss2Spread05(int i, int first);
void EmitBoss2Row01(int i, int first);
void EmitBoss2Row02(int i, int first);

// ---- spreads and rows, and the second stage's spread and falling tables
void MoveBoss1Spread01();
void DrawBoss1Spread01();
void MoveBoss2Spread01();
void DrawBoss2Spread01();
void MoveBoss2Spread02();
void DrawBoss2Spread02();
void MoveBoss2Spread03();
void DrawBoss2Spread03();
void MoveBoss2Spread04();
void DrawBoss2Spread04();
void MoveBoss2Spread05();
void DrawBoss2Spread05();
void MoveBoss2Row01();
void DrawBoss2Row01();
void MoveBoss2Row02();
void DrawBoss2Row02();
void MoveStage2Spread01();
void DrawStage2Spread01();
void MoveStage2Spread02();
void DrawStage2Spread02();
void MoveStage2Spread03();
void DrawStage2Spread03();
void MoveStage2Spread04();
void DrawStage2Spread04();
void MoveStage2Spread05();
void DrawStage2Spread05();
void MoveStage2Falling01();
void DrawStage2Falling01();
void MoveStage2Falling02();
void DrawStage2Falling02();

// ---- small-enemy fire: record i / group g belong to enemy i / g; style 0 or 1
void ArmEnemyAimedShot(int i);
void ArmEnemyLineVolley(int g);
void MoveEnemyAimedShot(int i);
void MoveEnemyLineVolley(int g);
void DrawEnemyAimedShot(int i, int style);
void DrawEnemyLineVolley(int g, int style);

// ---- pairs and triples: schedulers
void ScheduleBoss1Pair01();
// These run SchedulePairTriple on rows 0 to 3 (Boss1Pair01..04), 4 and 5 (Boss2Pair01..02) and 6
// and 7 (Boss1Triple01..02) of kPairTriplePatterns; this list puts the triples before boss 2's
// pairs, unlike the table.
void ScheduleBoss1Pair02();
// Boss1Pair03 and 04 wrap at 140 with fire values 10 to 120, so all ten pairs fire each cycle, in
// two bursts of five (10 to 50 and 80 to 120).
void ScheduleBoss1Pair03();
void ScheduleBoss1Pair04();
// Triples fire a group at each multiple of 60 from 60 to 600 and then wait until the count wraps
// at 800, a gap of 260 counts before the next group.
void ScheduleBoss1Triple01();
void ScheduleBoss1Triple02();
// Boss 2's pairs copy the fire values, wrap, fall and cells of boss 1's first two rows, moved to
// formation x 150 and 310 instead of 120 and 280.
void ScheduleBoss2Pair01();
void ScheduleBoss2Pair02();

// ---- pairs and triples
void MoveBoss1Pair01();
// Pair movers fall at 250 (Boss1Pair01 and Boss2Pair01, splaying at 120 either way), 280
// (Boss1Pair02 and Boss2Pair02) or 200 (Boss1Pair03 and 04); all six pair rows park their shots
// while clearAllShots is 1.
void DrawBoss1Pair01();
void MoveBoss1Pair02();
void DrawBoss1Pair02();
void MoveBoss1Pair03();
void DrawBoss1Pair03();
void MoveBoss1Pair04();
void DrawBoss1Pair04();
// Triple movers fall at 120 while members 0, 1 and 2 drift at 30, 60 and 90 to the right
// (Triple01) or to the left (Triple02); their draws use the same 20 x 20 cell for every member.
void MoveBoss1Triple01();
void DrawBoss1Triple01();
void MoveBoss1Triple02();
void DrawBoss1Triple02();
// The splaying pairs draw member 0 from the cell at 80, 0, 120, 40 and member 1 from the cell at
// 160, 0, 200, 40; the straight pairs use the cell at 120, 0, 160, 40 for both.
void MoveBoss2Pair01();
void DrawBoss2Pair01();
void MoveBoss2Pair02();
void DrawBoss2Pair02();

// ---- beams: schedulers
void ScheduleBoss1Beam01();
// Beam tables are parked at the stage reset through ParkStageShotTables, along with the pair,
// triple, fan, ring, spiral, angled, chain and drop tables; that routine calls no park routine for
// the line volleys, spreads or rows.
void ScheduleBoss1Beam02();
void ScheduleBoss2Beam01();
void ScheduleBoss2Beam02();
void ScheduleBoss2Beam03();
void ScheduleBoss2Beam04();
void ScheduleBoss2Beam05();
void ScheduleBoss2Beam06();
void ScheduleBoss2Beam07();
void ScheduleBoss2Beam08();
void ScheduleBoss2Beam09();

// ---- beams
void MoveBoss1Beam01();
void DrawBoss1Beam01();
void MoveBoss1Beam02();
void DrawBoss1Beam02();
void MoveBoss2Beam01();
void DrawBoss2Beam01();
void MoveBoss2Beam02();
void DrawBoss2Beam02();
void MoveBoss2Beam03();
void DrawBoss2Beam03();
void MoveBoss2Beam04();
void DrawBoss2Beam04();
void MoveBoss2Beam05();
void DrawBoss2Beam05();
void MoveBoss2Beam06();
void DrawBoss2Beam06();
void MoveBoss2Beam07();
void DrawBoss2Beam07();
void MoveBoss2Beam08();
void DrawBoss2Beam08();
void MoveBoss2Beam09();
void DrawBoss2Beam09();

// ---- aimed fans and rings: schedulers
void ScheduleBoss1AimedFan01();
// kFanPatterns holds Boss1AimedFan01..04 and then Boss2AimedFan01..07, eleven rows whose tables
// have 35, 35, 25 and 25 records, then 55, 55, 55, 15, 15, 35 and 35.
void ScheduleBoss1AimedFan02();
void ScheduleBoss1AimedFan03();
void ScheduleBoss1AimedFan04();
void ScheduleBoss2AimedFan01();
void ScheduleBoss2AimedFan02();
void ScheduleBoss2AimedFan03();
void ScheduleBoss2AimedFan04();
void ScheduleBoss2AimedFan05();
void ScheduleBoss2AimedFan06();
void ScheduleBoss2AimedFan07();
// Each ring table holds 72 records, six groups of 12 ways, which fills exactly the six fire values
// a pattern can hold.
void ScheduleBoss2Ring01();
void ScheduleBoss2Ring02();

// ---- aimed fans, rings and the second stage's angled table
void MoveBoss1AimedFan01();
void DrawBoss1AimedFan01();
void MoveBoss1AimedFan02();
void DrawBoss1AimedFan02();
void MoveBoss1AimedFan03();
void DrawBoss1AimedFan03();
void MoveBoss1AimedFan04();
void DrawBoss1AimedFan04();
void MoveBoss2AimedFan01();
void DrawBoss2AimedFan01();
void MoveBoss2AimedFan02();
void DrawBoss2AimedFan02();
void MoveBoss2AimedFan03();
void DrawBoss2AimedFan03();
void MoveBoss2AimedFan04();
void DrawBoss2AimedFan04();
void MoveBoss2AimedFan05();
void DrawBoss2AimedFan05();
void MoveBoss2AimedFan06();
void DrawBoss2AimedFan06();
void MoveBoss2AimedFan07();
void DrawBoss2AimedFan07();
void MoveBoss2Ring01();
void DrawBoss2Ring01();
void MoveBoss2Ring02();
void DrawBoss2Ring02();
// stage2Angled01 has 200 records and its own flight constants, kStage2AngledFlight, kept apart
// from the fan and ring rows.
void MoveStage2Angled01();
void DrawStage2Angled01();

// ---- spirals: schedulers
void ScheduleBoss1Spiral01();
void ScheduleBoss1Spiral02();
void ScheduleBoss1Spiral03();
void ScheduleBoss1Spiral04();
void ScheduleBoss1Spiral05();
void ScheduleBoss1Spiral06();

// ---- spirals and the first stage's angled tables
void MoveBoss1Spiral01();
void DrawBoss1Spiral01();
void MoveBoss1Spiral02();
void DrawBoss1Spiral02();
void MoveBoss1Spiral03();
void DrawBoss1Spiral03();
void MoveBoss1Spiral04();
void DrawBoss1Spiral04();
void MoveBoss1Spiral05();
void DrawBoss1Spiral05();
void MoveBoss1Spiral06();
void DrawBoss1Spiral06();
void MoveStage1Angled01();
void DrawStage1Angled01();
void MoveStage1Angled02();
void DrawStage1Angled02();
void MoveStage1Angled03();
void DrawStage1Angled03();
void MoveStage1Angled04();
void DrawStage1Angled04();
void MoveStage1Angled05();
void DrawStage1Angled05();
void MoveStage1Angled06();
void DrawStage1Angled06();
void MoveStage1Angled07();
void DrawStage1Angled07();

// ---- chains: armers
void ArmBoss2Chain01();
void ArmBoss2Chain02();

// ---- chains
void MoveBoss2Chain01();
void DrawBoss2Chain01();
void MoveBoss2Chain02();
void DrawBoss2Chain02();

// ---- drops: armers
void ArmBoss2Drop01();
void ArmBoss2Drop02();
void ArmBoss2Drop03();
void ArmBoss2Drop04();
void ArmBoss2Drop05();
void ArmBoss2Drop06();
void ArmBoss2Drop07();
void ArmBoss2Drop08();
void ArmBoss2Drop09();

// ---- drops, and the stage drop tables
void MoveBoss2Drop01();
void DrawBoss2Drop01();
void MoveBoss2Drop02();
void DrawBoss2Drop02();
void MoveBoss2Drop03();
void DrawBoss2Drop03();
void MoveBoss2Drop04();
void DrawBoss2Drop04();
void MoveBoss2Drop05();
void DrawBoss2Drop05();
void MoveBoss2Drop06();
void DrawBoss2Drop06();
void MoveBoss2Drop07();
void DrawBoss2Drop07();
void MoveBoss2Drop08();
void DrawBoss2Drop08();
void MoveBoss2Drop09();
void DrawBoss2Drop09();
void MoveStage1Drop01();
void DrawStage1Drop01();
void MoveStage1Drop02();
void DrawStage1Drop02();
void MoveStage1Drop03();
void DrawStage1Drop03();
void MoveStage2Drop01();
void DrawStage2Drop01();
void MoveStage2Drop02();
void DrawStage2Drop02();
void MoveStage2Drop03();
void DrawStage2Drop03();
void MoveStage2Drop04();
void DrawStage2Drop04();
void MoveStage2Drop05();
void DrawStage2Drop05();
void MoveStage2Drop06();
void DrawStage2Drop06();
void MoveStage2Drop07();
void DrawStage2Drop07();
