// Spirals and the first stage's angled tables: the counter's cycle, the
// direction of each shot, forward and reverse flight, the retire bounds (with
// the fixed bounds of the later blocks), hits, and Stage1Angled01 parking the
// shot that hits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "shots/spirals_angled.h"
#include "tests/shots/shot_test_support.h"

namespace {

// Degrees to radians: the spirals' stored angles are compared in radians.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class SpiralsAngled : public shot_test::StageShotTest {
protected:
    void SetUp() override {
        // Seed 17, every stage table parked, the ship dead at its new-game place and no time
        // passing; boss 1's muzzle then sits at (fieldLeft - 20, 40), the point each expected
        // start is measured from.
        ResetStage(17);
        PlaceBoss1();
    }
};

// Trace of the cycle: calls 1 to 9 fire nothing, and each tenth count fires the next record, so
// count 10 gives record 0 and count 350 gives record 34 (35 shots). Record 35 would need count
// 360, but the counter goes from 359 back to 10, so record 35 never fires.
TEST_F(SpiralsAngled, TheCounterFiresOneShotPerTenCallsAndWrapsToTen) {
    for (int call = 1; call <= 9; ++call) ScheduleBoss1Spiral02();
    EXPECT_EQ(boss1Spiral02[0].active, 0);
    ScheduleBoss1Spiral02();
    EXPECT_EQ(boss1Spiral02Counter, 10);
    EXPECT_EQ(boss1Spiral02[0].active, 1);
    EXPECT_EQ(boss1Spiral02[1].active, 0);
    for (int call = 11; call <= 350; ++call) ScheduleBoss1Spiral02();
    for (int k = 0; k <= 34; ++k) EXPECT_EQ(boss1Spiral02[k].active, 1) << k;
    EXPECT_EQ(boss1Spiral02[35].active, 0);
    // Record 0 has flown out; the call after 359 sets the counter to 10 and
    // fires it again.  Record 35 never comes.
    ParkShot(boss1Spiral02[0]);
    // Counts 351 to 359 are not multiples of ten, so record 0 stays parked.
    for (int call = 351; call <= 359; ++call) ScheduleBoss1Spiral02();
    EXPECT_EQ(boss1Spiral02Counter, 359);
    EXPECT_EQ(boss1Spiral02[0].active, 0);
    // The 360th call wraps the counter to 10, the count of record 0, so the parked record 0 is
    // fired again.
    ScheduleBoss1Spiral02();
    EXPECT_EQ(boss1Spiral02Counter, 10);
    EXPECT_EQ(boss1Spiral02[0].active, 1);
    EXPECT_EQ(boss1Spiral02[35].active, 0);
    // Each spiral keeps a counter of its own.
    EXPECT_EQ(boss1Spiral01Counter, 0);
}

// After 40 calls, records 0 to 3 are placed. Each starts mx right of boss1.x and 130 below the
// muzzle height of 40, at speed 110, with angle sign * k * 10 degrees. For example, Spiral03's
// record 2 gets -20 degrees, about -0.349 rad.
TEST_F(SpiralsAngled, ShotsStartAtTheMuzzleAndTurnTenDegreesEachWithTheSpiralsSign) {
    struct {
        const char* name;
        void (*schedule)();
        const SpiralShot* table;
        float mx;
        int sign;
    } cases[] = {
        {"Boss1Spiral01", ScheduleBoss1Spiral01, boss1Spiral01, 210.0f, -1},
        {"Boss1Spiral02", ScheduleBoss1Spiral02, boss1Spiral02, 210.0f, +1},
        {"Boss1Spiral03", ScheduleBoss1Spiral03, boss1Spiral03, 120.0f, -1},
        {"Boss1Spiral04", ScheduleBoss1Spiral04, boss1Spiral04, 300.0f, +1},
        {"Boss1Spiral05", ScheduleBoss1Spiral05, boss1Spiral05, 120.0f, +1},
        {"Boss1Spiral06", ScheduleBoss1Spiral06, boss1Spiral06, 300.0f, -1},
    };
    // The cases run one after another without a reset; each spiral has its own counter and table,
    // so earlier cases leave later ones at count 0.
    for (const auto& c : cases) {
        for (int call = 1; call <= 40; ++call) c.schedule();
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(c.table[k].x, boss1.x + c.mx) << c.name;
            EXPECT_FLOAT_EQ(c.table[k].y, 40.0f + 130.0f) << c.name;
            EXPECT_FLOAT_EQ(c.table[k].speed, 110.0f) << c.name;
            EXPECT_NEAR(c.table[k].angle, c.sign * k * 10.0 * kDeg, 1e-6) << c.name << " " << k;
        }
    }
}

// After 100 calls, records 0 to 9 are placed. Half a second at speed 110 moves each shot 55.
// Record 0 (angle 0) shifts x by +55 or -55, and the sign of vx matches the spiral's sign: the
// negative spirals fly against their angle. Record 9 sits at +90 or -90 degrees, keeps its x and
// falls 55 in every case.
TEST_F(SpiralsAngled, ReverseSpiralsFlyAgainstTheirAngle) {
    struct {
        const char* name;
        void (*schedule)();
        void (*move)();
        const SpiralShot* table;
        float vx;  // shot 0 has angle 0
    } cases[] = {
        {"Boss1Spiral01", ScheduleBoss1Spiral01, MoveBoss1Spiral01, boss1Spiral01, -110.0f},
        {"Boss1Spiral02", ScheduleBoss1Spiral02, MoveBoss1Spiral02, boss1Spiral02, 110.0f},
        {"Boss1Spiral03", ScheduleBoss1Spiral03, MoveBoss1Spiral03, boss1Spiral03, -110.0f},
        {"Boss1Spiral04", ScheduleBoss1Spiral04, MoveBoss1Spiral04, boss1Spiral04, 110.0f},
        {"Boss1Spiral05", ScheduleBoss1Spiral05, MoveBoss1Spiral05, boss1Spiral05, 110.0f},
        {"Boss1Spiral06", ScheduleBoss1Spiral06, MoveBoss1Spiral06, boss1Spiral06, -110.0f},
    };
    for (const auto& c : cases) {
        for (int call = 1; call <= 100; ++call) c.schedule();
        const float x0 = c.table[0].x;
        const float x9 = c.table[9].x, y9 = c.table[9].y;  // 90 degrees: straight down or up
        frameTime = 0.5f;
        c.move();
        // Back to the fixture's stopped clock before the next case schedules.
        frameTime = 0.0f;
        EXPECT_NEAR(c.table[0].x, x0 + 0.5f * c.vx, 1e-3f) << c.name;
        EXPECT_NEAR(c.table[9].x, x9, 1e-3f) << c.name;
        // Spiral 02's shot 9 at +90 degrees flies down; 01's at -90 reversed also down.
        EXPECT_NEAR(c.table[9].y, y9 + 55.0f, 1e-3f) << c.name;
    }
}

// Record 1 fires at count 20 and is marked while still active. The wrap at call 360 brings count
// 20 round again at call 370, and the test expects the record left as it was, so an active
// record's slot is skipped.
TEST_F(SpiralsAngled, AShotStillFlyingLeavesAGapInTheNextTurn) {
    for (int call = 1; call <= 30; ++call) ScheduleBoss1Spiral05();
    boss1Spiral05[1].x = 77.0f;
    for (int call = 31; call <= 360 + 20; ++call) ScheduleBoss1Spiral05();
    EXPECT_FLOAT_EQ(boss1Spiral05[1].x, 77.0f);
}

// Speed 0 keeps the shot still, so only the retire test acts. The bounds are inclusive: a shot
// stays on [-20, screenWidth] x [-20, screenHeight] and retires a tenth past either edge.
TEST_F(SpiralsAngled, BoundsHitsAndClearAllShots) {
    struct {
        float x, y;
        bool stays;
    } bounds[] = {
        {-20.0f, 100.0f, true},
        {-20.1f, 100.0f, false},
        {100.0f, -20.0f, true},
        {100.0f, -20.1f, false},
        {static_cast<float>(screenWidth), 100.0f, true},
        {screenWidth + 0.1f, 100.0f, false},
        {100.0f, static_cast<float>(screenHeight), true},
        {100.0f, screenHeight + 0.1f, false},
    };
    for (const auto& b : bounds) {
        SpiralShot& s = boss1Spiral03[6];
        s.active = 1;
        s.speed = 0.0f;
        s.x = b.x;
        s.y = b.y;
        MoveBoss1Spiral03();
        EXPECT_EQ(s.active, b.stays ? 1 : 0) << b.x << "," << b.y;
        // Each case reuses record 6, so it is parked before the next one.
        ParkShot(s);
    }
    struct {
        float ox, oy;
        bool hits;
    } hits[] = {{10.0f, 20.0f, true}, {30.0f, 30.0f, true}, {9.9f, 25.0f, false}, {20.0f, 30.1f, false}};
    // Hit offsets from the ship: the corners (10, 20) and (30, 30) both hit, while 9.9 in x or
    // 30.1 in y misses. A hit leaves the shot active.
    for (const auto& h : hits) {
        playerAlive = 1;
        SpiralShot& s = boss1Spiral04[2];
        s.active = 1;
        s.speed = 0.0f;
        s.x = playerX + h.ox;
        s.y = playerY + h.oy;
        MoveBoss1Spiral04();
        EXPECT_EQ(playerAlive, h.hits ? 0 : 1) << h.ox << "," << h.oy;
        EXPECT_EQ(s.active, 1);
        ParkShot(s);
    }
    playerAlive = 1;
    SpiralShot& s = boss1Spiral04[2];
    s.active = 1;
    s.speed = 0.0f;
    s.x = playerX + 20.0f;
    s.y = playerY + 25.0f;
    // The shot lies inside the hit box, yet the ship survives and the shot is retired: clear-all
    // takes effect before the hit test.
    clearAllShots = 1;
    MoveBoss1Spiral04();
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(playerAlive, 1);
}

TEST_F(SpiralsAngled, Stage1Angled01ParksTheShotThatHitsAndTestsNoFurther) {
    // Records 3 and 8 are both still (speed 0) inside the hit box at offset (15, 25).
    playerAlive = 1;
    for (int i : {3, 8}) {
        stage1Angled01[i].active = 1;
        stage1Angled01[i].speed = 0.0f;
        stage1Angled01[i].angle = 0.0f;
        stage1Angled01[i].x = playerX + 15.0f;
        stage1Angled01[i].y = playerY + 25.0f;
    }
    MoveStage1Angled01();
    EXPECT_EQ(playerAlive, 0);
    EXPECT_EQ(stage1Angled01[3].active, 0);
    // The hit shot is parked at (-500, 2550), the same place the bottom retire uses in the
    // spreads.
    EXPECT_FLOAT_EQ(stage1Angled01[3].x, -500.0f);
    EXPECT_FLOAT_EQ(stage1Angled01[3].y, 2550.0f);
    // One hit per call: the second shot on the ship was not tested.
    EXPECT_EQ(stage1Angled01[8].active, 1);
    // A flying shot that misses moves forward and stays.
    stage1Angled01[8].speed = 100.0f;
    frameTime = 0.5f;
    // With angle 0 and speed 100, half a second moves record 8 forward 50, from offset 15 to
    // offset 65.
    MoveStage1Angled01();
    EXPECT_NEAR(stage1Angled01[8].x, playerX + 65.0f, 1e-3f);
    EXPECT_EQ(stage1Angled01[8].active, 1);
}

// The first block of Stage1Angled03 (records 0 and 35) uses the screen-size bounds. Records 40, 72
// and 100 stay up to 640 in x and 480 in y, and -20 at the top-left corner. Record 71 retires at
// -20.5.
TEST_F(SpiralsAngled, LaterBlocksOfTheStageTablesRetireAtFixedBounds) {
    struct {
        int record;
        float x, y;
        bool stays;
    } cases[] = {
        {40, 640.0f, 100.0f, true},
        {40, 640.5f, 100.0f, false},
        {100, 100.0f, 480.0f, true},
        {100, 100.0f, 480.5f, false},
        {72, -20.0f, -20.0f, true},
        {71, -20.5f, 100.0f, false},
        {0, static_cast<float>(screenWidth), static_cast<float>(screenHeight), true},
        {35, screenWidth + 0.5f, 100.0f, false},
    };
    for (const auto& c : cases) {
        // With speed 0 the position stays where it was set, so only the bounds decide.
        SpiralShot& s = stage1Angled03[c.record];
        s.active = 1;
        s.speed = 0.0f;
        s.x = c.x;
        s.y = c.y;
        MoveStage1Angled03();
        EXPECT_EQ(s.active, c.stays ? 1 : 0) << c.record << ": " << c.x << "," << c.y;
        ParkShot(s);
    }
    // The even tables fly in reverse.
    SpiralShot& r = stage1Angled06[50];
    r.active = 1;
    r.angle = 0.0f;
    r.speed = 100.0f;
    r.x = 300.0f;
    r.y = 300.0f;
    frameTime = 0.5f;
    MoveStage1Angled06();
    EXPECT_NEAR(r.x, 250.0f, 1e-3f);
}

// Records 35 and 107 are parked by the fixture. The draws still step them along their strips:
// frame 23 wraps to 0 on a 24-frame strip, and 4 becomes 5.
TEST_F(SpiralsAngled, DrawsStepTheStripOfEveryRecord) {
    boss1Spiral01[35].animFrame = 23;
    stage1Angled07[107].animFrame = 4;
    DrawBoss1Spiral01();
    DrawStage1Angled07();
    EXPECT_EQ(boss1Spiral01[35].animFrame, 0);
    EXPECT_EQ(stage1Angled07[107].animFrame, 5);
}

}  // namespace
