// The line volleys: arming from the muzzle, the string of five along one ray,
// volley retirement with the slowest shot, re-arming, hits and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/line_volleys.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "shots/patterns.h"
#include "tests/shots/shot_test_support.h"

using shot_test::FrameOf;

namespace {

// Tests the five-record line volleys. An Arm function places all five records at the boss muzzle,
// aimed at the player, with speeds rising by index. The matching Move advances them and retires
// the whole volley in place once record 0, the slowest, leaves its bounds. The fixture seeds the
// random source, parks every boss shot table, places the player and moves both bosses left so
// every muzzle lands inside the screen. A second group of tests renders through the headless
// platform and compares whole frames against explicit Blit calls.
class LineVolleys : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(1234);
        ParkBossShotTables();
        shot_test::PlacePlayer(1, 0.016f);
        // Every muzzle inside the screen in every display profile.
        boss1.x = -20.0f;
        boss1.y = 40.0f;
        boss2.x = -40.0f;
        boss2.y = 30.0f;
    }
};

TEST_F(LineVolleys, ArmSetsAllFiveFlyingFromTheMuzzleAtTheBossSpeeds) {
    ArmBoss1LineVolley02();
    const float speeds[5] = {260.0f, 280.0f, 300.0f, 320.0f, 340.0f};
    for (int k = 0; k < 5; ++k) {
        const LineShot& s = boss1LineVolley02[k];
        EXPECT_EQ(s.active, 1);
        // Boss1LineVolley02's muzzle is 205 right of the boss and 100 below it, so with boss1.x at
        // -20 it lands at x 85.
        EXPECT_FLOAT_EQ(s.x, 85.0f);  // (-20 + 205) - 100
        EXPECT_FLOAT_EQ(s.y, 140.0f);
        EXPECT_FLOAT_EQ(s.speed, speeds[k]);
        // aim point (165, 415): dx 80, dy 275
        EXPECT_FLOAT_EQ(s.angle, static_cast<float>(std::atan(275.0 / 80.0)));
    }
    ArmBoss2LineVolley04();
    const float speeds2[5] = {170.0f, 200.0f, 230.0f, 250.0f, 270.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(boss2LineVolley04[k].x, 75.0f);  // (-40 + 235) - 120
        EXPECT_FLOAT_EQ(boss2LineVolley04[k].y, 130.0f);
        EXPECT_FLOAT_EQ(boss2LineVolley04[k].speed, speeds2[k]);
    }
}

// aim is the aim point's x offset from the player. offset is the radians a member adds to its aim
// angle, so a volley can fly off the aim line by a fixed turn.
struct OffsetCase {
    void (*arm)();
    const LineShot* table;
    float muzzleX;
    float aim;
    float offset;
};

TEST_F(LineVolleys, StraightBelowTheMuzzleEachMemberTurnsByItsOffset) {
    const OffsetCase cases[] = {
        {ArmBoss1LineVolley03, boss1LineVolley03, 65.0f, 15.0f, kDeg18},
        {ArmBoss1LineVolley04, boss1LineVolley04, 65.0f, 9.0f, 0.0f},
        {ArmBoss1LineVolley05, boss1LineVolley05, 65.0f, 9.0f, -kDeg18},
        {ArmBoss1LineVolley09, boss1LineVolley09, 310.0f, 20.0f, 0.0f},
        {ArmBoss2LineVolley03, boss2LineVolley03, 315.0f, 15.0f, kDeg36},
        {ArmBoss2LineVolley10, boss2LineVolley10, 315.0f, 15.0f, -kDeg54},
    };
    for (const OffsetCase& c : cases) {
        // With the aim point directly below the muzzle the aim angle is pi/2, and the table must
        // hold pi/2 + offset; directly above, it must hold the same plus pi.
        playerX = c.muzzleX - c.aim;  // the aim point lies straight below the muzzle
        playerY = 500.0f;
        c.arm();
        EXPECT_FLOAT_EQ(c.table[0].x, c.muzzleX);
        EXPECT_FLOAT_EQ(c.table[0].angle, kHalfPi + c.offset);
        // ... and straight above it: the volley flies up.
        ParkBossShotTables();
        playerY = -400.0f;
        c.arm();
        EXPECT_FLOAT_EQ(c.table[0].angle, (kHalfPi + c.offset) + kPi);
        ParkBossShotTables();
    }
}

TEST_F(LineVolleys, StaysActiveUntilTheSlowestShotLeavesThenRearmsOnTheNextFrame) {
    // Aim straight right along the muzzle's row: the shots leave at the
    // screen's right edge.
    boss1.x = -200.0f;
    // Aiming along the muzzle's row, since aim offset 15 matches the 15 taken off playerY, sends
    // all five records right, so they leave at the screen's right edge.
    playerX = 900.0f;
    playerY = 140.0f - 15.0f;
    ArmBoss1LineVolley07();  // muzzle (125, 140)
    frameTime = 0.05f;
    int frames = 0;
    bool fastOutWhileSlowIn = false;
    // The 1000-frame cap only stops the loop if the volley is never retired.
    while (boss1LineVolley07[0].active == 1 && frames < 1000) {
        MoveBoss1LineVolley07();
        ++frames;
        // The fastest record, 4, passes the right edge while the slowest, 0, is still inside;
        // record 4 must still be active, because only record 0 retires the volley.
        if (boss1LineVolley07[4].x > static_cast<float>(screenWidth) &&
            boss1LineVolley07[0].x <= static_cast<float>(screenWidth)) {
            fastOutWhileSlowIn = true;
            EXPECT_EQ(boss1LineVolley07[4].active, 1);
        }
    }
    EXPECT_TRUE(fastOutWhileSlowIn);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(boss1LineVolley07[k].active, 0);
        // Retirement clears the flags but leaves the positions where the records left the screen.
        EXPECT_GT(boss1LineVolley07[k].x, static_cast<float>(screenWidth));  // retired in place
    }
    EXPECT_GT(boss1LineVolley07[0].x, static_cast<float>(screenWidth));
    // The next armer call fires a new volley from the muzzle.
    ArmBoss1LineVolley07();
    EXPECT_EQ(boss1LineVolley07[0].active, 1);
    EXPECT_FLOAT_EQ(boss1LineVolley07[0].x, 125.0f);
}

TEST_F(LineVolleys, ArmerLeavesAFlyingVolleyAlone) {
    ArmBoss1LineVolley10();
    MoveBoss1LineVolley10();
    const float x = boss1LineVolley10[0].x;
    // The boss is moved so that any re-arm would show up as a new muzzle x; the flying volley's
    // record 0 must keep its position.
    boss1.x += 50.0f;
    ArmBoss1LineVolley10();
    EXPECT_FLOAT_EQ(boss1LineVolley10[0].x, x);
}

TEST_F(LineVolleys, RecordZeroExactlyOnABoundKeepsTheVolley) {
    // With a frame time of 0 the move does not shift record 0, so each case tests exactly the
    // position written.
    frameTime = 0.0f;
    ArmBoss1LineVolley02();
    struct {
        float x, y;
        bool keeps;
    } cases[] = {
        {static_cast<float>(screenWidth), 100.0f, true},
        {static_cast<float>(screenWidth) + 0.01f, 100.0f, false},
        {-30.0f, 100.0f, true},
        {-30.01f, 100.0f, false},
        {100.0f, static_cast<float>(screenHeight), true},
        {100.0f, static_cast<float>(screenHeight) + 0.01f, false},
        {100.0f, -30.0f, true},
        {100.0f, -30.01f, false},
    };
    for (const auto& c : cases) {
        // The previous case may have retired the volley, so all five flags are set again before
        // each move.
        for (int k = 0; k < 5; ++k) boss1LineVolley02[k].active = 1;
        boss1LineVolley02[0].x = c.x;
        boss1LineVolley02[0].y = c.y;
        MoveBoss1LineVolley02();
        // Record 0 alone decides: on a bound (right and bottom at the screen edge, left and top at
        // -30) all five stay active, and 0.01 beyond retires all five.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(boss1LineVolley02[k].active, c.keeps ? 1 : 0);
        EXPECT_FLOAT_EQ(boss1LineVolley02[0].x, c.x);  // in place
    }
}

TEST_F(LineVolleys, StripMembersRetireWithTheirOwnMargin) {
    frameTime = 0.0f;
    ArmBoss1LineVolley01();
    // Strip members use a 20 margin: -20 keeps the record and -20.5 retires it.
    boss1LineVolley01[0].x = -20.0f;
    MoveBoss1LineVolley01();
    EXPECT_EQ(boss1LineVolley01[0].active, 1);
    boss1LineVolley01[0].x = -20.5f;
    MoveBoss1LineVolley01();
    EXPECT_EQ(boss1LineVolley01[0].active, 0);
}

TEST_F(LineVolleys, AHitLeavesTheShotFlyingAndOnlyOneHitsPerFrame) {
    frameTime = 0.0f;
    ArmBoss1LineVolley02();
    ArmBoss1LineVolley10();
    // Record 2 sits on the far corner of the box, record 0 of the other volley too.
    boss1LineVolley02[2].x = playerX + 30.0f;
    boss1LineVolley02[2].y = playerY + 10.0f;
    boss1LineVolley10[0].x = playerX;
    boss1LineVolley10[0].y = playerY + 30.0f;
    MoveBoss1LineVolley02();
    EXPECT_EQ(playerAlive, 0);
    EXPECT_EQ(boss1LineVolley02[2].active, 1);
    playerAlive = 1;
    MoveBoss1LineVolley10();
    EXPECT_EQ(playerAlive, 0);  // the other box end hits too
    // With the player down, nothing tests.
    playerAlive = 0;
    MoveBoss1LineVolley02();
    EXPECT_EQ(playerAlive, 0);
    // Just outside the box: no hit.
    playerAlive = 1;
    // Just 0.01 left of the box's near edge is a miss.
    boss1LineVolley02[2].x = playerX - 0.01f;
    MoveBoss1LineVolley02();
    EXPECT_EQ(playerAlive, 1);
}

TEST_F(LineVolleys, ClearAllShotsDoesNotRetireAVolley) {
    ArmBoss2LineVolley01();
    clearAllShots = 1;
    MoveBoss2LineVolley01();
    EXPECT_EQ(boss2LineVolley01[0].active, 1);
}

TEST_F(LineVolleys, StripDrawAdvancesEveryRecordAndWrapsAtSeven) {
    // The strip counters start at 5, 5, 6, 6, 7. A draw adds one and sends 7 or more back to 0,
    // giving 6, 6, 0, 0, 0.
    for (int k = 0; k < 5; ++k) boss1LineVolley09[k].animFrame = 5 + k / 2;  // 5, 5, 6, 6, 7
    DrawBoss1LineVolley09();
    const int expected[5] = {6, 6, 0, 0, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(boss1LineVolley09[k].animFrame, expected[k]);
    // The single-picture members leave animFrame alone.
    const int before = boss1LineVolley02[0].animFrame;
    DrawBoss1LineVolley02();
    EXPECT_EQ(boss1LineVolley02[0].animFrame, before);
}

TEST_F(LineVolleys, ResetParksEveryRecordWithASmallAnimFrame) {
    // A volley is armed first so that the reset has active records to park; the reset must also
    // leave each animFrame in 0..9.
    ArmBoss2LineVolley12();
    ParkBossShotTables();
    for (const LineVolleyPattern& p : kLineVolleyPatterns) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(p.table[k].active, 0);
            EXPECT_FLOAT_EQ(p.table[k].x, -500.0f);
            EXPECT_FLOAT_EQ(p.table[k].y, 2550.0f);
            EXPECT_FLOAT_EQ(p.table[k].angle, kParkAngle);
            EXPECT_FLOAT_EQ(p.table[k].speed, 0.0f);
            EXPECT_GE(p.table[k].animFrame, 0);
            EXPECT_LT(p.table[k].animFrame, 10);
        }
    }
}

}  // namespace

// ---- what the draw routines put on the screen

namespace {

// The active flags alternate between 0 and 1 to show that drawing ignores them. The fractional
// positions show whole-pixel truncation, so 20.9 draws at 20 and 250.5 at 250. The cells step by
// one per record, modulo 7.
void PlaceVolley(LineShot* table, int firstFrame) {
    for (int k = 0; k < 5; ++k) {
        table[k].active = k % 2;  // drawn whatever the flag says
        table[k].x = fieldLeft + 20.9f + 60.0f * k;
        table[k].y = 250.5f - 30.0f * k;
        table[k].animFrame = (firstFrame + k) % 7;
    }
}

TEST(LineVolleyFrames, StripAndSinglePictureMembersDrawEveryRecord) {
    // The headless display must start before FrameOf can capture anything. The frame must differ
    // from all zeros, so an empty draw cannot pass.
    ASSERT_TRUE(pf::headless::StartProgram());
    SeedRandom(11);
    ParkBossShotTables();
    PlaceVolley(boss1LineVolley01, 3);
    const std::vector<uint8_t> strip = FrameOf(DrawBoss1LineVolley01);
    ASSERT_FALSE(strip.empty());
    EXPECT_NE(strip, std::vector<uint8_t>(strip.size(), 0));
    EXPECT_EQ(strip, FrameOf([] {
                  for (int k = 0; k < 5; ++k) {
                      const int cell = (3 + k) % 7;
                      // A strip member draws cell (3 + k) mod 7 as a 20-wide slice starting at 20
                      // * cell.
                      elDraw::Blit(fieldLeft + 20 + 60 * k, 250 - 30 * k, VAL201, 20 * cell, 0,
                                   20 * cell + 20, 20);
                  }
              }));
    PlaceVolley(boss2LineVolley07, 0);
    PlaceVolley(boss2LineVolley08, 0);
    // Single-picture members blit the whole 30x30 picture for each record, whatever animFrame
    // holds.
    EXPECT_EQ(FrameOf(DrawBoss2LineVolley07), FrameOf([] {
                  for (int k = 0; k < 5; ++k) {
                      elDraw::Blit(fieldLeft + 20 + 60 * k, 250 - 30 * k, VALL302, 0, 0, 30, 30);
                  }
              }));
    EXPECT_EQ(FrameOf(DrawBoss2LineVolley08), FrameOf([] {
                  for (int k = 0; k < 5; ++k) {
                      elDraw::Blit(fieldLeft + 20 + 60 * k, 250 - 30 * k, VALL301, 0, 0, 30, 30);
                  }
              }));
    // Parking again leaves the tables parked for whatever runs next.
    ParkBossShotTables();
}

}  // namespace
