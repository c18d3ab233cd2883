// The glyph and metrics tables.  See glyph_cache.h.
#include "platform/glyph_cache.h"

#include <cstddef>
#include <cstring>

namespace pf {

namespace {

// Room for every glyph of a few faces and sizes (a credit line is a few
// dozen of 12-pixel glyphs of under 30 bytes each).  The table is open
// addressing and never more than three quarters full, so a probe stays short.
constexpr int kGlyphSlots = 4096;
static_assert(kGlyphCacheLimit <= kGlyphSlots / 4 * 3);
constexpr int kMetricsSlots = 32;

struct GlyphEntry {
    bool used;
    GlyphStyle style;
    uint32_t codePoint;
    bool drawable;
    int32_t advance;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t rows;
    int32_t pitch;
    size_t offset;  // of the bitmap in the pool
};

struct MetricsEntry {
    bool used;
    int32_t face;
    int32_t height;
    CellMetrics metrics;
};

GlyphEntry glyphs[kGlyphSlots];
int glyphCount = 0;
uint8_t pool[kGlyphPoolBytes];
size_t poolUsed = 0;
MetricsEntry metricsTable[kMetricsSlots];

bool SameStyle(const GlyphStyle& a, const GlyphStyle& b) {
    return a.face == b.face && a.height == b.height && a.escapement == b.escapement && a.bold == b.bold &&
           a.italic == b.italic;
}

size_t SlotOf(const GlyphStyle& style, uint32_t codePoint) {
    uint64_t h = codePoint;
    const uint64_t fields[] = {static_cast<uint32_t>(style.face), static_cast<uint32_t>(style.height),
                               static_cast<uint32_t>(style.escapement),
                               static_cast<uint64_t>(style.bold) << 1 | static_cast<uint64_t>(style.italic)};
    for (uint64_t f : fields) h = (h ^ f) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 40) & (kGlyphSlots - 1);
}

// The entry of the glyph, or the empty entry where it would go.  Entries are
// never removed one by one, so the first empty entry ends the search.
GlyphEntry& Probe(const GlyphStyle& style, uint32_t codePoint) {
    size_t i = SlotOf(style, codePoint);
    while (glyphs[i].used && !(glyphs[i].codePoint == codePoint && SameStyle(glyphs[i].style, style)))
        i = (i + 1) & (kGlyphSlots - 1);
    return glyphs[i];
}

void ImageOf(const GlyphEntry& e, GlyphImage* image) {
    image->drawable = e.drawable;
    image->advance = e.advance;
    image->left = e.left;
    image->top = e.top;
    image->width = e.width;
    image->rows = e.rows;
    image->pitch = e.pitch;
    image->bits = pool + e.offset;
}

void ClearGlyphs() {
    for (GlyphEntry& e : glyphs) e.used = false;
    glyphCount = 0;
    poolUsed = 0;
}

}  // namespace

bool FindCachedGlyph(const GlyphStyle& style, uint32_t codePoint, GlyphImage* image) {
    const GlyphEntry& e = Probe(style, codePoint);
    if (!e.used) return false;
    ImageOf(e, image);
    return true;
}

bool CacheGlyph(const GlyphStyle& style, uint32_t codePoint, const GlyphImage& rendered, GlyphImage* kept) {
    const bool hasBits = rendered.drawable && rendered.width > 0 && rendered.rows > 0;
    if (rendered.width < 0 || rendered.rows < 0) return false;
    const size_t pitch = hasBits ? (static_cast<size_t>(rendered.width) + 7) / 8 : 0;
    if (hasBits && (rendered.bits == nullptr || rendered.pitch < static_cast<int64_t>(pitch))) return false;
    if (hasBits && static_cast<size_t>(rendered.rows) > kGlyphPoolBytes / pitch) return false;
    const size_t bytes = pitch * (hasBits ? static_cast<size_t>(rendered.rows) : 0);
    if (glyphCount >= kGlyphCacheLimit || bytes > kGlyphPoolBytes - poolUsed) ClearGlyphs();

    GlyphEntry& e = Probe(style, codePoint);
    if (!e.used) {
        e.used = true;
        e.style = style;
        e.codePoint = codePoint;
        e.drawable = rendered.drawable;
        e.advance = rendered.advance;
        e.left = rendered.left;
        e.top = rendered.top;
        e.width = hasBits ? rendered.width : 0;
        e.rows = hasBits ? rendered.rows : 0;
        e.pitch = static_cast<int32_t>(pitch);
        e.offset = poolUsed;
        for (size_t row = 0; row < static_cast<size_t>(e.rows); ++row)
            std::memcpy(pool + poolUsed + row * pitch, rendered.bits + row * static_cast<size_t>(rendered.pitch),
                        pitch);
        poolUsed += bytes;
        ++glyphCount;
    }
    ImageOf(e, kept);
    return true;
}

bool FindCachedMetrics(int32_t face, int32_t height, CellMetrics* metrics) {
    for (const MetricsEntry& e : metricsTable)
        if (e.used && e.face == face && e.height == height) {
            *metrics = e.metrics;
            return true;
        }
    return false;
}

void CacheMetrics(int32_t face, int32_t height, const CellMetrics& metrics) {
    MetricsEntry* slot = nullptr;
    for (MetricsEntry& e : metricsTable)
        if (!e.used || (e.face == face && e.height == height)) {
            slot = &e;
            break;
        }
    if (!slot) {
        // Full: start again rather than keep a replacement order.
        for (MetricsEntry& e : metricsTable) e.used = false;
        slot = &metricsTable[0];
    }
    *slot = MetricsEntry{true, face, height, metrics};
}

void ClearGlyphCache() {
    ClearGlyphs();
    for (MetricsEntry& e : metricsTable) e.used = false;
}

}  // namespace pf
