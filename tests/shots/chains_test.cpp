// Chains: the launch from the muzzle, the turn over the turn timer, the drift
// from the second step on, retiring in place with the steering restored when
// the first segment leaves, hits on every segment, and the re-arming rules.
#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/chains.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "tests/shots/shot_test_support.h"

using shot_test::FrameOf;

namespace {

// The angle checks are worked in double and narrowed to float: kStart, pi/5 or 36 degrees, is the
// launch angle (negative for chain 01, positive for chain 02), and kTurn, pi/140, is what each
// turning frame adds in the direction of that sign.
constexpr double kPiD = 3.14159265358979323846;
const float kStart = static_cast<float>(kPiD / 5.0);
const float kTurn = static_cast<float>(kPiD / 140.0);

class Chains : public shot_test::StageShotTest {
protected:
    void SetUp() override {
        // Every test starts from ResetStage(23) with the boss moved. The muzzles the tests expect,
        // boss2.x + 185 for chain 01 and boss2.x + 285 for chain 02, then follow from boss2.x
        // alone.
        ResetStage(23);
        // Muzzles well inside the screen in every display profile.
        boss2.x = fieldLeft - 120.0f;
        boss2.y = 20.0f;
    }
};

TEST_F(Chains, ArmingLaunchesAllSevenSegmentsFromTheMuzzle) {
    // Segment 0 is the slowest and segment 6 the fastest, so a chain launched from one point
    // stretches out. Both chains use the same speeds and differ only in muzzle and in the sign of
    // the launch angle.
    const float speeds[7] = {163.0f, 171.0f, 178.0f, 184.0f, 188.0f, 191.0f, 193.0f};
    ArmBoss2Chain01();
    ArmBoss2Chain02();
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(boss2Chain01[j].active, 1);
        EXPECT_FLOAT_EQ(boss2Chain01[j].x, boss2.x + 185.0f);
        EXPECT_FLOAT_EQ(boss2Chain01[j].y, boss2.y + 30.0f);
        EXPECT_FLOAT_EQ(boss2Chain01[j].angle, -kStart);
        EXPECT_FLOAT_EQ(boss2Chain01[j].speed, speeds[j]);
        EXPECT_FLOAT_EQ(boss2Chain02[j].x, boss2.x + 285.0f);
        EXPECT_FLOAT_EQ(boss2Chain02[j].angle, kStart);
        EXPECT_FLOAT_EQ(boss2Chain02[j].speed, speeds[j]);
    }
}

TEST_F(Chains, FirstStepMovesWithoutDriftThenTheDriftOfEachRowApplies) {
    ArmBoss2Chain01();
    ArmBoss2Chain02();
    const float x0 = boss2Chain01[0].x, y0 = boss2Chain01[0].y;
    frameTime = 0.1f;
    MoveBoss2Chain01();
    MoveBoss2Chain02();
    // Chain 01 flies against its angle of -36 degrees: to the lower left.
    const double c = std::cos(-kPiD / 5.0), s = std::sin(-kPiD / 5.0);
    // With c = cos(-36°) ≈ 0.809 and s ≈ -0.588, 163 px/s for 0.1 s leaves segment 0 about 13.19
    // px left of x0 and 9.58 px below y0, with no drift added.
    EXPECT_NEAR(boss2Chain01[0].x, x0 - c * 163.0 * 0.1, 1e-3);
    EXPECT_NEAR(boss2Chain01[0].y, y0 - s * 163.0 * 0.1, 1e-3);
    EXPECT_NEAR(boss2Chain01[0].angle, -kStart - kTurn, 1e-6);
    EXPECT_NEAR(boss2Chain02[0].angle, kStart + kTurn, 1e-6);
    // The first step also turns the angle by one kTurn, starts the turn timer (2 after a 0.1 s
    // frame) and stores the drift that applies from the second step on.
    EXPECT_FLOAT_EQ(boss2Chain01[0].turnTimer, 2.0f);
    // Segment 6 of chain 01 stores a driftX of -26, while the table below expects its x to gain 26
    // px/s. The table therefore holds the effective change per second, not the stored field.
    EXPECT_FLOAT_EQ(boss2Chain01[6].driftX, -26.0f);

    // Second step: the motion along the new angle plus the row's drift.
    struct {
        ChainSegment* table;
        int j;
        float driftX, driftY;  // px/s, applied to x and y
        void (*move)();
        int reverse;
    } cases[] = {
        {boss2Chain01, 0, -16.0f, -16.0f, MoveBoss2Chain01, 1},
        {boss2Chain01, 6, 26.0f, 26.0f, MoveBoss2Chain01, 1},
        {boss2Chain02, 0, 16.0f, -16.0f, MoveBoss2Chain02, 0},
        {boss2Chain02, 6, -26.0f, 26.0f, MoveBoss2Chain02, 0},
    };
    // Positions and angles are copied before the second step because the expected motion uses the
    // angle from before this step turned it.
    float before[4][3];
    for (int k = 0; k < 4; ++k) {
        const ChainSegment& seg = cases[k].table[cases[k].j];
        before[k][0] = seg.x;
        before[k][1] = seg.y;
        before[k][2] = seg.angle;
    }
    MoveBoss2Chain01();
    MoveBoss2Chain02();
    for (int k = 0; k < 4; ++k) {
        const ChainSegment& seg = cases[k].table[cases[k].j];
        const double sign = cases[k].reverse ? -1.0 : 1.0;
        const double v = seg.speed;
        // For chain 01's segment 0 this is x - cos(angle) × speed × 0.1 - 1.6: the motion against
        // the angle plus 0.1 s of the -16 px/s row drift.
        EXPECT_NEAR(seg.x, before[k][0] + sign * std::cos(before[k][2]) * v * 0.1 + cases[k].driftX * 0.1, 1e-3) << k;
        EXPECT_NEAR(seg.y, before[k][1] + sign * std::sin(before[k][2]) * v * 0.1 + cases[k].driftY * 0.1, 1e-3) << k;
    }
}

TEST_F(Chains, TheChainTurnsOncePerFrameWhileItsTimerIsAtMostSeventeen) {
    struct {
        float dt;
        int steps;
        int turns;
    } cases[] = {
        {0.05f, 18, 17},   // the timer lands on 17 exactly: that step still turns
        {0.25f, 4, 3},     // 5, 10, 15 turn; 20 does not
        {0.0f, 40, 40},    // a stalled clock turns on every frame
        {1.0f, 1, 0},      // one long frame: 20 is past the turning
    };
    for (const auto& c : cases) {
        ParkStageShotTables();
        ArmBoss2Chain02();
        frameTime = c.dt;
        for (int step = 0; step < c.steps; ++step) MoveBoss2Chain02();
        ASSERT_EQ(boss2Chain02[0].active, 1) << c.dt;
        // All segments turn alike, so segment 3 stands for the chain. After the four 0.25 s steps
        // it has turned 3 times, so its angle is kStart + 3 × kTurn.
        EXPECT_NEAR(boss2Chain02[3].angle, kStart + c.turns * kTurn, 1e-5) << c.dt;
        // A stalled clock leaves the timer where it started. Only the moving cases check that the
        // timer ends held at 18, even where the steps add up to 20.
        if (c.dt > 0.0f) {
            EXPECT_FLOAT_EQ(boss2Chain02[3].turnTimer, 18.0f) << c.dt;
        }
    }
}

TEST_F(Chains, TheWholeChainRetiresInPlaceWhenItsFirstSegmentLeaves) {
    struct {
        float x, y;
        bool retires;
    } cases[] = {
        {-30.0f, 100.0f, false},
        {-30.5f, 100.0f, true},
        {100.0f, -30.0f, false},
        {100.0f, -30.5f, true},
        {static_cast<float>(screenWidth), 100.0f, false},
        {screenWidth + 0.5f, 100.0f, true},
        {100.0f, static_cast<float>(screenHeight), false},
        {100.0f, screenHeight + 0.5f, true},
    };
    // Each bound is tried exactly on the edge, which keeps the chain, and half a pixel past it,
    // which retires it. The left and top edges lie 30 px outside the screen; the right and bottom
    // edges are screenWidth and screenHeight.
    for (const auto& c : cases) {
        ParkStageShotTables();
        ArmBoss2Chain01();
        frameTime = 0.05f;
        // Two real steps give the segments a turned angle, a running timer and a drift, so the
        // retire check can show all three being reset; the zero frame that follows keeps segment 5
        // exactly in place.
        MoveBoss2Chain01();
        MoveBoss2Chain01();
        frameTime = 0.0f;
        boss2Chain01[0].x = c.x;
        boss2Chain01[0].y = c.y;
        const float x5 = boss2Chain01[5].x, y5 = boss2Chain01[5].y;
        MoveBoss2Chain01();
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(boss2Chain01[j].active, c.retires ? 0 : 1) << c.x << "," << c.y << " seg " << j;
        }
        if (c.retires) {
            EXPECT_FLOAT_EQ(boss2Chain01[5].x, x5);  // not parked
            EXPECT_FLOAT_EQ(boss2Chain01[5].y, y5);
            // Retiring restores the launch angle and clears the timer and both drifts, but leaves
            // the segment where it was.
            EXPECT_FLOAT_EQ(boss2Chain01[5].angle, -kStart);
            EXPECT_FLOAT_EQ(boss2Chain01[5].turnTimer, 0.0f);
            EXPECT_FLOAT_EQ(boss2Chain01[5].driftX, 0.0f);
            EXPECT_FLOAT_EQ(boss2Chain01[5].driftY, 0.0f);
        }
    }
}

TEST_F(Chains, ClearAllShotsLeavesChainsFlying) {
    ArmBoss2Chain01();
    // Unlike drops and aimed enemy shots, chains ignore clearAllShots and every segment keeps
    // flying.
    clearAllShots = 1;
    frameTime = 0.05f;
    MoveBoss2Chain01();
    for (int j = 0; j < 7; ++j) EXPECT_EQ(boss2Chain01[j].active, 1) << j;
}

TEST_F(Chains, EverySegmentIsHitTestedAlsoARetiredOne) {
    struct {
        float ox, oy;
        bool retired;
        bool hits;
    } cases[] = {
        {0.0f, 10.0f, false, true},
        {30.0f, 30.0f, false, true},
        {-0.5f, 20.0f, false, false},
        {15.0f, 9.5f, false, false},
        {15.0f, 20.0f, true, true},
    };
    // The cases place segment 3 against the player. Offsets from 0 to 30 in x and from 10 to 30 in
    // y hit, and half a pixel outside either range misses.
    for (const auto& c : cases) {
        ParkStageShotTables();
        ArmBoss2Chain02();
        if (c.retired) {
            // Sending the head below the screen retires the whole chain. The assert confirms this
            // on segment 3 before that retired segment is tested against the player.
            boss2Chain02[0].y = screenHeight + 100.0f;
            MoveBoss2Chain02();
            ASSERT_EQ(boss2Chain02[3].active, 0);
        }
        playerAlive = 1;
        boss2Chain02[3].x = playerX + c.ox;
        boss2Chain02[3].y = playerY + c.oy;
        MoveBoss2Chain02();
        EXPECT_EQ(playerAlive, c.hits ? 0 : 1) << c.ox << "," << c.oy;
    }
}

TEST_F(Chains, ArmingLeavesFlyingSegmentsAloneAndRelaunchesARetiredChainWhole) {
    ArmBoss2Chain01();
    frameTime = 0.05f;
    MoveBoss2Chain01();
    const float x2 = boss2Chain01[2].x;
    // Freeing segment 4 by hand shows that arming relaunches only inactive segments; segment 2,
    // still flying, keeps its position.
    boss2Chain01[4].active = 0;
    ArmBoss2Chain01();
    EXPECT_FLOAT_EQ(boss2Chain01[2].x, x2);
    EXPECT_FLOAT_EQ(boss2Chain01[4].x, boss2.x + 185.0f);
    EXPECT_FLOAT_EQ(boss2Chain01[4].turnTimer, 0.0f);

    // A head far past the left edge retires all seven segments, after which arming relaunches the
    // chain whole from the muzzle.
    boss2Chain01[0].x = -1000.0f;
    MoveBoss2Chain01();
    ASSERT_EQ(boss2Chain01[6].active, 0);
    ArmBoss2Chain01();
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(boss2Chain01[j].active, 1);
        EXPECT_FLOAT_EQ(boss2Chain01[j].x, boss2.x + 185.0f);
    }
}

TEST(ChainFrames, ActiveSegmentsAreDrawnAndTheSeventhWithTheHeadPicture) {
    ASSERT_TRUE(pf::headless::StartProgram());
    SeedRandom(31);
    ParkStageShotTables();
    for (int j = 0; j < 7; ++j) {
        boss2Chain02[j].active = 1;
        boss2Chain02[j].x = fieldLeft + 20.0f + 45.0f * j + 0.75f;  // drawn at the truncated position
        boss2Chain02[j].y = 100.0f + 10.0f * j;
    }
    boss2Chain02[2].active = 0;  // a free segment is not drawn
    const std::vector<uint8_t> drawn = FrameOf(DrawBoss2Chain02);
    ASSERT_FALSE(drawn.empty());
    EXPECT_NE(drawn, std::vector<uint8_t>(drawn.size(), 0));
    // The expected frame blits a 30 × 30 picture at each truncated position, VAL3016A for segment
    // 6 and VAL3018A for the others, and skips the freed segment 2.
    const std::vector<uint8_t> expected = FrameOf([] {
        for (int j = 0; j < 6; ++j) {
            if (j == 2) continue;
            elDraw::Blit(fieldLeft + 20 + 45 * j, 100 + 10 * j, VAL3018A, 0, 0, 30, 30);
        }
        elDraw::Blit(fieldLeft + 20 + 45 * 6, 160, VAL3016A, 0, 0, 30, 30);
    });
    EXPECT_EQ(drawn, expected);
    // Drawing segment 6 with the body picture gives a different frame. The equality above
    // therefore holds only if segment 6 uses its own picture.
    const std::vector<uint8_t> headAsBody = FrameOf([] {
        for (int j = 0; j < 7; ++j) {
            if (j == 2) continue;
            elDraw::Blit(fieldLeft + 20 + 45 * j, 100 + 10 * j, VAL3018A, 0, 0, 30, 30);
        }
    });
    EXPECT_NE(drawn, headAsBody);
    // Parking again leaves no active segments for tests that run later in the same program.
    ParkStageShotTables();
}

}  // namespace
