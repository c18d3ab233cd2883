// The side beams that ride on the power-up, and the bomb fans.
#pragma once

void UpdateSideBeams();
void ScheduleBombFans();
void LaunchBomb(int a);
void DrawBombs();
void MoveBombs();
