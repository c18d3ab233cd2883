// The present: the vertical-blank wait, the copy onto the primary surface, a
// lost surface met there, and the first, middle and last step of each
// transition kind.
#include "tests/engine/display_fixture.h"

namespace display_test {
namespace {

using PresentTest = DisplayTest;

TEST_F(PresentTest, WaitsForTheVerticalBlankOnlyWhenAsked) {
    // A whole-screen fill with 0xF800, 5-6-5 red, reads back as 0xFF0000 at both far corners. The
    // copy therefore covers all 800 by 600 and widens 5-6-5 to 8-8-8.
    const int rect[4] = {0, 0, 800, 600};
    pf::FillSurface(backBuffer, rect, 0xF800);
    uint64_t waits = pf::headless::VBlankCount();
    int presents = pf::headless::PresentCount();
    elDraw::SetVSync(1);
    EXPECT_EQ(elDraw::Flip(), kDrawOk);
    EXPECT_EQ(pf::headless::VBlankCount(), waits + 1);
    EXPECT_EQ(pf::headless::PresentCount(), presents + 1);
    EXPECT_EQ(pf::headless::LastFramePixel(0, 0), 0xFF0000u);
    EXPECT_EQ(pf::headless::LastFramePixel(799, 599), 0xFF0000u);

    elDraw::SetVSync(0);
    // With the wait off, Flip neither counts a vertical blank nor moves the headless clock, yet it
    // still presents.
    uint64_t clock = pf::headless::ClockUs();
    EXPECT_EQ(elDraw::Flip(), kDrawOk);
    EXPECT_EQ(pf::headless::VBlankCount(), waits + 1);
    EXPECT_EQ(pf::headless::ClockUs(), clock);
    EXPECT_EQ(pf::headless::PresentCount(), presents + 2);
}

TEST_F(PresentTest, WindowedPresentPutsTheFrameInTheWindowWhereverItIs) {
    StartDisplay(DisplayFormat::Rgb565, 0);
    windowX = 130;
    windowY = 40;
    // The window sits at 130,40 with the destination rectangle matching it. The red origin pixel
    // still shows at frame pixel 0,0, so the frame is read in the window's own coordinates.
    presentDstRect = {130, 40, 930, 640};
    const int rect[4] = {0, 0, 800, 600};
    pf::FillSurface(backBuffer, rect, 0x001F);
    pf::WritePixel(backBuffer, 0, 0, 0xF800);
    elDraw::SetVSync(0);
    elDraw::Flip();
    EXPECT_EQ(pf::headless::LastFramePixel(0, 0), 0xFF0000u);
    EXPECT_EQ(pf::headless::LastFramePixel(799, 599), 0x0000FFu);
}

TEST_F(PresentTest, ALostSurfaceAtThePresentShowsNothingForThatFrame) {
    elDraw::SetVSync(0);
    elDraw::Flip();
    int presents = pf::headless::PresentCount();
    // The loss hits the present's copy. That Flip restores both surfaces and presents nothing; the
    // next one presents normally.
    pf::headless::LoseSurfacesOnNextBlit();
    elDraw::Flip();
    EXPECT_EQ(pf::headless::PresentCount(), presents);
    EXPECT_FALSE(pf::IsSurfaceLost(primarySurface));
    EXPECT_FALSE(pf::IsSurfaceLost(backBuffer));
    EXPECT_EQ(elDraw::Flip(), kDrawOk);
    EXPECT_EQ(pf::headless::PresentCount(), presents + 1);
}

// ---------------------------------------------------------------- transitions
// On a 32-bit display every snapshot pixel holds its own position, so a frame
// pixel tells which part of the snapshot the transition put there.
constexpr int kNone = -1;

// x goes above bit 12 and y into the low 12 bits, which hold up to 4095, more than 600 rows.
// Adding 1 keeps every code nonzero, so 0 can only be the black new frame. Example: Encode(300, 5)
// = 300*4096 + 5 + 1 = 1228806.
uint32_t Encode(int x, int y) { return (static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y)) + 1; }

struct Shown {
    int x, y;  // snapshot pixel, or kNone
};

// The inverse of Encode. A zero pixel means the new frame shows there, not the snapshot.
Shown ShownAt(int x, int y) {
    uint32_t v = pf::headless::LastFramePixel(x, y);
    if (v == 0) return {kNone, kNone};
    return {static_cast<int>((v - 1) >> 12), static_cast<int>((v - 1) & 4095)};
}

// Every back-buffer pixel gets its own code before the capture. The clear afterwards ensures any
// nonzero frame pixel came from the snapshot.
void PrepareSnapshot() {
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) pf::WritePixel(backBuffer, x, y, Encode(x, y));
    ASSERT_EQ(elDraw::CaptureScreen(1, 0, 0, 800, 600), kDrawOk);
    elDraw::ClearBackBuffer();  // the new scene's frame: all black
}

// The transition state is set directly, as though the transition stood at step `step` of `steps`
// counting down, and one Flip draws that step.
void RunStep(int kind, int steps, int step) {
    transitionType = kind;
    transitionSteps = steps;
    transitionProgress = step;
    transitionDirection = -1;
    elDraw::SetVSync(0);
    elDraw::Flip();
}

struct Probe {
    int x, y;       // on the screen
    int sx, sy;     // the snapshot pixel expected there, kNone for the new frame
};

struct StepCase {
    const char* what;
    // T is the transition's step count and s the step drawn; steps count down from T to 1.
    int kind, T, s;
    Probe probes[4];
};

// Worked from the probes: rows (1) show the new frame on rows where y % s is 0, so at s = 10 rows
// 10 and 30 are new. Bands (2) keep the snapshot where y % 20 is at most s. Slide up (5) with T =
// 30 moves 20 rows per step, 20 * (T - s + 1) in all: at s = 15 screen row 100 shows snapshot row
// 420. Slide left (7) with T = 20 moves 40 columns per step: at s = 10 column 300 shows 740.
const StepCase kSteps[] = {
    {"rows, first", 1, 20, 20, {{300, 0, kNone, 0}, {300, 20, kNone, 0}, {300, 1, 300, 1}, {300, 19, 300, 19}}},
    {"rows, middle", 1, 20, 10, {{300, 10, kNone, 0}, {300, 5, 300, 5}, {300, 30, kNone, 0}, {300, 31, 300, 31}}},
    {"rows, last", 1, 20, 1, {{300, 5, kNone, 0}, {300, 1, kNone, 0}, {500, 300, kNone, 0}, {221, 7, kNone, 0}}},
    {"bands, first", 2, 20, 20, {{300, 0, 300, 0}, {300, 19, 300, 19}, {300, 20, 300, 20}, {300, 599, 300, 599}}},
    {"bands, middle", 2, 20, 10, {{300, 10, 300, 10}, {300, 11, kNone, 0}, {300, 15, kNone, 0}, {300, 25, 300, 25}}},
    {"bands, last", 2, 20, 1, {{300, 1, 300, 1}, {300, 2, kNone, 0}, {300, 21, 300, 21}, {300, 22, kNone, 0}}},
    {"slide up, first", 5, 30, 30, {{300, 80, 300, 100}, {300, 579, 300, 599}, {300, 580, kNone, 0}, {100, 80, kNone, 0}}},
    {"slide up, middle", 5, 30, 15, {{300, 100, 300, 420}, {300, 279, 300, 599}, {300, 280, kNone, 0}, {579, 0, 579, 320}}},
    {"slide up, last", 5, 30, 1, {{300, 0, kNone, 0}, {300, 300, kNone, 0}, {579, 599, kNone, 0}, {220, 10, kNone, 0}}},
    {"slide down, first", 6, 30, 30, {{300, 120, 300, 100}, {300, 19, kNone, 0}, {300, 20, 300, 0}, {700, 120, kNone, 0}}},
    {"slide down, middle", 6, 30, 15, {{300, 420, 300, 100}, {300, 320, 300, 0}, {300, 319, kNone, 0}, {579, 599, 579, 279}}},
    {"slide down, last", 6, 30, 1, {{300, 599, kNone, 0}, {300, 0, kNone, 0}, {400, 300, kNone, 0}, {579, 599, kNone, 0}}},
    {"slide left, first", 7, 20, 20, {{300, 50, 340, 50}, {579, 50, 619, 50}, {220, 9, 260, 9}, {100, 50, kNone, 0}}},
    {"slide left, middle", 7, 20, 10, {{300, 50, 740, 50}, {359, 50, 799, 50}, {360, 50, kNone, 0}, {579, 9, kNone, 0}}},
    {"slide left, last", 7, 20, 1, {{220, 50, kNone, 0}, {300, 50, kNone, 0}, {579, 50, kNone, 0}, {400, 500, kNone, 0}}},
    {"slide right, first", 8, 20, 20, {{300, 50, 260, 50}, {220, 50, 180, 50}, {579, 50, 539, 50}, {30, 50, kNone, 0}}},
    {"slide right, middle", 8, 20, 10, {{450, 50, 10, 50}, {440, 50, 0, 50}, {439, 50, kNone, 0}, {579, 599, 139, 599}}},
    {"slide right, last", 8, 20, 1, {{579, 50, kNone, 0}, {300, 50, kNone, 0}, {220, 50, kNone, 0}, {400, 500, kNone, 0}}},
    {"split up and down, first", 9, 20, 20, {{300, 100, 300, 115}, {300, 400, 300, 385}, {300, 290, kNone, 0}, {300, 310, kNone, 0}}},
    {"split up and down, middle", 9, 20, 10, {{300, 100, 300, 265}, {300, 134, 300, 299}, {300, 135, kNone, 0}, {300, 465, 300, 300}}},
    {"split up and down, last", 9, 20, 1, {{300, 0, kNone, 0}, {300, 299, kNone, 0}, {300, 300, kNone, 0}, {300, 599, kNone, 0}}},
    {"split left and right, first", 10, 20, 20, {{300, 50, 320, 50}, {500, 50, 480, 50}, {390, 50, kNone, 0}, {410, 50, kNone, 0}}},
    {"split left and right, middle", 10, 40, 30, {{250, 50, 360, 50}, {289, 50, 399, 50}, {300, 50, kNone, 0}, {520, 50, 410, 50}}},
    {"split left and right, last", 10, 20, 1, {{220, 50, kNone, 0}, {399, 50, kNone, 0}, {400, 50, kNone, 0}, {579, 50, kNone, 0}}},
    {"wipe to the left, first", 11, 20, 20, {{570, 50, 570, 50}, {220, 50, 220, 50}, {579, 599, 579, 599}, {600, 50, kNone, 0}}},
    {"wipe to the left, middle", 11, 20, 10, {{390, 50, 390, 50}, {399, 50, 399, 50}, {400, 50, kNone, 0}, {570, 50, kNone, 0}}},
    {"wipe to the left, last", 11, 20, 1, {{220, 50, kNone, 0}, {300, 50, kNone, 0}, {39, 50, kNone, 0}, {579, 50, kNone, 0}}},
    {"wipe to the right, first", 12, 20, 20, {{230, 50, 230, 50}, {579, 50, 579, 50}, {100, 50, kNone, 0}, {39, 50, kNone, 0}}},
    {"wipe to the right, middle", 12, 20, 10, {{430, 50, kNone, 0}, {439, 50, kNone, 0}, {440, 50, 440, 50}, {579, 50, 579, 50}}},
    {"wipe to the right, last", 12, 20, 1, {{220, 50, kNone, 0}, {579, 50, kNone, 0}, {400, 599, kNone, 0}, {500, 0, kNone, 0}}},
};

TEST_F(PresentTest, EachTransitionKindDrawsItsFirstMiddleAndLastStep) {
    StartDisplay(DisplayFormat::Rgb888);
    for (const StepCase& c : kSteps) {
        PrepareSnapshot();
        RunStep(c.kind, c.T, c.s);
        for (const Probe& p : c.probes) {
            Shown got = ShownAt(p.x, p.y);
            EXPECT_EQ(got.x, p.sx) << c.what << " at " << p.x << "," << p.y;
            // y is checked only where a snapshot pixel is expected; for the new frame only the
            // kNone in x matters.
            if (p.sx != kNone) { EXPECT_EQ(got.y, p.sy) << c.what << " at " << p.x << "," << p.y; }
        }
        // Outside the play field the new frame shows at once.
        EXPECT_EQ(ShownAt(100, 300).x, kNone) << c.what;
        EXPECT_EQ(ShownAt(700, 300).x, kNone) << c.what;
        // Flip itself advances the step. Above 1, progress drops by one and the direction stays;
        // at step 1 both become 0, which ends the transition.
        if (c.s > 1) {
            EXPECT_EQ(transitionProgress, c.s - 1) << c.what;
            EXPECT_EQ(transitionDirection, -1) << c.what;
        } else {
            EXPECT_EQ(transitionProgress, 0) << c.what;
            EXPECT_EQ(transitionDirection, 0) << c.what;
        }
    }
}

TEST_F(PresentTest, TilesDrawTheCellOfTheStepFromTheTileSlot) {
    StartDisplay(DisplayFormat::Rgb888);
    // The default tile slot is slot 0, black and keyed black: nothing shows.
    PrepareSnapshot();
    // With the default slot 0, black and keyed black, the tiles draw nothing, so only the black
    // new frame shows.
    RunStep(0, 4, 4);
    EXPECT_EQ(ShownAt(300, 100).x, kNone);

    // A strip of four 64 by 48 cells, cell k filled with 0x100000 * (k + 1). Step s draws cell s -
    // 1, so s = 4 shows 0x400000 and s = 1 shows 0x100000.
    int strip = elDraw::CreateObject(64 * 4, 48, 2);
    for (int cell = 0; cell < 4; ++cell) {
        const int rect[4] = {64 * cell, 0, 64 * cell + 64, 48};
        pf::FillSurface(spriteSlots[strip].surface, rect, 0x100000u * (cell + 1));
    }
    transitionTileSlot = strip;
    const struct {
        int s;
        uint32_t want;
    } steps[] = {{4, 0x400000}, {2, 0x200000}, {1, 0x100000}};
    for (const auto& st : steps) {
        elDraw::ClearBackBuffer();
        RunStep(0, 4, st.s);
        EXPECT_EQ(pf::headless::LastFramePixel(300, 100), st.want) << st.s;
        EXPECT_EQ(pf::headless::LastFramePixel(579, 479), st.want) << st.s;
        EXPECT_EQ(pf::headless::LastFramePixel(300, 480), 0u) << st.s;  // ten rows of tiles
        EXPECT_EQ(pf::headless::LastFramePixel(100, 100), 0u) << st.s;
    }
    // The tile slot goes back to its default so later tests start with slot 0.
    transitionTileSlot = 0;
}

TEST_F(PresentTest, ShakenRowsDissolveRowByRowWithAGrowingShake) {
    StartDisplay(DisplayFormat::Rgb888);
    PrepareSnapshot();
    // With T = 26, step s shows each row except those where y % s is 0, shaken by -(T - s + 1) to
    // T - s. Step 26 therefore shakes by -1 or 0, and step 1 by up to -26 or 25.
    const int T = 26;
    transitionType = 3;
    transitionSteps = T;
    transitionProgress = T;
    transitionDirection = -1;
    elDraw::SetVSync(0);
    int widestShake = 0;
    // One Flip per step from T down to 1, because each Flip lowers transitionProgress by one; the
    // back buffer is cleared first so only the snapshot's rows are nonzero.
    for (int s = T; s >= 1; --s) {
        elDraw::ClearBackBuffer();
        elDraw::Flip();
        for (int y = 0; y < 600; ++y) {
            Shown got = ShownAt(400, y);
            if (y % s == 0) {
                ASSERT_EQ(got.x, kNone) << "s " << s << " row " << y;
                continue;
            }
            ASSERT_NE(got.x, kNone) << "s " << s << " row " << y;
            EXPECT_EQ(got.y, y);
            // The row was drawn at x = shake, so the screen's column 400
            // shows the snapshot's column 400 - shake.
            int shake = 400 - got.x;
            ASSERT_GE(shake, -(T - s + 1)) << "s " << s;
            ASSERT_LE(shake, T - s) << "s " << s;
            if (shake < widestShake) widestShake = shake;
        }
        EXPECT_EQ(ShownAt(100, 301).x, kNone);
        EXPECT_EQ(ShownAt(650, 301).x, kNone);
    }
    EXPECT_EQ(transitionProgress, 0);
    EXPECT_EQ(transitionDirection, 0);
    // widestShake keeps the most negative shake seen; going below -10 proves the late steps shake
    // far.
    EXPECT_LT(widestShake, -10);  // the late steps shake far
    // The first step showed every row but every 26th with a shake of -1 or 0;
    // the next frame is the new scene alone.
    elDraw::ClearBackBuffer();
    elDraw::Flip();
    EXPECT_EQ(ShownAt(400, 1).x, kNone);
}

TEST_F(PresentTest, ShakenBandsStayWithinTheirShake) {
    StartDisplay(DisplayFormat::Rgb888);
    PrepareSnapshot();
    RunStep(4, 20, 20);  // first: every row, shaken by -1 or 0
    for (int y : {0, 10, 20, 299, 599}) {
        Shown got = ShownAt(400, y);
        ASSERT_NE(got.x, kNone) << y;
        EXPECT_GE(400 - got.x, -1);
        EXPECT_LE(400 - got.x, 0);
    }
    PrepareSnapshot();
    // At s = 1 only rows 0 and 1 of each 20-row band remain, as with unshaken bands.
    RunStep(4, 20, 1);  // last: two rows of each band
    EXPECT_NE(ShownAt(400, 1).x, kNone);
    EXPECT_EQ(ShownAt(400, 2).x, kNone);
    EXPECT_NE(ShownAt(400, 21).x, kNone);
    EXPECT_EQ(ShownAt(400, 22).x, kNone);
    PrepareSnapshot();
    RunStep(4, 20, 10);
    for (int y : {0, 5, 10, 20, 25, 30}) {
        Shown got = ShownAt(400, y);
        ASSERT_NE(got.x, kNone) << y;
        int shake = 400 - got.x;
        // At s = 10 of T = 20 the bound -(T - s + 1) to T - s gives -11 to 10, the same rule as
        // shaken rows.
        EXPECT_GE(shake, -11);
        EXPECT_LE(shake, 10);
    }
    // Rows 11 and 19 fall past s within their band, so at s = 10 they are already the new frame.
    EXPECT_EQ(ShownAt(400, 11).x, kNone);
    EXPECT_EQ(ShownAt(400, 19).x, kNone);
}

TEST_F(PresentTest, OddTransitionValuesNeverDivideByZero) {
    elDraw::SetVSync(0);
    const struct {
        int kind, T, s, direction;
    } cases[] = {
        {3, 0, 5, -1}, {1, 0, 5, -1}, {5, 0, 5, -1}, {3, 5, 7, -1}, {4, 5, 6, -1},
        {3, 5, -2, -1}, {13, 5, 5, -1}, {-1, 5, 5, -1}, {2, -3, 5, -1},
    };
    for (const auto& c : cases) {
        transitionType = c.kind;
        transitionSteps = c.T;
        transitionProgress = c.s;
        transitionDirection = c.direction;
        EXPECT_EQ(elDraw::Flip(), kDrawOk);
        int next = c.s + c.direction;
        EXPECT_EQ(transitionProgress, next < 1 ? 0 : next);
    }
    // Both are cleared so no transition carries into later tests.
    transitionProgress = transitionDirection = 0;
}

}  // namespace
}  // namespace display_test
