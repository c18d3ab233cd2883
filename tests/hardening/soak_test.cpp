// A short soak: random keys of play for some thousands of frames.  The scene
// machine keeps running, nothing shows a box, and the sprite and sound slot
// tables hold what they held after start-up (nothing is loaded or leaked
// during play).
#include "tests/hardening/hardening_support.h"

#include <random>

namespace hardening {
namespace {

// Every key the game reads in play and on the title, except Esc (which ends
// the program): arrows, fire keys, pause, continue, title flags, reset.
const int kSoakKeys[] = {37, 38, 39, 40, 16, 17, 13, 32, 'B', 'C', 'V', 'N', 'M', 'S', 'Y', 'K', 'O', 'T'};

int UsedSpriteSlots() {
    int used = 0;
    for (const SpriteSlot& s : spriteSlots) used += s.name[0] != '\0';
    return used;
}

int UsedSoundSlots() {
    int used = 0;
    for (int u : soundUsed) used += u != 0;
    return used;
}

TEST(Soak, RandomKeysForThousandsOfFramesKeepTheGameRunning) {
    if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
    randomSeedOverride = 777;
    ASSERT_TRUE(hl::StartProgram());
    hl::SetFrameStepUs(16667);
    const int spritesAtStart = UsedSpriteSlots();
    const int soundsAtStart = UsedSoundSlots();
    ASSERT_EQ(hl::BoxCount(), 0);

    std::mt19937 random(20261214);
    bool down[sizeof kSoakKeys / sizeof kSoakKeys[0]] = {};
    constexpr int kFrames = 6000;
    int scenesSeen[5] = {};
    for (int frame = 0; frame < kFrames; ++frame) {
        // A few key changes per second; Enter now and then leaves the title.
        if (random() % 8 == 0) {
            const size_t k = random() % (sizeof kSoakKeys / sizeof kSoakKeys[0]);
            if (down[k]) hl::PostKeyUp(kSoakKeys[k]);
            else hl::PostKeyDown(kSoakKeys[k]);
            down[k] = !down[k];
        }
        if (frame % 300 == 0) hl::PostMouseMove(static_cast<int>(random() % 800), static_cast<int>(random() % 600));
        if (hl::RunFrame()) {
            // a frame ran
        } else {
            // A paused stage idles without a frame; time still passes.
            ASSERT_TRUE(hl::ProgramRunning()) << "frame " << frame;
            hl::AdvanceClockUs(16667);
        }
        ASSERT_GE(scene, 1) << "frame " << frame;
        ASSERT_LE(scene, 4) << "frame " << frame;
        ++scenesSeen[scene];
    }
    for (size_t k = 0; k < sizeof down; ++k)
        if (down[k]) hl::PostKeyUp(kSoakKeys[k]);
    EXPECT_GT(scenesSeen[2], 0) << "the random keys reached the first stage";
    EXPECT_EQ(hl::BoxCount(), 0);
    EXPECT_EQ(UsedSpriteSlots(), spritesAtStart);
    EXPECT_EQ(UsedSoundSlots(), soundsAtStart);
    EXPECT_GT(hl::FramesRun(), static_cast<uint64_t>(kFrames / 2));
    hl::PostCloseRequest();
    EXPECT_TRUE(hl::RunUntilQuit(1000));
    hl::SetFrameStepUs(0);
    randomSeedOverride = -1;
}

}  // namespace
}  // namespace hardening
