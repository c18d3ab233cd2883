// The scene machine, the title and the key handler, on real frames.
#include "game/assets.h"
#include "game/bosses.h"
#include "tests/game/frame_harness.h"
#include "tests/hardening/hardening_support.h"

using namespace frame_test;

TEST_F(GameFrameTest, StartUpLeavesTheTitleWithANewGameAndHighScore500) {
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(hiScore, 500);
    EXPECT_EQ(lives, 999);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(gameLevel, 0);  // a new game from the title sets it
    EXPECT_FLOAT_EQ(playerX, fieldLeft + 150);
    EXPECT_FLOAT_EQ(playerY, screenHeight - 80);
    EXPECT_EQ(keyboardControl, 1);
    EXPECT_EQ(mouseControl, 0);
    EXPECT_EQ(playMode, 0);
}

TEST_F(GameFrameTest, PicturesLoadIntoSlots4To241InListOrder) {
    if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
    EXPECT_EQ(COIN1, 4);
    EXPECT_EQ(TITLEC, 236);
    EXPECT_EQ(CONTINU1, 241);
    EXPECT_EQ(VAL402_2, VAL402 + 1);
    for (int i = 0; i < kPictureCount; ++i) EXPECT_EQ(*kPictureList[i].slot, 4 + i) << kPictureList[i].path;
    EXPECT_EQ(pf::headless::BoxCount(), 0);
}

TEST_F(GameFrameTest, TitleFrameShowsTheTitlePictureInThePlayField) {
    if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
    Frame();
    const int top = (screenHeight - 480) / 2;
    // The picture is 360 x 480 and drawn where the field starts; outside it
    // the frame stays black.
    int lit = 0;
    for (int y = top; y < top + 480; y += 7) {
        for (int x = fieldLeft; x < fieldLeft + 360; x += 7) lit += pf::headless::LastFramePixel(x, y) != 0;
    }
    EXPECT_GT(lit, 100);
    if (fieldLeft > 0) {
        for (int y = 0; y < screenHeight; y += 13) EXPECT_EQ(pf::headless::LastFramePixel(fieldLeft - 1, y), 0u);
    }
    if (top > 0) {
        for (int x = fieldLeft; x < fieldLeft + 360; x += 13) EXPECT_EQ(pf::headless::LastFramePixel(x, top - 1), 0u);
    }
}

TEST_F(GameFrameTest, EnterStartsTheFirstStageWithResetsAndA26StepTransition) {
    score = 777;
    lives = 3;
    stageClock = 55.0f;
    boss1.hitPoints = 5.0f;
    Press(kVkReturn);
    Frame();
    Release(kVkReturn);
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(transitionType, 3);
    EXPECT_EQ(transitionSteps, 26);
    EXPECT_EQ(transitionDirection, -1);
    EXPECT_EQ(transitionProgress, 26);
    EXPECT_EQ(currentKey, 0);  // Enter is consumed
    EXPECT_EQ(playMode, 1);
    EXPECT_EQ(gameLevel, 1);
    EXPECT_EQ(gameMode, 1);
    EXPECT_EQ(gameOption, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(lives, 999);
    EXPECT_FLOAT_EQ(stageClock, 0.0f);
    EXPECT_FLOAT_EQ(boss1.hitPoints, 1020.0f);

    // The stage's first frame: the music starts, the clock runs, one present
    // step of the transition is used.
    Frame();
    EXPECT_EQ(sceneFrameCount, 1);
    // The older build's title sleeps 5 ms after its present, so the frame
    // after it (17 ms presents there) measures 22 ms.
    const float firstFrameTime = kOlderBuild ? 0.022f : kFrameTime;
    EXPECT_FLOAT_EQ(stageClock, 20.0f * firstFrameTime);
    EXPECT_EQ(transitionProgress, 25);
}

TEST_F(GameFrameTest, TitleKeysSetTheControlFlagsAndConsumeTheKey) {
    struct Case {
        int key;
        int mouse, keyboard, noDeathAfter;
    };
    const Case cases[] = {{kVkM, 1, 0, 0}, {kVkK, 0, 1, 0}, {kVkO, 0, 1, 1}};
    for (const Case& c : cases) {
        Tap(c.key);
        EXPECT_EQ(mouseControl, c.mouse) << c.key;
        EXPECT_EQ(keyboardControl, c.keyboard) << c.key;
        EXPECT_EQ(noDeath, c.noDeathAfter) << c.key;
        EXPECT_EQ(currentKey, 0) << c.key;
        EXPECT_EQ(scene, 1);
    }
    // A key the title does not use stays in currentKey.
    Press('Q');
    Frame();
    EXPECT_EQ(currentKey, 'Q');
    Release('Q');
}

TEST_F(GameFrameTest, MouseChosenOnTheTitleLastsIntoTheGameAndTReturnsWithoutTransition) {
    Tap(kVkM);
    Tap(kVkO);
    StartFirstStage();
    EXPECT_EQ(mouseControl, 1);
    EXPECT_EQ(noDeath, 1);
    Frames(5);
    score = 4321;

    Press(kVkT);
    Frame();  // T is handled between frames; this frame is the title's first
    Release(kVkT);
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(transitionProgress, 0);  // no transition on T
    EXPECT_EQ(mouseControl, 0);
    EXPECT_EQ(keyboardControl, 1);
    EXPECT_EQ(noDeath, 0);
    EXPECT_EQ(playMode, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(lives, 999);
    EXPECT_EQ(currentKey, kVkT);  // T is not consumed
}

TEST_F(GameFrameTest, TDuringTheTransitionEndsTheGameAtOnce) {
    Press(kVkReturn);
    Frame();
    Release(kVkReturn);
    ASSERT_EQ(scene, 2);
    Frames(3);
    Press(kVkT);
    Frame();
    Release(kVkT);
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(playMode, 0);
}

TEST_F(GameFrameTest, EscEndsTheProgramBeforeAnotherFrame) {
    StartFirstStage();
    const uint64_t framesBefore = pf::headless::FramesRun();
    Press(kVkEscape);
    EXPECT_TRUE(pf::headless::RunUntilQuit(1000));
    EXPECT_EQ(pf::headless::FramesRun(), framesBefore);
    EXPECT_FALSE(pf::headless::ProgramRunning());
}

TEST_F(GameFrameTest, EscWhilePausedEndsTheProgramToo) {
    StartFirstStage();
    Tap(kVkS);
    ASSERT_EQ(paused, 1);
    Press(kVkEscape);
    EXPECT_TRUE(pf::headless::RunUntilQuit(1000));
}

TEST(MissingPicture, OneBoxAndTheGameStartsWithoutIt) {
    if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
    {
        // The program's folder pointed, for this test, at a copy of the data
        // folder that lacks the title picture.
        hardening::DataFolderCopy copy({{"IMAGE/TITLEC.BMP", std::nullopt}});
        ASSERT_TRUE(copy.ok());
        ASSERT_TRUE(pf::headless::StartProgram());
        pf::headless::SetFrameStepUs(kFrameStepUs);
        EXPECT_EQ(pf::headless::BoxCount(), 1);
        ASSERT_NE(pf::headless::Box(0), nullptr);
        EXPECT_NE(std::strstr(pf::headless::Box(0)->text, "elDraw::LoadObject"), nullptr);
        EXPECT_EQ(TITLEC, 0);
        EXPECT_EQ(MTCG1, 237);  // the failed load keeps its slot taken
        ASSERT_TRUE(pf::headless::RunFrame());
        EXPECT_EQ(scene, 1);
        // The title frame is black where the picture would be.
        const int top = (screenHeight - 480) / 2;
        for (int y = top; y < top + 480; y += 11) {
            for (int x = fieldLeft; x < fieldLeft + 360; x += 11) ASSERT_EQ(pf::headless::LastFramePixel(x, y), 0u);
        }
        pf::headless::PostKeyDown(kVkReturn);
        ASSERT_TRUE(pf::headless::RunFrame());
        EXPECT_EQ(scene, 2);
        for (int i = 0; i < 40 && transitionProgress != 0; ++i) ASSERT_TRUE(pf::headless::RunFrame());
        pf::headless::SetFrameStepUs(0);
    }
}
