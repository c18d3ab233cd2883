// On a started program: the ending scene (the ranking rule, leaving by Space
// or by time), the boss time-out, whose defeat runs twice per stage frame, and
// the explosion sound of a small enemy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/ending.h"
#include "game/assets.h"
#include "platform/mixer.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "tests/game/frame_harness.h"

namespace {

class WorldFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pf::headless::StartProgram());
        ASSERT_TRUE(pf::headless::RunFrame());  // the title's first frame
    }

    // Enters scene n with a fresh game as the scene switches leave it.
    void EnterScene(int n) {
        StartNewGame();
        playMode = 1;
        scene = n;
        prevScene = 0;
    }
};

TEST_F(WorldFrames, RankingReplacesOnlyTheFirstEntryTheHighScoreReaches) {
    const int start[kRankingPlaces] = {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000};
    const struct {
        int hiScore;
        int place;  // -1: the table stays as it starts
    } cases[] = {{49999, -1}, {50000, 6}, {699999, 6}, {700000, 5}, {100000000, 0}, {999999999, 0}};
    for (const auto& c : cases) {
        hiScore = c.hiScore;
        score = 0;
        DrawRankingScreen();
        for (int k = 0; k < kRankingPlaces; ++k) {
            const int expected = k == c.place ? c.hiScore : start[k];
            EXPECT_EQ(rankingScores[k], expected) << "hiScore " << c.hiScore << " place " << k;
        }
    }
}

TEST_F(WorldFrames, SpaceEndsTheEndingAtOnce) {
    EnterScene(4);
    score = 7000;
    lives = 300;
    ASSERT_TRUE(pf::headless::RunFrame());
    ASSERT_EQ(scene, 4);
    EXPECT_GT(stageClock, 0.0f);
    EXPECT_LT(stageClock, 1.0f);
    EXPECT_EQ(sceneFrameCount, 1);
    pf::headless::PostKeyDown(32);
    ASSERT_TRUE(pf::headless::RunFrame());
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(transitionSteps, 60);
    EXPECT_EQ(transitionType, 3);
    EXPECT_EQ(lives, 999) << "a new game's state";
    EXPECT_EQ(score, 0);
    EXPECT_EQ(currentKey, 32) << "Space is not consumed";
}

TEST_F(WorldFrames, TheEndingEndsByTimeAt1101) {
    EnterScene(4);
    ASSERT_TRUE(pf::headless::RunFrame());
    stageClock = 1100.0f;  // the next frame adds 18 x frameTime, about 0.3
    ASSERT_TRUE(pf::headless::RunFrame());
    EXPECT_EQ(scene, 4) << "1100.3 is still inside the second credit picture";
    stageClock = 1100.9f;
    ASSERT_TRUE(pf::headless::RunFrame());
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(transitionSteps, 60);
}

TEST_F(WorldFrames, ATimedOutDefeatAdvancesTwicePerFrame) {
    EnterScene(2);
    ASSERT_TRUE(pf::headless::RunFrame());  // the stage's entry frame
    ASSERT_EQ(scene, 2);
    stageClock = 10010.0f;
    boss1.hitPoints = 1015.0f;  // above the attack gate: no patterns start
    boss1.entranceClock = 150.0f;
    ASSERT_TRUE(pf::headless::RunFrame());
    const float first = frameTime;
    EXPECT_FLOAT_EQ(boss1.hitPoints, 0.0f);
    EXPECT_NEAR(boss1.defeatTimer, 10 * first, 1e-4) << "only the time-out ran the defeat";
    ASSERT_TRUE(pf::headless::RunFrame());
    EXPECT_NEAR(boss1.defeatTimer, 10 * first + 20 * frameTime, 1e-4) << "the draw and the time-out";
    // About 3.5 s of such frames end the stage.
    for (int k = 0; k < 400 && scene == 2; ++k) ASSERT_TRUE(pf::headless::RunFrame());
    EXPECT_EQ(scene, 3);
    EXPECT_EQ(transitionSteps, 30);
}

// The frame that shows enemy 8's first explosion frame alone on a cleared
// screen, with the given style and detail setting.
std::vector<uint8_t> ExplosionFrame(int style, int detail) {
    for (int i = 0; i < kEnemyCount; ++i) FreeEnemy(i, 0);
    EnemyRecord& e = enemies[8];
    e.active = 1;
    e.destroyed = 1;
    e.explosionStyle = style;
    e.explosionFrame = 3;
    e.x = fieldLeft + 120.0f;
    e.y = 200;
    explosionDetail = detail;
    transitionProgress = 0;  // no screen transition drawn over the frame
    elDraw::ClearBackBuffer();
    DrawEnemy(8, 0);
    elDraw::Flip();
    return frame_test::PresentedPicture();
}

TEST_F(WorldFrames, WithoutExplosionDetailEveryStyleShowsThePlainPieces) {
    const std::vector<uint8_t> plain = ExplosionFrame(0, 1);
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain, std::vector<uint8_t>(plain.size(), 0)) << "the pieces show";
    EXPECT_NE(ExplosionFrame(2, 1), plain) << "style 2 has pieces of its own";
    EXPECT_NE(ExplosionFrame(3, 1), plain);
    EXPECT_EQ(ExplosionFrame(2, 0), plain);
    EXPECT_EQ(ExplosionFrame(3, 0), plain);
    explosionDetail = 1;
}

TEST(WorldCredits, FirstAndLastLinesCarryTheYearOfTheBuild) {
    const char* year = kOlderBuild ? "2011" : "2012";
    const char* other = kOlderBuild ? "2012" : "2011";
    for (int k = 0; k < kCreditLineCount; ++k) {
        const std::string line = CreditLine(k);
        EXPECT_FALSE(line.empty()) << k;
        EXPECT_EQ(line.find(other), std::string::npos) << line;
        EXPECT_EQ(line.find(year) != std::string::npos, k == 0 || k == kCreditLineCount - 1) << line;
        for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << "plain ASCII: " << line;
    }
}

TEST_F(WorldFrames, AnExplosionPlaysItsSoundOnItsFirstAndEleventhDraw) {
    ASSERT_GE(BOM, 0);
    pf::SoundBuffer* bom = soundCopies[BOM * kSoundCopyMax];
    ASSERT_NE(bom, nullptr) << "the data folder's SOUND/BOM.WAV";
    for (int i = 0; i < kEnemyCount; ++i) FreeEnemy(i, 0);
    enemies[8].active = 1;
    enemies[8].destroyed = 1;
    enemies[8].x = 300;
    enemies[8].y = 200;
    std::vector<int> plays;
    for (int call = 1; call <= 20; ++call) {
        // A play restarts the effect's only copy from its start.
        ASSERT_TRUE(pf::SetSoundPosition(bom, 4));
        DrawEnemy(8, 0);
        if (pf::GetSoundPosition(bom) == 0) plays.push_back(call);
    }
    EXPECT_EQ(plays, (std::vector<int>{1, 11}));
    EXPECT_EQ(enemies[8].destroyed, 0);
}

}  // namespace
