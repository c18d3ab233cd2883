// The small enemies' fire: one aimed shot and one five-shot line volley per
// enemy, indexed by the enemy's index in `enemies`.
#pragma once

#include "shots/shots.h"

inline constexpr int kEnemyAimedShotCount = 21;
inline constexpr int kEnemyVolleyShots = 5;
inline constexpr int kEnemyLineVolleyCount = 21 * kEnemyVolleyShots;

extern LineShot enemyAimedShots[kEnemyAimedShotCount];
extern LineShot enemyLineVolleys[kEnemyLineVolleyCount];
