// Shots, explosions, coins and other small sprites.  Strips are rows of
// square cells as tall as the picture unless a routine says otherwise; every
// cell is drawn inside its own square so that no cell bleeds into the next.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/assetgen.h"

namespace ag {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgb kWhite{255, 255, 255};

// Looks of the enemy shots, by family and colour.
enum OrbKind { kGlowBall, kRingBall, kPellet };
struct OrbStyle {
    Rgb core;
    Rgb rim;
    OrbKind kind;
};
const OrbStyle kOrbStyles[] = {
    {{255, 90, 170}, {200, 30, 120}, kGlowBall},   // 0 pink orb
    {{255, 170, 60}, {220, 80, 20}, kGlowBall},    // 1 orange orb
    {{120, 240, 255}, {30, 140, 230}, kGlowBall},  // 2 cyan orb
    {{150, 255, 110}, {40, 170, 40}, kPellet},     // 3 green pellet
    {{255, 240, 90}, {220, 160, 20}, kGlowBall},   // 4 yellow orb
    {{130, 170, 255}, {40, 70, 230}, kRingBall},   // 5 blue ring
    {{255, 110, 90}, {210, 30, 30}, kRingBall},    // 6 red ring
    {{200, 130, 255}, {120, 40, 220}, kGlowBall},  // 7 violet ball
    {{255, 120, 80}, {190, 30, 40}, kGlowBall},    // 8 red ball
    {{230, 230, 240}, {130, 130, 170}, kPellet},   // 9 white pellet
    {{110, 255, 200}, {20, 170, 120}, kRingBall},  // 10 green ring
    {{255, 200, 120}, {200, 110, 40}, kRingBall},  // 11 amber ring
};

void DrawOrb(Canvas& c, float cx, float cy, float r, const OrbStyle& st, float phase) {
    float pulse = 0.86f + 0.14f * std::sin(phase * 2.0f * kPi);
    switch (st.kind) {
    case kGlowBall:
        Glow(c, cx, cy, r * pulse, st.rim);
        Ball(c, cx, cy, r * 0.5f, st.core);
        break;
    case kRingBall:
        Glow(c, cx, cy, r * 0.95f, Scale(st.rim, 0.8f));
        Ring(c, cx, cy, r * 0.62f, std::max(1.5f, r * 0.22f), st.rim);
        Ball(c, cx, cy, r * 0.35f * pulse, st.core);
        break;
    case kPellet:
        Ball(c, cx, cy, r * 0.8f * pulse, st.rim);
        Ball(c, cx, cy, r * 0.45f, st.core);
        break;
    }
    // A spark that runs round the rim, so that a strip seems to spin.
    float a = phase * 2.0f * kPi;
    float sx = cx + std::cos(a) * r * 0.55f, sy = cy + std::sin(a) * r * 0.55f;
    FillCircle(c, sx, sy, std::max(0.8f, r * 0.12f), Mix(st.core, kWhite, 0.8f));
}

// Fire colours along an explosion's life, t from 0 (flash) to 1 (ash).
Rgb FireColour(float t, int palette) {
    static const Rgb kFire[] = {{255, 255, 220}, {255, 220, 90}, {250, 130, 30}, {190, 50, 20}, {90, 60, 60}};
    static const Rgb kPlasma[] = {{240, 255, 255}, {150, 220, 255}, {60, 120, 250}, {60, 40, 180}, {50, 40, 90}};
    static const Rgb kSmoke[] = {{255, 230, 160}, {230, 130, 50}, {150, 90, 70}, {110, 100, 100}, {70, 70, 75}};
    static const Rgb kToxic[] = {{240, 255, 220}, {170, 250, 90}, {70, 190, 60}, {40, 110, 60}, {50, 70, 55}};
    const Rgb* p = palette == 1 ? kPlasma : palette == 2 ? kSmoke : palette == 3 ? kToxic : kFire;
    float f = std::clamp(t, 0.0f, 1.0f) * 4.0f;
    int i = std::min(3, int(f));
    return Mix(p[i], p[i + 1], f - float(i));
}

// One explosion cell of side s at (ox, oy), t its age from 0 to 1: a hot
// cluster that swells, cools and thins out into smoke.
void DrawBlastCell(Canvas& c, int ox, int oy, int s, float t, int palette, uint32_t seed) {
    Rng rng(seed);
    float cx = ox + s * 0.5f, cy = oy + s * 0.5f;
    float maxR = s * 0.5f - 1.0f;
    float grow = std::min(1.0f, 0.45f + t * 1.3f);
    float density = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f * 0.7f;
    for (int i = 0; i < 7; ++i) {
        float ang = rng.Unit() * 2.0f * kPi;
        float dist = rng.Unit() * maxR * 0.45f * grow;
        float r = maxR * (0.3f + 0.25f * rng.Unit()) * grow;
        float bx = cx + std::cos(ang) * dist, by = cy + std::sin(ang) * dist;
        r = std::min(r, std::min({bx - ox, by - oy, ox + s - bx, oy + s - by}) - 0.5f);
        Rgb edge = FireColour(t + 0.2f + 0.1f * rng.Unit(), palette);
        Rgb core = FireColour(std::max(0.0f, t - 0.25f), palette);
        Blob(c, bx, by, r, edge, core, density);
    }
    // Sparks flying out, further with age.
    for (int i = 0; i < 10; ++i) {
        float ang = rng.Unit() * 2.0f * kPi;
        float dist = maxR * (0.35f + 0.6f * t) * (0.7f + 0.3f * rng.Unit());
        dist = std::min(dist, maxR - 1.5f);
        if (t < 0.85f)
            FillCircle(c, cx + std::cos(ang) * dist, cy + std::sin(ang) * dist, std::max(0.8f, s * 0.02f),
                       FireColour(t * 0.6f, palette));
    }
}

}  // namespace

void DrawOrbStrip(Canvas& c, int style) {
    const OrbStyle& st = kOrbStyles[style];
    int s = std::min(c.w, c.h), n = c.w / s;
    for (int k = 0; k < n; ++k)
        DrawOrb(c, k * s + s * 0.5f, s * 0.5f, s * 0.5f - 0.5f, st, float(k) / float(n));
}

void DrawOrbCells(Canvas& c, int style) {
    // Cells picked by a shot's place in its group: one hue per place.
    int s = c.h, n = c.w / s;
    for (int k = 0; k < n; ++k) {
        float hue = float(style) / 12.0f + float(k) / float(n) * 0.35f;
        OrbStyle st{Hue(hue, 0.45f, 1.0f), Hue(hue, 0.85f, 0.85f), k % 2 ? kRingBall : kGlowBall};
        DrawOrb(c, k * s + s * 0.5f, s * 0.5f, s * 0.5f - 0.5f, st, 0.0f);
    }
}

void DrawChainLink(Canvas& c, int style) {
    // style: 0/1 segment of the first/second chain, 2/3 its head.
    bool head = style >= 2;
    Rgb col = style % 2 == 0 ? Rgb{90, 220, 255} : Rgb{255, 150, 230};
    float cx = c.w * 0.5f, cy = c.h * 0.5f;
    if (head) {
        Glow(c, cx, cy, c.w * 0.5f - 0.5f, col);
        Pt d[] = {{cx, cy - 11}, {cx + 9, cy}, {cx, cy + 11}, {cx - 9, cy}};
        FillPolygon(c, d, 4, Mix(col, kWhite, 0.5f));
        Ball(c, cx, cy, 4.0f, kWhite);
    } else {
        Glow(c, cx, cy, c.w * 0.42f, Scale(col, 0.8f));
        Ring(c, cx, cy, 7.5f, 3.0f, col);
        Ball(c, cx, cy, 3.0f, Mix(col, kWhite, 0.6f));
    }
}

void DrawBeamPiece(Canvas& c, int style) {
    // style % 10: 0 falls straight, 1 streaks down-left, 2 down-right;
    // style / 10 picks the colour.
    static const Rgb kCols[] = {{255, 80, 120}, {120, 160, 255}, {255, 200, 80}, {140, 255, 160}};
    int dir = style % 10;
    Rgb col = kCols[(style / 10) % 4];
    float w = float(c.w), h = float(c.h);
    if (dir == 0) {
        // A column of energy with a bright spine, open at top and bottom so
        // that the pieces of a beam join into one falling column.
        for (int y = 0; y < c.h; ++y) {
            float wave = 0.82f + 0.18f * std::sin(float(y) / h * 4.0f * kPi);
            float half = w * 0.42f * wave;
            for (int x = 0; x < c.w; ++x) {
                float d = std::fabs(x + 0.5f - w * 0.5f) / half;
                if (d >= 1.0f) continue;
                float a = 1.0f - d;
                Blend(c, x, y, Mix(col, kWhite, a * a * a), std::min(1.0f, a * 1.7f));
            }
        }
    } else {
        float sx = dir == 1 ? w - 6.0f : 6.0f, ex = dir == 1 ? 6.0f : w - 6.0f;
        float th = std::min(w, h) * 0.28f;
        GlowLine(c, sx, 6.0f, ex, h - 6.0f, th, col);
        Glow(c, ex, h - 6.0f - th * 0.3f, std::min(w, h) * 0.22f, col);
    }
}

void DrawTwinShot(Canvas& c, int style) {
    // style % 10: 0 straight up, 1 drifting left, 2 drifting right;
    // style / 10: 0 the normal colour, 1 the third level's, 2 spare looks.
    static const Rgb kCols[] = {{120, 230, 255}, {255, 140, 230}, {255, 230, 120}};
    int dir = style % 10;
    Rgb col = kCols[(style / 10) % 3];
    float lean = dir == 1 ? -5.0f : dir == 2 ? 5.0f : 0.0f;
    // The tip leads in the direction of flight (up and to the side).
    GlowLine(c, 30.0f + lean, 8.0f, 30.0f - lean, 50.0f, 6.0f, col);
    Glow(c, 30.0f + lean, 12.0f, 8.0f, Mix(col, kWhite, 0.4f));
}

void DrawMainShot(Canvas& c, int style) {
    // style % 10: 0 the wide wave (120 x 60), 1 left, 2 right; style / 10 colour.
    static const Rgb kCols[] = {{140, 255, 140}, {255, 170, 90}};
    Rgb col = kCols[(style / 10) % 2];
    int dir = style % 10;
    float cx = c.w * 0.5f;
    if (dir == 0) {
        // A crescent wave with a bolt through its middle.
        for (int i = -20; i <= 20; ++i) {
            float t = float(i) / 20.0f;
            float x = cx + t * 50.0f, y = 22.0f + t * t * 16.0f;
            Glow(c, x, y, 7.0f - 3.0f * std::fabs(t), col);
        }
        GlowLine(c, cx, 8.0f, cx, 48.0f, 6.0f, Mix(col, kWhite, 0.3f));
    } else {
        float lean = dir == 1 ? -7.0f : 7.0f;
        for (int i = -8; i <= 8; ++i) {
            float t = float(i) / 8.0f;
            float x = cx + t * 18.0f + lean * (1.0f - t * t) * 0.5f, y = 24.0f + t * t * 10.0f - lean * t * 0.6f;
            Glow(c, x, y, 6.0f - 2.0f * std::fabs(t), col);
        }
        GlowLine(c, cx + lean, 10.0f, cx - lean, 46.0f, 5.0f, Mix(col, kWhite, 0.3f));
    }
}

void DrawSixWayStrip(Canvas& c, int style) {
    // style 0: the upward cells (up-left, up-right, straight up);
    // style 1: the five rear cells, steep down-left to steep down-right.
    static const float kUp[] = {-0.2f, 0.2f, 0.0f};
    static const float kDown[] = {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f};
    int n = c.w / 60;
    Rgb col = style == 0 ? Rgb{255, 220, 120} : Rgb{255, 150, 90};
    for (int k = 0; k < n; ++k) {
        float slope = style == 0 ? kUp[k % 3] : kDown[k % 5];
        float cx = k * 60 + 30.0f;
        float dy = style == 0 ? -1.0f : 1.0f;  // direction of flight
        float hx = cx + slope * 20.0f, hy = 30.0f + dy * 20.0f;
        float tx = cx - slope * 20.0f, ty = 30.0f - dy * 20.0f;
        GlowLine(c, tx, ty, hx, hy, 5.0f, col);
        Glow(c, hx, hy - dy * 3.0f, 7.0f, Mix(col, kWhite, 0.5f));
    }
}

void DrawMuzzleFlash(Canvas& c, int style) {
    // style % 10: 0 a flash over the nose; 1 the wide flash of the extra
    // shots; style / 10 colour.
    static const Rgb kCols[] = {{150, 230, 255}, {255, 170, 230}, {255, 240, 150}};
    Rgb col = kCols[(style / 10) % 3];
    float cx = c.w * 0.5f;
    if (style % 10 == 0) {
        float cy = c.h * 0.42f;
        Glow(c, cx, cy, std::min(c.w, c.h) * 0.48f, col);
        for (int i = 0; i < 6; ++i) {
            float a = -kPi * 0.5f + (float(i) - 2.5f) * 0.38f;
            GlowLine(c, cx, cy, cx + std::cos(a) * c.w * 0.42f, cy + std::sin(a) * c.h * 0.4f + 2.0f, 2.0f, col);
        }
    } else {
        float cy = c.h * 0.5f;
        Glow(c, cx - 38.0f, cy, 22.0f, col);
        Glow(c, cx + 38.0f, cy, 22.0f, col);
        Glow(c, cx, cy, 30.0f, Mix(col, kWhite, 0.3f));
    }
}

void DrawLaserDot(Canvas& c, int style) {
    static const Rgb kCols[] = {{120, 200, 255}, {255, 120, 220}, {255, 230, 110}, {130, 255, 150}};
    float cx = c.w * 0.5f, cy = c.h * 0.5f;
    Glow(c, cx, cy, c.w * 0.5f - 0.5f, kCols[style % 4]);
    FillCircle(c, cx, cy, c.w * 0.14f, kWhite);
}

void DrawBlastStrip(Canvas& c, int style) {
    // style: the fire palette (0 fire, 1 plasma, 2 fire turning to smoke, 3 toxic).
    int s = c.h, n = c.w / s;
    for (int k = 0; k < n; ++k)
        DrawBlastCell(c, k * s, 0, s, n > 1 ? float(k) / float(n - 1) : 0.0f, style, 1000u + uint32_t(style) * 31u + uint32_t(k) * 7u);
}

void DrawDeathPieces(Canvas& c, int) {
    // Two rows of eight 60 x 60 cells played in the order (0,0)..(7,0),
    // (1,1)..(7,1); cell (0,1) is never shown but holds the middle step too.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 8; ++col) {
            int step = row == 0 ? col : 7 + std::max(1, col);
            DrawBlastCell(c, col * 60, row * 60, 60, float(step) / 14.0f, 1, 77u + uint32_t(step));
        }
}

void DrawCoin(Canvas& c, int style) {
    Rgb face = style == 0 ? Rgb{250, 200, 60} : Rgb{210, 220, 235};
    Rgb edge = Scale(face, 0.6f);
    float cx = c.w * 0.5f, cy = c.h * 0.5f;
    FillEllipse(c, cx, cy, 13.5f, 13.5f, edge);
    Ball(c, cx - 0.5f, cy - 0.5f, 11.5f, face);
    Ring(c, cx, cy, 8.5f, 1.5f, edge);
    FillRect(c, int(cx) - 1, int(cy) - 5, 3, 10, Mix(face, Rgb{255, 255, 255}, 0.6f));
}

void DrawCoinBurst(Canvas& c, int) {
    // Ten 80 x 80 cells: a ring of sparkles widening and fading.
    for (int k = 0; k < 10; ++k) {
        float t = float(k) / 9.0f;
        float cx = k * 80 + 40.0f, cy = 40.0f;
        Rgb col = Mix(Rgb{255, 250, 200}, Rgb{230, 140, 30}, t);
        Ring(c, cx, cy, 8.0f + 28.0f * t, 3.0f - 1.5f * t, Scale(col, 1.0f - 0.4f * t));
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * kPi / 4.0f + t * 0.8f;
            float r = 10.0f + 26.0f * t;
            Glow(c, cx + std::cos(a) * r, cy + std::sin(a) * r, 5.0f - 2.0f * t, col);
        }
        if (k < 4) Glow(c, cx, cy, 14.0f - 3.0f * k, Rgb{255, 240, 160});
    }
}

void DrawPowerUp(Canvas& c, int) {
    float cx = 30.0f, cy = 30.0f;
    Glow(c, cx, cy, 29.0f, Rgb{255, 110, 40});
    FillEllipse(c, cx, cy, 19.0f, 15.0f, Rgb{150, 30, 20});
    FillEllipse(c, cx, cy - 1.0f, 17.0f, 13.0f, Rgb{235, 70, 40});
    FillEllipse(c, cx - 4.0f, cy - 6.0f, 9.0f, 4.0f, Rgb{255, 170, 130});
    Text(c, int(cx) - 7, int(cy) - 10, "P", 3, Rgb{255, 255, 230});
}

void DrawBomb(Canvas& c, int) {
    float cx = 40.0f, cy = 40.0f;
    Glow(c, cx, cy, 39.0f, Rgb{255, 90, 200});
    Ring(c, cx, cy, 27.0f, 3.0f, Rgb{255, 180, 240});
    Ball(c, cx, cy, 17.0f, Rgb{250, 120, 220});
}

void DrawFragment(Canvas& c, int) {
    float w = float(c.w), h = float(c.h);
    Pt p[] = {{w * 0.1f, h * 0.35f}, {w * 0.55f, h * 0.05f}, {w * 0.95f, h * 0.4f}, {w * 0.7f, h * 0.95f}, {w * 0.2f, h * 0.8f}};
    FillPolygon(c, p, 5, Rgb{120, 125, 140});
    Pt q[] = {{w * 0.2f, h * 0.38f}, {w * 0.55f, h * 0.15f}, {w * 0.6f, h * 0.45f}};
    FillPolygon(c, q, 3, Rgb{210, 215, 225});
    Plot(c, int(w * 0.7f), int(h * 0.7f), Rgb{255, 160, 60});
}

void DrawEngineFlames(Canvas& c, int style) {
    // Twenty 20 x 70 cells of an exhaust flame pointing up.  Its root is at
    // the bottom of the cell, so that whatever part the enemy's body (drawn
    // over it) leaves open, the flame seems to come out of the engine: the
    // small enemies' bodies start 38 to 54 pixels down the cell, the large
    // ones' 5 pixels down, with open engine bays.
    Rgb outer = style == 0 ? Rgb{240, 110, 30} : Rgb{90, 150, 255};
    Rgb inner = style == 0 ? Rgb{255, 230, 120} : Rgb{200, 240, 255};
    Rng rng(500u + uint32_t(style));
    for (int k = 0; k < 20; ++k) {
        float len = 48.0f + 14.0f * (0.5f + 0.5f * std::sin(float(k) * 0.9f)) + 5.0f * rng.Unit();
        float cx = k * 20 + 10.0f, root = 70.0f;
        for (int y = 0; y < 70; ++y) {
            float t = (root - (y + 0.5f)) / len;  // 0 at the root, 1 at the tip
            if (t < 0.0f || t > 1.0f) continue;
            float half = 7.5f * (1.0f - t * t) + 0.5f;
            for (int x = k * 20; x < k * 20 + 20; ++x) {
                float d = std::fabs(x + 0.5f - cx) / half;
                if (d >= 1.0f) continue;
                Rgb col = Mix(Mix(kWhite, inner, std::min(1.0f, t * 1.8f)), outer, std::max(0.0f, t * 1.4f - 0.4f));
                Blend(c, x, y, col, std::min(1.0f, (1.0f - d) * 2.0f * (1.15f - t)));
            }
        }
    }
}

void DrawSideBeam(Canvas& c, int style) {
    // Frame n of a side beam (style = colour * 100 + n, n from 1): the left
    // beam in the left 120 x 280 cell, the right beam in the right one.  Both
    // start at the panel over the ship and sweep round until, on the last
    // frames, their tip reaches the point (120, 4) of their cell, where the
    // game tests for enemies.
    static const Rgb kCols[] = {{120, 200, 255}, {140, 255, 170}, {255, 190, 100}};
    static const int kFrames[] = {16, 16, 21};
    int colour = (style / 100) % 3, n = style % 100;
    int frames = kFrames[colour];
    Rgb col = kCols[colour];
    float t = std::clamp(float(n - 1) / float(frames - 3), 0.0f, 1.0f);  // the last two frames hold the tip
    // Left beam: from the panel's left edge round the left side up to the tip.
    const Pt leftPath[] = {{8.0f, 272.0f}, {8.0f, 8.0f}, {119.0f, 4.0f}};
    const Pt rightPath[] = {{116.0f, 272.0f}, {118.0f, 120.0f}, {119.0f, 4.0f}};
    auto endPoint = [](const Pt* path, float at) {
        float l0 = std::hypot(path[1].x - path[0].x, path[1].y - path[0].y);
        float l1 = std::hypot(path[2].x - path[1].x, path[2].y - path[1].y);
        float d = std::clamp(at, 0.0f, 1.0f) * (l0 + l1);
        if (d <= l0) return Pt{path[0].x + (path[1].x - path[0].x) * d / l0, path[0].y + (path[1].y - path[0].y) * d / l0};
        return Pt{path[1].x + (path[2].x - path[1].x) * (d - l0) / l1, path[1].y + (path[2].y - path[1].y) * (d - l0) / l1};
    };
    for (int side = 0; side < 2; ++side) {
        const Pt* path = side == 0 ? leftPath : rightPath;
        float ox = side == 0 ? 117.0f : 122.0f, oy = 36.0f;
        float dx = float(side * 120);
        // Fading after-images of the sweep, then the beam itself.
        for (int j = 3; j >= 1; --j) {
            if (t - 0.05f * float(j) < 0.0f) continue;
            Pt e = endPoint(path, t - 0.05f * float(j));
            Line(c, ox, oy, e.x + dx, e.y, 2.0f, Scale(col, 0.25f + 0.12f * float(3 - j)));
        }
        Pt e = endPoint(path, t);
        GlowLine(c, ox, oy, e.x + dx, e.y, 4.0f, col);
        Glow(c, e.x + dx, e.y + 1.0f, 4.0f, Mix(col, kWhite, 0.5f));
        Glow(c, ox, oy, 5.0f, Mix(col, kWhite, 0.5f));
    }
}

void DrawHomingMissile(Canvas& c, int) {
    float cx = c.w * 0.5f;
    Glow(c, cx, c.h - 6.0f, 6.0f, Rgb{255, 160, 60});
    FillRect(c, int(cx) - 2, 5, 5, c.h - 12, Rgb{200, 205, 215});
    Pt nose[] = {{cx - 2.5f, 6.0f}, {cx, 1.0f}, {cx + 2.5f, 6.0f}};
    FillPolygon(c, nose, 3, Rgb{255, 80, 60});
}

}  // namespace ag
