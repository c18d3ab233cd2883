// The drawing primitives and the BMP writer of the data-folder generator.
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace ag {

// Every pixel starts as kClear. The size is multiplied in size_t, so the pixel count does not
// overflow int before the vector is sized.
Canvas MakeCanvas(int w, int h) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.px.assign(size_t(w) * size_t(h), kClear);
    return c;
}

// Checks a point against the canvas and, when wrapY is set, folds y into range in place so the
// caller indexes the wrapped row. For example, with h = 60 and y = -5, the remainder -5 becomes
// 55. x never wraps.
static bool Locate(const Canvas& c, int x, int& y) {
    if (x < 0 || x >= c.w) return false;
    if (c.wrapY) {
        y %= c.h;
        if (y < 0) y += c.h;
        return true;
    }
    return y >= 0 && y < c.h;
}

// Points outside the canvas read as kClear, so shading tests near the border see empty pixels
// rather than failing.
Rgb Get(const Canvas& c, int x, int y) {
    if (!Locate(c, x, y)) return kClear;
    return c.px[size_t(y) * size_t(c.w) + size_t(x)];
}

// True only when all three channels of the pixel are exactly zero.
bool IsClear(const Canvas& c, int x, int y) {
    Rgb p = Get(c, x, y);
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// Rounds to the nearest byte and saturates. For example, 127.6 gives 128, -3 gives 0 and 300 gives
// 255.
static uint8_t Clamp8(float v) {
    if (v <= 0.0f) return 0;
    if (v >= 255.0f) return 255;
    return uint8_t(v + 0.5f);
}

// Linear blend from a (t = 0) to b (t = 1). The channels are promoted to int, so negative
// differences work, and t is not clamped: values beyond 0..1 overshoot and are cut by Clamp8. For
// example, black mixed toward {200, 100, 50} at 0.25 gives {50, 25, 13}.
Rgb Mix(Rgb a, Rgb b, float t) {
    return Rgb{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t),
               Clamp8(a.b + (b.b - a.b) * t)};
}

// A factor above 1 brightens each channel until it saturates at 255.
Rgb Scale(Rgb a, float f) { return Rgb{Clamp8(a.r * f), Clamp8(a.g * f), Clamp8(a.b * f)}; }

// HSV to RGB through three triangle waves. h is wrapped into [0, 1) first, so any real hue works.
// Each wave is clamped to 0..1 and then lifted by saturation. For example, h = 0 gives waves r =
// 2→1, g = 0, b = -2→0, so s = 0.45 and v = 1 give {255, 140, 140}.
Rgb Hue(float h, float s, float v) {
    h -= std::floor(h);
    float r = std::fabs(h * 6.0f - 3.0f) - 1.0f;
    float g = 2.0f - std::fabs(h * 6.0f - 2.0f);
    float b = 2.0f - std::fabs(h * 6.0f - 4.0f);
    auto f = [&](float k) {
        k = std::clamp(k, 0.0f, 1.0f);
        return Clamp8(255.0f * v * (1.0f - s + s * k));
    };
    return Rgb{f(r), f(g), f(b)};
}

// Uses the same bounds and wrap rules as Plot. Points off the canvas are ignored.
void Clear(Canvas& c, int x, int y) {
    if (!Locate(c, x, y)) return;
    c.px[size_t(y) * size_t(c.w) + size_t(x)] = kClear;
}

// Every drawing routine here ends in this call, so off-canvas writes are silently dropped and
// wrapY applies everywhere.
void Plot(Canvas& c, int x, int y, Rgb col) {
    if (!Locate(c, x, y)) return;
    // Black is the colour key: a dark colour that must show becomes near-black.
    if (col.r < 8 && col.g < 8 && col.b < 8) col = kNearBlack;
    c.px[size_t(y) * size_t(c.w) + size_t(x)] = col;
}

// a is coverage. At a ≤ 0 nothing is drawn, and at a ≥ 1 the colour is plotted opaque. Over a
// clear pixel there is nothing to mix with, so the colour is darkened instead: a = 0.5 scales it
// by 0.675. Coverage below cut leaves the pixel clear. Over a painted pixel, the old colour is
// mixed toward col by a.
void Blend(Canvas& c, int x, int y, Rgb col, float a, float cut) {
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        Plot(c, x, y, col);
        return;
    }
    if (IsClear(c, x, y)) {
        if (a < cut) return;
        Plot(c, x, y, Scale(col, 0.35f + 0.65f * a));
        return;
    }
    Plot(c, x, y, Mix(Get(c, x, y), col, a));
}

// Clipping is left to Plot. A width or height of zero or less draws nothing.
void FillRect(Canvas& c, int x, int y, int w, int h, Rgb col) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Plot(c, i, j, col);
}

// The four bands lie inside the rectangle, each t thick. The corners are painted twice, which
// changes nothing because Plot is opaque.
void FrameRect(Canvas& c, int x, int y, int w, int h, int t, Rgb col) {
    FillRect(c, x, y, w, t, col);
    FillRect(c, x, y + h - t, w, t, col);
    FillRect(c, x, y, t, h, col);
    FillRect(c, x + w - t, y, t, h, col);
}

// Row j uses j / (h - 1), so the first row is exactly top and the last exactly bottom. A one-row
// gradient is just top.
void VGradient(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int j = 0; j < h; ++j) {
        Rgb col = Mix(top, bottom, h > 1 ? float(j) / float(h - 1) : 0.0f);
        for (int i = 0; i < w; ++i) Plot(c, x + i, y + j, col);
    }
}

// A pixel is filled when its centre lies inside the normalised ellipse. The early return for a
// non-positive radius also avoids dividing by zero.
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb col) {
    if (rx <= 0.0f || ry <= 0.0f) return;
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = dx * dx + dy * dy;
            if (d <= 1.0f) Plot(c, x, y, col);
        }
}

void FillCircle(Canvas& c, float cx, float cy, float r, Rgb col) { FillEllipse(c, cx, cy, r, r, col); }

// r is the middle of the band. A pixel is drawn when its centre is within thick / 2 of that
// radius, so r = 8.5 and thick = 1.5 cover distances 7.75 to 9.25.
void Ring(Canvas& c, float cx, float cy, float r, float thick, Rgb col) {
    int y0 = int(std::floor(cy - r - thick)), y1 = int(std::ceil(cy + r + thick));
    int x0 = int(std::floor(cx - r - thick)), x1 = int(std::ceil(cx + r + thick));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (std::fabs(d - r) <= thick * 0.5f) Plot(c, x, y, col);
        }
}

// A shaded sphere drawn opaque. The highlight point sits at (-0.35, -0.35) in unit radius. A
// pixel's brightness falls linearly over a distance of 1.4 from there, so the lower-right rim
// (0.707, 0.707) gets lit 0 and shows the dark tone, 45% of col.
void Ball(Canvas& c, float cx, float cy, float r, Rgb col) {
    if (r <= 0.0f) return;
    int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
    int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
    Rgb dark = Scale(col, 0.45f);
    Rgb light = Mix(col, Rgb{255, 255, 255}, 0.75f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            float d = dx * dx + dy * dy;
            if (d > 1.0f) continue;
            // Light from the upper left: brightest a third of the way in.
            float hx = dx + 0.35f, hy = dy + 0.35f;
            float lit = 1.0f - std::min(1.0f, std::sqrt(hx * hx + hy * hy) / 1.4f);
            // The base tone reaches col itself once lit passes 0.625. Beyond 0.7 it blends toward
            // the near-white light tone, reaching it fully at the highlight point.
            Rgb p = Mix(dark, col, std::min(1.0f, lit * 1.6f));
            if (lit > 0.7f) p = Mix(p, light, (lit - 0.7f) / 0.3f);
            Plot(c, x, y, p);
        }
}

// Radial falloff through Blend. The colour whitens as the cube of nearness to the centre, and
// coverage reaches 1 inside about 44% of the radius. On clear pixels the faint outer edge is
// subject to Blend's cut and may stay clear.
void Glow(Canvas& c, float cx, float cy, float r, Rgb col) {
    if (r <= 0.0f) return;
    int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
    int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1.0f) continue;
            float a = 1.0f - d;
            Rgb p = Mix(col, Rgb{255, 255, 255}, a * a * a);
            Blend(c, x, y, p, std::min(1.0f, a * 1.8f));
        }
}

// An ordered dither: a pixel survives only when its 4 x 4 Bayer threshold, (m + 0.5) / 16, is
// below density. Density 1 keeps all 16 positions, and 0.5 keeps the 8 with m below 8. Kept pixels
// are plotted opaque, shading from edge to core by the square of nearness to the centre.
void Blob(Canvas& c, float cx, float cy, float r, Rgb edge, Rgb core, float density) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    if (r <= 0.0f || density <= 0.0f) return;
    int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
    int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1.0f) continue;
            if ((float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f >= density) continue;
            float a = 1.0f - d;
            Plot(c, x, y, Mix(edge, core, a * a));
        }
}

// Stamps two samples per pixel of length, with at least one step, so a zero-length line still
// marks its point. A thickness up to 1.5 gives single pixels; thicker lines stamp filled circles,
// and thickness 2 gives radius 1.
void Line(Canvas& c, float x0, float y0, float x1, float y1, float thick, Rgb col) {
    float len = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, int(len * 2.0f));
    float r = std::max(0.5f, thick * 0.5f);
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        if (r <= 0.75f)
            Plot(c, int(std::floor(x)), int(std::floor(y)), col);
        else
            FillCircle(c, x, y, r, col);
    }
}

// Three opaque passes, widest and darkest first, so each narrower one overwrites the middle of the
// last. Thickness 4 gives widths of 8.8, 5.2 and 2. Reversing the order would hide the bright
// core.
void GlowLine(Canvas& c, float x0, float y0, float x1, float y1, float thick, Rgb col) {
    Line(c, x0, y0, x1, y1, thick * 2.2f, Scale(col, 0.55f));
    Line(c, x0, y0, x1, y1, thick * 1.3f, col);
    Line(c, x0, y0, x1, y1, std::max(1.0f, thick * 0.5f), Mix(col, Rgb{255, 255, 255}, 0.8f));
}

// Even-odd scanline fill sampled at row centres, so concave and self-crossing outlines work.
void FillPolygon(Canvas& c, const Pt* pts, int n, Rgb col) {
    if (n < 3) return;
    float ymin = pts[0].y, ymax = pts[0].y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    std::vector<float> xs;
    for (int y = int(std::floor(ymin)); y <= int(std::ceil(ymax)); ++y) {
        float sy = y + 0.5f;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            Pt a = pts[i], b = pts[(i + 1) % n];
            // The half-open test counts a vertex lying on the scan row once. It never accepts a
            // horizontal edge, so the division below cannot be by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings pair up left to right. A pixel is filled when its centre lies between a pair:
        // crossings 2.3 and 5.7 fill x = 2 through 5.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = int(std::ceil(xs[k] - 0.5f)); x < int(std::ceil(xs[k + 1] - 0.5f)); ++x)
                Plot(c, x, y, col);
    }
}

// ---- the 5 x 7 font: one row of five dots per byte, high bit on the left.
struct Glyph {
    char ch;
    // Text reads only the five low bits of each row, with the top row first.
    uint8_t rows[7];
};

// Holds only capitals, digits, space and a few punctuation marks. Lower-case letters and any other
// character are not found.
static const Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},                      {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},             {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},          {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
};

// Linear search. row must lie in 0..6, which is not checked. On a miss, *bits is left unchanged
// and false is returned.
bool GlyphRow(char ch, int row, uint8_t* bits) {
    for (const Glyph& g : kFont)
        if (g.ch == ch) {
            *bits = g.rows[row];
            return true;
        }
    return false;
}

// Each glyph takes five dot columns plus one gap, and the gap after the last glyph is dropped. "P"
// at scale 3 is therefore 15 pixels wide. The count is in bytes.
int TextWidth(const std::string& s, int scale) {
    if (s.empty()) return 0;
    return (int(s.size()) * 6 - 1) * scale;
}

// A character missing from the font still advances six cells, leaving a blank. Each dot is a scale
// x scale square measured from the top-left corner (x, y).
void Text(Canvas& c, int x, int y, const std::string& s, int scale, Rgb col) {
    for (size_t k = 0; k < s.size(); ++k)
        for (int row = 0; row < 7; ++row) {
            uint8_t bits = 0;
            if (!GlyphRow(s[k], row, &bits)) continue;
            for (int col5 = 0; col5 < 5; ++col5)
                if (bits & (0x10 >> col5))
                    FillRect(c, x + (int(k) * 6 + col5) * scale, y + row * scale, scale, scale, col);
        }
}

// Halving rounds toward zero, so for odd widths the text sits one pixel further right.
void TextCentered(Canvas& c, int cx, int y, const std::string& s, int scale, Rgb col) {
    Text(c, cx - TextWidth(s, scale) / 2, y, s, scale, col);
}

// The extrusion is at least 2 layers deep; scale 6 gives 3 layers. They are shaded 0.6, 0.733 and
// 0.867 of edge, drawn farthest first so the brighter, nearer layers cover them.
void BlockText(Canvas& c, int cx, int y, const std::string& s, int scale, Rgb face, Rgb edge) {
    int x = cx - TextWidth(s, scale) / 2;
    int depth = std::max(2, scale / 2);
    // The extruded edge first, then the face, then a light rim on each dot's top.
    for (int d = depth; d >= 1; --d) Text(c, x + d, y + d, s, scale, Scale(edge, 0.6f + 0.4f * float(depth - d) / float(depth)));
    for (size_t k = 0; k < s.size(); ++k)
        for (int row = 0; row < 7; ++row) {
            uint8_t bits = 0;
            if (!GlyphRow(s[k], row, &bits)) continue;
            for (int col5 = 0; col5 < 5; ++col5) {
                if (!(bits & (0x10 >> col5))) continue;
                int px = x + (int(k) * 6 + col5) * scale, py = y + row * scale;
                // The face shades from 35% white on the top row to plain face on row 6.
                float t = float(row) / 6.0f;
                FillRect(c, px, py, scale, scale, Mix(Mix(face, Rgb{255, 255, 255}, 0.35f), face, t));
                uint8_t above = 0;
                // A dot gets a light rim when it is on the top row or has no dot directly above
                // it. The rim is scale / 4 tall, but never less than 1.
                bool topEdge = row == 0 || (GlyphRow(s[k], row - 1, &above) && !(above & (0x10 >> col5)));
                if (topEdge) FillRect(c, px, py, scale, std::max(1, scale / 4), Mix(face, Rgb{255, 255, 255}, 0.7f));
            }
        }
}

// Little-endian, as BMP headers require.
static void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
static void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// An uncompressed 24-bit BMP with a 14-byte file header and a 40-byte info header. Each row is
// padded to a multiple of 4 bytes: width 30 gives 90 bytes, padded to 92.
std::vector<uint8_t> EncodeBmp(const Canvas& c) {
    const uint32_t stride = (uint32_t(c.w) * 3u + 3u) & ~3u;
    const uint32_t dataSize = stride * uint32_t(c.h);
    const uint32_t offset = 14 + 40;
    std::vector<uint8_t> v;
    v.reserve(offset + dataSize);
    v.push_back('B');
    v.push_back('M');
    // The total file size, followed by a reserved zero field.
    Put32(v, offset + dataSize);
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, uint32_t(c.w));
    Put32(v, uint32_t(c.h));  // positive: rows stored bottom-up
    // One plane at 24 bits per pixel.
    Put16(v, 1);
    Put16(v, 24);
    Put32(v, 0);  // no compression
    Put32(v, dataSize);
    Put32(v, 2835);  // 72 dots per inch
    Put32(v, 2835);
    // Zero palette colours used and zero important colours, as a 24-bit image has no palette.
    Put32(v, 0);
    Put32(v, 0);
    // Rows run from the last canvas row to the first, matching the positive height. Channels are
    // written blue, green, red.
    for (int y = c.h - 1; y >= 0; --y) {
        for (int x = 0; x < c.w; ++x) {
            Rgb p = c.px[size_t(y) * size_t(c.w) + size_t(x)];
            v.push_back(p.b);
            v.push_back(p.g);
            v.push_back(p.r);
        }
        for (uint32_t k = uint32_t(c.w) * 3u; k < stride; ++k) v.push_back(0);
    }
    return v;
}

}  // namespace ag
