// The score panel's digits and the continue prompt, read back from presented
// frames.  The digit pictures come from the generated data folder, so the
// checks compare cells of the frame with each other: equal digits must look
// the same, different digits different, missing digits black.
#include <vector>

#include "tests/game/frame_harness.h"

using namespace frame_test;

namespace {
// Reads a w x h block of the last presented frame row by row; two cells compare equal only when
// every pixel matches.
std::vector<uint32_t> Cell(int x, int y, int w, int h) {
    std::vector<uint32_t> px;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) px.push_back(pf::headless::LastFramePixel(x + i, y + j));
    }
    return px;
}

// An empty cell counts as black.
bool IsBlack(const std::vector<uint32_t>& px) {
    for (uint32_t p : px) {
        if (p != 0) return false;
    }
    return true;
}

void PresentPanelOnly() {
    // The back buffer is cleared and only the panel is drawn, so each cell holds panel pixels
    // alone and nothing from the stage.
    elDraw::ClearBackBuffer();
    DrawScorePanel();
    elDraw::SetVSync(1);
    elDraw::Flip();
}

// Cells are 20 x 25 and 20 apart. Cell 0 lies just left of the field, where a ninth digit would
// go, and cells 1 to 8 hold the eight score digits.
std::vector<uint32_t> BigDigit(int i) { return Cell(fieldLeft - 20 + 20 * i, 0, 20, 25); }
// Small cells are 7 x 10 and 10 apart: nine for the high score from fieldLeft + 160, three for the
// lives from fieldLeft + 280.
std::vector<uint32_t> HiDigit(int i) { return Cell(fieldLeft + 160 + 10 * i, 6, 7, 10); }
std::vector<uint32_t> LivesDigit(int i) { return Cell(fieldLeft + 280 + 10 * i, 6, 7, 10); }

class ScorePanelTest : public GameFrameTest {
protected:
    void SetUp() override {
        // The skip comes before the base setup, so no program is started without the data; the
        // title must have no transition running.
        if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
        GameFrameTest::SetUp();
        ASSERT_EQ(transitionProgress, 0);
    }
};
}  // namespace

// 1234 is drawn as 00001234: cells 1 to 4 are zeros, and cells 5 to 8 hold 1, 2, 3 and 4, each
// unlike the others and unlike 0.
TEST_F(ScorePanelTest, Score1234ShowsEightDigitsWithLeadingZeros) {
    score = 1234;
    PresentPanelOnly();
    const auto zero = BigDigit(1);
    ASSERT_FALSE(IsBlack(zero));
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(BigDigit(i), zero) << i;
    for (int i = 5; i <= 8; ++i) {
        EXPECT_NE(BigDigit(i), zero) << i;
        for (int j = i + 1; j <= 8; ++j) EXPECT_NE(BigDigit(i), BigDigit(j)) << i << " " << j;
    }
    if (fieldLeft >= 20) { EXPECT_TRUE(IsBlack(BigDigit(0))); }  // the ninth digit is clipped away
}

TEST_F(ScorePanelTest, Score999999999ShowsEightNines) {
    // This first present only captures how a zero looks, to compare the nines against.
    score = 1234;
    PresentPanelOnly();
    const auto zero = BigDigit(1);
    score = 999999999;
    PresentPanelOnly();
    const auto nine = BigDigit(1);
    EXPECT_NE(nine, zero);
    for (int i = 2; i <= 8; ++i) EXPECT_EQ(BigDigit(i), nine) << i;
}

TEST_F(ScorePanelTest, HighScoreAndLivesUseTheSmallDigits) {
    hiScore = 500;
    lives = 7;
    PresentPanelOnly();
    const auto zero = HiDigit(0);
    ASSERT_FALSE(IsBlack(zero));
    for (int i : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(HiDigit(i), zero) << i;
    // 500 fills the nine cells as 000000500, so the 5 sits in cell 6; lives of 7 read 007.
    EXPECT_NE(HiDigit(6), zero);  // the 5
    EXPECT_EQ(LivesDigit(0), zero);
    EXPECT_EQ(LivesDigit(1), zero);
    EXPECT_NE(LivesDigit(2), zero);
    EXPECT_NE(LivesDigit(2), HiDigit(6));
    EXPECT_FALSE(IsBlack(Cell(fieldLeft + 255, 6, 24, 10)));  // the lives label
}

TEST_F(ScorePanelTest, NegativeLivesDrawTheLabelButNoDigits) {
    lives = -5;
    PresentPanelOnly();
    // Below zero the three lives cells stay black while the label is drawn; zero lives still shows
    // 000.
    EXPECT_TRUE(IsBlack(Cell(fieldLeft + 280, 6, 30, 10)));
    EXPECT_FALSE(IsBlack(Cell(fieldLeft + 255, 6, 24, 10)));
    lives = 0;
    PresentPanelOnly();
    EXPECT_FALSE(IsBlack(LivesDigit(2)));
}

TEST_F(ScorePanelTest, ThePromptIsDrawnOnlyOnTheFrameItComesUp) {
    lives = 0;
    continuePromptShown = 0;
    for (int i = 0; i < 39; ++i) twinShots[i].active = 1;
    twinShots[40].active = 1;
    elDraw::ClearBackBuffer();
    ShowContinuePrompt();
    elDraw::Flip();
    EXPECT_FALSE(IsBlack(Cell(fieldLeft + 80, 190, 200, 100)));
    EXPECT_EQ(continuePromptShown, 1);
    EXPECT_EQ(paused, 1);
    for (int i = 0; i < 39; ++i) EXPECT_EQ(twinShots[i].active, 0);
    // The first call draws the prompt, sets the shown flag and the pause, and retires twinShots 0
    // through 38. The second call, with the flag set, draws nothing.
    EXPECT_EQ(twinShots[40].active, 1);  // only the first 39 are retired
    elDraw::ClearBackBuffer();
    ShowContinuePrompt();
    elDraw::Flip();
    EXPECT_TRUE(IsBlack(Cell(fieldLeft + 80, 190, 200, 100)));
}
