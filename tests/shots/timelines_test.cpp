// The bosses' attack timelines: the hit-point bounds, the counter and its wrap,
// the windows with their gates, and the double scheduler call where two windows
// of a pattern meet.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/beams.h"
#include "shots/drops.h"
#include "shots/fans_rings.h"
#include "shots/line_volleys.h"
#include "shots/patterns.h"
#include "shots/spirals_angled.h"
#include "shots/spreads_rows.h"
#include "tests/shots/shot_test_support.h"

namespace {

class Timelines : public ::testing::Test {
protected:
    void SetUp() override {
        // Level 1, mode 1 and option 0. Both bosses are reset, then placed, with hit points inside
        // the bounds the timelines attack within (1000 and 900).
        SeedRandom(5);
        ParkBossShotTables();
        shot_test::PlacePlayer(0, 0.0f);
        gameLevel = 1;
        gameMode = 1;
        gameOption = 0;
        boss1 = BossRecord{};
        boss2 = BossRecord{};
        boss1.x = 200.0f;
        boss1.y = 40.0f;
        boss1.hitPoints = 1000.0f;
        boss2.x = 180.0f;
        boss2.y = 30.0f;
        boss2.hitPoints = 900.0f;
    }
    // One timeline frame at count n, on freshly parked tables.
    static void RunBoss1At(int n) {
        // The timeline steps the counter before acting, so n - 1 makes this frame run at count n:
        // n = 1 gives a counter of 1 afterwards.
        ParkBossShotTables();
        boss1.phaseCounter = n - 1;
        RunBoss1Timeline();
    }
    static void RunBoss2At(int n) {
        ParkBossShotTables();
        boss2.phaseCounter = n - 1;
        RunBoss2Timeline();
    }
};

// The line-volley patterns (1 = 01 ...) that are flying after a frame.
std::vector<int> ArmedVolleys(int firstPattern, int count) {
    // Returns the 1-based numbers of the patterns whose record 0 is active. Boss 1's ten patterns
    // start at entry 0, and boss 2's twelve start at entry 10.
    std::vector<int> armed;
    for (int p = 0; p < count; ++p) {
        if (kLineVolleyPatterns[firstPattern + p].table[0].active == 1) armed.push_back(p + 1);
    }
    return armed;
}

// Boss 1 attacks only with hit points below 1010 and above 0: 1010 holds, 1009.5 runs, 0 holds and
// 0.5 runs. Boss 2's bounds are 980 and 0. A running timeline takes the counter from 349 to 389
// over 40 frames.
TEST_F(Timelines, AnUndamagedOrDefeatedBossNeverAttacks) {
    struct {
        BossRecord* boss;
        void (*run)();
        float hitPoints;
        bool runs;
    } cases[] = {
        {&boss1, RunBoss1Timeline, 1020.0f, false}, {&boss1, RunBoss1Timeline, 1010.0f, false},
        {&boss1, RunBoss1Timeline, 1009.5f, true},  {&boss1, RunBoss1Timeline, 0.0f, false},
        {&boss1, RunBoss1Timeline, 0.5f, true},     {&boss2, RunBoss2Timeline, 1000.0f, false},
        {&boss2, RunBoss2Timeline, 980.0f, false},  {&boss2, RunBoss2Timeline, 979.0f, true},
        {&boss2, RunBoss2Timeline, -3.0f, false},
    };
    for (const auto& c : cases) {
        c.boss->phaseCounter = 349;
        c.boss->hitPoints = c.hitPoints;
        ParkBossShotTables();
        for (int f = 0; f < 40; ++f) c.run();
        EXPECT_EQ(c.boss->phaseCounter, c.runs ? 389 : 349) << c.hitPoints;
    }
    // Boss 2's volleys open at 350: they fly only when the timeline ran.
    EXPECT_EQ(boss2LineVolley01[0].active, 0);
}

// Each family's count is read before and after the frame. Only fan 04 and spirals 03 and 04 move,
// and the spread's timer stays at 0.
TEST_F(Timelines, Boss1FirstCountRunsTheFanAndTwoSpiralsOnly) {
    // The other families keep their own counts: compare steps, not values.
    const int s1 = boss1Spiral01Counter;
    const int s3 = boss1Spiral03Counter;
    const int s4 = boss1Spiral04Counter;
    const int fan = boss1AimedFan04[0].timer;
    RunBoss1At(1);
    EXPECT_EQ(boss1.phaseCounter, 1);
    EXPECT_TRUE(ArmedVolleys(0, 10).empty());
    EXPECT_EQ(boss1Spread01[0].timer, 0);
    EXPECT_NE(boss1AimedFan04[0].timer, fan);
    EXPECT_NE(boss1Spiral03Counter, s3);
    EXPECT_NE(boss1Spiral04Counter, s4);
    EXPECT_EQ(boss1Spiral01Counter, s1);
}

TEST_F(Timelines, Boss1WrapsAfter4300) {
    const int spiral01 = boss1Spiral01Counter;
    // The frame at 4300 still acts (spiral 01 steps), then the counter wraps to 0.
    RunBoss1At(4300);
    EXPECT_EQ(boss1.phaseCounter, 0);
    EXPECT_NE(boss1Spiral01Counter, spiral01);
    RunBoss1Timeline();
    EXPECT_EQ(boss1.phaseCounter, 1);
    boss1.phaseCounter = 4300;  // a count already past the end wraps too
    // 4300 steps to 4301, past the end, and wraps to 0 as well.
    RunBoss1Timeline();
    EXPECT_EQ(boss1.phaseCounter, 0);
}

// The windows and their gates: at count 100, mode 1 arms volleys 2 and 10, while mode 2 or option
// 1 adds 1 and 9. At 450 only option 1 arms anything (1 and 9). Count 201 arms nothing even with
// both gates open. Each case runs on freshly parked tables, so the list shows only that frame's
// firing.
TEST_F(Timelines, Boss1LineVolleyWindowsAndGates) {
    struct {
        int n, mode, option;
        std::vector<int> armed;
    } cases[] = {
        {99, 1, 0, {}},
        {100, 1, 0, {2, 10}},
        {100, 2, 0, {1, 2, 9, 10}},
        {100, 1, 1, {1, 2, 9, 10}},
        {170, 1, 0, {2, 3, 4, 5, 6, 7, 8, 10}},
        {200, 1, 0, {3, 4, 5, 6, 7, 8}},
        {200, 2, 0, {1, 3, 4, 5, 6, 7, 8, 9}},
        {201, 2, 1, {}},
        {400, 1, 0, {}},
        {450, 1, 1, {1, 9}},
        {501, 2, 0, {}},
        {600, 1, 0, {2, 10}},
        {720, 1, 0, {2, 3, 4, 5, 6, 7, 8, 10}},
        {760, 1, 0, {3, 4, 5, 6, 7, 8}},
        {761, 1, 0, {}},
        {1100, 1, 0, {3, 4, 5, 6, 7, 8}},
        {1400, 1, 0, {3, 4, 5, 6, 7, 8}},
        {1401, 1, 0, {}},
        {2300, 1, 0, {2, 10}},
        {2801, 1, 0, {}},
        {3600, 1, 0, {2, 3, 4, 5, 6, 7, 8, 10}},
        {3601, 1, 0, {3, 4, 5, 6, 7, 8}},
        {4250, 1, 0, {3, 4, 5, 6, 7, 8}},
        {4251, 2, 1, {}},
    };
    for (const auto& c : cases) {
        gameMode = c.mode;
        gameOption = c.option;
        RunBoss1At(c.n);
        EXPECT_EQ(ArmedVolleys(0, 10), c.armed) << "n " << c.n;
    }
}

TEST_F(Timelines, Boss1SpreadRunsOnlyInItsWindow) {
    for (int n : {899, 900, 1000, 1100, 1101}) {
        RunBoss1At(n);
        // Inside the window (900 to 1100 inclusive) one scheduler call leaves the timer at 1.
        EXPECT_EQ(boss1Spread01[0].timer, (n >= 900 && n <= 1100) ? 1 : 0) << n;
    }
}

TEST_F(Timelines, Boss1BeamsNeedLevelTwoOrThree) {
    for (int level : {1, 2, 3}) {
        gameLevel = level;
        const int before = boss1Beam01[0].timer;
        RunBoss1At(20);
        // The check compares steps, not values: beam 01's timer moves at count 20 only at level 2
        // or 3.
        EXPECT_EQ(boss1Beam01[0].timer != before, level >= 2) << level;
    }
}

TEST_F(Timelines, Boss2FirstCountArmsTheNineDrops) {
    RunBoss2At(1);
    EXPECT_EQ(boss2.phaseCounter, 1);
    // Count 1 arms no volley of boss 2's twelve, but places drops 01 and 09.
    EXPECT_TRUE(ArmedVolleys(10, 12).empty());
    EXPECT_EQ(boss2Drop01[0].active, 1);
    EXPECT_EQ(boss2Drop09[0].active, 1);
}

// At levels 1 and 2 the cycle wraps to 0 after count 2300. At level 3 the counter keeps 3709 and
// wraps at 3710.
TEST_F(Timelines, Boss2CycleFollowsTheLevel) {
    struct {
        int level, n, after;
    } cases[] = {
        {1, 2300, 0}, {2, 2300, 0}, {3, 2300, 2300}, {3, 3709, 3709}, {3, 3710, 0},
    };
    for (const auto& c : cases) {
        gameLevel = c.level;
        RunBoss2At(c.n);
        EXPECT_EQ(boss2.phaseCounter, c.after) << c.level << " " << c.n;
    }
    // At level 3 both window 18 (a fan) and window 25 (beams) run at 2300.
    gameLevel = 3;
    const int fan = boss2AimedFan02[0].timer;
    const int beam = boss2Beam04[0].timer;
    RunBoss2At(2300);
    EXPECT_NE(boss2AimedFan02[0].timer, fan);
    EXPECT_NE(boss2Beam04[0].timer, beam);
}

TEST_F(Timelines, Boss2LineVolleysFireAllTwelveInTheirWindows) {
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int n : {349, 350, 380, 381, 799, 800, 900, 901}) {
        RunBoss2At(n);
        // All twelve volleys fire together in 350 to 380 and in 800 to 900, both inclusive.
        const bool open = (n >= 350 && n <= 380) || (n >= 800 && n <= 900);
        EXPECT_EQ(ArmedVolleys(10, 12), open ? all : std::vector<int>{}) << n;
    }
}

// Each step is record 0's timer after one frame on parked tables, so 2 means the scheduler ran
// twice. That happens where two windows meet: at count 250 for Spread02 to Spread05, and at 700
// for Spread02 and Spread03.
TEST_F(Timelines, Boss2SpreadAndRowSchedulersRunOnceOrTwicePerFrame) {
    // Timer steps of Spread01..05 and Row01..02 in one frame at count n.
    struct {
        int n;
        int steps[7];
    } cases[] = {
        {199, {0, 0, 0, 0, 0, 0, 0}},  {200, {0, 1, 1, 1, 1, 0, 0}},
        {250, {0, 2, 2, 2, 2, 0, 0}},  {251, {0, 1, 1, 1, 1, 0, 0}},
        {400, {0, 1, 1, 1, 1, 0, 0}},  {401, {0, 0, 0, 0, 0, 0, 0}},
        {450, {1, 0, 0, 0, 0, 0, 0}},  {500, {1, 1, 1, 0, 0, 0, 0}},
        {580, {0, 1, 1, 0, 0, 1, 1}},  {700, {0, 2, 2, 0, 0, 1, 1}},
        {701, {0, 1, 1, 0, 0, 0, 0}},  {750, {0, 1, 1, 1, 1, 0, 0}},
        {1000, {0, 1, 1, 1, 1, 0, 0}}, {1001, {0, 0, 0, 1, 1, 0, 0}},
        {1100, {0, 0, 0, 1, 1, 1, 1}}, {1301, {0, 0, 0, 0, 0, 0, 0}},
    };
    const TimedShot* tables[7] = {boss2Spread01, boss2Spread02, boss2Spread03, boss2Spread04,
                                  boss2Spread05, boss2Row01,    boss2Row02};
    for (const auto& c : cases) {
        RunBoss2At(c.n);
        for (int t = 0; t < 7; ++t) EXPECT_EQ(tables[t][0].timer, c.steps[t]) << "n " << c.n << " table " << t;
    }
}

TEST_F(Timelines, TheDoubleCallAtTheMeetingCountStillFiresItsFirstValue) {
    // Boss2Spread04's first group fires at count 10: bring the count to 9
    // just before the frame at n = 250, which steps it to 10 and then 11.
    for (int f = 0; f < 9; ++f) ScheduleBoss2Spread04();
    boss2.phaseCounter = 249;
    RunBoss2Timeline();
    // The hand-made count of 9 carries into the frame at 250. The first call reaches 10 and places
    // group 0; the second makes it 11.
    EXPECT_EQ(boss2Spread04[0].timer, 11);
    EXPECT_EQ(boss2Spread04[0].active, 1);
}

TEST_F(Timelines, TheCounterHoldsWhileTheBossIsAboveTheBound) {
    boss1.phaseCounter = 123;
    boss1.hitPoints = 1020.0f;
    RunBoss1Timeline();
    // 1020 is above the 1010 bound, so the counter holds; 1000 is below it, so the next frame
    // steps to 124.
    EXPECT_EQ(boss1.phaseCounter, 123);
    boss1.hitPoints = 1000.0f;
    RunBoss1Timeline();
    EXPECT_EQ(boss1.phaseCounter, 124);
}

}  // namespace
