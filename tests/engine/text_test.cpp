// Text on the back buffer: the credit line's fixed style, the font description
// that keeps its values between blocks, and a Shift-JIS line.
#include <gtest/gtest.h>

#include <cstring>

#include "display_fixture.h"
#include "engine/el.h"
#include "platform/headless/hl_display.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "tests/platform/font_config.h"

namespace {

const char kGothic[] = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";
const char kMincho[] = "\x95\x57\x8F\x80\x96\xBE\x92\xA9";

class TextTest : public display_test::DisplayTest {
protected:
    void TearDown() override {
        DisplayTest::TearDown();
        elDraw::ReleaseText();
    }
    uint32_t Color(int x, int y) { return pf::PixelValueToColor(backBuffer, pf::ReadPixel(backBuffer, x, y)); }
    // The width of the text's cells in the credit style.
    int CellWidth(const char* text) {
        pf::FontDesc d{};
        std::strcpy(d.faceName, kGothic);
        d.height = 12;
        d.weight = 400;
        d.charSet = pf::kCharSetShiftJis;
        pf::Font* f = pf::MakeFont(d);
        int w = 0;
        pf::MeasureText(f, text, static_cast<int>(std::strlen(text)), &w, nullptr);
        pf::DeleteFont(f);
        return w;
    }
    // Bounding box of the pixels that are no longer black.
    void Drawn(int* l, int* t, int* r, int* b) {
        *l = *t = 1 << 30;
        *r = *b = -1;
        for (int y = 0; y < backBuffer->height; ++y)
            for (int x = 0; x < backBuffer->width; ++x)
                if (pf::ReadPixel(backBuffer, x, y) != 0) {
                    *l = std::min(*l, x);
                    *t = std::min(*t, y);
                    *r = std::max(*r, x + 1);
                    *b = std::max(*b, y + 1);
                }
    }
};

}  // namespace

TEST_F(TextTest, DrawTextLineIsWhiteOnANavyBandOfExactlyItsCells) {
    ASSERT_NE(logFont, nullptr);
    elDraw::ClearBackBuffer();
    const char* line = "PROGRAM  ORVANTE TEAM";
    elDraw::DrawTextLine(280, 180, line);
    const int width = CellWidth(line);
    ASSERT_GT(width, 80);
    int l, t, r, b;
    Drawn(&l, &t, &r, &b);
    EXPECT_EQ(l, 280);
    EXPECT_EQ(t, 180);
    EXPECT_EQ(r, 280 + width);
    EXPECT_EQ(b, 192);
    int white = 0;
    const uint32_t navy = pf::PixelValueToColor(backBuffer, pf::ColorToPixelValue(backBuffer, Rgb(0, 0, 128)));
    const uint32_t whiteRef = pf::PixelValueToColor(backBuffer, pf::ColorToPixelValue(backBuffer, Rgb(255, 255, 255)));
    for (int y = 180; y < 192; ++y)
        for (int x = 280; x < 280 + width; ++x) {
            const uint32_t c = Color(x, y);
            ASSERT_TRUE(c == navy || c == whiteRef) << x << "," << y;
            white += c == whiteRef;
        }
    EXPECT_GT(white, 100);
    // The font and the context were given back; the description stays.
    EXPECT_EQ(textFont, nullptr);
    EXPECT_EQ(backBuffer->dcCount, 0);
    EXPECT_STREQ(logFont->faceName, kGothic);
    EXPECT_EQ(logFont->height, 12);
    EXPECT_EQ(logFont->weight, 400);
    EXPECT_EQ(logFont->charSet, 128);
}

TEST_F(TextTest, TheDescriptionKeepsWhatACallDoesNotSet) {
    elDraw::BeginText(0, 20, 45, 1, 0x101, 0x200);
    EXPECT_STREQ(logFont->faceName, kMincho);
    EXPECT_EQ(logFont->height, 20);
    EXPECT_EQ(logFont->escapement, 450);
    EXPECT_EQ(logFont->weight, 700);
    EXPECT_EQ(logFont->italic, 1);     // the low byte
    EXPECT_EQ(logFont->underline, 0);  // the low byte of 0x200
    ASSERT_NE(textFont, nullptr);
    EXPECT_STREQ(pf::FontFamilyName(textFont), "IPAMincho");
    EXPECT_EQ(backBuffer->dcCount, 1);
    elDraw::EndText();
    // Face 2 keeps the Mincho face of the block before; weight 5 leaves the
    // weight to the font mapper.
    elDraw::BeginText(2, 12, 0, 5, 0, 0);
    EXPECT_STREQ(logFont->faceName, kMincho);
    EXPECT_EQ(logFont->weight, 0);
    EXPECT_STREQ(pf::FontFamilyName(textFont), "IPAMincho");
    elDraw::EndText();
    elDraw::BeginText(1, 12, 0, 0, 0, 0);
    EXPECT_STREQ(pf::FontFamilyName(textFont), "IPAGothic");
    elDraw::EndText();
}

TEST_F(TextTest, ColoursAndTransparencyApplyToTheBlock) {
    elDraw::ClearBackBuffer();
    elDraw::BeginText(1, 12, 0, 0, 0, 0);
    elDraw::SetTextColors(Rgb(255, 0, 0), Rgb(0, 255, 0), 1);
    EXPECT_EQ(elDraw::TextOutAt(10, 10, "ABC"), 1);
    elDraw::EndText();
    int green = 0, red = 0;
    for (int y = 10; y < 22; ++y)
        for (int x = 10; x < 40; ++x) {
            const uint32_t c = Color(x, y);
            green += c == Color(0, 0) ? 0 : (c & 0xFF) == 0;
            red += (c & 0xFF) > 200;
        }
    EXPECT_EQ(green, 0);
    EXPECT_GT(red, 10);
}

TEST_F(TextTest, AShiftJisLineIsDrawnByItsBytes) {
    elDraw::ClearBackBuffer();
    const char* line = "\x83\x58\x83\x5E\x83\x62\x83\x74 \x88\xEA\x97\x97";  // スタッフ 一覧
    elDraw::DrawTextLine(300, 300, line);
    int l, t, r, b;
    Drawn(&l, &t, &r, &b);
    EXPECT_EQ(l, 300);
    EXPECT_EQ(t, 300);
    EXPECT_EQ(r - l, CellWidth(line));
    EXPECT_GT(r - l, 6 * 10);  // six full-width cells and a blank
    EXPECT_EQ(b, 312);
}

TEST_F(TextTest, NoBackBufferContextLeavesTheLineUndrawn) {
    elDraw::ClearBackBuffer();
    backBuffer->lost = true;
    elDraw::DrawTextLine(10, 10, "LOST");
    backBuffer->lost = false;
    int l, t, r, b;
    Drawn(&l, &t, &r, &b);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(textFont, nullptr);
}

namespace {

// The display set up as every display test has it, in a child of its own.
struct FreshDisplay : display_test::DisplayTest {
    void TestBody() override {}
    void Start() { StartDisplay(display_test::DisplayFormat::Rgb565); }
};

// Runs in a fresh child, before anything there starts fontconfig: with only
// the DejaVu folder listed, the display set-up opens the faces and a credit
// line is drawn and presented.  Exits 0 when the line's capitals span at
// least six rows of the presented frame; what was written on standard error
// goes out again for the parent to match as a whole.
[[noreturn]] void PresentACreditLineWithOnlyDejaVu() {
    font_config::OnlyFonts only("/usr/share/fonts/truetype/dejavu");
    testing::internal::CaptureStderr();
    FreshDisplay display;
    display.Start();
    elDraw::ClearBackBuffer();
    elDraw::DrawTextLine(280, 180, "ORVANTE  2012");
    elDraw::SetVSync(0);
    elDraw::Flip();
    int inkRows = 0;
    for (int y = 180; y < 192; ++y) {
        bool ink = false;
        for (int x = 280; x < 480; ++x) ink = ink || pf::headless::LastFramePixel(x, y) == 0xFFFFFFu;
        inkRows += ink;
    }
    const bool band = pf::headless::LastFramePixel(280, 180) != 0 && pf::headless::LastFramePixel(280, 180) != 0xFFFFFFFFu;
    const std::string err = testing::internal::GetCapturedStderr();
    only.Remove();
    std::printf("ink rows %d\n", inkRows);
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
    std::exit(band && inkRows >= 6 ? 0 : 2);
}

}  // namespace

// Where fontconfig stands the mathematical face in for the game's faces, its
// tall line metrics would shrink the credits to specks: the line is drawn in
// the sans-serif face, readable in the frame shown, and the stand-in named.
TEST(TextDeathTest, CreditsStayReadableWhereOnlyDejaVuIsInstalled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // fontconfig not yet started, nothing reported yet
    EXPECT_EXIT(PresentACreditLineWithOnlyDejaVu(), ::testing::ExitedWithCode(0),
                "^orvante: the game's own faces are not installed \\(tried 標準明朝 as IPAMincho, "
                "標準ゴシック as IPAGothic\\); the text is drawn in the sans-serif face DejaVu Sans instead, as "
                "DejaVu Math TeX Gyre would draw it too small to read\n$");
}
