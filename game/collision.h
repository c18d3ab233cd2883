// The collision pass of the player's side, the scoring and the hit setters.
#pragma once

void RunCollisionPass();
void AddScore(int points);
void CollectPowerUp();
void CollectEnemyCoin(int i);
void CollectStage1Coin(int i);
void CollectStage2Coin(int i);
void CollectSpareCoin(int i);
void MarkEnemyDestroyed(int i);
void MarkBoss1Hit();
void MarkBoss2Hit();
void MarkBoss3Hit();
void MarkBoss4Hit();
void MarkBoss5Hit();
