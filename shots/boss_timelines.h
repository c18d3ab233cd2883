// The windows of the bosses' attack timelines, as data.
#pragma once

enum TimelineGate {
    kGateNone,
    kGateLevel2Or3,       // gameLevel 2 or 3
    kGateMode2OrOption1,  // gameMode 2 or gameOption 1
    kGateLevel3,          // gameLevel 3
};

inline constexpr int kMaxWindowCalls = 12;
inline constexpr int kBoss1WindowCount = 24;
inline constexpr int kBoss2WindowCount = 30;
inline constexpr int kBoss1Cycle = 4300;      // counts 1 to 4300, then again from 1
inline constexpr int kBoss2Cycle = 2300;      // gameLevel 1 and 2
inline constexpr int kBoss2LongCycle = 3710;  // gameLevel 3

// Open while lo <= n <= hi and the gate holds; its calls run in order (the
// unused tail of the list is null).
struct TimelineWindow {
    int lo, hi;
    TimelineGate gate;
    void (*calls[kMaxWindowCalls])();
};
