// The ending: a free flight under a closing picture, the ranking screen, the
// credit lines and two credit pictures, then back to the title.
#pragma once

inline constexpr int kRankingPlaces = 7;
extern int rankingScores[kRankingPlaces];

void RunEndingScene();
void FinishEndingScene();
void DrawRankingScreen();
