// The ending: a free flight under a closing picture, the ranking screen, the
// credit lines and two credit pictures, then back to the title.
#pragma once

inline constexpr int kRankingPlaces = 7;
extern int rankingScores[kRankingPlaces];

// The six credit lines the ending shows between its ranking and its pictures.
inline constexpr int kCreditLineCount = 6;
const char* CreditLine(int k);

void RunEndingScene();
void FinishEndingScene();
void DrawRankingScreen();
