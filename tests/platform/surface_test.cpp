// Software surfaces on the headless display: formats, keyed and opaque blits,
// fills, the loss of the display, device contexts and the primary surface.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/bmp.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace {

using pf::headless::DisplayFormat;

// Each test starts from a reset headless backend with a fresh device, and every surface registered
// in made is released in TearDown before the device.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::headless::ResetBackend();
        device = pf::CreateDevice(-1);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        // Walks all 16 slots of made, including those never filled, so surfaces put there by hand
        // (the primary surfaces below) are released too.
        for (pf::Surface*& s : made) pf::ReleaseSurface(s);
        pf::ReleaseDevice(device);
    }
    // Records each non-null surface in made for TearDown; a test may make at most 16 surfaces, the
    // size of made.
    pf::Surface* Make(int w, int h) {
        pf::Surface* s = pf::CreateSurface(device, w, h, pf::SurfaceMemory::DriverChoice);
        if (s != nullptr) made[count++] = s;
        return s;
    }
    pf::Device* device = nullptr;
    pf::Surface* made[16] = {};
    int count = 0;
};

// Expected channel layout of one display format, plus the pixel values of white and of pure red,
// green and blue.
struct FormatCase {
    DisplayFormat format;
    int bits;
    int redShift, greenShift, blueShift;
    int redBits, greenBits, blueBits;
    uint32_t white, red, green, blue;
};

// Each pure channel is its bit count of ones at its shift: 5-6-5 red is 0x1F << 11 = 0xF800 and
// green 0x3F << 5 = 0x07E0, while 5-5-5 white is 0x7FFF with bit 15 unused.
const FormatCase kFormats[] = {
    {DisplayFormat::Rgb565, 16, 11, 5, 0, 5, 6, 5, 0xFFFF, 0xF800, 0x07E0, 0x001F},
    {DisplayFormat::Rgb555, 16, 10, 5, 0, 5, 5, 5, 0x7FFF, 0x7C00, 0x03E0, 0x001F},
    {DisplayFormat::Rgb888, 32, 16, 8, 0, 8, 8, 8, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF},
};

TEST_F(SurfaceTest, EachDisplayFormatGivesItsChannelsAndPixelValues) {
    for (const FormatCase& c : kFormats) {
        pf::headless::SetDisplayFormat(c.format);
        pf::Surface* s = Make(5, 3);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bitsPerPixel, c.bits);
        EXPECT_EQ(s->redShift, c.redShift);
        EXPECT_EQ(s->greenShift, c.greenShift);
        EXPECT_EQ(s->blueShift, c.blueShift);
        EXPECT_EQ(s->redBits, c.redBits);
        EXPECT_EQ(s->greenBits, c.greenBits);
        EXPECT_EQ(s->blueBits, c.blueBits);
        // The pitch may be padded but holds at least one row: 5 * 16 / 8 = 10 bytes or 5 * 32 / 8
        // = 20.
        EXPECT_GE(s->pitch, 5 * c.bits / 8);
        EXPECT_EQ(pf::ColorToPixelValue(s, 0xFFFFFF), c.white);
        EXPECT_EQ(pf::ColorToPixelValue(s, 0x0000FF), c.red);  // COLORREF is 0x00BBGGRR
        EXPECT_EQ(pf::ColorToPixelValue(s, 0x00FF00), c.green);
        EXPECT_EQ(pf::ColorToPixelValue(s, 0xFF0000), c.blue);
        EXPECT_EQ(pf::ColorToPixelValue(s, 0), 0u);
        // White and black survive the way back.
        EXPECT_EQ(pf::PixelValueToColor(s, c.white), 0xFFFFFFu);
        EXPECT_EQ(pf::PixelValueToColor(s, 0), 0u);
        pf::PixelFormat f;
        ASSERT_TRUE(pf::GetSurfacePixelFormat(s, &f));
        EXPECT_EQ(f.bitsPerPixel, c.bits);
        EXPECT_EQ(f.redMask, c.red);
    }
}

// The source rows are red, black, red and black, red, black with black as the key, copied to (2,
// 1) of a grey target; the keyed pass leaves grey where the source is black, the opaque pass
// writes the black.
TEST_F(SurfaceTest, KeyedBlitLeavesOutKeyPixelsAndOpaqueCopiesAll) {
    for (DisplayFormat format : {DisplayFormat::Rgb565, DisplayFormat::Rgb888}) {
        pf::headless::SetDisplayFormat(format);
        pf::Surface* src = Make(3, 2);
        pf::Surface* dst = Make(6, 4);
        ASSERT_NE(src, nullptr);
        ASSERT_NE(dst, nullptr);
        uint32_t red = pf::ColorToPixelValue(src, 0x0000FF);
        uint32_t grey = pf::ColorToPixelValue(src, 0x808080);
        pf::WritePixel(src, 0, 0, red);
        pf::WritePixel(src, 1, 0, 0);  // black: the key
        pf::WritePixel(src, 2, 0, red);
        pf::WritePixel(src, 0, 1, 0);
        pf::WritePixel(src, 1, 1, red);
        pf::WritePixel(src, 2, 1, 0);
        pf::SetSurfaceColorKey(src, 0);
        ASSERT_EQ(pf::FillSurface(dst, nullptr, grey), pf::kSurfaceOk);

        ASSERT_EQ(pf::BlitFast(dst, 2, 1, src, 0, 0, 3, 2, true), pf::kSurfaceOk);
        EXPECT_EQ(pf::ReadPixel(dst, 2, 1), red);
        EXPECT_EQ(pf::ReadPixel(dst, 3, 1), grey);
        EXPECT_EQ(pf::ReadPixel(dst, 4, 1), red);
        EXPECT_EQ(pf::ReadPixel(dst, 2, 2), grey);
        EXPECT_EQ(pf::ReadPixel(dst, 3, 2), red);
        EXPECT_EQ(pf::ReadPixel(dst, 1, 1), grey);  // nothing outside the rectangle

        ASSERT_EQ(pf::BlitFast(dst, 2, 1, src, 0, 0, 3, 2, false), pf::kSurfaceOk);
        EXPECT_EQ(pf::ReadPixel(dst, 3, 1), 0u);
        EXPECT_EQ(pf::ReadPixel(dst, 2, 2), 0u);
    }
}

TEST_F(SurfaceTest, KeyedBlitOfWideRowsMatchesPixelByPixel) {
    for (DisplayFormat format : {DisplayFormat::Rgb565, DisplayFormat::Rgb888}) {
        pf::headless::SetDisplayFormat(format);
        const int w = 37, h = 3;  // several blocks of eight and a tail
        pf::Surface* src = Make(w, h);
        pf::Surface* dst = Make(w + 5, h + 1);
        uint32_t key = pf::ColorToPixelValue(src, 0x00FF00);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pf::WritePixel(src, x, y, (x * 7 + y) % 3 == 0 ? key : static_cast<uint32_t>(x + 40 * y + 1));
        pf::SetSurfaceColorKey(src, key);
        pf::FillSurface(dst, nullptr, 0x5555);
        ASSERT_EQ(pf::BlitFast(dst, 3, 1, src, 0, 0, w, h, true), pf::kSurfaceOk);
        for (int y = 0; y < h + 1; ++y)
            for (int x = 0; x < w + 5; ++x) {
                // The source lands at (3, 1): columns 3 to 39 and rows 1 to 3 of the 42 by 4
                // target; everything else must keep the fill.
                bool inside = x >= 3 && x < 3 + w && y >= 1;
                uint32_t want = 0x5555;
                if (inside) {
                    uint32_t p = pf::ReadPixel(src, x - 3, y - 1);
                    if (p != key) want = p;
                }
                ASSERT_EQ(pf::ReadPixel(dst, x, y), want) << x << "," << y;
            }
    }
}

TEST_F(SurfaceTest, BlitRefusesRectanglesThatLeaveEitherSurface) {
    pf::Surface* src = Make(4, 4);
    pf::Surface* dst = Make(8, 8);
    struct Case {
        int x, y, l, t, r, b;
        pf::SurfaceResult want;
    };
    // The target is 8 by 8 and the source 4 by 4; a destination of (4, 4) ends exactly on the far
    // edge and passes, while (5, 0) would reach column 9. A zero-width source is accepted even at
    // x 8, the target's width.
    const Case cases[] = {
        {0, 0, 0, 0, 4, 4, pf::kSurfaceOk},
        {4, 4, 0, 0, 4, 4, pf::kSurfaceOk},
        {5, 0, 0, 0, 4, 4, pf::kSurfaceInvalidRect},   // past the right edge
        {-1, 0, 0, 0, 4, 4, pf::kSurfaceInvalidRect},  // left of the surface
        {0, 0, 0, 0, 5, 4, pf::kSurfaceInvalidRect},   // source too wide
        {0, 0, -1, 0, 3, 4, pf::kSurfaceInvalidRect},
        {0, 0, 3, 0, 2, 4, pf::kSurfaceInvalidRect},   // right before left
        {8, 0, 2, 0, 2, 4, pf::kSurfaceOk},            // empty: draws nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::BlitFast(dst, c.x, c.y, src, c.l, c.t, c.r, c.b, true), c.want)
            << c.x << "," << c.y << " " << c.l << "," << c.t << "," << c.r << "," << c.b;
}

// The next blit marks every surface lost, including c, which takes no part in it; lock, fill and
// device context then fail alike. RestoreSurface recovers one surface only, and a blit needs both
// of its surfaces restored.
TEST_F(SurfaceTest, LossOnNextBlitLosesEverySurfaceUntilRestored) {
    pf::Surface* a = Make(4, 4);
    pf::Surface* b = Make(4, 4);
    pf::Surface* c = Make(4, 4);
    pf::headless::LoseSurfacesOnNextBlit();
    EXPECT_EQ(pf::BlitFast(a, 0, 0, b, 0, 0, 4, 4, false), pf::kSurfaceLost);
    EXPECT_TRUE(pf::IsSurfaceLost(a));
    EXPECT_TRUE(pf::IsSurfaceLost(c));
    uint8_t* p;
    int pitch;
    EXPECT_EQ(pf::LockSurface(c, &p, &pitch), pf::kSurfaceLost);
    EXPECT_EQ(pf::FillSurface(c, nullptr, 0), pf::kSurfaceLost);
    pf::DeviceContext dc;
    EXPECT_EQ(pf::GetSurfaceDC(c, &dc), pf::kSurfaceLost);
    EXPECT_EQ(pf::RestoreSurface(a), pf::kSurfaceOk);
    EXPECT_EQ(pf::BlitFast(a, 0, 0, b, 0, 0, 4, 4, false), pf::kSurfaceLost);  // b still lost
    pf::RestoreSurface(b);
    EXPECT_EQ(pf::BlitFast(a, 0, 0, b, 0, 0, 4, 4, false), pf::kSurfaceOk);
}

// While a device context is held the surface cannot be locked, and while it is locked no context
// can be taken; each refusal is kSurfaceStillDrawing.
TEST_F(SurfaceTest, DeviceContextAndLockExcludeEachOther) {
    pf::Surface* s = Make(4, 4);
    pf::DeviceContext dc;
    ASSERT_EQ(pf::GetSurfaceDC(s, &dc), pf::kSurfaceOk);
    uint8_t* p;
    int pitch;
    EXPECT_EQ(pf::LockSurface(s, &p, &pitch), pf::kSurfaceStillDrawing);
    pf::DCSetPixel(&dc, 1, 2, 0x0000FF);
    EXPECT_EQ(pf::DCGetPixel(&dc, 1, 2), 0x0000FFu);
    // A read outside the surface gives 0xFFFFFFFF rather than a color.
    EXPECT_EQ(pf::DCGetPixel(&dc, 4, 0), 0xFFFFFFFFu);  // outside
    pf::DCSetPixel(&dc, -1, 0, 0xFFFFFF);               // outside: ignored
    pf::ReleaseSurfaceDC(&dc);
    ASSERT_EQ(pf::LockSurface(s, &p, &pitch), pf::kSurfaceOk);
    EXPECT_EQ(pf::GetSurfaceDC(s, &dc), pf::kSurfaceStillDrawing);
    // Row 2, column 1 through the lock: COLORREF 0x0000FF is red, 0xF800 on the reset backend's
    // 5-6-5 surface, so the context wrote to the memory the lock exposes.
    EXPECT_EQ(reinterpret_cast<uint16_t*>(p + 2 * pitch)[1], 0xF800);
    pf::UnlockSurface(s);
}

TEST_F(SurfaceTest, StretchCopyConvertsAndScalesTheBitmap) {
    uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // 0x00RRGGBB, 2 x 2
    pf::Bitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    bitmap.pixels = pixels;
    pf::Surface* s = Make(4, 4);
    pf::DeviceContext dc;
    ASSERT_EQ(pf::GetSurfaceDC(s, &dc), pf::kSurfaceOk);
    // The 2 by 2 bitmap doubles to 4 by 4, so each source pixel covers a 2 by 2 block: (1, 1) is
    // still red, (2, 0) comes from green, (0, 3) from blue and (3, 3) from white.
    ASSERT_TRUE(pf::DCStretchBitmap(&dc, 0, 0, 4, 4, &bitmap, 0, 0, 2, 2));
    pf::ReleaseSurfaceDC(&dc);
    EXPECT_EQ(pf::ReadPixel(s, 0, 0), 0xF800u);
    EXPECT_EQ(pf::ReadPixel(s, 1, 1), 0xF800u);
    EXPECT_EQ(pf::ReadPixel(s, 2, 0), 0x07E0u);
    EXPECT_EQ(pf::ReadPixel(s, 0, 3), 0x001Fu);
    EXPECT_EQ(pf::ReadPixel(s, 3, 3), 0xFFFFu);
}

TEST_F(SurfaceTest, CreationFaultHitsTheChosenCreationOnly) {
    // With an argument of 1 the first Make succeeds, the second fails and the third succeeds
    // again; zero width and a width of 20000 are refused on their own.
    pf::headless::FailSurfaceCreation(1);
    EXPECT_NE(Make(2, 2), nullptr);
    EXPECT_EQ(Make(2, 2), nullptr);
    EXPECT_NE(Make(2, 2), nullptr);
    EXPECT_EQ(Make(0, 2), nullptr);
    EXPECT_EQ(Make(20000, 2), nullptr);
}

TEST_F(SurfaceTest, BlitOntoThePrimaryShowsIt) {
    pf::Surface* primary =
        pf::CreatePrimarySurface(device, 4, 2, pf::SurfaceMemory::DriverChoice);
    // The primary is made outside Make, so it is put in made by hand for TearDown.
    made[count++] = primary;
    pf::Surface* back = Make(4, 2);
    pf::FillSurface(back, nullptr, 0xF800);
    int rect[4] = {0, 0, 4, 2};
    int before = pf::headless::PresentCount();
    ASSERT_EQ(pf::BlitRect(primary, rect, back, rect), pf::kSurfaceOk);
    EXPECT_EQ(pf::headless::PresentCount(), before + 1);
    // Each blit onto the primary presents one frame, kept as RGB: 0xF800 becomes 0xFF0000.
    EXPECT_EQ(pf::headless::LastFramePixel(3, 1), 0xFF0000u);
}

TEST_F(SurfaceTest, ClipperTakesTheWindowCornerOutAndKeepsTheCopyInside) {
    pf::Surface* primary =
        pf::CreatePrimarySurface(device, 4, 2, pf::SurfaceMemory::DriverChoice);
    made[count++] = primary;
    pf::Clipper* clipper = pf::CreateClipper(device);
    ASSERT_TRUE(pf::ClipperSetWindow(clipper));
    ASSERT_EQ(pf::AttachClipper(primary, clipper), pf::kSurfaceOk);
    clipper->originX = 100;
    // With the window origin at (100, 50) the destination is in screen coordinates: columns 102
    // and 103 land on primary columns 2 and 3, and the half past the 4-pixel-wide primary is
    // clipped away.
    clipper->originY = 50;
    pf::Surface* back = Make(4, 2);
    pf::FillSurface(back, nullptr, 0x001F);
    int src[4] = {0, 0, 4, 2};
    int dst[4] = {102, 50, 106, 52};  // half of it lies right of the window
    ASSERT_EQ(pf::BlitRect(primary, dst, back, src), pf::kSurfaceOk);
    EXPECT_EQ(pf::ReadPixel(primary, 1, 0), 0u);
    EXPECT_EQ(pf::ReadPixel(primary, 2, 0), 0x001Fu);
    EXPECT_EQ(pf::ReadPixel(primary, 3, 1), 0x001Fu);
    pf::ReleaseClipper(clipper);
    EXPECT_EQ(primary->clipper, nullptr);
}

TEST_F(SurfaceTest, PresentedFramesAreKeptAsRgbPerFormat) {
    const struct {
        int bits;
        bool green565;
        uint32_t pixel;
        uint32_t rgb;
    } cases[] = {
        {16, true, 0x07E0, 0x00FF00},
        {16, false, 0x03E0, 0x00FF00},
        {16, true, 0x8410, 0x848284},
        {32, false, 0x123456, 0x123456},
    };
    // The 16-bit cases widen each channel to eight bits: 0x8410 in 5-6-5 is red 16 of 31, green 32
    // of 63 and blue 16 of 31, kept as 0x84, 0x82 and 0x84.
    for (const auto& c : cases) {
        uint32_t buffer[2] = {c.pixel, c.pixel};
        // The width is 2 for 16 bits and 1 for 32 within the 8-byte pitch; green565 selects 5-6-5
        // rather than 5-5-5 for 16-bit frames.
        pf::PresentFrame(buffer, 8, c.bits == 16 ? 2 : 1, 1, c.bits, c.green565);
        EXPECT_EQ(pf::headless::LastFramePixel(0, 0), c.rgb) << std::hex << c.pixel;
    }
    pf::headless::PresentedFrame f;
    // Frames are indexed back from the latest: index 3 holds the frame numbered three below
    // PresentCount, and index kKeptFrames lies past the oldest one kept.
    ASSERT_TRUE(pf::headless::GetPresentedFrame(3, &f));
    EXPECT_EQ(f.number, pf::headless::PresentCount() - 3);
    EXPECT_FALSE(pf::headless::GetPresentedFrame(pf::headless::kKeptFrames, &f));
}

TEST_F(SurfaceTest, VerticalBlankWaitAdvancesTheVirtualClock) {
    uint64_t waits = pf::headless::VBlankCount();
    uint64_t before = pf::headless::ClockUs();
    pf::WaitForVerticalBlank(device);
    EXPECT_EQ(pf::headless::VBlankCount(), waits + 1);
    EXPECT_GT(pf::headless::ClockUs(), before);
}

TEST_F(SurfaceTest, ModeChangeCanBeMadeToFail) {
    EXPECT_TRUE(pf::SetDisplayMode(800, 600, 32));
    EXPECT_EQ(pf::DisplayDepth(), 32);
    pf::headless::FailNextModeChange();
    EXPECT_FALSE(pf::SetDisplayMode(800, 600, 16));
    EXPECT_TRUE(pf::SetDisplayMode(640, 480, 16));
    int w, h, b;
    pf::headless::LastDisplayMode(&w, &h, &b);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(b, 16);
    // Of three calls one failed: only the two successful changes are counted, and the failure
    // affected the next change alone.
    EXPECT_EQ(pf::headless::ModeChangeCount(), 2);
}

}  // namespace
