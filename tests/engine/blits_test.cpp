// Blits: the clipping examples, the colour key, the additive blit's
// saturation, the clear and the screen capture.
#include "tests/engine/display_fixture.h"

namespace display_test {
namespace {

using BlitsTest = DisplayTest;

// A picture whose every pixel tells where it came from: column + 1 in the low
// nine bits, row in the top seven (16-bit raw values, never 0).
int MakeCoordinatePicture(int w, int h) {
    // For x = 40, y = 10 the value is 41 | (10 << 9) = 5161; the column fits while x + 1 stays at
    // or below 511, as it does in the 360-wide picture, but rows past 127 wrap, so only small rows
    // read back.
    int slot = elDraw::CreateObject(w, h, 2);
    pf::Surface* s = spriteSlots[slot].surface;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pf::WritePixel(s, x, y, static_cast<uint32_t>((x + 1) | ((y & 127) << 9)));
    return slot;
}
// Undoes that packing: 5161 & 511 = 41 gives column 40, and 5161 >> 9 gives row 10.
int SourceColumn(uint32_t v) { return static_cast<int>(v & 511) - 1; }
int SourceRow(uint32_t v) { return static_cast<int>(v >> 9); }

// The drawn area on the back buffer: its left, top, right, bottom (exclusive).
Rect DrawnArea() {
    // Starts inverted so the first non-zero pixel sets all four edges; with nothing drawn, right
    // stays -1, which the tests read as an empty back buffer. Only non-zero pixels count, which is
    // why the coordinate pictures never hold 0.
    Rect r = {1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (Pixel(backBuffer, x, y) != 0) {
                if (x < r.left) r.left = x;
                if (y < r.top) r.top = y;
                if (x + 1 > r.right) r.right = x + 1;
                if (y + 1 > r.bottom) r.bottom = y + 1;
            }
    return r;
}

// The fixture's clip spans columns 220 to 580 and rows 0 to 600, so each expected area is the
// picture's rectangle cut to that box.
TEST_F(BlitsTest, ClippingExamplesAgainstThePlayField) {
    int wide = MakeCoordinatePicture(360, 480);
    int small = MakeCoordinatePicture(8, 20);
    struct Case {
        const char* what;
        int slot, x, y, right, bottom;
        bool drawn;
        Rect area;
        int firstColumn, firstRow;  // source pixel at the area's corner
    };
    // For "cut on the left" the picture covers 180..540, the clip leaves 220..540, and the first
    // drawn column is source 220 - 180 = 40; "half above" covers rows -10..10, keeps 0..10 and
    // starts at source row 10; "at the right edge" starts at 580, the clip's exclusive right, so
    // nothing shows.
    const Case cases[] = {
        {"cut on the left", wide, 180, 0, 360, 480, true, {220, 0, 540, 480}, 40, 0},
        {"cut on the right", wide, 250, 0, 360, 480, true, {250, 0, 580, 480}, 0, 0},
        {"above the field", small, 300, -30, 8, 20, false, {}, 0, 0},
        {"half above", small, 300, -10, 8, 20, true, {300, 0, 308, 10}, 0, 10},
        {"at the right edge", small, 580, 10, 8, 20, false, {}, 0, 0},
        {"left of the field", small, 200, 10, 8, 20, false, {}, 0, 0},
        {"below the field", small, 300, 590, 8, 20, true, {300, 590, 308, 600}, 0, 0},
        {"inside", small, 400, 300, 8, 20, true, {400, 300, 408, 320}, 0, 0},
    };
    for (const Case& c : cases) {
        elDraw::ClearBackBuffer();
        elDraw::Blit(c.x, c.y, c.slot, 0, 0, c.right, c.bottom);
        Rect got = DrawnArea();
        // A blit lying wholly outside the clip is checked only for leaving the back buffer black.
        if (!c.drawn) {
            EXPECT_EQ(got.right, -1) << c.what;
            continue;
        }
        EXPECT_EQ(got.left, c.area.left) << c.what;
        EXPECT_EQ(got.top, c.area.top) << c.what;
        EXPECT_EQ(got.right, c.area.right) << c.what;
        EXPECT_EQ(got.bottom, c.area.bottom) << c.what;
        // The corner pixel's encoded origin shows that clipping moved the source start along with
        // the destination.
        uint32_t corner = Pixel(backBuffer, c.area.left, c.area.top);
        EXPECT_EQ(SourceColumn(corner), c.firstColumn) << c.what;
        EXPECT_EQ(SourceRow(corner), c.firstRow) << c.what;
    }
}

TEST_F(BlitsTest, ClippedAwayBlitsReportSuccessAndBadSlotsFail) {
    int small = MakeCoordinatePicture(8, 20);
    // A blit clipped away entirely still reports kDrawOk, the same as one that draws.
    EXPECT_EQ(elDraw::Blit(300, -30, small, 0, 0, 8, 20), kDrawOk);
    EXPECT_EQ(elDraw::Blit(300, 10, small, 0, 0, 8, 20), kDrawOk);
    // A slot below zero, one past the table, or one without a surface fails.
    EXPECT_EQ(elDraw::Blit(300, 10, -1, 0, 0, 8, 20), kDrawFailed);
    EXPECT_EQ(elDraw::Blit(300, 10, 500, 0, 0, 8, 20), kDrawFailed);
    EXPECT_EQ(elDraw::Blit(300, 10, 300, 0, 0, 8, 20), kDrawFailed);  // no surface
    // A source rectangle that leaves the picture is refused and draws nothing.
    elDraw::ClearBackBuffer();
    // Asking for 9 columns of the 8-wide picture is refused with kDrawInvalidRect instead of being
    // cut to the picture.
    EXPECT_EQ(elDraw::Blit(300, 10, small, 0, 0, 9, 20), kDrawInvalidRect);
    EXPECT_EQ(DrawnArea().right, -1);
}

TEST_F(BlitsTest, BlackPixelsAreLeftOutOfKeyedBlitsOnly) {
    int slot = elDraw::CreateObject(2, 1, 2);
    pf::WritePixel(spriteSlots[slot].surface, 0, 0, 0xF800);
    pf::WritePixel(spriteSlots[slot].surface, 1, 0, 0);
    const int rect[4] = {0, 0, 800, 600};
    pf::FillSurface(backBuffer, rect, 0x001F);
    // The keyed blit writes the red pixel but skips the black one, so the blue fill stays at
    // column 301; the opaque blit below copies the black pixel as well.
    elDraw::Blit(300, 5, slot, 0, 0, 2, 1);
    EXPECT_EQ(Pixel(backBuffer, 300, 5), 0xF800u);
    EXPECT_EQ(Pixel(backBuffer, 301, 5), 0x001Fu);
    elDraw::BlitOpaque(300, 6, slot, 0, 0, 2, 1);
    EXPECT_EQ(Pixel(backBuffer, 301, 6), 0u);
    // Slot 0 is black and keyed black: nothing visible.
    elDraw::Blit(220, 0, 0, 0, 0, 800, 600);
    EXPECT_EQ(Pixel(backBuffer, 400, 300), 0x001Fu);
}

// Green is shifted by 6, so with channels up to 31 it fills the upper five bits of the 16-bit
// green field and leaves its lowest bit clear; Rgb5(31, 31, 31) is 0xFFDF.
uint16_t Rgb5(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 6) | b); }

TEST_F(BlitsTest, AdditiveBlitSaturatesEachChannel) {
    int slot = elDraw::CreateObject(3, 1, 2);
    pf::Surface* s = spriteSlots[slot].surface;
    pf::WritePixel(s, 0, 0, Rgb5(31, 31, 31));
    pf::WritePixel(s, 1, 0, Rgb5(10, 0, 0));
    pf::WritePixel(s, 2, 0, 0);
    // Each channel adds and stops at 31: red 25 + 10 = 35 becomes 31 in Rgb5(31, 5, 0), while 3 +
    // 10 = 13 stays as it is. A 0xFFFF destination under a non-black source comes out as 0xFFDF,
    // its low green bit cleared.
    const struct {
        uint16_t destination;
        uint16_t want[3];
    } cases[] = {
        {Rgb5(25, 5, 0), {Rgb5(31, 31, 31), Rgb5(31, 5, 0), Rgb5(25, 5, 0)}},
        {Rgb5(0, 0, 0), {Rgb5(31, 31, 31), Rgb5(10, 0, 0), 0}},
        {Rgb5(3, 17, 9), {Rgb5(31, 31, 31), Rgb5(13, 17, 9), Rgb5(3, 17, 9)}},
        {0xFFFF, {Rgb5(31, 31, 31), Rgb5(31, 31, 31), 0xFFFF}},  // source 0 leaves it whole
    };
    for (const auto& c : cases) {
        const int rect[4] = {0, 0, 800, 600};
        pf::FillSurface(backBuffer, rect, c.destination);
        // BlitAdd's success is checked as the plain value 1.
        EXPECT_EQ(elDraw::BlitAdd(400, 7, slot, 0, 0, 3, 1), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Pixel(backBuffer, 400 + i, 7), c.want[i]) << std::hex << c.destination << " " << i;
        // The pixel just past the 3-wide picture is untouched, so the blit writes no further than
        // its width.
        EXPECT_EQ(Pixel(backBuffer, 403, 7), c.destination);
    }
}

TEST_F(BlitsTest, AdditiveBlitClipsAndNeverLeavesTheSurfaces) {
    int slot = elDraw::CreateObject(4, 4, 2);
    pf::FillSurface(spriteSlots[slot].surface, nullptr, Rgb5(1, 1, 1));
    elDraw::ClearBackBuffer();
    // The 4x4 picture at (218, -2) loses two columns to the field's left edge and two rows above
    // the top, leaving columns 220..222 and rows 0..2.
    EXPECT_EQ(elDraw::BlitAdd(218, -2, slot, 0, 0, 4, 4), 1);
    EXPECT_EQ(DrawnArea().left, 220);
    EXPECT_EQ(DrawnArea().bottom, 2);
    EXPECT_EQ(DrawnArea().right, 222);
    EXPECT_EQ(elDraw::BlitAdd(300, 300, slot, 0, 0, 4, -1), 1);  // negative height: nothing
    elDraw::ClearBackBuffer();
    // Unlike Blit's kDrawInvalidRect, a source rectangle running past the 4x4 picture still
    // returns 1 while drawing nothing.
    EXPECT_EQ(elDraw::BlitAdd(300, 300, slot, 2, 2, 40, 40), 1);  // leaves the picture
    EXPECT_EQ(DrawnArea().right, -1);
    pf::LoseAllSurfaces();
    EXPECT_EQ(elDraw::BlitAdd(300, 300, slot, 0, 0, 4, 4), 0);  // cannot lock: 0, no restore
    EXPECT_TRUE(pf::IsSurfaceLost(backBuffer));
    // The failed call leaves no lock held on the sprite's surface.
    EXPECT_EQ(spriteSlots[slot].surface->lockCount, 0);
    elDraw::RestoreSurfaces();
}

TEST_F(BlitsTest, AdditiveBlitDrawsNothingOffSixteenBits) {
    // On a 24-bit display BlitAdd still returns 1, yet the back buffer stays black under the grey
    // picture.
    StartDisplay(DisplayFormat::Rgb888);
    int slot = elDraw::CreateObject(2, 2, 2);
    pf::FillSurface(spriteSlots[slot].surface, nullptr, 0x808080);
    elDraw::ClearBackBuffer();
    EXPECT_EQ(elDraw::BlitAdd(300, 300, slot, 0, 0, 2, 2), 1);
    EXPECT_EQ(Pixel(backBuffer, 300, 300), 0u);
}

TEST_F(BlitsTest, ClearBlackensTheWholeBackBuffer) {
    const int rect[4] = {0, 0, 800, 600};
    // The fill gives the clear something to erase; the reads cover both far corners and a point
    // left of the play field, so the clear is not held to the clip.
    pf::FillSurface(backBuffer, rect, 0x1234);
    EXPECT_EQ(elDraw::ClearBackBuffer(), kDrawOk);
    EXPECT_EQ(Pixel(backBuffer, 0, 0), 0u);
    EXPECT_EQ(Pixel(backBuffer, 799, 599), 0u);
    EXPECT_EQ(Pixel(backBuffer, 100, 300), 0u);
}

TEST_F(BlitsTest, CaptureCopiesTheWholeScreenIntoTheSnapshot) {
    const int rect[4] = {0, 0, 800, 600};
    pf::FillSurface(backBuffer, rect, 0x07E0);
    pf::WritePixel(backBuffer, 5, 5, 0xF800);  // outside the play field
    EXPECT_EQ(elDraw::CaptureScreen(1, 0, 0, 800, 600), kDrawOk);
    // The pixel outside the play field reaches the snapshot, so the capture ignores the drawing
    // clip.
    EXPECT_EQ(Pixel(spriteSlots[1].surface, 5, 5), 0xF800u);
    EXPECT_EQ(Pixel(spriteSlots[1].surface, 799, 599), 0x07E0u);
    pf::headless::LoseSurfacesOnNextBlit();
    EXPECT_EQ(elDraw::CaptureScreen(1, 0, 0, 800, 600), kDrawOk);  // the restore's result
    // After the capture that met lost surfaces, the snapshot's surface is live again.
    EXPECT_FALSE(pf::IsSurfaceLost(spriteSlots[1].surface));
}

}  // namespace
}  // namespace display_test
