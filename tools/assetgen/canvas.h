// A small software canvas for drawing the game's pictures by code, and the
// BMP writer that stores them.  Pure black (0, 0, 0) is the colour key of
// every picture, so the only way to write it is Clear(); every drawing call
// turns a black colour into near-black, so that dark parts of a picture stay
// visible instead of turning into holes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

inline constexpr Rgb kClear{0, 0, 0};
inline constexpr Rgb kNearBlack{8, 8, 8};

struct Canvas {
    int w = 0;
    int h = 0;
    // Drawing wraps round the top and bottom edges instead of clipping, for
    // the background tiles that are stacked edge to edge.
    bool wrapY = false;
    std::vector<Rgb> px;
};

Canvas MakeCanvas(int w, int h);
Rgb Get(const Canvas& c, int x, int y);
bool IsClear(const Canvas& c, int x, int y);

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float f);
Rgb Hue(float h, float s, float v);  // h in turns (0..1)

void Clear(Canvas& c, int x, int y);
void Plot(Canvas& c, int x, int y, Rgb col);
// Covers the pixel by `a` (0..1) over what is there; over a transparent
// pixel the colour is dimmed instead, and coverage below `cut` leaves the
// pixel transparent, so soft edges never leave a dark halo behind.
void Blend(Canvas& c, int x, int y, Rgb col, float a, float cut = 0.2f);

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb col);
void FrameRect(Canvas& c, int x, int y, int w, int h, int t, Rgb col);
void VGradient(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb col);
void FillCircle(Canvas& c, float cx, float cy, float r, Rgb col);
void Ring(Canvas& c, float cx, float cy, float r, float thick, Rgb col);
// A shaded ball lit from the upper left.
void Ball(Canvas& c, float cx, float cy, float r, Rgb col);
// A soft glow: a bright core fading out to the given radius.
void Glow(Canvas& c, float cx, float cy, float r, Rgb col);
// A soft round blob shading from `core` in the middle to `edge` at its rim.
// With density below 1 an ordered dither leaves pixels out (transparent),
// which is how a colour-keyed sprite fades.
void Blob(Canvas& c, float cx, float cy, float r, Rgb edge, Rgb core, float density);
void Line(Canvas& c, float x0, float y0, float x1, float y1, float thick, Rgb col);
void GlowLine(Canvas& c, float x0, float y0, float x1, float y1, float thick, Rgb col);
struct Pt {
    float x, y;
};
void FillPolygon(Canvas& c, const Pt* pts, int n, Rgb col);

// Text in the built-in 5 x 7 font (A-Z, 0-9 and a few signs), each dot
// `scale` pixels square, letters 6 dots apart.
int TextWidth(const std::string& s, int scale);
void Text(Canvas& c, int x, int y, const std::string& s, int scale, Rgb col);
void TextCentered(Canvas& c, int cx, int y, const std::string& s, int scale, Rgb col);
// Big block letters with a darker drop edge and a light top edge.
void BlockText(Canvas& c, int cx, int y, const std::string& s, int scale, Rgb face, Rgb edge);
// One character of the font; false when the font has no glyph for it.
bool GlyphRow(char ch, int row, uint8_t* bits);

// A fixed-seed generator, so that the same run writes the same bytes.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed) {}
    uint32_t Next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int Int(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }
    float Unit() { return float(Next() & 0xFFFF) / 65535.0f; }
};

// The picture as a 24-bit bottom-up BMP file image.
std::vector<uint8_t> EncodeBmp(const Canvas& c);

}  // namespace ag
