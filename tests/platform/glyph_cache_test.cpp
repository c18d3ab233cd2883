// The glyph cache's own tables: what a kept glyph is found by, copies that
// outlive their source, emptying when full, and glyphs it must refuse.
#include "platform/glyph_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr pf::GlyphStyle kStyle{2, 12, 0, false, false};

// A width x rows picture with rows `pitch` bytes apart, every byte set from
// `seed` so that two pictures of different seeds differ everywhere.
struct Picture {
    std::vector<uint8_t> bytes;
    pf::GlyphImage image;
    Picture(int width, int rows, int pitch, uint8_t seed) : bytes(static_cast<size_t>(pitch) * rows) {
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed + i * 37);
        image.drawable = true;
        image.advance = width + 1;
        image.left = -1;
        image.top = rows - 2;
        image.width = width;
        image.rows = rows;
        image.pitch = pitch;
        image.bits = bytes.data();
    }
};

// The kept picture has the source's rows, packed to whole bytes.
void ExpectSameRows(const pf::GlyphImage& kept, const Picture& source) {
    ASSERT_EQ(kept.width, source.image.width);
    ASSERT_EQ(kept.rows, source.image.rows);
    const int rowBytes = (kept.width + 7) / 8;
    ASSERT_GE(kept.pitch, rowBytes);
    for (int r = 0; r < kept.rows; ++r)
        ASSERT_EQ(std::memcmp(kept.bits + r * kept.pitch, source.bytes.data() + r * source.image.pitch, rowBytes), 0)
            << "row " << r;
}

TEST(GlyphCache, KeepsACopyFoundOnlyByItsOwnStyleAndCodePoint) {
    pf::ClearGlyphCache();
    Picture source(12, 5, 4, 1);  // two bytes of picture and two of padding a row
    pf::GlyphImage kept;
    ASSERT_TRUE(pf::CacheGlyph(kStyle, 'A', source.image, &kept));
    const Picture original = source;
    for (uint8_t& b : source.bytes) b = static_cast<uint8_t>(~b);  // the font reuses its buffer
    pf::GlyphImage found;
    ASSERT_TRUE(pf::FindCachedGlyph(kStyle, 'A', &found));
    EXPECT_TRUE(found.drawable);
    EXPECT_EQ(found.advance, 13);
    EXPECT_EQ(found.left, -1);
    EXPECT_EQ(found.top, 3);
    ExpectSameRows(found, original);

    struct Other {
        const char* what;
        pf::GlyphStyle style;
        uint32_t codePoint;
    };
    const Other others[] = {
        {"face", {3, 12, 0, false, false}, 'A'},       {"height", {2, 13, 0, false, false}, 'A'},
        {"em height", {2, -12, 0, false, false}, 'A'}, {"escapement", {2, 12, 900, false, false}, 'A'},
        {"bold", {2, 12, 0, true, false}, 'A'},        {"italic", {2, 12, 0, false, true}, 'A'},
        {"code point", kStyle, 'B'},
    };
    for (const Other& o : others) EXPECT_FALSE(pf::FindCachedGlyph(o.style, o.codePoint, &found)) << o.what;
}

TEST(GlyphCache, KeepsGlyphsWithoutAPicture) {
    pf::ClearGlyphCache();
    pf::GlyphImage missing;  // the face could not load it
    pf::GlyphImage space;    // loaded, room on the line, nothing to draw
    space.drawable = true;
    space.advance = 4;
    pf::GlyphImage kept;
    ASSERT_TRUE(pf::CacheGlyph(kStyle, 0x10FFFF, missing, &kept));
    ASSERT_TRUE(pf::CacheGlyph(kStyle, ' ', space, &kept));
    pf::GlyphImage found;
    ASSERT_TRUE(pf::FindCachedGlyph(kStyle, 0x10FFFF, &found));
    EXPECT_FALSE(found.drawable);
    ASSERT_TRUE(pf::FindCachedGlyph(kStyle, ' ', &found));
    EXPECT_TRUE(found.drawable);
    EXPECT_EQ(found.advance, 4);
    EXPECT_EQ(found.rows, 0);
}

TEST(GlyphCache, RefusesPicturesItCannotHold) {
    struct Bad {
        const char* what;
        int width, rows, pitch;
        bool nullBits;
    };
    const Bad cases[] = {
        {"larger than the pool", 8192, 1025, 1024, false},
        {"negative width", -8, 4, 1, false},
        {"negative rows", 8, -4, 1, false},
        {"rows closer than the width", 17, 4, 2, false},
        {"no bits", 8, 4, 1, true},
    };
    for (const Bad& c : cases) {
        pf::ClearGlyphCache();
        Picture p(c.width > 0 ? c.width : 8, c.rows > 0 ? c.rows : 4, c.pitch, 9);
        p.image.width = c.width;
        p.image.rows = c.rows;
        if (c.nullBits) p.image.bits = nullptr;
        pf::GlyphImage kept;
        EXPECT_FALSE(pf::CacheGlyph(kStyle, 'W', p.image, &kept)) << c.what;
        EXPECT_FALSE(pf::FindCachedGlyph(kStyle, 'W', &kept)) << c.what;
    }
}

// Past its limit of glyphs, or of bitmap bytes, the cache empties and goes on
// keeping what comes next.
TEST(GlyphCache, EmptiesWhenFullAndGoesOnKeeping) {
    struct Fill {
        const char* what;
        int width, rows;
        int count;
    };
    const int bigBytes = 1024 / 8 * 64;
    const Fill cases[] = {
        {"glyph count", 8, 8, pf::kGlyphCacheLimit + 5},
        {"bitmap bytes", 1024, 64, static_cast<int>(pf::kGlyphPoolBytes / bigBytes) + 2},
    };
    for (const Fill& c : cases) {
        pf::ClearGlyphCache();
        for (int i = 0; i < c.count; ++i) {
            Picture p(c.width, c.rows, (c.width + 7) / 8, static_cast<uint8_t>(i));
            pf::GlyphImage kept;
            ASSERT_TRUE(pf::CacheGlyph(kStyle, 0x4E00 + i, p.image, &kept)) << c.what << " " << i;
            ExpectSameRows(kept, p);
        }
        pf::GlyphImage found;
        EXPECT_FALSE(pf::FindCachedGlyph(kStyle, 0x4E00, &found)) << c.what << ": the first was let go";
        ASSERT_TRUE(pf::FindCachedGlyph(kStyle, 0x4E00 + c.count - 1, &found)) << c.what;
        ExpectSameRows(found, Picture(c.width, c.rows, (c.width + 7) / 8, static_cast<uint8_t>(c.count - 1)));
    }
}

TEST(GlyphCache, MetricsAreKeptPerFaceAndHeight) {
    pf::ClearGlyphCache();
    pf::CellMetrics m;
    EXPECT_FALSE(pf::FindCachedMetrics(1, 12, &m));
    // More sizes than the table holds: the newest are always found.
    for (int h = 1; h <= 100; ++h) {
        pf::CacheMetrics(1, h, pf::CellMetrics{h, h - 1, h - 2, 1});
        ASSERT_TRUE(pf::FindCachedMetrics(1, h, &m)) << h;
        EXPECT_EQ(m.cellHeight, h);
        EXPECT_EQ(m.ascent, h - 1);
        EXPECT_EQ(m.underlineTop, h - 2);
    }
    EXPECT_FALSE(pf::FindCachedMetrics(2, 100, &m));
    pf::ClearGlyphCache();
    EXPECT_FALSE(pf::FindCachedMetrics(1, 100, &m));
}

}  // namespace
