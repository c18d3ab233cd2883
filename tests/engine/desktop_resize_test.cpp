// A change of the desktop's size while the game runs (a display settings
// change, a docked laptop, another program changing the mode): the
// full-screen window covers the new desktop, the next frame is drawn scaled
// and centred into it, and the mouse maps back through the new scale, with no
// frame dropped or repeated; a windowed window stays as it was.  The real
// game's frames on the headless backend.
#include "engine_test_support.h"
#include "platform/headless/hl_display.h"

namespace hl = pf::headless;

namespace {

struct Desktop {
    int width, height;
    int picture[4];  // where a 4:3 frame lies on it: x, y, width, height
};

// The full-screen frames are 4:3 (800 x 600 and 640 x 480), so where one lies
// depends on the desktop alone.  Every desktop here is at least the frame's
// size, so that each frame pixel has a desktop pixel of its own.
const Desktop kDesktops[] = {
    {1024, 768, {0, 0, 1024, 768}},   // as the program starts
    {800, 600, {0, 0, 800, 600}},     // shrunk: the field's lower part and the ship were off screen
    {1024, 768, {0, 0, 1024, 768}},   // grown back: the game sat in the top-left corner
    {1280, 720, {160, 0, 960, 720}},  // wide: black bars left and right
    {1280, 1024, {0, 32, 1280, 960}}, // tall: black bars above and below
};

// One frame runs, presents once, and sees the mouse where the pointer is.
void FrameWithPointerAt(int desktopX, int desktopY) {
    hl::PostDesktopMouseMove(desktopX, desktopY);
    const int presents = hl::PresentCount();
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_EQ(hl::PresentCount(), presents + 1);
}

class DesktopResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hl::StartProgram());
        transitionProgress = 0;
        hl::SetFrameStepUs(16000);
        ASSERT_TRUE(hl::RunFrame());  // the title's first frame
    }
    void TearDown() override {
        if (hl::ProgramRunning()) {
            hl::PostCloseRequest();
            hl::RunUntilQuit(1000);
        }
        hl::SetFrameStepUs(0);
    }
};

}  // namespace

TEST_F(DesktopResizeTest, FullScreenWindowFrameAndMouseFollowTheDesktop) {
    if (!kProfileFullScreen) GTEST_SKIP() << "windowed profile";
    for (const Desktop& d : kDesktops) {
        SCOPED_TRACE(testing::Message() << "desktop " << d.width << "x" << d.height);
        hl::SetDesktopSize(d.width, d.height);
        // The change is the window's own business: the pass right after it
        // runs a frame (no message for the program, no activation, no reset
        // of the frame clock), and that frame presents once.
        const int presents = hl::PresentCount();
        const uint64_t frames = hl::FramesRun();
        ASSERT_EQ(hl::RunPass(), hl::kPassFrame);
        EXPECT_EQ(hl::PresentCount(), presents + 1);
        EXPECT_EQ(hl::FramesRun(), frames + 1);

        EXPECT_EQ(hl::WindowX(), 0);
        EXPECT_EQ(hl::WindowY(), 0);
        EXPECT_EQ(hl::WindowWidth(), d.width);
        EXPECT_EQ(hl::WindowHeight(), d.height);
        int placed[4];
        ASSERT_TRUE(hl::LastPresentPlacement(placed));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(placed[i], d.picture[i]) << "placement field " << i;

        // The picture's corners on the desktop are the frame's corners.
        const int left = d.picture[0], top = d.picture[1];
        const int right = left + d.picture[2] - 1, bottom = top + d.picture[3] - 1;
        FrameWithPointerAt(left, top);
        EXPECT_EQ(mouseX, 0);
        EXPECT_EQ(mouseY, 0);
        FrameWithPointerAt(right, bottom);
        EXPECT_EQ(mouseX, screenWidth - 1);
        EXPECT_EQ(mouseY, screenHeight - 1);

        // The cursor is still held to the whole frame: now the whole picture.
        int clip[4], area[4];
        ASSERT_TRUE(hl::CursorClipped(clip));
        EXPECT_EQ(clip[2], screenWidth);
        EXPECT_EQ(clip[3], screenHeight);
        ASSERT_TRUE(hl::CursorClipArea(area));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(area[i], d.picture[i]) << "confinement field " << i;
    }
}

TEST_F(DesktopResizeTest, WindowedWindowStaysAsItWas) {
    if (kProfileFullScreen) GTEST_SKIP() << "full-screen profile";
    const int x = hl::WindowX(), y = hl::WindowY();
    for (const Desktop& d : kDesktops) {
        SCOPED_TRACE(testing::Message() << "desktop " << d.width << "x" << d.height);
        hl::SetDesktopSize(d.width, d.height);
        const int presents = hl::PresentCount();
        ASSERT_EQ(hl::RunPass(), hl::kPassFrame);
        EXPECT_EQ(hl::PresentCount(), presents + 1);
        EXPECT_EQ(hl::WindowX(), x);
        EXPECT_EQ(hl::WindowY(), y);
        EXPECT_EQ(hl::WindowWidth(), screenWidth);
        EXPECT_EQ(hl::WindowHeight(), screenHeight);
        int placed[4];
        ASSERT_TRUE(hl::LastPresentPlacement(placed));
        EXPECT_EQ(placed[0], 0);
        EXPECT_EQ(placed[1], 0);
        EXPECT_EQ(placed[2], screenWidth);
        EXPECT_EQ(placed[3], screenHeight);
        FrameWithPointerAt(x + screenWidth - 1, y + screenHeight - 1);
        EXPECT_EQ(mouseX, screenWidth - 1);
        EXPECT_EQ(mouseY, screenHeight - 1);
    }
}

// A new refresh rate while the game runs (a display settings change to
// another rate), on a driver whose present does not wait for the vertical
// blank itself, so that only the program's own schedule holds the frames to
// the refresh: from the frame after the change on, the frames come one new
// period apart, never closer (the older build's limiter may hold them
// longer), whichever way the rate went.
TEST(DisplayRefreshTest, FramesFollowANewRefreshRate) {
    ASSERT_TRUE(hl::StartProgram());
    hl::SetDriverWaitsForVBlank(false);
    ASSERT_TRUE(hl::RunFrame());
    const uint32_t kRates[] = {85000, 60000, 144000, 59940, 75000, 60000};
    for (uint32_t milliHz : kRates) {
        SCOPED_TRACE(testing::Message() << milliHz << " mHz");
        hl::SetRefreshRate(milliHz);
        const double periodUs = 1e9 / milliHz;
        uint64_t previous = hl::ClockUs();
        for (int frame = 0; frame < 120; ++frame) {
            ASSERT_TRUE(hl::RunFrame());
            const double interval = static_cast<double>(hl::ClockUs() - previous);
            if (kOlderBuild)
                ASSERT_GE(interval, periodUs - 1) << "frame " << frame;
            else
                ASSERT_NEAR(interval, periodUs, 1) << "frame " << frame;
            previous = hl::ClockUs();
        }
    }
    hl::SetDriverWaitsForVBlank(true);
    hl::PostCloseRequest();
    EXPECT_TRUE(hl::RunUntilQuit(1000));
}
