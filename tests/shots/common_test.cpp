// The shared shot mechanics: aiming, bounds, hit boxes, one hit per frame,
// the per-record scheduler and strip drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/el.h"
#include "game/game.h"
#include "shots/shots.h"

namespace {

// Sets the globals the shot helpers read: the player at (150, 400) and alive, a 0.016 s frame, and
// clearAllShots off.
void ResetShared() {
    playerX = 150.0f;
    playerY = 400.0f;
    playerAlive = 1;
    frameTime = 0.016f;
    clearAllShots = 0;
}

struct AimCase {
    const char* what;
    float dx, dy, offset;
    float expected;
};

TEST(AimedAngle, FollowsTheQuadrantRule) {
    const float atanHalf = static_cast<float>(std::atan(0.5));
    // The expected values spell out the rule. The angle is atan(dy/dx) plus the offset, with pi
    // added when dx is negative. With dx zero it is kHalfPi plus the offset, with pi added unless
    // dy is positive. A quotient that overflows to ±infinity still yields ±kHalfPi.
    const AimCase cases[] = {
        {"straight below", 0.0f, 50.0f, 0.0f, kHalfPi},
        {"straight below, turned 18 degrees", 0.0f, 50.0f, kDeg18, kHalfPi + kDeg18},
        {"straight above", 0.0f, -50.0f, 0.0f, kHalfPi + kPi},
        {"on the start point", 0.0f, 0.0f, -kDeg18, (kHalfPi - kDeg18) + kPi},
        {"below right", 100.0f, 50.0f, 0.0f, atanHalf},
        {"below left", -100.0f, -50.0f, 0.0f, atanHalf + kPi},
        {"above left", -100.0f, 50.0f, kDeg36, (-atanHalf + kDeg36) + kPi},
        {"tiny dx, quotient infinite", 1e-30f, 1e30f, 0.0f, kHalfPi},
        {"tiny negative dx", -1e-30f, 1e30f, 0.0f, -kHalfPi + kPi},
    };
    for (const AimCase& c : cases) {
        EXPECT_FLOAT_EQ(AngleOfOffset(c.dx, c.dy, c.offset), c.expected) << c.what;
    }
}

TEST(AimedAngle, AimsFromTheStartPointAtThePlayerPlusTheAimOffset) {
    ResetShared();
    // AimedAngle aims from (x, y) at the player plus its third argument on both axes, here (315,
    // 415).
    playerX = 300.0f;
    playerY = 400.0f;
    // Aim point (315, 415) lies straight below (315, 100): straight down.
    EXPECT_FLOAT_EQ(AimedAngle(315.0f, 100.0f, 15.0f, 0.0f), kHalfPi);
    // ... and straight above (315, 500): straight up.
    EXPECT_FLOAT_EQ(AimedAngle(315.0f, 500.0f, 15.0f, 0.0f), kHalfPi + kPi);
    // Aim point to the left: flies left, the cosine is negative.
    const float a = AimedAngle(500.0f, 415.0f, 15.0f, 0.0f);
    // The aim point lies straight left of the start, with dx = -185 and dy = 0, so the rule gives
    // pi and a cosine of -1.
    EXPECT_LT(std::cos(a), -0.999f);
}

TEST(Motion, MovesBySpeedTimesFrameTimeAndNotAtAllWithZeroFrameTime) {
    ResetShared();
    float x = 100.0f, y = 100.0f;
    frameTime = 0.5f;
    // A 0.5 s frame at 200 px/s along angle 0 moves x by 100. The move against kHalfPi then takes
    // 100 × 0.5 = 50 off y. x is compared loosely because the float cosine of kHalfPi is not
    // exactly zero.
    MoveAlongAngle(x, y, 0.0f, 200.0f);
    EXPECT_FLOAT_EQ(x, 200.0f);
    EXPECT_FLOAT_EQ(y, 100.0f);
    MoveAgainstAngle(x, y, kHalfPi, 100.0f);
    EXPECT_NEAR(x, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    frameTime = 0.0f;
    MoveAlongAngle(x, y, 1.0f, 500.0f);
    EXPECT_NEAR(x, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(y, 50.0f);
}

struct BoundCase {
    float x, y, margin;
    bool off;
};

TEST(RetireBounds, AreStrictOnAllFourSides) {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // A point is off screen only when it lies strictly beyond width or height, or strictly below
    // minus the margin. std::nextafter gives the first float past each far edge.
    const BoundCase cases[] = {
        {w, 100.0f, 30.0f, false},
        {std::nextafter(w, 1e9f), 100.0f, 30.0f, true},
        {-30.0f, 100.0f, 30.0f, false},
        {-30.01f, 100.0f, 30.0f, true},
        {100.0f, h, 20.0f, false},
        {100.0f, std::nextafter(h, 1e9f), 20.0f, true},
        {100.0f, -20.0f, 20.0f, false},
        {100.0f, -20.01f, 20.0f, true},
        {-40.0f, -40.0f, 40.0f, false},
    };
    for (const BoundCase& c : cases) {
        EXPECT_EQ(IsOffScreen(c.x, c.y, c.margin), c.off) << c.x << "," << c.y << " m " << c.margin;
    }
    // IsBelowScreen checks the bottom edge alone, with the same strict rule.
    EXPECT_FALSE(IsBelowScreen(h));
    EXPECT_TRUE(IsBelowScreen(h + 0.01f));
    EXPECT_FALSE(IsBelowScreen(-5000.0f));  // falling kinds have no top bound
}

TEST(HitBox, IncludesBothEndsOfBothRanges) {
    ResetShared();
    // The box holds the x range and then the y range, both relative to the player: here x from 10
    // to 30 and y from 20 to 30, with both ends included.
    const HitBox box = {10.0f, 30.0f, 20.0f, 30.0f};
    struct {
        float ox, oy;
        bool hit;
    } cases[] = {
        {10.0f, 30.0f, true},  {30.0f, 20.0f, true},  {20.0f, 25.0f, true},
        {9.99f, 25.0f, false}, {30.01f, 25.0f, false}, {20.0f, 19.99f, false},
        {20.0f, 30.01f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInsideHitBox(playerX + c.ox, playerY + c.oy, box), c.hit) << c.ox << "," << c.oy;
    }
}

TEST(HitTest, OneHitPerMoverAndNoneOnceThePlayerIsDown) {
    ResetShared();
    const HitBox box = {0.0f, 30.0f, 0.0f, 30.0f};
    // BeginHitTests gives one mover its flag. A hit kills the player and switches that flag off,
    // so the same mover cannot hit again.
    int testing = BeginHitTests();
    EXPECT_TRUE(TestPlayerHit(testing, playerX + 5.0f, playerY + 5.0f, box));
    EXPECT_EQ(playerAlive, 0);
    // The same mover tests nothing more, even after the player comes back.
    playerAlive = 1;
    EXPECT_FALSE(TestPlayerHit(testing, playerX + 5.0f, playerY + 5.0f, box));
    // A mover that begins while the player is down tests nothing.
    playerAlive = 0;
    int later = BeginHitTests();
    playerAlive = 1;
    EXPECT_FALSE(TestPlayerHit(later, playerX + 5.0f, playerY + 5.0f, box));
    EXPECT_EQ(playerAlive, 1);
}

TEST(Scheduler, WrapsToTheRestartValueAndFiresEachGroupAtItsCount) {
    TimedShot table[6] = {};
    const int fire[3] = {2, 4, 5};  // group 2's value equals the wrap: never reached
    int fired[6] = {};
    int counts[12] = {};
    for (int call = 0; call < 12; ++call) {
        // Timers count up by 1 and go back to 1 on reaching 5, so they read 1, 2, 3, 4 over and
        // over. With groups of two, group 0 fires on each 2 and group 1 on each 4, three times
        // each in twelve calls.
        AdvanceShotTimers(table, 6, 5, 1);
        counts[call] = table[0].timer;
        EmitDueGroups(table, 6, 2, fire, [&](int i, int first) {
            // The callback gets the record index and the first index of that record's group, 0, 2
            // or 4.
            EXPECT_EQ(first, i - i % 2);
            ++fired[i];
        });
    }
    const int expectedCounts[12] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    for (int c = 0; c < 12; ++c) EXPECT_EQ(counts[c], expectedCounts[c]) << c;
    EXPECT_EQ(fired[0], 3);
    EXPECT_EQ(fired[1], 3);
    EXPECT_EQ(fired[2], 3);
    EXPECT_EQ(fired[3], 3);
    EXPECT_EQ(fired[4], 0);
    EXPECT_EQ(fired[5], 0);
}

TEST(StripDrawing, StepsTheCellAndWrapsPastTheLastOne) {
    int32_t frame = 5;
    // Each draw steps the cell by one, so 5 goes to 6 and then 6 wraps to 0 on a strip of 7 cells.
    DrawStripCell(-500.0f, 2550.0f, 0, 0, 0, frame, 20, 20, 7);
    EXPECT_EQ(frame, 6);
    DrawStripCell(-500.0f, 2550.0f, 0, 0, 0, frame, 20, 20, 7);
    EXPECT_EQ(frame, 0);
    // A reset can leave a frame past the last cell; the next draw brings it back.
    frame = 9;
    DrawStripCell(-500.0f, 2550.0f, 0, 0, 0, frame, 20, 20, 7);
    EXPECT_EQ(frame, 0);
}

TEST(StripDrawing, SurvivesPositionsOutsideTheIntRange) {
    int32_t frame = 0;
    const float inf = std::numeric_limits<float>::infinity();
    // Coordinates of ±1e20, infinity and NaN must not stop the calls, and the strip still steps
    // its cell from 0 to 1.
    DrawStripCell(1e20f, -1e20f, 0, 0, 0, frame, 16, 16, 24);
    DrawShotCell(inf, std::nanf(""), -5, -5, 0, CellRect{0, 0, 30, 30});
    EXPECT_EQ(frame, 1);
}

}  // namespace
