// Polled keys, the transition rule, and the cursor confinement.
#include "engine_test_support.h"

namespace hl = pf::headless;
using enginetest::ProgramTest;

namespace {

// Feeds one key event (or none) before each poll, taking the messages as the
// main loop would, and returns the state each poll gave.
enum Event { kNone, kDown, kUp };

// Each poll's state follows from the previous one: 0 up, 1 just pressed, 3 held, 2 just released,
// as the cases below show.
std::vector<int> PollSequence(std::initializer_list<Event> events) {
    hl::ResetBackend();
    KeyState state = 0;
    std::vector<int> seen;
    for (Event e : events) {
        if (e == kDown) hl::PostKeyDown('X');
        if (e == kUp) hl::PostKeyUp('X');
        pf::Message msg;
        // Draining matters because PollKey sees only keys whose messages were taken.
        while (pf::PeekMessage(&msg)) {
        }
        elSystem::PollKey('X', &state);
        seen.push_back(state);
    }
    return seen;
}

}  // namespace

TEST(PollKey, FollowsTheFourStates) {
    struct Case {
        std::initializer_list<Event> events;
        std::vector<int> expected;
    };
    // In the third case a press arriving right after the release reads 3, not 1, since the state
    // moves on from 2.
    const Case cases[] = {
        {{kDown, kNone, kNone, kNone}, {1, 3, 3, 3}},         // pressed, then held
        {{kDown, kNone, kUp, kNone, kNone}, {1, 3, 2, 0, 0}},  // released, then up
        {{kDown, kUp, kDown, kNone}, {1, 2, 3, 3}},            // pressed right after a release
        {{kNone, kNone}, {0, 0}},
        {{kDown, kUp, kNone}, {1, 2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(PollSequence(c.events), c.expected);
}

// The posted key-down is not yet taken, so the first poll reads 0; once PeekMessage takes it, the
// poll reads 1.
TEST(PollKey, SeesOnlyKeysWhoseMessagesWereTaken) {
    hl::ResetBackend();
    KeyState state = 0;
    hl::PostKeyDown(pf::kVkLeft);
    elSystem::PollKey(pf::kVkLeft, &state);
    EXPECT_EQ(state, 0);
    pf::Message msg;
    ASSERT_TRUE(pf::PeekMessage(&msg));
    elSystem::PollKey(pf::kVkLeft, &state);
    EXPECT_EQ(state, 1);
}

// While transitionProgress is non-zero every key reads up, so held Shift falls from 3 to 0; when
// the transition ends at poll 3 it reads as freshly pressed, then held.
TEST(PollKey, EveryKeyReadsUpDuringATransition) {
    hl::ResetBackend();
    hl::PostKeyDown(pf::kVkShift);
    pf::Message msg;
    while (pf::PeekMessage(&msg)) {
    }
    KeyState state = 3;
    transitionProgress = 26;
    const int expected[] = {0, 0, 0, 1, 3, 3};
    for (int i = 0; i < 6; ++i) {
        if (i == 3) transitionProgress = 0;
        elSystem::PollKey(pf::kVkShift, &state);
        EXPECT_EQ(state, expected[i]) << "poll " << i;
    }
    // Reset so later tests do not poll inside a transition.
    transitionProgress = 0;
}

// The confinement covers the whole screen, survives deactivation and is lifted only by Shutdown.
TEST_F(ProgramTest, FullScreenConfinesTheCursorUntilShutdownNotOnDeactivation) {
    if (!kProfileFullScreen) GTEST_SKIP() << "windowed profile";
    Start();
    elSystem::InitWaitsAndInput();  // what the screen set-up does
    int rect[4];
    ASSERT_TRUE(hl::CursorClipped(rect));
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[2], screenWidth);
    EXPECT_EQ(rect[3], screenHeight);
    EXPECT_EQ(elSystem::IsCursorClipped(), 1);
    hl::PostActivate(false);
    hl::RunPass();
    EXPECT_TRUE(hl::CursorClipped(rect));
    elSystem::Shutdown();
    EXPECT_FALSE(hl::CursorClipped(rect));
    EXPECT_EQ(elSystem::IsCursorClipped(), 0);
}

TEST_F(ProgramTest, WindowedNeverConfinesTheCursor) {
    if (kProfileFullScreen) GTEST_SKIP() << "full-screen profile";
    Start();
    elSystem::InitWaitsAndInput();
    EXPECT_FALSE(hl::CursorClipped(nullptr));
}

TEST(Joystick, NoJoystickReadsZeros) {
    // Set to 77 first so that zeros afterwards show InitJoystick wrote them.
    joystickX[0] = joystickY[1] = 77;
    elSystem::InitJoystick();
    EXPECT_EQ(joystickX[0], 0);
    EXPECT_EQ(joystickY[1], 0);
}
