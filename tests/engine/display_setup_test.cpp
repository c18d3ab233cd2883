// The display set-up: pixel formats, the 16-bit tables, device choice, memory
// placement, the internal slots, each failing step with its box.
#include "tests/engine/display_fixture.h"

namespace display_test {
namespace {

struct FormatCase {
    DisplayFormat format;
    int depth;
    uint16_t shifts[3];
    int32_t maxima[3];
    uint16_t shifts5[3];
};

// Only the two 16-bit formats are expected to build the blend tables; 888 runs at 32 bits, and the
// depth column drives both the table check and the mode check.
const FormatCase kFormats[] = {
    {DisplayFormat::Rgb565, 16, {11, 5, 0}, {31, 63, 31}, {11, 6, 0}},
    {DisplayFormat::Rgb555, 16, {10, 5, 0}, {31, 31, 31}, {10, 5, 0}},
    {DisplayFormat::Rgb888, 32, {16, 8, 0}, {255, 255, 255}, {16, 8, 0}},
};

using DisplaySetupTest = DisplayTest;

// StartDisplay restarts the display for each case, so every measured value must be rewritten by
// the new format, and the mode and the back buffer's depth show that the format's depth reached
// the 800 by 600 device.
TEST_F(DisplaySetupTest, MeasuresEachPixelFormat) {
    for (const FormatCase& c : kFormats) {
        StartDisplay(c.format);
        EXPECT_EQ(redShift, c.shifts[0]);
        EXPECT_EQ(greenShift, c.shifts[1]);
        EXPECT_EQ(blueShift, c.shifts[2]);
        EXPECT_EQ(redMax, c.maxima[0]);
        EXPECT_EQ(greenMax, c.maxima[1]);
        EXPECT_EQ(blueMax, c.maxima[2]);
        EXPECT_EQ(redShift5, c.shifts5[0]);
        EXPECT_EQ(greenShift5, c.shifts5[1]);
        EXPECT_EQ(blueShift5, c.shifts5[2]);
        EXPECT_EQ(blendTablesBuilt, c.depth == 16 ? 1 : 0);
        int w, h, bits;
        pf::headless::LastDisplayMode(&w, &h, &bits);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_EQ(bits, c.depth);
        EXPECT_EQ(backBuffer->bitsPerPixel, c.depth);
    }
}

// No StartDisplay here: the fixture's own start is expected to be 565, as the green shift of 6
// below shows. The split table gives every channel in 5 bits, so 0x07E0, all six green bits, reads
// 31, while 0x0020 is only the lowest green bit and reads 0.
TEST_F(DisplaySetupTest, SplitAndBlendTablesOn565) {
    EXPECT_EQ(pixelSplitTable[0xFFFF].red, 31);
    EXPECT_EQ(pixelSplitTable[0xFFFF].green, 31);
    EXPECT_EQ(pixelSplitTable[0xFFFF].blue, 31);
    EXPECT_EQ(pixelSplitTable[0x07E0].red, 0);
    EXPECT_EQ(pixelSplitTable[0x07E0].green, 31);
    EXPECT_EQ(pixelSplitTable[0x07E0].blue, 0);
    EXPECT_EQ(pixelSplitTable[0x0020].green, 0);  // lowest green bit is dropped
    EXPECT_EQ(pixelSplitTable[0x0040].green, 1);
    for (int c = 0; c < 3; ++c) {
        const uint16_t shift = c == 0 ? 11 : c == 1 ? 6 : 0;
        for (int s = 0; s < 32; ++s)
            for (int d = 0; d < 32; ++d) {
                // Additive blending saturates per channel: s = 20, d = 15 gives 35, held at 31,
                // and the table stores the sum already shifted into its channel's place, for
                // example 31 << 11 for red.
                int want = s + d >= 31 ? 31 : s + d;
                // ASSERT stops at the first of the 3072 entries that differs, and the streamed
                // channel, source and destination name it.
                ASSERT_EQ(addBlendTable[c][s][d], want << shift) << c << " " << s << " " << d;
            }
    }
}

TEST_F(DisplaySetupTest, SplitTableOn555) {
    StartDisplay(DisplayFormat::Rgb555);
    EXPECT_EQ(pixelSplitTable[0x7FFF].red, 31);
    EXPECT_EQ(pixelSplitTable[0x7FFF].green, 31);
    EXPECT_EQ(pixelSplitTable[0x7C00].red, 31);
    EXPECT_EQ(pixelSplitTable[0x7C00].green, 0);
    // 0x8000 sets only the bit above 555's fifteen colour bits, so every channel of that entry
    // must read 0.
    EXPECT_EQ(pixelSplitTable[0x8000].red, 0);  // no combination reaches the top bit
    // Green sits at shift 5 in 555 rather than 6 as in 565, so 20 + 20 saturates to 31 << 5.
    EXPECT_EQ(addBlendTable[1][20][20], 31 << 5);
}

// Slots 0 to 3 are filled at set-up, screen-sized with colour key 0 and memory kind 2; every later
// slot stays empty, with an empty name and no surface, which is why a created slot is expected at
// 4 or above.
TEST_F(DisplaySetupTest, InternalSlotsAreScreenSizedKeyedBlackAndNamed) {
    const char* names[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
    for (int i = 0; i < 4; ++i) {
        const SpriteSlot& s = spriteSlots[i];
        ASSERT_NE(s.surface, nullptr);
        EXPECT_STREQ(s.name, names[i]);
        EXPECT_EQ(s.width, 800);
        EXPECT_EQ(s.height, 600);
        EXPECT_EQ(s.colorKey, 0);
        EXPECT_EQ(s.memoryKind, 2);
        EXPECT_TRUE(s.surface->hasColorKey);
        EXPECT_EQ(s.surface->colorKey, 0u);
    }
    for (int i = 4; i < kSpriteSlotCount; ++i) {
        ASSERT_EQ(spriteSlots[i].name[0], '\0');
        ASSERT_EQ(spriteSlots[i].surface, nullptr);
    }
    EXPECT_EQ(presentSrcRect.right, 800);
    EXPECT_EQ(presentDstRect.bottom, 600);
}

TEST_F(DisplaySetupTest, MemoryModeDecidesWhereSurfacesLive) {
    using M = pf::SurfaceMemory;
    // mode is StartDisplay's third argument: 1 lets the driver place the screen pair and slots 0
    // and 1, 3 only the screen pair, and 2 and 0 put every surface in system memory.
    const struct {
        int mode;
        M screen, slots01, slots23;
    } cases[] = {
        {1, M::DriverChoice, M::DriverChoice, M::System},
        {3, M::DriverChoice, M::System, M::System},
        {2, M::System, M::System, M::System},
        {0, M::System, M::System, M::System},
    };
    for (const auto& c : cases) {
        StartDisplay(DisplayFormat::Rgb565, 1, c.mode);
        EXPECT_EQ(primarySurface->memory, c.screen) << c.mode;
        EXPECT_EQ(backBuffer->memory, c.screen) << c.mode;
        EXPECT_EQ(spriteSlots[0].surface->memory, c.slots01) << c.mode;
        EXPECT_EQ(spriteSlots[1].surface->memory, c.slots01) << c.mode;
        EXPECT_EQ(spriteSlots[2].surface->memory, c.slots23) << c.mode;
        EXPECT_EQ(spriteSlots[3].surface->memory, c.slots23) << c.mode;
    }
}

TEST_F(DisplaySetupTest, ChoosesTheFirstDeviceWith3DElseThePrimaryDriver) {
    // The fixture's backend offers one software device without 3D, so index -1, the primary
    // driver, is chosen; after a reset to three devices with 3D, the first one, index 0, is
    // chosen.
    EXPECT_EQ(directDraw->index, -1);  // one software device without 3D
    elDraw::Release();
    pf::headless::ResetBackend();
    pf::headless::SetDevices(3, true);
    // Cleared before the new Screen call, as the failure loop below also does.
    shutdownDone = 0;
    ASSERT_EQ(elDraw::Screen(800, 600, 1), 1);
    EXPECT_EQ(directDraw->index, 0);
}

TEST_F(DisplaySetupTest, WindowedStartKeepsTheModeAndAttachesTheClipper) {
    // A second argument of 0 starts windowed: the mode is left alone, the clipper is tied to the
    // window and attached to the primary surface, and exclusive mode is not taken.
    StartDisplay(DisplayFormat::Rgb565, 0);
    EXPECT_EQ(pf::headless::ModeChangeCount(), 0);
    ASSERT_NE(windowClipper, nullptr);
    EXPECT_EQ(primarySurface->clipper, windowClipper);
    EXPECT_TRUE(windowClipper->boundToWindow);
    EXPECT_FALSE(directDraw->exclusive);
}

TEST_F(DisplaySetupTest, FullScreenOn32BitsDrawsAndPresents) {
    StartDisplay(DisplayFormat::Rgb888);
    int slot = elDraw::CreateObject(4, 4, 2);
    ASSERT_GE(slot, 4);
    pf::FillSurface(spriteSlots[slot].surface, nullptr, 0x00FF8040);
    elDraw::ClearBackBuffer();
    // The 4 by 4 picture at (300, 10) covers columns 300 to 303, so column 301 carries the fill
    // colour while column 299 keeps the cleared black.
    elDraw::Blit(300, 10, slot, 0, 0, 4, 4);
    elDraw::Flip();
    EXPECT_EQ(pf::headless::LastFramePixel(301, 11), 0xFF8040u);
    EXPECT_EQ(pf::headless::LastFramePixel(299, 11), 0u);
}

// Each failing step, made to fail, shows its box and ends the program.
struct FailureCase {
    const char* message;
    void (*inject)();
};

// Surface failures are injected by index 0 to 5, paired with the six surface messages in the order
// the table lists them.
const FailureCase kFailures[] = {
    {"DirectDrawが使用できません", [] { pf::headless::FailDeviceCreation(true); }},
    {"解像度が変更できません", [] { pf::headless::FailNextModeChange(); }},
    {"表画面が生成できません", [] { pf::headless::FailSurfaceCreation(0); }},
    {"裏画面が生成できません", [] { pf::headless::FailSurfaceCreation(1); }},
    {"Bufferスプライトが生成できません", [] { pf::headless::FailSurfaceCreation(2); }},
    {"Screenスプライトが生成できません", [] { pf::headless::FailSurfaceCreation(3); }},
    {"Fontスプライトが生成できません", [] { pf::headless::FailSurfaceCreation(4); }},
    {"Fontバッファスプライトが生成できません", [] { pf::headless::FailSurfaceCreation(5); }},
    {"ピクセル情報が取得できません", [] { pf::headless::FailNextPixelFormatQuery(); }},
};

// Each pass releases and resets first so that only the injected step fails; Screen then returns 0,
// shows exactly one box prefixed with its own name, finishes the shutdown and leaves the device
// and back buffer null.
TEST_F(DisplaySetupTest, EachFailingStepShowsItsBoxAndEndsTheProgram) {
    for (const FailureCase& c : kFailures) {
        elDraw::Release();
        pf::headless::ResetBackend();
        shutdownDone = 0;
        closingState = 0;
        c.inject();
        EXPECT_EQ(elDraw::Screen(800, 600, 1), 0) << c.message;
        ASSERT_EQ(BoxCount(), 1) << c.message;
        EXPECT_EQ(BoxText(0), std::string("elDraw::Screen : ") + c.message);
        EXPECT_EQ(shutdownDone, 1) << c.message;
        EXPECT_EQ(directDraw, nullptr) << c.message;
        EXPECT_EQ(backBuffer, nullptr) << c.message;
        // The close is on its way, and nothing later touches a missing object
        // or shows a box of its own.
        EXPECT_GT(pf::headless::QueuedMessageCount(), 0) << c.message;
        // After the failure every later call must do nothing visible: loads and creates return 0,
        // and the blits, capture and Flip neither draw nor add a second box.
        EXPECT_EQ(elDraw::LoadObject("IMAGE/COIN1.BMP", 2), 0);
        EXPECT_EQ(elDraw::CreateObject(4, 4, 2), 0);
        elDraw::ClearBackBuffer();
        elDraw::Blit(230, 0, 4, 0, 0, 4, 4);
        elDraw::BlitAdd(230, 0, 4, 0, 0, 4, 4);
        elDraw::CaptureScreen(1, 0, 0, 800, 600);
        // A transition part way through is set before Flip, so Flip is run with transition state
        // as well as without.
        transitionType = 3;
        transitionSteps = transitionProgress = 5;
        transitionDirection = -1;
        elDraw::Flip();
        EXPECT_EQ(elDraw::RestoreSurfaces(), kDrawFailed);
        EXPECT_EQ(BoxCount(), 1) << c.message;
        // Cleared so the transition state does not carry into the next pass.
        transitionProgress = transitionDirection = 0;
    }
}

}  // namespace
}  // namespace display_test
