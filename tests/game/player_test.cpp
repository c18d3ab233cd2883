// The player's ship on real stage frames: keys, the box, the death burst and
// the invulnerable time.
#include "tests/game/frame_harness.h"

using namespace frame_test;

namespace {
// Each test starts on the first stage with the clock at 200 and every key at rest, from
// StageFrameTest's setup.
class PlayerTest : public StageFrameTest {};
}  // namespace

// The first frame after the press reads the key as newly pressed and leaves the ship still. The
// second moves it at 160 units per second: with 16 ms frames that is 160 * 0.016 = 2.56 to the
// left.
TEST_F(PlayerTest, AKeyActsFromItsSecondHeldFrame) {
    const float x = playerX;
    Press(kVkLeft);
    Frame();
    EXPECT_FLOAT_EQ(playerX, x);
    Frame();
    EXPECT_FLOAT_EQ(playerX, x - 160.0f * kFrameTime);
    Release(kVkLeft);
}

TEST_F(PlayerTest, RightBeatsLeftAndDownBeatsUp) {
    const float x = playerX;
    // Starting 200 above the bottom keeps the downward step well inside the box, whose lower edge
    // is screenHeight - 60.
    playerY = screenHeight - 200;
    Press(kVkLeft);
    Press(kVkRight);
    Press(kVkUp);
    Press(kVkDown);
    Frames(2);
    EXPECT_FLOAT_EQ(playerX, x + 160.0f * kFrameTime);
    EXPECT_FLOAT_EQ(playerY, screenHeight - 200 + 160.0f * kFrameTime);
    for (int vk : {kVkLeft, kVkRight, kVkUp, kVkDown}) Release(vk);
}

TEST_F(PlayerTest, TheShipStaysInItsBoxWithKeys) {
    struct Case {
        int key;
        float x, y;
        float wantX, wantY;
    };
    // The box spans 300 across from fieldLeft and runs from screenHeight - 380 down to
    // screenHeight - 60. Each case starts one unit inside an edge, so a 2.56 step would cross it,
    // and the ship must stop exactly on the edge.
    const float left = fieldLeft, right = fieldLeft + 300;
    const float top = screenHeight - 380, bottom = screenHeight - 60;
    const Case cases[] = {
        {kVkLeft, left + 1, top + 50, left, top + 50},
        {kVkRight, right - 1, top + 50, right, top + 50},
        {kVkUp, left + 50, top + 1, left + 50, top},
        {kVkDown, left + 50, bottom - 1, left + 50, bottom},
    };
    for (const Case& c : cases) {
        Press(c.key);
        Frame();  // pressed
        // The position is set after the pressed frame, so the next frame, the first one that
        // moves, starts from the case's point.
        playerX = c.x;
        playerY = c.y;
        Frame();
        EXPECT_FLOAT_EQ(playerX, c.wantX) << c.key;
        EXPECT_FLOAT_EQ(playerY, c.wantY) << c.key;
        Release(c.key);
        // One frame with the key up brings it back to rest, so the next case's press is read as
        // new.
        Frame();
    }
}

TEST_F(PlayerTest, TheShipStaysInItsBoxAfterALongFrame) {
    Press(kVkRight);
    Frame();
    // At 160 units per second a 5-second frame would carry the ship 800 units, far past the right
    // edge, so only the clamp can hold it at fieldLeft + 300.
    pf::headless::SetFrameStepUs(5000000);  // a 5-second frame
    Frames(2);
    EXPECT_FLOAT_EQ(playerX, fieldLeft + 300);
    pf::headless::SetFrameStepUs(kFrameStepUs);
    Release(kVkRight);
}

TEST_F(PlayerTest, MouseControlFollowsTheCursorInsideTheBox) {
    mouseControl = 1;
    keyboardControl = 0;
    pf::headless::PostMouseMove(0, 0);
    Frame();
    // A cursor at the screen's corner is held to the box's top-left corner.
    EXPECT_FLOAT_EQ(playerX, fieldLeft);
    EXPECT_FLOAT_EQ(playerY, screenHeight - 380);
    pf::headless::PostMouseMove(fieldLeft + 100, screenHeight - 100);
    Frame();
    // The cursor at (fieldLeft + 100, screenHeight - 100) puts the ship 30 left of it and 30 above
    // it.
    EXPECT_FLOAT_EQ(playerX, fieldLeft + 70);
    EXPECT_FLOAT_EQ(playerY, screenHeight - 130);
}

// With the clock at 0 the ship's death is the only thing happening. The checks cover the death
// burst, the lives, the respawn on the 50th dead frame and an invulnerable time of 249 counted
// frames.
TEST_F(PlayerTest, DeathBurstTimelineRingsLivesRespawnAndInvulnerability) {
    stageClock = 0.0f;  // no enemies and no boss for the next 300 frames
    extraShots = 1;
    fastShots = 1;
    playerAlive = 0;
    auto launchedInRing = [](int ring) {
        int n = 0;
        // Ring r is the sixteen records 16*r through 16*r + 15 of deathBurst.
        for (int i = 16 * ring; i < 16 * ring + 16; ++i) n += deathBurst[i].launched;
        return n;
    };
    // Frame k of the death is the k-th frame that finds the ship dead.
    const int ringFrames[5] = {1, 10, 20, 30, 40};
    int ringsSeen = 0;
    for (int frame = 1; frame <= 49; ++frame) {
        Frame();
        ASSERT_EQ(playerAlive, 0) << frame;
        // The death clears both power-ups from its first frame on.
        EXPECT_EQ(extraShots, 0);
        EXPECT_EQ(fastShots, 0);
        while (ringsSeen < 5 && ringFrames[ringsSeen] == frame) ++ringsSeen;
        for (int ring = 0; ring < 5; ++ring) {
            if (ring >= ringsSeen) { EXPECT_EQ(launchedInRing(ring), 0) << "frame " << frame << " ring " << ring; }
        }
        // On its own launch frame a ring has all 16 of its pieces out at once.
        if (frame == ringFrames[ringsSeen - 1]) { EXPECT_EQ(launchedInRing(ringsSeen - 1), 16) << frame; }
        // The lives drop by 16, from 999 to 983, on frame 40, when the fifth ring goes out.
        EXPECT_EQ(lives, frame < 40 ? 999 : 983) << frame;
    }
    Frame();  // the 50th: the ship is back and invulnerable
    EXPECT_EQ(playerAlive, 1);
    EXPECT_EQ(invulnerable, 1);
    EXPECT_EQ(lives, 983);
    Frames(248);
    EXPECT_EQ(invulnerable, 1);
    Frame();  // the 249th counted frame
    EXPECT_EQ(invulnerable, 0);
    // After the invulnerable time every burst record is back at rest, parked at y 2550.
    for (const ExplosionRecord& r : deathBurst) {
        EXPECT_EQ(r.launched, 0);
        EXPECT_EQ(r.counter, 0);
        EXPECT_FLOAT_EQ(r.y, 2550.0f);
    }
}

TEST_F(PlayerTest, BurstPiecesFanOutFromTheShipTowardsTheCorner) {
    stageClock = 0.0f;
    playerX = 400.0f;
    playerY = 400.0f;
    playerAlive = 0;
    Frame();
    // Piece 0 heads for (20, 20): up and to the left at 225 degrees.
    EXPECT_NEAR(deathBurst[0].angle, 3.1415927f + 0.7853982f, 1e-5);
    for (int i = 1; i < 16; ++i) EXPECT_NEAR(deathBurst[i].angle - deathBurst[0].angle, i * 0.39269908f, 1e-5);
    for (int i = 0; i < 16; ++i) {
        EXPECT_GE(deathBurst[i].speed, 120.0f);
        EXPECT_LE(deathBurst[i].speed, 219.0f);
    }
}

TEST_F(PlayerTest, NoDeathLeavesTheShipDeadButUnharmed) {
    stageClock = 0.0f;
    noDeath = 1;
    playerAlive = 0;
    Frames(60);
    EXPECT_EQ(playerAlive, 0);
    // With noDeath set the ship stays dead, but no lives are taken and no burst starts.
    EXPECT_EQ(lives, 999);
    for (const ExplosionRecord& r : deathBurst) EXPECT_EQ(r.launched, 0);
}

TEST_F(PlayerTest, AHitWhileInvulnerableIsUndoneAndNotCounted) {
    stageClock = 0.0f;
    invulnerable = 1;
    invulnerableFrames = 10;
    playerAlive = 0;
    Frame();
    EXPECT_EQ(playerAlive, 1);
    // On the frame of the hit the invulnerable count is not advanced; it rises by one again on the
    // following frame.
    EXPECT_EQ(invulnerableFrames, 10);
    Frame();
    EXPECT_EQ(invulnerableFrames, 11);
}

TEST_F(PlayerTest, AfterTimedPlayEndsTheArrowsAndMainFireStopButBombsGoOn) {
    gameOver = 1;
    const float x = playerX;
    Press(kVkRight);
    Press(kVkShift);
    Press(kVkM);
    // Frames 2 to 4 read the held keys: the ship stays put and Shift fires nothing, while M still
    // fans bombs.
    Frames(4);  // M held on frames 2..4: three fan calls, fan 1 on the third
    EXPECT_FLOAT_EQ(playerX, x);
    EXPECT_EQ(twinShotCounter, 0);
    EXPECT_EQ(bombFanCounter, 3);
    EXPECT_EQ(bombs[5].active, 1);
    for (int vk : {kVkRight, kVkShift, kVkM}) Release(vk);
    // gameOver is a global, and TearDown resets only the seed override and the frame step.
    gameOver = 0;
}
