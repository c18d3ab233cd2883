// The stage frames: pause, continue, the boss part and its time-out, the order
// of draw and move, and the timed-play tail, on real frames.
#include "game/bosses.h"
#include "game/enemies.h"
#include "tests/game/frame_harness.h"

using namespace frame_test;

TEST_F(GameFrameTest, PauseBySFreezesTheStageAndPresentsNothing) {
    StartFirstStage();
    Frames(3);
    Tap(kVkS);  // this frame already finds the pause set between frames
    ASSERT_EQ(paused, 1);
    const int presents = pf::headless::PresentCount();
    const float clock = stageClock;
    const int frames = sceneFrameCount;
    Frames(10);
    EXPECT_EQ(pf::headless::PresentCount(), presents);
    EXPECT_FLOAT_EQ(stageClock, clock);
    EXPECT_EQ(sceneFrameCount, frames);

    Tap(kVkS);  // S again: the frame runs
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(pf::headless::PresentCount(), presents + 1);
    EXPECT_EQ(sceneFrameCount, frames + 1);
}

TEST_F(GameFrameTest, ContinuePromptComesUpOncePerRunOutAndYContinues) {
    StartFirstStage();
    Frames(2);
    score = 0;
    AddScore(12345);
    lives = 0;
    const int presents = pf::headless::PresentCount();
    Frame();  // the prompt is drawn over this frame, which is presented
    EXPECT_EQ(continuePromptShown, 1);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(playerAlive, 0);
    EXPECT_EQ(pf::headless::PresentCount(), presents + 1);

    // While the prompt is up, S does nothing and frames present nothing.
    Tap(kVkS);
    EXPECT_EQ(paused, 1);
    Tap('A');
    Frames(5);
    EXPECT_EQ(pf::headless::PresentCount(), presents + 1);
    EXPECT_EQ(lives, 0);

    Press(kVkY);
    Frame();
    Release(kVkY);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(continuePromptShown, 0);
    EXPECT_EQ(lives, 111);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(hiScore, 12345);
    EXPECT_EQ(invulnerable, 1);
    EXPECT_EQ(playerAlive, 1);
    EXPECT_EQ(powerUpCount, 5);

    Frame();
    EXPECT_EQ(continuePromptShown, 0);
    lives = -3;  // the next run-out brings it up again
    Frame();
    EXPECT_EQ(continuePromptShown, 1);
}

TEST_F(GameFrameTest, YWithoutThePromptChangesNothing) {
    StartFirstStage();
    Tap(kVkS);
    ASSERT_EQ(paused, 1);
    lives = 5;
    Tap(kVkY);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(lives, 5);
}

TEST_F(GameFrameTest, BossAttacksOnlyInsideTheBossPartAndAfterFirstDamage) {
    StartFirstStage();
    struct Case {
        float clock;
        float hitPoints;
        bool advances;
    };
    // The boss part excludes both ends: 1460 < stageClock < 10100 after the
    // frame's advance of 0.32; the timeline needs 0 < hit points < 1010.
    const Case cases[] = {
        {1459.0f, 1000.0f, false}, {1459.8f, 1000.0f, true}, {5000.0f, 1020.0f, false},
        {5000.0f, 1009.0f, true},  {5000.0f, 1010.0f, false}, {9000.0f, 500.0f, true},
    };
    for (const Case& c : cases) {
        stageClock = c.clock;
        boss1.hitPoints = c.hitPoints;
        boss1.phaseCounter = 7;
        boss1.y = -1000.0f;  // out of reach of the shots
        Frame();
        EXPECT_EQ(boss1.phaseCounter, c.advances ? 8 : 7) << c.clock << " " << c.hitPoints;
    }
}

TEST_F(GameFrameTest, TimeOutForcesTheBossHitPointsToZeroInsideItsWindow) {
    StartFirstStage();
    struct Case {
        float clock;
        bool forced;
    };
    const Case cases[] = {{9999.0f, false}, {9999.7f, true}, {10099.0f, true}, {10099.7f, false}};
    for (const Case& c : cases) {
        ResetStageEntities();
        scene = 2;
        prevScene = 2;
        stageClock = c.clock;
        boss1.hitPoints = 1020.0f;
        Frame();
        EXPECT_EQ(boss1.hitPoints <= 0.0f, c.forced) << c.clock;
    }
}

TEST_F(GameFrameTest, SecondStageBossPartAndTimeOut) {
    StartFirstStage();
    scene = 3;
    prevScene = 0;
    struct Case {
        float clock;
        float hitPoints;
        bool advances;
        bool forced;
    };
    // 18 units per second: the frame adds 0.288.
    const Case cases[] = {
        {349.0f, 900.0f, false, false},  {349.8f, 900.0f, true, false}, {500.0f, 980.0f, false, false},
        {500.0f, 979.0f, true, false},   {10999.8f, 900.0f, true, true},
    };
    for (const Case& c : cases) {
        stageClock = c.clock;
        boss2.hitPoints = c.hitPoints;
        boss2.phaseCounter = 3;
        boss2.y = -1000.0f;
        Frame();
        ASSERT_EQ(scene, 3);
        EXPECT_EQ(boss2.phaseCounter, c.advances ? 4 : 3) << c.clock;
        EXPECT_EQ(boss2.hitPoints <= 0.0f, c.forced) << c.clock;
        boss2.hitPoints = 1000.0f;
    }
}

TEST_F(GameFrameTest, FirstStageMovesTheShipOnlyFromClock150) {
    StartFirstStage();
    Press(kVkRight);
    stageClock = 100.0f;
    const float x = playerX;
    Frames(3);
    EXPECT_FLOAT_EQ(playerX, x);
    // The key is polled only from 150 on, so it reads "pressed" first and
    // moves the ship from its second polled frame.
    stageClock = 150.0f;
    Frame();
    EXPECT_FLOAT_EQ(playerX, x);
    Frame();
    EXPECT_FLOAT_EQ(playerX, x + 160.0f * kFrameTime);
    Release(kVkRight);
}

TEST_F(GameFrameTest, SecondStageMovesTheShipFromItsFirstFrame) {
    StartFirstStage();
    stageClock = 200.0f;
    Press(kVkRight);
    Frame();  // polled once: pressed
    scene = 3;
    prevScene = 0;
    stageClock = 0.0f;
    const float x = playerX;
    Frame();
    EXPECT_FLOAT_EQ(playerX, x + 160.0f * kFrameTime);
    Release(kVkRight);
}

TEST_F(GameFrameTest, TimedPlayTailDoesNothingInNormalPlay) {
    StartFirstStage();
    lives = 0;
    Frames(3);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(scene, 2);
}

TEST_F(GameFrameTest, TimedPlayOutOfLivesReturnsToTheTitleNineSecondsLater) {
    StartFirstStage();
    timedPlay = 1;
    lives = 0;
    Frame();
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(continuePromptShown, 1);
    // Paused frames run no check; the prompt still works in the meantime, so
    // continue and let the 9 s run out.
    Press(kVkY);
    Frame();
    Release(kVkY);
    for (int i = 0; i < 600 && scene == 2; ++i) Frame();
    EXPECT_EQ(scene, 1);
}

#include "game/backgrounds.h"

namespace {
// The leftmost lit pixel of the last frame in the rows of the ship's body,
// searched from `from` rightwards over `span` columns; -1 when none.
int LeftmostLit(int from, int span, int top, int bottom) {
    for (int x = from; x < from + span; ++x) {
        for (int y = top; y < bottom; ++y) {
            if (pf::headless::LastFramePixel(x, y) != 0) return x;
        }
    }
    return -1;
}

// Everything but the ship off the screen: the layers far below, the stars far
// above, the home base gone.
void ClearTheScenery() {
    for (BackgroundTile* layer : {baseLayer, stage1MidLayer, stage1TopLayer}) {
        for (int i = 0; i < kLayerTileCount; ++i) layer[i].y = 50000.0f;
    }
    for (Star& s : stars) s.y = -100000.0f;
    homeBase.y = 5000.0f;
}
}  // namespace

TEST_F(GameFrameTest, AFrameShowsTheShipWhereItStoodBeforeTheMoveAfterThePresent) {
    if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
    StartFirstStage();
    stageClock = 200.0f;
    Frames(2);  // key states at rest
    ClearTheScenery();
    Press(kVkRight);
    // The key reads "pressed" on this frame, so nothing moves; its present
    // waits 100 ms, which makes the next frame a long one.
    pf::headless::SetFrameStepUs(100000);
    Frame();
    pf::headless::SetFrameStepUs(kFrameStepUs);
    const int x0 = static_cast<int>(playerX);
    const int top = static_cast<int>(playerY) + 20, bottom = top + 30;
    const int shown0 = LeftmostLit(fieldLeft, 360, top, bottom);
    ASSERT_GE(shown0, x0);

    Frame();  // the long frame: a 16-pixel step after its present
    Release(kVkRight);
    const int x1 = static_cast<int>(playerX);
    ASSERT_EQ(x1 - x0, 16);
    // This frame was drawn before its move: the ship still stands at x0.
    EXPECT_EQ(LeftmostLit(fieldLeft, 360, top, bottom), shown0);
    Frame();  // the release: no move; now the frame shows the step
    EXPECT_EQ(static_cast<int>(playerX), x1);
    EXPECT_EQ(LeftmostLit(fieldLeft, 360, top, bottom), shown0 + 16);
}

// A pause found on a stage's first frame: the first stage clears it and runs
// the frame; the second stage keeps it and returns before drawing anything.
TEST_F(GameFrameTest, EntryFramePauseIsClearedInTheFirstStageAndHeldInTheSecond) {
    StartFirstStage();
    Frames(2);

    struct Case {
        int scene;
        bool runs;
    };
    const Case cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        scene = c.scene;
        prevScene = 0;
        paused = 1;
        sceneFrameCount = 0;
        stageClock = 20.0f;
        const int presents = pf::headless::PresentCount();
        Frame();
        ASSERT_EQ(scene, c.scene);
        EXPECT_EQ(paused, c.runs ? 0 : 1) << c.scene;
        EXPECT_EQ(pf::headless::PresentCount(), presents + (c.runs ? 1 : 0)) << c.scene;
        EXPECT_EQ(stageClock > 20.0f, c.runs) << c.scene;
        // Only the first stage counts its frames (and starts its music on 1).
        EXPECT_EQ(sceneFrameCount, c.scene == 2 ? 1 : 0) << c.scene;
        paused = 0;
    }
}
