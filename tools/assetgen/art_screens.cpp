// Digits, labels, banners, background layers, the home base, the title
// picture and the two credit pictures.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/assetgen.h"

namespace ag {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgb kWhite{255, 255, 255};

// A digit in the 5 x 7 font, scaled, with a dark outline so that it reads
// on any background.
void Digit(Canvas& c, int x, int y, int d, int scale, Rgb top, Rgb bottom) {
    std::string s(1, char('0' + d));
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            if (ox || oy) Text(c, x + ox, y + oy, s, scale, Rgb{20, 24, 48});
    for (int row = 0; row < 7; ++row) {
        uint8_t bits = 0;
        GlyphRow(s[0], row, &bits);
        Rgb col = Mix(top, bottom, float(row) / 6.0f);
        for (int k = 0; k < 5; ++k)
            if (bits & (0x10 >> k)) FillRect(c, x + k * scale, y + row * scale, scale, scale, col);
    }
}

// Stars scattered over a picture that must be opaque.
void StarrySky(Canvas& c, Rgb top, Rgb bottom, uint32_t seed, int count) {
    VGradient(c, 0, 0, c.w, c.h, top, bottom);
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.Int(c.w), y = rng.Int(c.h);
        float b = 0.3f + 0.7f * rng.Unit();
        Plot(c, x, y, Scale(Rgb{220, 230, 255}, b));
        if (b > 0.9f) {
            Plot(c, x - 1, y, Scale(Rgb{160, 180, 255}, 0.6f));
            Plot(c, x + 1, y, Scale(Rgb{160, 180, 255}, 0.6f));
            Plot(c, x, y - 1, Scale(Rgb{160, 180, 255}, 0.6f));
            Plot(c, x, y + 1, Scale(Rgb{160, 180, 255}, 0.6f));
        }
    }
}

// A tileable field: sinusoids whose vertical periods divide the picture
// height, so that the top row continues the bottom row.
float TileNoise(int x, int y, int w, int h, uint32_t seed) {
    Rng rng(seed);
    float v = 0.0f;
    for (int i = 0; i < 6; ++i) {
        float kx = float(1 + rng.Int(3)), ky = float(1 + rng.Int(4));
        float ph = rng.Unit() * 2.0f * kPi, a = 1.0f / float(1 + i / 2);
        v += a * std::sin(2.0f * kPi * (kx * x / float(w) * 0.5f + ky * y / float(h)) + ph);
    }
    return v;
}

void Rock(Canvas& c, float cx, float cy, float r, Rgb col, Rng& rng) {
    // A lumpy rock with craters, lit from the upper left.
    Pt pts[12];
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * kPi / 6.0f, rr = r * (0.8f + 0.25f * rng.Unit());
        pts[i] = Pt{cx + std::cos(a) * rr, cy + std::sin(a) * rr};
    }
    FillPolygon(c, pts, 12, Scale(col, 0.55f));
    Ball(c, cx - r * 0.05f, cy - r * 0.05f, r * 0.78f, col);
    for (int i = 0; i < 3; ++i) {
        float a = rng.Unit() * 2.0f * kPi, d = r * 0.45f * rng.Unit();
        float cr = r * (0.12f + 0.1f * rng.Unit());
        FillCircle(c, cx + std::cos(a) * d, cy + std::sin(a) * d, cr, Scale(col, 0.5f));
        FillCircle(c, cx + std::cos(a) * d + cr * 0.25f, cy + std::sin(a) * d + cr * 0.25f, cr * 0.6f, Scale(col, 0.75f));
    }
}

void Girder(Canvas& c, int x, int w, Rgb col, int period) {
    // A vertical girder with cross braces every `period` rows (a divisor of
    // the tile height, so the girder runs on across tiles).
    FillRect(c, x, 0, 4, c.h, col);
    FillRect(c, x + w - 4, 0, 4, c.h, Scale(col, 0.7f));
    for (int y = 0; y < c.h; y += period) {
        Line(c, float(x + 2), float(y), float(x + w - 2), float(y + period), 2.0f, Scale(col, 0.8f));
        FillRect(c, x, y, w, 3, col);
    }
}

}  // namespace

void DrawDigitStrip(Canvas& c, int style) {
    // Ten equal cells, digit d in cell d.  style 0: 20 x 25 cells; 1: 30 x 40.
    int cw = c.w / 10, scale = style == 0 ? 3 : 5;
    int gw = 5 * scale, gh = 7 * scale;
    for (int d = 0; d < 10; ++d)
        Digit(c, d * cw + (cw - gw) / 2, (c.h - gh) / 2, d, scale, Rgb{255, 255, 200}, Rgb{255, 150, 40});
}

void DrawPanelParts(Canvas& c, int) {
    // The small parts of the score panel, on a row at y 70 to 80:
    // the small digits 0 to 9 at x = 8 + 7d (7 x 10 each), the seven star
    // specks at x = 139 + 3k (3 x 10 each) and the lives label at x 200 to
    // 224.  Above that row: a few small icons that nothing draws.
    for (int d = 0; d < 10; ++d) {
        std::string s(1, char('0' + d));
        Text(c, 8 + 7 * d + 1, 71, s, 1, Rgb{200, 240, 255});
    }
    static const Rgb kStars[] = {{255, 255, 255}, {180, 200, 255}, {255, 240, 170}, {150, 150, 190},
                                 {255, 190, 190}, {170, 255, 220}, {110, 120, 160}};
    static const int kLen[] = {3, 2, 4, 1, 2, 5, 1};
    for (int k = 0; k < 7; ++k) {
        int x = 139 + 3 * k + 1;
        for (int i = 0; i < kLen[k]; ++i) Plot(c, x, 72 + i, Scale(kStars[k], 1.0f - 0.15f * float(i)));
        if (k == 0) {
            Plot(c, x - 1, 73, Scale(kStars[k], 0.5f));
            Plot(c, x + 1, 73, Scale(kStars[k], 0.5f));
        }
    }
    Text(c, 200, 71, "LIFE", 1, Rgb{255, 220, 120});
    // Icons above the row: a small ship for each of three lives, a score
    // label and a high-score label.
    for (int i = 0; i < 3; ++i) DrawShipAt(c, 6.0f + 24.0f * i, 4.0f, 0.33f, 0.0f, 0);
    Text(c, 90, 6, "SCORE", 2, Rgb{200, 240, 255});
    Text(c, 90, 26, "HI", 2, Rgb{255, 220, 120});
    FrameRect(c, 2, 44, c.w - 4, 20, 2, Rgb{90, 110, 170});
}

namespace {

struct Banner {
    const char* line1;
    const char* line2;
    int scale1, scale2;
    Rgb face;
    bool panel;  // an opaque plate behind the text
};
const Banner kBanners[] = {
    {"CONTINUE?", "PRESS Y", 3, 2, {255, 220, 90}, true},          // 0 the continue prompt
    {"RANKING", "", 6, 0, {255, 200, 80}, false},                  // 1 the ranking heading
    {"MISSION", "COMPLETE", 4, 4, {140, 230, 255}, false},         // 2 the closing picture
    {"THE END", "", 5, 0, {255, 230, 160}, false},                 // 3
    {"GAME", "CLEAR", 4, 4, {255, 180, 120}, false},               // 4
    {"WARNING", "", 4, 0, {255, 80, 60}, true},                    // 5
    {"LEVEL 0", "", 2, 0, {180, 230, 255}, true},                  // 6
    {"LEVEL 1", "", 2, 0, {255, 200, 130}, true},                  // 7
};

}  // namespace

void DrawBanner(Canvas& c, int style) {
    const Banner& b = kBanners[style];
    if (b.panel) {
        FillRect(c, 0, 0, c.w, c.h, Rgb{14, 18, 44});
        FrameRect(c, 0, 0, c.w, c.h, 2, Scale(b.face, 0.8f));
        FrameRect(c, 3, 3, c.w - 6, c.h - 6, 1, Rgb{60, 70, 120});
    }
    int h1 = 7 * b.scale1, h2 = b.line2[0] ? 7 * b.scale2 : 0, gap = h2 ? b.scale1 * 3 : 0;
    int y = (c.h - h1 - gap - h2) / 2;
    if (style == 1) {
        // The heading sits inside the middle 360 pixels: the 20 pixels at each
        // side fall outside the play field when it is drawn.
        y = 20;
        FillRect(c, 40, 76, 320, 3, Scale(b.face, 0.8f));
        FillRect(c, 60, 84, 280, 2, Scale(b.face, 0.5f));
    }
    BlockText(c, c.w / 2, y, b.line1, b.scale1, b.face, Scale(b.face, 0.4f));
    if (h2) BlockText(c, c.w / 2, y + h1 + gap, b.line2, b.scale2, Mix(b.face, kWhite, 0.3f), Scale(b.face, 0.4f));
}

void DrawLayer(Canvas& c, int style) {
    // A 360 x 480 background tile, black (transparent) where the layers
    // beneath must show, and drawn round the top and bottom edges so that
    // tiles stacked edge to edge join without a seam.
    c.wrapY = true;
    Rng rng(4000u + uint32_t(style));
    switch (style) {
    case 0:    // base layer: faint nebulae and far dust over the black
    case 5: {  // a spare in other colours
        Rgb a = style == 0 ? Rgb{40, 24, 70} : Rgb{20, 50, 60};
        Rgb b = style == 0 ? Rgb{20, 40, 80} : Rgb{60, 30, 40};
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                float v = TileNoise(x, y, c.w, c.h, 11u + uint32_t(style));
                float u = TileNoise(x, y, c.w, c.h, 29u + uint32_t(style));
                if (v > 1.1f) Plot(c, x, y, Scale(Mix(a, b, std::clamp(u * 0.3f + 0.5f, 0.0f, 1.0f)), std::min(1.0f, 0.6f + (v - 1.1f))));
            }
        for (int i = 0; i < 140; ++i) Plot(c, rng.Int(c.w), rng.Int(c.h), Scale(Rgb{150, 160, 200}, 0.4f + 0.4f * rng.Unit()));
        break;
    }
    case 1:  // first stage, middle layer: drifting rocks
        for (int i = 0; i < 9; ++i) {
            float r = 10.0f + 26.0f * rng.Unit();
            Rock(c, 20.0f + rng.Unit() * 320.0f, rng.Unit() * 480.0f, r, Mix(Rgb{130, 110, 90}, Rgb{110, 110, 120}, rng.Unit()), rng);
        }
        break;
    case 2:  // first stage, top layer: station girders along both edges
        Girder(c, 0, 36, Rgb{120, 130, 150}, 60);
        Girder(c, 324, 36, Rgb{120, 130, 150}, 60);
        for (int y = 30; y < c.h; y += 120) {
            FillRect(c, 36, y, 30, 16, Rgb{90, 96, 116});
            FillRect(c, 294, y + 60, 30, 16, Rgb{90, 96, 116});
            Glow(c, 60.0f, float(y + 8), 5.0f, Rgb{255, 80, 60});
            Glow(c, 300.0f, float(y + 68), 5.0f, Rgb{80, 255, 120});
        }
        break;
    case 3:  // second stage, middle layer: crystal shards
        for (int i = 0; i < 14; ++i) {
            float cx = rng.Unit() * 360.0f, cy = rng.Unit() * 480.0f, r = 6.0f + 16.0f * rng.Unit();
            float a = rng.Unit() * kPi;
            Pt p[] = {{cx + std::cos(a) * r * 1.8f, cy + std::sin(a) * r * 1.8f},
                      {cx + std::cos(a + 1.9f) * r, cy + std::sin(a + 1.9f) * r},
                      {cx - std::cos(a) * r * 1.4f, cy - std::sin(a) * r * 1.4f},
                      {cx + std::cos(a - 1.9f) * r, cy + std::sin(a - 1.9f) * r}};
            Rgb col = Mix(Rgb{150, 90, 220}, Rgb{90, 210, 240}, rng.Unit());
            FillPolygon(c, p, 4, Scale(col, 0.7f));
            Pt q[] = {p[0], p[1], {cx, cy}};
            FillPolygon(c, q, 3, Mix(col, kWhite, 0.35f));
        }
        break;
    case 4:  // second stage, top layer: pipes and valves along both edges
        for (int side = 0; side < 2; ++side) {
            int x = side == 0 ? 4 : 326;
            FillRect(c, x, 0, 14, c.h, Rgb{150, 80, 60});
            FillRect(c, x + 3, 0, 4, c.h, Rgb{210, 130, 100});
            FillRect(c, x + 18, 0, 8, c.h, Rgb{100, 60, 50});
            for (int y = side * 40; y < c.h; y += 80) {
                FillRect(c, x - 2, y, 32, 10, Rgb{190, 170, 150});
                FillCircle(c, float(x + (side == 0 ? 34 : -6)), float(y + 5), 6.0f, Rgb{230, 200, 80});
            }
        }
        break;
    case 6:  // a spare: a ring of debris circling through the tile
        for (int i = 0; i < 40; ++i) {
            float y = rng.Unit() * 480.0f, x = 180.0f + std::sin(y / 480.0f * 2.0f * kPi) * 120.0f + rng.Unit() * 30.0f;
            Rock(c, x, y, 3.0f + 6.0f * rng.Unit(), Rgb{140, 140, 150}, rng);
        }
        break;
    }
}

void DrawHomeBase(Canvas& c, int) {
    // 360 x 360: the launch deck at the bottom of the field under the
    // ship's start (x 150 to 210, y 280 to 350 of this picture); above it
    // the picture is open so that the stars show.
    Pt deck[] = {{20, 150}, {340, 150}, {360, 190}, {360, 360}, {0, 360}, {0, 190}};
    FillPolygon(c, deck, 6, Rgb{70, 76, 92});
    Pt plate[] = {{28, 158}, {332, 158}, {350, 192}, {350, 360}, {10, 360}, {10, 192}};
    FillPolygon(c, plate, 6, Rgb{112, 120, 140});
    for (int y = 180; y < 360; y += 30) FillRect(c, 10, y, 340, 1, Rgb{84, 90, 108});
    for (int x = 40; x < 340; x += 40) FillRect(c, x, 160, 1, 200, Rgb{84, 90, 108});
    // The runway up from the pad, with its lights.
    FillRect(c, 150, 150, 60, 210, Rgb{60, 64, 78});
    for (int y = 160; y < 300; y += 24) {
        FillRect(c, 178, y, 4, 12, Rgb{240, 220, 120});
        Glow(c, 152.0f, float(y + 6), 3.5f, Rgb{120, 200, 255});
        Glow(c, 208.0f, float(y + 6), 3.5f, Rgb{120, 200, 255});
    }
    // The pad under the ship.
    Ring(c, 180.0f, 318.0f, 34.0f, 4.0f, Rgb{240, 200, 80});
    Ring(c, 180.0f, 318.0f, 24.0f, 2.0f, Rgb{200, 90, 60});
    // Towers at the sides, reaching up into the open part.
    for (int side = 0; side < 2; ++side) {
        int x = side == 0 ? 24 : 296;
        FillRect(c, x, 40, 40, 130, Rgb{90, 96, 118});
        FillRect(c, x + 4, 44, 32, 122, Rgb{130, 138, 160});
        for (int y = 54; y < 160; y += 20) FillRect(c, x + 10, y, 20, 8, Rgb{120, 200, 255});
        Glow(c, float(x + 20), 34.0f, 8.0f, Rgb{255, 80, 60});
    }
    TextCentered(c, 180, 196, "ORVANTE BASE", 1, Rgb{230, 235, 250});
}

void DrawTitle(Canvas& c, int) {
    // 360 x 480, opaque: the game's name in block letters over a starfield,
    // the ship below it and the keys at the bottom.
    StarrySky(c, Rgb{10, 10, 34}, Rgb{30, 14, 50}, 17u, 220);
    // A planet's rim along the bottom.
    FillEllipse(c, 180.0f, 760.0f, 420.0f, 330.0f, Rgb{40, 60, 120});
    FillEllipse(c, 180.0f, 768.0f, 416.0f, 332.0f, Rgb{20, 30, 70});
    // The name, with a glow behind it.
    for (int i = 0; i < 7; ++i) Glow(c, 30.0f + 50.0f * i, 118.0f, 46.0f, Rgb{60, 40, 140});
    BlockText(c, 180, 90, "ORVANTE", 8, Rgb{255, 190, 60}, Rgb{160, 50, 30});
    FillRect(c, 30, 160, 300, 2, Rgb{255, 190, 60});
    DrawShipAt(c, 135.0f, 200.0f, 1.5f, 0.0f, 0);
    for (int e = 0; e < 2; ++e) Glow(c, 135.0f + (e ? 52.5f : 37.5f), 300.0f, 9.0f, Rgb{120, 180, 255});
    TextCentered(c, 180, 350, "PRESS ENTER", 2, Rgb{255, 255, 255});
    TextCentered(c, 180, 390, "M MOUSE   K KEYBOARD", 1, Rgb{180, 200, 255});
    TextCentered(c, 180, 404, "S PAUSE   T TITLE   ESC QUIT", 1, Rgb{180, 200, 255});
}

void DrawCredits(Canvas& c, int style) {
    // 360 x 480 over the moving stars, so the background stays black.
    if (style == 0) {
        BlockText(c, 180, 40, "ORVANTE", 5, Rgb{255, 190, 60}, Rgb{160, 50, 30});
        static const char* kLines[] = {"STAFF", "", "PROGRAM", "THE ORVANTE TEAM", "", "GRAPHICS", "DRAWN BY CODE", "",
                                       "SOUND AND MUSIC", "COMPOSED BY CODE"};
        int y = 130;
        for (const char* line : kLines) {
            bool head = line[0] && (std::string(line) == "STAFF" || std::string(line) == "PROGRAM" ||
                                    std::string(line) == "GRAPHICS" || std::string(line) == "SOUND AND MUSIC");
            TextCentered(c, 180, y, line, 2, head ? Rgb{140, 220, 255} : Rgb{240, 240, 250});
            y += 26;
        }
    } else {
        BlockText(c, 180, 110, "THANK YOU", 4, Rgb{140, 230, 255}, Rgb{40, 80, 150});
        TextCentered(c, 180, 170, "FOR PLAYING", 3, Rgb{240, 240, 250});
        DrawShipAt(c, 150.0f, 240.0f, 1.0f, 0.0f, 0);
        TextCentered(c, 180, 360, "SEE YOU AGAIN", 2, Rgb{255, 200, 120});
    }
}

}  // namespace ag
