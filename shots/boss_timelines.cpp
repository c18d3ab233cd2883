// The two bosses' attack timelines.  Each frame of the boss part in which the
// boss is damaged but alive, its phase counter rises by one and every window of
// its list that holds the new count runs its schedulers and armers, in list
// order; then the counter wraps.  Where two windows of one pattern meet at a
// count, its scheduler runs twice in that frame.
#include "game/bosses.h"
#include "game/game.h"
#include "shots/boss_timelines.h"
#include "shots/patterns.h"

namespace {

using PatternCall = void (*)();

// clang-format off
const TimelineWindow kBoss1Windows[kBoss1WindowCount] = {
    /*  1 */ {1, 200, kGateNone, {ScheduleBoss1AimedFan04}},
    /*  2 */ {600, 900, kGateNone, {ScheduleBoss1AimedFan04}},
    /*  3 */ {1400, 1900, kGateNone, {ScheduleBoss1AimedFan04}},
    /*  4 */ {2300, 2800, kGateNone, {ArmBoss1LineVolley02, ArmBoss1LineVolley10}},
    /*  5 */ {3300, 3600, kGateNone, {ArmBoss1LineVolley02, ArmBoss1LineVolley10}},
    /*  6 */ {3600, 4250, kGateNone, {ArmBoss1LineVolley03, ArmBoss1LineVolley04, ArmBoss1LineVolley05, ArmBoss1LineVolley06, ArmBoss1LineVolley07, ArmBoss1LineVolley08}},
    /*  7 */ {1, 3000, kGateNone, {ScheduleBoss1Spiral03, ScheduleBoss1Spiral04}},
    /*  8 */ {1400, 4300, kGateNone, {ScheduleBoss1Spiral01, ScheduleBoss1Spiral02}},
    /*  9 */ {2000, 4300, kGateNone, {ScheduleBoss1Spiral05, ScheduleBoss1Spiral06}},
    /* 10 */ {20, 280, kGateLevel2Or3, {ScheduleBoss1Beam01, ScheduleBoss1Beam02}},
    /* 11 */ {100, 170, kGateNone, {ArmBoss1LineVolley02, ArmBoss1LineVolley10}},
    /* 12 */ {170, 200, kGateNone, {ArmBoss1LineVolley03, ArmBoss1LineVolley04, ArmBoss1LineVolley05, ArmBoss1LineVolley06, ArmBoss1LineVolley07, ArmBoss1LineVolley08}},
    /* 13 */ {100, 200, kGateMode2OrOption1, {ArmBoss1LineVolley01, ArmBoss1LineVolley09}},
    /* 14 */ {200, 300, kGateNone, {ScheduleBoss1AimedFan03}},
    /* 15 */ {250, 460, kGateNone, {ScheduleBoss1AimedFan01}},
    /* 16 */ {400, 580, kGateNone, {ScheduleBoss1AimedFan02}},
    /* 17 */ {400, 500, kGateMode2OrOption1, {ArmBoss1LineVolley01, ArmBoss1LineVolley09}},
    /* 18 */ {500, 600, kGateNone, {ScheduleBoss1Pair02, ScheduleBoss1Pair01}},
    /* 19 */ {600, 800, kGateNone, {ScheduleBoss1Pair03, ScheduleBoss1Pair04}},
    /* 20 */ {600, 720, kGateNone, {ArmBoss1LineVolley02, ArmBoss1LineVolley10}},
    /* 21 */ {720, 760, kGateNone, {ArmBoss1LineVolley03, ArmBoss1LineVolley04, ArmBoss1LineVolley05, ArmBoss1LineVolley06, ArmBoss1LineVolley07, ArmBoss1LineVolley08}},
    /* 22 */ {800, 900, kGateNone, {ScheduleBoss1Triple01, ScheduleBoss1Triple02, ScheduleBoss1Pair02, ScheduleBoss1Pair01}},
    /* 23 */ {900, 1100, kGateNone, {ScheduleBoss1Spread01}},
    /* 24 */ {1100, 1400, kGateNone, {ArmBoss1LineVolley03, ArmBoss1LineVolley04, ArmBoss1LineVolley05, ArmBoss1LineVolley06, ArmBoss1LineVolley07, ArmBoss1LineVolley08}},
};

const TimelineWindow kBoss2Windows[kBoss2WindowCount] = {
    /*  1 */ {200, 250, kGateNone, {ScheduleBoss2Spread04, ScheduleBoss2Spread05, ScheduleBoss2Spread02, ScheduleBoss2Spread03}},
    /*  2 */ {250, 400, kGateNone, {ScheduleBoss2Spread04, ScheduleBoss2Spread05, ScheduleBoss2Spread02, ScheduleBoss2Spread03}},
    /*  3 */ {300, 500, kGateNone, {ArmBoss2Chain01, ArmBoss2Chain02}},
    /*  4 */ {350, 380, kGateNone, {ArmBoss2LineVolley04, ArmBoss2LineVolley05, ArmBoss2LineVolley06, ArmBoss2LineVolley07, ArmBoss2LineVolley08, ArmBoss2LineVolley09, ArmBoss2LineVolley10, ArmBoss2LineVolley11, ArmBoss2LineVolley12, ArmBoss2LineVolley01, ArmBoss2LineVolley02, ArmBoss2LineVolley03}},
    /*  5 */ {400, 500, kGateNone, {ScheduleBoss2Ring01, ScheduleBoss2Ring02}},
    /*  6 */ {450, 500, kGateNone, {ScheduleBoss2Spread01}},
    /*  7 */ {500, 700, kGateNone, {ScheduleBoss2Spread02, ScheduleBoss2Spread03}},
    /*  8 */ {480, 580, kGateNone, {ScheduleBoss2Pair02, ScheduleBoss2Pair01}},
    /*  9 */ {580, 700, kGateNone, {ScheduleBoss2Row01, ScheduleBoss2Row02}},
    /* 10 */ {800, 900, kGateNone, {ArmBoss2LineVolley04, ArmBoss2LineVolley05, ArmBoss2LineVolley06, ArmBoss2LineVolley07, ArmBoss2LineVolley08, ArmBoss2LineVolley09, ArmBoss2LineVolley10, ArmBoss2LineVolley11, ArmBoss2LineVolley12, ArmBoss2LineVolley01, ArmBoss2LineVolley02, ArmBoss2LineVolley03}},
    /* 11 */ {700, 900, kGateNone, {ArmBoss2Chain01, ArmBoss2Chain02}},
    /* 12 */ {700, 1000, kGateNone, {ScheduleBoss2Spread02, ScheduleBoss2Spread03}},
    /* 13 */ {750, 1100, kGateNone, {ScheduleBoss2Spread04, ScheduleBoss2Spread05}},
    /* 14 */ {1050, 1300, kGateNone, {ScheduleBoss2Row01, ScheduleBoss2Row02}},
    /* 15 */ {1320, 1500, kGateNone, {ScheduleBoss2AimedFan04, ScheduleBoss2AimedFan05}},
    /* 16 */ {1520, 1800, kGateNone, {ScheduleBoss2AimedFan06, ScheduleBoss2AimedFan07}},
    /* 17 */ {1820, 2000, kGateNone, {ScheduleBoss2AimedFan01}},
    /* 18 */ {2020, 2300, kGateNone, {ScheduleBoss2AimedFan02, ScheduleBoss2AimedFan03}},
    /* 19 */ {1320, 1600, kGateLevel3, {ScheduleBoss2Beam01}},
    /* 20 */ {1380, 1650, kGateLevel3, {ScheduleBoss2Beam02, ScheduleBoss2Beam03}},
    /* 21 */ {1660, 1900, kGateLevel3, {ScheduleBoss2Beam04, ScheduleBoss2Beam07}},
    /* 22 */ {1690, 1950, kGateLevel3, {ScheduleBoss2Beam05, ScheduleBoss2Beam06, ScheduleBoss2Beam08, ScheduleBoss2Beam09}},
    /* 23 */ {1960, 2700, kGateLevel3, {ScheduleBoss2Beam02, ScheduleBoss2Beam03}},
    /* 24 */ {1990, 2700, kGateLevel3, {ScheduleBoss2Beam05, ScheduleBoss2Beam06, ScheduleBoss2Beam08, ScheduleBoss2Beam09}},
    /* 25 */ {2300, 2700, kGateLevel3, {ScheduleBoss2Beam04, ScheduleBoss2Beam07, ScheduleBoss2Beam01}},
    /* 26 */ {2720, 2900, kGateLevel3, {ScheduleBoss2AimedFan04, ScheduleBoss2AimedFan05}},
    /* 27 */ {2920, 3200, kGateLevel3, {ScheduleBoss2AimedFan06, ScheduleBoss2AimedFan07}},
    /* 28 */ {3220, 3400, kGateLevel3, {ScheduleBoss2AimedFan01}},
    /* 29 */ {3420, 3700, kGateLevel3, {ScheduleBoss2AimedFan02, ScheduleBoss2AimedFan03}},
    /* 30 */ {1, 30, kGateNone, {ArmBoss2Drop01, ArmBoss2Drop02, ArmBoss2Drop03, ArmBoss2Drop04, ArmBoss2Drop05, ArmBoss2Drop06, ArmBoss2Drop07, ArmBoss2Drop08, ArmBoss2Drop09}},
};
// clang-format on

bool IsGateOpen(TimelineGate gate) {
    switch (gate) {
        case kGateNone: return true;
        case kGateLevel2Or3: return gameLevel == 2 || gameLevel == 3;
        case kGateMode2OrOption1: return gameMode == 2 || gameOption == 1;
        case kGateLevel3: return gameLevel == 3;
    }
    return false;
}

// Every window is tested once per frame whatever other windows are open, so a
// pattern in two windows that meet at n runs twice then.
void RunTimelineWindows(const TimelineWindow* windows, int count, int n) {
    for (int w = 0; w < count; ++w) {
        const TimelineWindow& win = windows[w];
        if (n < win.lo || n > win.hi || !IsGateOpen(win.gate)) continue;
        for (PatternCall call : win.calls) {
            if (call == nullptr) break;
            call();
        }
    }
}

}  // namespace

void RunBoss1Timeline() {
    // Boss 1 enters with 1020 hit points and attacks only once it has lost
    // more than 10; it stops for good at its defeat.
    if (!(boss1.hitPoints > 0.0f && boss1.hitPoints < 1010.0f)) return;
    const int n = ++boss1.phaseCounter;
    RunTimelineWindows(kBoss1Windows, kBoss1WindowCount, n);
    if (n >= kBoss1Cycle) boss1.phaseCounter = 0;
}

void RunBoss2Timeline() {
    // Boss 2 enters with 1000 hit points and attacks once it has lost more
    // than 20.
    if (!(boss2.hitPoints > 0.0f && boss2.hitPoints < 980.0f)) return;
    const int n = ++boss2.phaseCounter;
    RunTimelineWindows(kBoss2Windows, kBoss2WindowCount, n);
    // Level 3 adds a second series of windows and a longer cycle.  A level
    // outside 1 to 3 never reaches a stage (the title sets 1).
    if ((gameLevel == 1 || gameLevel == 2) && n >= kBoss2Cycle) boss2.phaseCounter = 0;
    if (gameLevel == 3 && n >= kBoss2LongCycle) boss2.phaseCounter = 0;
}
