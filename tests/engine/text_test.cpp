// Text on the back buffer: the credit line's fixed style, the font description
// that keeps its values between blocks, and a Shift-JIS line.
#include <gtest/gtest.h>

#include <cstring>

#include "display_fixture.h"
#include "engine/el.h"
#include "platform/surface.h"
#include "platform/text.h"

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
