// Text onto a surface: face mapping, the opaque band of cells, CP932 text,
// transparency, bold, underline, escapement and clipping; glyphs from the
// cache drawing what freshly rendered ones draw, and text written again
// allocating nothing; the report when no font or another family stands in
// for the game's faces.
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/glyph_cache.h"
#include "tests/platform/allocation_count.h"
#include "tests/platform/font_config.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kUntouched = 0x1234;  // a pixel value the text never writes here

// A 16-bit 5-6-5 surface of our own, filled with kUntouched.
struct Canvas {
    std::vector<uint16_t> pixels;
    pf::Surface surface;
    pf::DeviceContext dc;
    Canvas(int w, int h) : pixels(static_cast<size_t>(w) * h, kUntouched) {
        surface.width = w;
        surface.height = h;
        surface.pitch = w * 2;
        surface.bitsPerPixel = 16;
        surface.redMask = 0xF800;
        surface.greenMask = 0x07E0;
        surface.blueMask = 0x001F;
        surface.redShift = 11;
        surface.greenShift = 5;
        surface.blueShift = 0;
        surface.redBits = 5;
        surface.greenBits = 6;
        surface.blueBits = 5;
        surface.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        dc.surface = &surface;
    }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * surface.width + x]; }
    int Count(uint16_t value) const {
        int n = 0;
        for (uint16_t p : pixels) n += p == value;
        return n;
    }
    // Bounding box of the pixels that differ from kUntouched.
    void Touched(int* left, int* top, int* right, int* bottom) const {
        *left = *top = 1 << 30;
        *right = *bottom = -1;
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (At(x, y) != kUntouched) {
                    *left = std::min(*left, x);
                    *top = std::min(*top, y);
                    *right = std::max(*right, x + 1);
                    *bottom = std::max(*bottom, y + 1);
                }
    }
};

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kNavy = 0x0010;  // blue 128 in five bits
constexpr uint32_t kWhiteRef = 0xFFFFFF;
constexpr uint32_t kNavyRef = 0x800000;

// "標準ゴシック" and "標準明朝" in CP932.
const char kGothic[] = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";
const char kMincho[] = "\x95\x57\x8F\x80\x96\xBE\x92\xA9";

pf::FontDesc Desc(const char* face, int height, int weight = 400) {
    pf::FontDesc d{};
    std::strncpy(d.faceName, face, sizeof d.faceName - 1);
    d.height = height;
    d.weight = weight;
    d.charSet = pf::kCharSetShiftJis;
    return d;
}

struct FontHolder {
    pf::Font* font;
    explicit FontHolder(const pf::FontDesc& d) : font(pf::MakeFont(d)) {}
    ~FontHolder() { pf::DeleteFont(font); }
};

int Draw(Canvas& c, const pf::Font* font, int x, int y, const char* text, bool transparent = false) {
    pf::TextStyle style;
    style.font = font;
    style.textColor = kWhiteRef;
    style.backgroundColor = kNavyRef;
    style.transparent = transparent;
    EXPECT_TRUE(pf::WriteText(&c.dc, style, x, y, text, static_cast<int>(std::strlen(text))));
    int w = 0;
    pf::MeasureText(font, text, static_cast<int>(std::strlen(text)), &w, nullptr);
    return w;
}

}  // namespace

TEST(Text, TheTwoJapaneseFacesMapToIpaFonts) {
    FontHolder gothic(Desc(kGothic, 12));
    FontHolder mincho(Desc(kMincho, 12));
    ASSERT_NE(gothic.font, nullptr);
    ASSERT_NE(mincho.font, nullptr);
    EXPECT_STREQ(pf::FontFamilyName(gothic.font), "IPAGothic") << pf::FontFilePath(gothic.font);
    EXPECT_STREQ(pf::FontFamilyName(mincho.font), "IPAMincho") << pf::FontFilePath(mincho.font);
}

TEST(Text, OpaqueTextFillsExactlyItsCellsFromTheTopLeftCorner) {
    Canvas c(200, 60);
    FontHolder f(Desc(kGothic, 12));
    ASSERT_NE(f.font, nullptr);
    const int width = Draw(c, f.font, 30, 20, "Orvante 123");
    ASSERT_GT(width, 40);
    int h = 0;
    pf::MeasureText(f.font, "Orvante 123", 11, nullptr, &h);
    EXPECT_EQ(h, 12);
    int left, top, right, bottom;
    c.Touched(&left, &top, &right, &bottom);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(right, 30 + width);
    EXPECT_EQ(bottom, 32);
    int white = 0;
    for (int y = 20; y < 32; ++y)
        for (int x = 30; x < 30 + width; ++x) {
            const uint16_t p = c.At(x, y);
            ASSERT_TRUE(p == kWhite || p == kNavy) << x << "," << y;
            white += p == kWhite;
        }
    EXPECT_GT(white, 60);  // real glyphs, not a bare band
}

TEST(Text, TransparentTextLeavesTheBackground) {
    Canvas c(200, 40);
    FontHolder f(Desc(kGothic, 12));
    Draw(c, f.font, 5, 5, "Orvante", true);
    EXPECT_EQ(c.Count(kNavy), 0);
    EXPECT_GT(c.Count(kWhite), 30);
    EXPECT_EQ(c.Count(kWhite) + c.Count(static_cast<uint16_t>(kUntouched)), 200 * 40);
}

TEST(Text, ShiftJisTextIsDecodedAsCp932) {
    FontHolder f(Desc(kGothic, 12));
    int half = 0, full = 0, kana = 0;
    // Half-width katakana is one byte and half a cell; its full-width form is
    // two bytes and a whole one (each advance rounded to whole pixels).
    pf::MeasureText(f.font, "\xB1", 1, &half, nullptr);
    pf::MeasureText(f.font, "\x83\x41", 2, &full, nullptr);
    ASSERT_GT(half, 0);
    EXPECT_NEAR(full, 2 * half, 1);
    // A line of kanji and kana: seven full-width cells of real glyphs.
    const char* line = "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67";  // 日本語テキスト
    pf::MeasureText(f.font, line, static_cast<int>(std::strlen(line)), &kana, nullptr);
    EXPECT_EQ(kana, 7 * full);
    Canvas c(200, 30);
    Draw(c, f.font, 0, 0, line, true);
    EXPECT_GT(c.Count(kWhite), 150);
    // Bytes that are not CP932 and a dangling lead byte still draw, as boxes.
    Canvas d(200, 30);
    Draw(d, f.font, 0, 0, "A\x80\x83", true);
    EXPECT_GT(d.Count(kWhite), 10);
}

TEST(Text, BoldUnderlineAndHeight) {
    FontHolder normal(Desc(kGothic, 16, 400));
    FontHolder bold(Desc(kGothic, 16, 700));
    pf::FontDesc ud = Desc(kGothic, 16, 400);
    ud.underline = 1;
    FontHolder underlined(ud);
    Canvas a(300, 40), b(300, 40), u(300, 40);
    const int w = Draw(a, normal.font, 0, 0, "Orvante", true);
    Draw(b, bold.font, 0, 0, "Orvante", true);
    Draw(u, underlined.font, 0, 0, "Orvante", true);
    EXPECT_GT(b.Count(kWhite), a.Count(kWhite) * 5 / 4);
    // The underline is a full row of ink under the text, inside the cell.
    bool fullRow = false;
    for (int y = 0; y < 16 && !fullRow; ++y) {
        bool all = true;
        for (int x = 0; x < w; ++x) all = all && u.At(x, y) == kWhite;
        fullRow = all;
    }
    EXPECT_TRUE(fullRow);
    int h = 0;
    pf::MeasureText(normal.font, "A", 1, nullptr, &h);
    EXPECT_EQ(h, 16);
}

TEST(Text, EscapementTurnsTheLineCounterClockwise) {
    pf::FontDesc d = Desc(kGothic, 12);
    d.escapement = 900;
    FontHolder up(d);
    Canvas c(100, 200);
    const int w = Draw(c, up.font, 20, 150, "Orvante 123");
    int left, top, right, bottom;
    c.Touched(&left, &top, &right, &bottom);
    // The band runs upwards from the origin and lies to its right.
    EXPECT_NEAR(bottom, 150, 1);
    EXPECT_NEAR(150 - top, w, 1);
    EXPECT_NEAR(left, 20, 1);
    EXPECT_NEAR(right - left, 12, 1);
}

TEST(Text, ClipsToTheSurface) {
    Canvas c(40, 10);
    FontHolder f(Desc(kGothic, 12));
    Draw(c, f.font, -15, -4, "Orvante Orvante Orvante");
    Draw(c, f.font, 35, 8, "Orvante");
    EXPECT_GT(c.Count(kNavy) + c.Count(kWhite), 0);
}

TEST(Text, NothingToDrawWith) {
    Canvas c(10, 10);
    pf::TextStyle style;
    EXPECT_FALSE(pf::WriteText(&c.dc, style, 0, 0, "A", 1));
    pf::DeviceContext none;
    FontHolder f(Desc(kGothic, 12));
    style.font = f.font;
    EXPECT_FALSE(pf::WriteText(&none, style, 0, 0, "A", 1));
}

namespace {

// Every kind of font the engine can ask for and every way of writing.
struct TextCase {
    const char* what;
    const char* face;
    int height;
    int weight;
    uint8_t italic;
    uint8_t underline;
    int escapement;
    bool transparent;
    const char* text;
};
const TextCase kTextCases[] = {
    {"credit line", kGothic, 12, 0, 0, 0, 0, false, "ORVANTE  2012"},
    {"transparent", kGothic, 12, 400, 0, 0, 0, true, "A vertical shooter"},
    {"bold", kGothic, 12, 700, 0, 0, 0, false, "made with C++, SDL2,"},
    {"italic", kGothic, 12, 400, 1, 0, 0, true, "made with C++, SDL2,"},
    {"underlined", kGothic, 12, 400, 0, 1, 0, false, "FluidSynth and FreeType."},
    {"other height", kGothic, 17, 400, 0, 0, 0, false, "ORVANTE  2012"},
    {"em height", kGothic, -14, 400, 0, 0, 0, true, "ORVANTE  2012"},
    {"turned 45", kGothic, 16, 400, 0, 1, 450, false, "Thank you"},
    {"turned 90", kGothic, 12, 400, 0, 0, 900, true, "ORVANTE  2012"},
    {"mincho bold italic", kMincho, 20, 700, 1, 1, 0, false, "ORVANTE"},
    // 日本語テキスト, half-width katakana, a byte that is not CP932 and a dangling lead byte.
    {"cp932", kMincho, 16, 400, 0, 0, 0, false, "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67"},
    {"cp932 turned", kGothic, 14, 700, 1, 0, 300, true, "\xB1\xB2\xB3 \x83\x41\x80\x83"},
};

std::vector<uint16_t> DrawCase(const TextCase& t) {
    Canvas c(320, 220);
    pf::FontDesc d = Desc(t.face, t.height, t.weight);
    d.italic = t.italic;
    d.underline = t.underline;
    d.escapement = t.escapement;
    FontHolder f(d);
    EXPECT_NE(f.font, nullptr) << t.what;
    if (f.font) Draw(c, f.font, 60, 150, t.text, t.transparent);
    return c.pixels;
}

int Touched(const std::vector<uint16_t>& pixels) {
    int n = 0;
    for (uint16_t p : pixels) n += p != kUntouched;
    return n;
}

}  // namespace

// Each case drawn first from an empty cache is the reference; then every case
// is drawn once more from a cache that all the others have filled (the same
// code points in other faces, sizes, weights, slants and turns).
TEST(Text, CachedGlyphsDrawWhatFreshlyRenderedOnesDraw) {
    std::vector<std::vector<uint16_t>> fresh;
    for (const TextCase& t : kTextCases) {
        pf::ClearGlyphCache();
        fresh.push_back(DrawCase(t));
        EXPECT_GT(Touched(fresh.back()), 40) << t.what;
    }
    pf::ClearGlyphCache();
    for (const TextCase& t : kTextCases) DrawCase(t);
    for (size_t i = 0; i < std::size(kTextCases); ++i)
        EXPECT_TRUE(DrawCase(kTextCases[i]) == fresh[i]) << kTextCases[i].what;
    // And in the other order, so that each case also meets the others' glyphs
    // rendered after its own.
    pf::ClearGlyphCache();
    for (size_t i = std::size(kTextCases); i-- > 0;)
        EXPECT_TRUE(DrawCase(kTextCases[i]) == fresh[i]) << kTextCases[i].what;
    for (size_t i = 0; i < std::size(kTextCases); ++i)
        EXPECT_TRUE(DrawCase(kTextCases[i]) == fresh[i]) << kTextCases[i].what;
}

// The cache empties itself when it is full, here halfway through a line: the
// glyphs measured for the band are gone when they are drawn, and must come
// back as they were.
TEST(Text, ALineStaysRightWhenTheCacheEmptiesHalfwayThrough) {
    const TextCase& t = kTextCases[0];
    pf::ClearGlyphCache();
    const std::vector<uint16_t> fresh = DrawCase(t);
    const int distinct = 9;  // "ORVANTE  2012": O R V A N T E space 2 0 1
    for (int left = 1; left <= distinct; ++left) {
        pf::ClearGlyphCache();
        const uint8_t bit = 0x80;
        pf::GlyphImage filler;
        filler.drawable = true;
        filler.width = filler.rows = filler.pitch = 1;
        filler.bits = &bit;
        for (int i = 0; i < pf::kGlyphCacheLimit - left; ++i) {
            pf::GlyphImage kept;
            const pf::GlyphStyle elsewhere{-1, 1, 0, false, false};
            ASSERT_TRUE(pf::CacheGlyph(elsewhere, static_cast<uint32_t>(i), filler, &kept));
        }
        EXPECT_TRUE(DrawCase(t) == fresh) << left << " glyphs of room";
    }
}

// Once the credit lines have been written, writing them again (a font made
// and deleted for each line, as the engine does) takes nothing from the heap.
TEST(Text, WritingTheSameLinesAgainAllocatesNothing) {
    if (!alloc_count::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
    const char* lines[] = {"ORVANTE  2012",           "A vertical shooter",     "made with C++, SDL2,",
                           "FluidSynth and FreeType.", "Thank you for playing!", "2012  The ORVANTE makers"};
    Canvas c(400, 300);
    pf::FontDesc credit = Desc(kGothic, 12, 0);
    pf::FontDesc turned = Desc(kMincho, 16, 700);
    turned.italic = 1;
    turned.underline = 1;
    turned.escapement = 450;
    auto writeAll = [&] {
        int y = 10;
        for (const char* line : lines)
            for (const pf::FontDesc* d : {&credit, &turned}) {
                pf::Font* font = pf::MakeFont(*d);
                pf::TextStyle style;
                style.font = font;
                style.textColor = kWhiteRef;
                style.backgroundColor = kNavyRef;
                style.transparent = d == &turned;
                pf::WriteText(&c.dc, style, 20, y += 20, line, static_cast<int>(std::strlen(line)));
                int w = 0;
                pf::MeasureText(font, line, static_cast<int>(std::strlen(line)), &w, nullptr);
                pf::DeleteFont(font);
            }
    };
    pf::ClearGlyphCache();
    writeAll();
    alloc_count::Start();
    writeAll();
    writeAll();
    const long allocations = alloc_count::Stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(c.Count(kWhite), 500);
}

// One face name asked for with two character sets opens one font file once;
// the text system's clean-up at exit must close that shared face only once
// (the sanitizer build reports the second close as a use after free).
TEST(TextDeathTest, SharedFaceIsClosedOnceAtExit) {
    EXPECT_EXIT(
        {
            pf::FontDesc sjis = Desc(kGothic, 16);
            pf::FontDesc ansi = sjis;
            ansi.charSet = 0;
            pf::Font* a = pf::MakeFont(sjis);
            pf::Font* b = pf::MakeFont(ansi);
            Canvas c(64, 32);
            Draw(c, a, 0, 0, "A");
            Draw(c, b, 0, 16, "A");
            bool shared = a && b && std::strcmp(pf::FontFilePath(a), pf::FontFilePath(b)) == 0;
            std::exit(shared ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

struct NoFontCase {
    const char* what;
    bool prepared;     // the faces opened beforehand, as the display set-up does
    const char* line;  // all that standard error shows (a regular expression)
};
const NoFontCase kNoFontCases[] = {
    {"prepared", true,
     "^orvante: no font could be found \\(tried 標準明朝 as IPAMincho, 標準ゴシック as IPAGothic\\); "
     "the text is left blank\n$"},
    {"made only", false, "^orvante: no font could be found \\(tried 標準ゴシック as IPAGothic\\); the text is left blank\n$"},
};

// Runs in a fresh child, before anything there starts fontconfig: a
// configuration without a single font folder, then the fonts the credits
// make, twice over.  Exits 0 when every font is null, as without fonts it
// always was; what was written on standard error goes out again for the
// parent to match as a whole.
[[noreturn]] void MakeFontsWithNoFontInstalled(const NoFontCase& c) {
    font_config::OnlyFonts noFont(nullptr);
    testing::internal::CaptureStderr();
    if (c.prepared) {
        const char* const faces[] = {kMincho, kGothic};
        pf::PrepareFaces(faces, 2, pf::kCharSetShiftJis);
    }
    bool allNull = true;
    for (int round = 0; round < 2; ++round)
        for (const char* face : {kGothic, kMincho}) allNull = allNull && pf::MakeFont(Desc(face, 12)) == nullptr;
    const std::string err = testing::internal::GetCapturedStderr();
    noFont.Remove();
    std::fputs(err.c_str(), stderr);
    std::exit(allNull ? 0 : 2);
}

}  // namespace

// With no font that fontconfig can match the text stays blank as before, and
// standard error names the faces asked for, once.
TEST(TextDeathTest, WithNoFontTheFacesAskedForAreNamedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // fontconfig not yet started, nothing reported yet
    for (const NoFontCase& c : kNoFontCases)
        EXPECT_EXIT(MakeFontsWithNoFontInstalled(c), ::testing::ExitedWithCode(0), c.line) << c.what;
}

namespace {

constexpr int kReadableInkRows = 6;  // capitals at least this tall in the 12-pixel cell

struct StandInCase {
    const char* what;
    const char* fonts;  // the folder or font file the configuration lists; null: the machine's own
    bool prepared;      // the faces opened beforehand, as the display set-up does
    const char* gothicFamily;
    const char* minchoFamily;
    bool readable;      // a credit line's capitals come out at least kReadableInkRows tall
    const char* line;   // all that standard error shows (a regular expression)
};
const StandInCase kStandInCases[] = {
    {"only the DejaVu folder", "/usr/share/fonts/truetype/dejavu", true, "DejaVu Sans", "DejaVu Sans", true,
     "^orvante: the game's own faces are not installed \\(tried 標準明朝 as IPAMincho, 標準ゴシック as IPAGothic\\); "
     "the text is drawn in the sans-serif face DejaVu Sans instead, as DejaVu Math TeX Gyre would draw it too "
     "small to read\n$"},
    {"only the DejaVu folder, made only", "/usr/share/fonts/truetype/dejavu", false, "DejaVu Sans", "DejaVu Sans",
     true,
     "^orvante: the game's own faces are not installed \\(tried 標準ゴシック as IPAGothic\\); "
     "the text is drawn in the sans-serif face DejaVu Sans instead, as DejaVu Math TeX Gyre would draw it too "
     "small to read\n$"},
    {"only IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", true, "IPAGothic", "IPAGothic", true,
     "^orvante: the game's own faces are not installed \\(tried 標準明朝 as IPAMincho\\); "
     "the text is drawn in IPAGothic instead\n$"},
    {"only the math face", "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", true, "DejaVu Math TeX Gyre",
     "DejaVu Math TeX Gyre", false,
     "^orvante: the game's own faces are not installed \\(tried 標準明朝 as IPAMincho, 標準ゴシック as IPAGothic\\); "
     "the text is drawn in DejaVu Math TeX Gyre instead, too small to read\n$"},
    {"the machine's own fonts", nullptr, true, "IPAGothic", "IPAMincho", true, "^$"},
};

// The rows of the credit line's capitals that hold ink.
int InkRows(const pf::Font* font) {
    Canvas c(200, 20);
    Draw(c, font, 4, 4, "ORVANTE", true);
    int rows = 0;
    for (int y = 0; y < 20; ++y) {
        bool ink = false;
        for (int x = 0; x < 200; ++x) ink = ink || c.At(x, y) == kWhite;
        rows += ink;
    }
    return rows;
}

// Runs in a fresh child, before anything there starts fontconfig: the
// configuration of the case, then the fonts the credits make, twice over.
// Exits 0 when each face is drawn in the family expected (and readably where
// expected); what was written on standard error goes out again for the
// parent to match as a whole.
[[noreturn]] void MakeFontsWithStandIns(const StandInCase& c) {
    std::unique_ptr<font_config::OnlyFonts> only;
    if (c.fonts) only = std::make_unique<font_config::OnlyFonts>(c.fonts);
    testing::internal::CaptureStderr();
    if (c.prepared) {
        const char* const faces[] = {kMincho, kGothic};
        pf::PrepareFaces(faces, 2, pf::kCharSetShiftJis);
    }
    int failure = 0;
    for (int round = 0; round < 2; ++round)
        for (const char* face : {kGothic, kMincho}) {
            FontHolder f(Desc(face, 12));
            const char* expected = face == kGothic ? c.gothicFamily : c.minchoFamily;
            if (!f.font) {
                failure = 2;
            } else if (std::strcmp(pf::FontFamilyName(f.font), expected) != 0) {
                std::printf("%s drawn in %s\n", expected, pf::FontFamilyName(f.font));
                failure = 3;
            } else if (c.readable && InkRows(f.font) < kReadableInkRows) {
                std::printf("%s: ink %d rows tall\n", expected, InkRows(f.font));
                failure = 4;
            }
        }
    const std::string err = testing::internal::GetCapturedStderr();
    if (only) only->Remove();
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
    std::exit(failure);
}

}  // namespace

// Where the game's faces are not installed, fontconfig's best match is some
// other installed face: the faces asked for and the family drawn instead are
// named once; a face whose line metrics would shrink the credits to specks
// gives way to a readable sans-serif face.  With the faces installed nothing
// is said.
TEST(TextDeathTest, AFamilyStandingInForTheGameFacesIsNamedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // fontconfig not yet started, nothing reported yet
    for (const StandInCase& c : kStandInCases)
        EXPECT_EXIT(MakeFontsWithStandIns(c), ::testing::ExitedWithCode(0), c.line) << c.what;
}
