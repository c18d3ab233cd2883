// A started program on the headless backend, driven frame by frame: the real
// engine, the real game, a fixed frame time and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/el.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "platform/platform.h"

namespace frame_test {

inline constexpr int kVkReturn = 13, kVkShift = 16, kVkEscape = 27;
inline constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
inline constexpr int kVkC = 67, kVkK = 75, kVkM = 77, kVkN = 78, kVkO = 79;
inline constexpr int kVkS = 83, kVkT = 84, kVkY = 89;
// A whole number of milliseconds per frame, so that frameTime is exactly
// kFrameTime on every presented frame: 16 ms by default.  The older build's
// limiter holds frames to its period of 16.667 ms, so a 16 ms present would be
// held another millisecond each frame; there every frame presents in 17 ms and
// the limiter grants the next pass at once.
inline constexpr uint64_t kFrameStepUs = kOlderBuild ? 17000 : 16000;
inline constexpr float kFrameTime = kOlderBuild ? 0.017f : 0.016f;

// Whether the generated data folder lies beside the test program.
inline bool HaveDataFolder() {
    std::string path = std::string(pf::ProgramDir()) + "IMAGE/TITLEC.BMP";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// The picture of the frame presented last, as RGB bytes (empty when no frame
// was presented).
inline std::vector<uint8_t> PresentedPicture() {
    pf::headless::PresentedFrame f;
    if (!pf::headless::GetPresentedFrame(0, &f)) return {};
    return std::vector<uint8_t>(f.rgb, f.rgb + f.width * f.height * 3);
}

class GameFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        randomSeedOverride = 4242;
        ASSERT_TRUE(pf::headless::StartProgram());
        // A restart in the same test process keeps the transition globals of
        // the previous program; a fresh process starts with none running.
        transitionProgress = 0;
        pf::headless::SetFrameStepUs(kFrameStepUs);
        ASSERT_TRUE(pf::headless::RunFrame());  // the title's first frame
        ASSERT_EQ(scene, 1);
    }
    void TearDown() override {
        randomSeedOverride = -1;
        pf::headless::SetFrameStepUs(0);
    }

    static void Frame() { ASSERT_TRUE(pf::headless::RunFrame()); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(pf::headless::RunFrame());
    }
    static void Press(int vk) { pf::headless::PostKeyDown(vk); }
    static void Release(int vk) { pf::headless::PostKeyUp(vk); }
    // A key pressed for one frame: down before the frame, up after it (a key
    // released before the frame would already be gone from currentKey).
    static void Tap(int vk) {
        pf::headless::PostKeyDown(vk);
        ASSERT_TRUE(pf::headless::RunFrame());
        pf::headless::PostKeyUp(vk);
    }

    // Enter on the title, then frames until the transition has run out, so
    // that polled keys act again.
    static void StartFirstStage() {
        Press(kVkReturn);
        ASSERT_TRUE(pf::headless::RunFrame());
        Release(kVkReturn);
        ASSERT_EQ(scene, 2);
        for (int i = 0; i < 40 && transitionProgress != 0; ++i) ASSERT_TRUE(pf::headless::RunFrame());
        ASSERT_EQ(transitionProgress, 0);
    }
};

// The first stage under way, past the time the ship starts to move, with the
// keys at rest.
class StageFrameTest : public GameFrameTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        StartFirstStage();
        stageClock = 200.0f;  // the ship moves from 150 on
        // The key reader keeps its key states across program starts in one
        // test process; two polls with every key up bring them back to rest.
        Frames(2);
    }
};

}  // namespace frame_test
