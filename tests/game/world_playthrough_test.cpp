// A whole game, headless: from the title through both stages and the ending
// back to the title.  The ship cannot die (key O on the title) and fires twin
// shots all along; a boss that it does not bring down falls at its time-out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "game/keys.h"
#include "platform/headless/headless.h"

namespace {

// Stage 1 times out after 500 s, stage 2 after about 611 s, the ending takes
// about 61 s: at 10 frames a second well under 13000 frames.
constexpr int kFrameLimit = 20000;

struct Switch {
    int from, to;
    int steps;
    int scoreBefore, scoreAfter;
    int livesBefore, livesAfter;
};

TEST(WorldPlaythrough, TitleBothStagesEndingAndBackToTheTitle) {
    ASSERT_TRUE(pf::headless::StartProgram());
    pf::headless::SetFrameStepUs(100000);  // 0.1 s frames
    ASSERT_TRUE(pf::headless::RunFrame());
    ASSERT_EQ(scene, 1);
    // A key stays the current key until it goes up, so each goes up only
    // after the frame that reads it.
    pf::headless::PostKeyDown(kKeyO);
    ASSERT_TRUE(pf::headless::RunFrame());
    pf::headless::PostKeyUp(kKeyO);
    EXPECT_EQ(noDeath, 1);

    std::vector<int> scenes = {scene};
    std::vector<Switch> switches;
    pf::headless::PostKeyDown(kKeyReturn);
    bool firing = false;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        const int before = scene;
        const int scoreBefore = score;
        const int livesBefore = lives;
        if (!pf::headless::RunFrame()) break;
        if (scene == 2 && !firing) {
            pf::headless::PostKeyUp(kKeyReturn);
            pf::headless::PostKeyDown(kKeyShift);
            firing = true;
        }
        if (scene != before) {
            scenes.push_back(scene);
            switches.push_back({before, scene, transitionSteps, scoreBefore, score, livesBefore, lives});
            if (scene == 1) break;
        }
    }
    pf::headless::PostKeyUp(kKeyShift);
    pf::headless::SetFrameStepUs(0);

    const std::vector<int> expected = {1, 2, 3, 4, 1};
    EXPECT_EQ(scenes, expected);
    ASSERT_EQ(switches.size(), 4u);
    const int steps[] = {26, 30, 60, 60};
    for (size_t k = 0; k < switches.size(); ++k) EXPECT_EQ(switches[k].steps, steps[k]) << "switch " << k;
    // A boss defeat carries the score and the lives into the next scene; the
    // ending's return to the title starts a new game.
    for (size_t k : {size_t{1}, size_t{2}}) {
        EXPECT_EQ(switches[k].scoreAfter, switches[k].scoreBefore) << "switch " << k;
        EXPECT_EQ(switches[k].livesAfter, switches[k].livesBefore) << "switch " << k;
        EXPECT_EQ(switches[k].livesAfter, 999) << "the ship never died";
    }
    EXPECT_GT(switches[1].scoreBefore, 0) << "the twin shots scored in the first stage";
    EXPECT_EQ(switches[3].scoreAfter, 0);
    EXPECT_EQ(switches[3].livesAfter, 999);
    EXPECT_GE(hiScore, switches[2].scoreAfter);
}

}  // namespace
