// The ship's four shot weapons: schedulers, volleys and the shot drawing.
#pragma once

void ScheduleTwinShotVolleys();
void ScheduleMainShotVolleys();
void ScheduleSixWayVolleys();
void ScheduleCurvedLaserVolleys();
void FireTwinShotVolley(int a, int b, int c);
void FireMainShotVolley(int a, int b, int c);
void FireSixWayVolley(int a, int b, int c, int d, int e, int f);
void FireCurvedLaserVolley(int a, int b, int c, int d);
void DrawPlayerShots();
