// Rendered glyphs and the cell metrics of a face at a size, kept for the
// whole run once first drawn, so that a line of text written again (a credit
// line every frame) costs copies of one-bit pictures and no font work.
//
// Everything lives in fixed tables and one fixed pool, so filling the cache
// never allocates.  When a table or the pool is full the cache is emptied
// and fills again from what is drawn next; a glyph too large for the pool is
// never kept and is drawn straight from the font every time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pf {

// At most this many glyphs are kept, in a pool of this many bytes of
// bitmaps; the glyph that would go past either empties the cache first.
inline constexpr int kGlyphCacheLimit = 3072;
inline constexpr size_t kGlyphPoolBytes = size_t{1} << 20;

// What decides a glyph's bitmap besides its code point.
struct GlyphStyle {
    int32_t face;        // the text module's face slot (the face and its character set)
    int32_t height;      // the font description's height
    int32_t escapement;  // the baseline's turn in tenths of a degree
    bool bold;           // synthetic emboldening asked for
    bool italic;         // synthetic slant asked for
};

// A glyph as drawn: a one-bit-per-pixel picture, rows of `pitch` bytes with
// the leftmost pixel in the top bit, placed `left` pixels right of and `top`
// pixels above the pen's point on the baseline.  A glyph the face could not
// load is not drawable and takes no room on the line.
struct GlyphImage {
    bool drawable = false;
    int advance = 0;  // whole pixels along the unturned baseline
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    const uint8_t* bits = nullptr;
};

// True with the kept image when the glyph is in the cache; the image stays
// valid until the next CacheGlyph or ClearGlyphCache.
bool FindCachedGlyph(const GlyphStyle& style, uint32_t codePoint, GlyphImage* image);
// Keeps a copy of a freshly rendered glyph and gives the kept image back;
// false (and nothing kept) when its bitmap cannot fit.  Images found before
// may have been dropped to make room.
bool CacheGlyph(const GlyphStyle& style, uint32_t codePoint, const GlyphImage& rendered, GlyphImage* kept);

// The cell of a face at a height, and where its underline goes.
struct CellMetrics {
    int cellHeight = 0;
    int ascent = 0;
    int underlineTop = 0;  // from the cell's top
    int underlineThickness = 0;
};

bool FindCachedMetrics(int32_t face, int32_t height, CellMetrics* metrics);
void CacheMetrics(int32_t face, int32_t height, const CellMetrics& metrics);

// Forgets every glyph and every metric (the next text is rendered afresh).
void ClearGlyphCache();

}  // namespace pf
