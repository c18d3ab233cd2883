// The player's ship, its flame and panel, the small enemies and the two
// bosses.  Everything faces the way it flies: the ship up, enemies and
// bosses down, so their engines sit at their top edge.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tools/assetgen/assetgen.h"

namespace ag {

namespace {

constexpr Rgb kWhite{255, 255, 255};

// Places design coordinates on the canvas: origin, scale, and a mirror
// for symmetric shapes.
struct Xf {
    float ox, oy, s;
    Pt P(float x, float y) const { return Pt{ox + x * s, oy + y * s}; }
};

void Poly(Canvas& c, const Xf& t, std::initializer_list<Pt> pts, Rgb col) {
    std::vector<Pt> v;
    for (Pt p : pts) v.push_back(t.P(p.x, p.y));
    FillPolygon(c, v.data(), int(v.size()), col);
}

// A polygon and its mirror image about the vertical line x = axis.
void PolyPair(Canvas& c, const Xf& t, float axis, std::initializer_list<Pt> pts, Rgb col) {
    Poly(c, t, pts, col);
    std::vector<Pt> v;
    for (Pt p : pts) v.push_back(t.P(2.0f * axis - p.x, p.y));
    FillPolygon(c, v.data(), int(v.size()), col);
}

struct ShipPalette {
    Rgb hull, shade, accent, canopy;
};
const ShipPalette kShipPalettes[] = {
    {{196, 206, 226}, {104, 114, 140}, {226, 60, 60}, {90, 220, 255}},   // the player's ship
    {{170, 200, 240}, {80, 100, 150}, {250, 190, 60}, {140, 255, 200}},  // a spare look
};

}  // namespace

void DrawShipAt(Canvas& c, float ox, float oy, float s, float bank, int palette) {
    // Design space: 60 x 70, nose up at (30, 2), two engines at the bottom.
    const ShipPalette& p = kShipPalettes[palette % 2];
    Xf t{ox + bank * 2.0f * s, oy, s};
    float lw = 1.0f + 0.3f * bank, rw = 1.0f - 0.3f * bank;  // the near wing looks longer
    Poly(c, t, {{23, 30}, {30 - 27 * lw, 50}, {30 - 26 * lw, 57}, {24, 52}}, p.shade);
    Poly(c, t, {{37, 30}, {30 + 27 * rw, 50}, {30 + 26 * rw, 57}, {36, 52}}, p.shade);
    Poly(c, t, {{23, 33}, {30 - 24 * lw, 50}, {30 - 23 * lw, 53}, {24, 49}}, p.hull);
    Poly(c, t, {{37, 33}, {30 + 24 * rw, 50}, {30 + 23 * rw, 53}, {36, 49}}, p.hull);
    Poly(c, t, {{30 - 22 * lw, 49}, {30 - 25 * lw, 51}, {30 - 24 * lw, 54}}, p.accent);
    Poly(c, t, {{30 + 22 * rw, 49}, {30 + 25 * rw, 51}, {30 + 24 * rw, 54}}, p.accent);
    Poly(c, t, {{30, 2}, {36, 16}, {38, 42}, {37, 60}, {23, 60}, {22, 42}, {24, 16}}, p.shade);
    Poly(c, t, {{30, 4}, {34, 16}, {35, 42}, {34, 58}, {26, 58}, {25, 42}, {26, 16}}, p.hull);
    Poly(c, t, {{30, 4}, {30, 58}, {26, 58}, {25, 42}, {26, 16}}, Mix(p.hull, kWhite, 0.35f));
    FillRect(c, int(t.P(29, 30).x), int(t.P(29, 30).y), std::max(1, int(2 * s)), int(20 * s), p.accent);
    FillEllipse(c, t.P(30, 21).x, t.P(30, 21).y, 3.2f * s, 6.5f * s, Scale(p.canopy, 0.55f));
    FillEllipse(c, t.P(29.3f, 19).x, t.P(29.3f, 19).y, 1.6f * s, 3.5f * s, p.canopy);
    // Engine nozzles, open at the bottom where the flame comes out.
    FillRect(c, int(t.P(22, 57).x), int(t.P(22, 57).y), int(6 * s), int(6 * s), Rgb{70, 70, 84});
    FillRect(c, int(t.P(32, 57).x), int(t.P(32, 57).y), int(6 * s), int(6 * s), Rgb{70, 70, 84});
    FillRect(c, int(t.P(23, 61).x), int(t.P(23, 61).y), int(4 * s), std::max(1, int(2 * s)), Rgb{255, 190, 120});
    FillRect(c, int(t.P(33, 61).x), int(t.P(33, 61).y), int(4 * s), std::max(1, int(2 * s)), Rgb{255, 190, 120});
}

void DrawShipStrip(Canvas& c, int) {
    // Cells of 60 x 70 banking from hard left (cell 0) through level (cell 3)
    // to hard right; the game draws the level cell.
    int n = c.w / 60;
    for (int k = 0; k < n; ++k) DrawShipAt(c, float(k * 60), 0.0f, 1.0f, float(k - 3) / 3.0f, 0);
}

void DrawShipCell(Canvas& c, int style) {
    // style: bank step from -10 to 10, plus 100 for the spare palette.
    int palette = style >= 50 ? 1 : 0;
    int bank = style >= 50 ? style - 100 : style;
    DrawShipAt(c, 0.0f, 0.0f, 1.0f, float(bank) / 10.0f, palette);
}

void DrawShipFlame(Canvas& c, int) {
    // Three 60 x 80 cells; the flames leave the two nozzles (x 25 and 35,
    // y 62 of the 60 x 70 ship drawn over them) and reach to the bottom.
    static const float kLen[] = {14.0f, 18.0f, 11.0f};
    for (int k = 0; k < 3; ++k)
        for (int e = 0; e < 2; ++e) {
            float cx = k * 60 + (e == 0 ? 25.0f : 35.0f);
            float top = 58.0f, len = kLen[(k + e) % 3];
            for (int y = int(top); y < std::min(80, int(top + len + 1)); ++y) {
                float t = (y + 0.5f - top) / len;
                float half = 3.2f * (1.0f - t) + 0.6f;
                for (int x = int(cx - 4); x <= int(cx + 4); ++x) {
                    float d = std::fabs(x + 0.5f - cx) / half;
                    if (d >= 1.0f) continue;
                    Rgb col = Mix(Mix(kWhite, Rgb{130, 210, 255}, std::min(1.0f, t * 2.0f)), Rgb{60, 90, 255}, t);
                    Blend(c, x, y, col, std::min(1.0f, (1.0f - d) * 2.2f));
                }
            }
        }
}

void DrawOptionPod(Canvas& c, int) {
    float cx = c.w * 0.5f, cy = c.h * 0.5f;
    Glow(c, cx, cy, 22.0f, Rgb{90, 180, 255});
    Ball(c, cx, cy, 12.0f, Rgb{170, 190, 220});
    FillCircle(c, cx, cy - 2.0f, 4.0f, Rgb{120, 240, 255});
}

void DrawBeamPanel(Canvas& c, int style) {
    // The panel that rides above the ship, with an emitter at each side.
    Rgb lens = style == 0 ? Rgb{120, 255, 170} : Rgb{255, 200, 100};
    Xf t{0, 0, 1};
    Poly(c, t, {{12, 8}, {48, 8}, {56, 24}, {48, 42}, {12, 42}, {4, 24}}, Rgb{90, 96, 120});
    Poly(c, t, {{14, 10}, {46, 10}, {52, 24}, {46, 40}, {14, 40}, {8, 24}}, Rgb{160, 170, 196});
    FillRect(c, 20, 20, 20, 10, Rgb{60, 64, 84});
    FillRect(c, 22, 22, 16, 6, Scale(lens, 0.7f));
    Glow(c, 7.0f, 25.0f, 7.0f, lens);
    Glow(c, 53.0f, 25.0f, 7.0f, lens);
}

namespace {

// The small enemies: body size, engine positions (where the game draws the
// flames) and colours.  They face down, the engines at their top.
struct EnemyLook {
    Rgb hull, shade, eye;
    int shape;      // 0 saucer, 1 dart, 2 twin fighter, 3 spinner, 4 gunship, 5 carrier
    float nozzles[2];
};
const EnemyLook kEnemies[] = {
    {{150, 160, 120}, {80, 90, 60}, {255, 70, 60}, 0, {-1, -1}},        // SZAK1 60 x 60
    {{190, 120, 90}, {110, 60, 50}, {255, 230, 90}, 1, {35, -1}},       // SZAK2 70 x 80
    {{110, 150, 200}, {50, 70, 120}, {255, 90, 90}, 2, {15, 65}},       // SZAK3 80 x 80
    {{170, 120, 190}, {90, 60, 110}, {120, 255, 150}, 2, {27, 53}},     // SZAK4 80 x 80
    {{200, 180, 100}, {120, 100, 50}, {90, 200, 255}, 2, {22, 58}},     // SZAK5 80 x 80
    {{120, 190, 170}, {50, 110, 100}, {255, 120, 200}, 3, {-1, -1}},    // SZAK6 80 x 80
    {{150, 160, 185}, {70, 78, 100}, {255, 80, 80}, 4, {90, 150}},      // SZAK7 240 x 300
    {{185, 150, 140}, {100, 70, 64}, {120, 220, 255}, 4, {90, 150}},    // SZAK8 240 x 300
    {{140, 180, 140}, {64, 100, 64}, {255, 200, 80}, 4, {90, 150}},     // SZAK9 240 x 300
    {{160, 150, 190}, {76, 70, 110}, {255, 90, 160}, 5, {80, 160}},     // SZAK10 240 x 440
};

void Turret(Canvas& c, float x, float y, float r, Rgb hull) {
    FillCircle(c, x, y, r + 1.5f, Scale(hull, 0.45f));
    Ball(c, x, y, r, hull);
    FillRect(c, int(x) - 1, int(y), 3, int(r + 4), Scale(hull, 0.35f));
}

void Nozzle(Canvas& c, float x, float y, float w, float h) {
    FillRect(c, int(x - w * 0.5f), int(y), int(w), int(h), Rgb{64, 64, 74});
    FillRect(c, int(x - w * 0.5f) + 1, int(y), int(w) - 2, 2, Rgb{255, 170, 90});
}

}  // namespace

void DrawEnemy(Canvas& c, int style) {
    const EnemyLook& e = kEnemies[style];
    float w = float(c.w), h = float(c.h), cx = w * 0.5f;
    Xf t{0, 0, 1};
    Rgb light = Mix(e.hull, kWhite, 0.3f);
    switch (e.shape) {
    case 0:  // a saucer with one red eye
        FillEllipse(c, cx, h * 0.55f, w * 0.47f, h * 0.25f, e.shade);
        FillEllipse(c, cx, h * 0.5f, w * 0.44f, h * 0.21f, e.hull);
        FillEllipse(c, cx - 4, h * 0.44f, w * 0.3f, h * 0.08f, light);
        Ball(c, cx, h * 0.42f, w * 0.18f, Scale(e.hull, 0.8f));
        Glow(c, cx, h * 0.58f, w * 0.12f, e.eye);
        break;
    case 1:  // a dart, nose down
        PolyPair(c, t, cx, {{cx, h - 2}, {cx - 8, h * 0.45f}, {2, h * 0.3f}, {4, h * 0.18f}, {cx - 10, h * 0.12f}, {cx, h * 0.1f}}, e.shade);
        PolyPair(c, t, cx, {{cx, h - 6}, {cx - 6, h * 0.45f}, {6, h * 0.28f}, {8, h * 0.2f}, {cx - 8, h * 0.15f}, {cx, h * 0.13f}}, e.hull);
        Poly(c, t, {{cx, h - 8}, {cx - 5, h * 0.45f}, {cx - 7, h * 0.17f}, {cx, h * 0.15f}}, light);
        Nozzle(c, e.nozzles[0], 0, 10, 9);
        Glow(c, cx, h * 0.62f, 6.0f, e.eye);
        break;
    case 2:  // a fighter with two engines
        PolyPair(c, t, cx, {{cx, h - 3}, {cx - 14, h * 0.55f}, {2, h * 0.42f}, {2, h * 0.2f}, {cx - 16, h * 0.14f}, {cx, h * 0.18f}}, e.shade);
        PolyPair(c, t, cx, {{cx, h - 7}, {cx - 12, h * 0.55f}, {6, h * 0.4f}, {6, h * 0.24f}, {cx - 14, h * 0.18f}, {cx, h * 0.21f}}, e.hull);
        Poly(c, t, {{cx, h - 9}, {cx - 10, h * 0.55f}, {cx - 12, h * 0.22f}, {cx, h * 0.23f}}, light);
        for (float nx : e.nozzles) {
            FillRect(c, int(nx) - 6, int(h * 0.02f), 12, int(h * 0.3f), e.shade);
            Nozzle(c, nx, 0, 10, 8);
        }
        Glow(c, cx, h * 0.6f, 8.0f, e.eye);
        break;
    case 3:  // a spinning disc with blades
        for (int i = 0; i < 6; ++i) {
            float a = float(i) * 3.14159265f / 3.0f;
            float x1 = cx + std::cos(a) * w * 0.46f, y1 = h * 0.5f + std::sin(a) * h * 0.46f;
            float x2 = cx + std::cos(a + 0.5f) * w * 0.3f, y2 = h * 0.5f + std::sin(a + 0.5f) * h * 0.3f;
            Pt blade[] = {{cx, h * 0.5f}, {x1, y1}, {x2, y2}};
            FillPolygon(c, blade, 3, i % 2 ? e.hull : e.shade);
        }
        Ball(c, cx, h * 0.5f, w * 0.24f, e.hull);
        Glow(c, cx, h * 0.5f, w * 0.11f, e.eye);
        break;
    case 4:    // a gunship, 240 x 300: engines at the top, guns along the hull
    case 5: {  // a carrier, 240 x 440
        bool carrier = e.shape == 5;
        float top = 4.0f, bodyEnd = h - 6.0f;
        PolyPair(c, t, cx, {{cx, bodyEnd}, {cx - 34, h * 0.78f}, {cx - 40, h * 0.45f}, {cx - 30, top + 8}, {cx, top + 4}}, e.shade);
        PolyPair(c, t, cx, {{cx, bodyEnd - 6}, {cx - 28, h * 0.76f}, {cx - 34, h * 0.45f}, {cx - 26, top + 12}, {cx, top + 9}}, e.hull);
        // Wings reaching out to both sides.
        float wy = carrier ? h * 0.42f : h * 0.36f;
        PolyPair(c, t, cx, {{cx - 34, wy - 40}, {4, wy + 30}, {4, wy + 70}, {cx - 36, wy + 50}}, e.shade);
        PolyPair(c, t, cx, {{cx - 34, wy - 30}, {10, wy + 32}, {10, wy + 62}, {cx - 36, wy + 42}}, e.hull);
        PolyPair(c, t, cx, {{10, wy + 50}, {22, wy + 50}, {22, wy + 62}, {10, wy + 62}}, Scale(e.eye, 0.8f));
        Poly(c, t, {{cx, bodyEnd - 10}, {cx - 24, h * 0.75f}, {cx - 28, h * 0.45f}, {cx - 20, top + 14}, {cx, top + 12}}, light);
        // Engine bays open at the top: the game draws the flames first and
        // the body over them, so the flames show through the bays.
        for (float nx : e.nozzles) {
            FillRect(c, int(nx) - 15, int(top), 30, 62, e.shade);
            for (int y = 0; y < 52; ++y)
                for (int x = int(nx) - 11; x < int(nx) + 11; ++x) Clear(c, x, y);
            FillRect(c, int(nx) - 13, 52, 26, 10, Rgb{64, 64, 74});
            FillRect(c, int(nx) - 9, 52, 18, 2, Rgb{255, 170, 90});
        }
        // Panel lines and guns.
        for (float y = top + 60; y < bodyEnd - 30; y += 26)
            Line(c, cx - 26, y, cx + 26, y, 1.0f, Scale(e.shade, 0.8f));
        Turret(c, cx - 60, wy + 20, 9, e.hull);
        Turret(c, cx + 60, wy + 20, 9, e.hull);
        if (carrier) {
            Turret(c, cx - 30, h * 0.62f, 10, e.hull);
            Turret(c, cx + 30, h * 0.62f, 10, e.hull);
            FillRect(c, int(cx) - 14, int(h * 0.2f), 28, int(h * 0.18f), Scale(e.shade, 0.7f));
            for (int i = 0; i < 4; ++i) FillRect(c, int(cx) - 10, int(h * 0.21f) + i * 18, 20, 8, Scale(e.eye, 0.5f));
        }
        // The core, around which the shots of the game strike.
        Glow(c, cx, carrier ? 200.0f : 150.0f, 20.0f, e.eye);
        Ball(c, cx, carrier ? 200.0f : 150.0f, 9.0f, Mix(e.eye, kWhite, 0.4f));
        break;
    }
    }
}

namespace {

struct BossPalette {
    Rgb hull, shade, trim, core;
};
const BossPalette kBossPalettes[] = {
    {{150, 158, 178}, {72, 78, 98}, {200, 90, 60}, {255, 60, 60}},     // first boss
    {{150, 120, 170}, {74, 56, 90}, {230, 200, 90}, {120, 220, 255}},  // second boss
    {{120, 160, 120}, {56, 84, 56}, {220, 210, 110}, {255, 160, 40}},  // spare greens
    {{170, 110, 120}, {90, 50, 60}, {120, 200, 240}, {200, 120, 255}}, // spare reds
    {{100, 104, 118}, {46, 48, 60}, {120, 90, 70}, {170, 60, 60}},     // dark fly-by
};

// Burns, cracks and small fires for a damage state of 1 to 3.
void Damage(Canvas& c, const Xf& t, float w, float h, int damage, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < damage * 7; ++i) {
        float x = w * (0.2f + 0.6f * rng.Unit()), y = h * (0.15f + 0.65f * rng.Unit());
        Pt p = t.P(x, y);
        if (IsClear(c, int(p.x), int(p.y))) continue;  // only on the hull
        float r = (6.0f + 10.0f * rng.Unit()) * t.s;
        FillEllipse(c, p.x, p.y, r, r * 0.7f, Rgb{40, 34, 34});
        if (i % 3 == 0) Glow(c, p.x, p.y - r * 0.3f, r * 0.8f, Rgb{255, 140, 40});
        float a = rng.Unit() * 6.28f;
        Line(c, p.x, p.y, p.x + std::cos(a) * r * 2.2f, p.y + std::sin(a) * r * 2.2f, 1.5f, Rgb{30, 26, 28});
    }
}

// The first boss, 440 x 360 design units: a battleship with swept wings,
// engines at the top edge and guns where its shots leave.
void Boss1Design(Canvas& c, const Xf& t, const BossPalette& p, int damage) {
    Rgb light = Mix(p.hull, kWhite, 0.3f);
    // Wings.
    PolyPair(c, t, 220, {{150, 40}, {4, 150}, {4, 230}, {60, 250}, {160, 200}}, p.shade);
    PolyPair(c, t, 220, {{152, 52}, {12, 152}, {12, 222}, {62, 240}, {160, 190}}, p.hull);
    PolyPair(c, t, 220, {{12, 200}, {60, 218}, {60, 236}, {12, 222}}, p.trim);
    // Hull.
    PolyPair(c, t, 220, {{220, 352}, {160, 300}, {130, 200}, {130, 60}, {170, 8}, {220, 4}}, p.shade);
    PolyPair(c, t, 220, {{220, 344}, {166, 296}, {138, 200}, {138, 64}, {174, 14}, {220, 10}}, p.hull);
    Poly(c, t, {{220, 336}, {172, 292}, {146, 200}, {146, 68}, {178, 20}, {220, 16}}, light);
    // Engine block along the top edge.
    for (int i = 0; i < 4; ++i) {
        float x = 160.0f + 40.0f * i;
        Poly(c, t, {{x - 14, 0}, {x + 14, 0}, {x + 14, 36}, {x - 14, 36}}, p.shade);
        Poly(c, t, {{x - 10, 0}, {x + 10, 0}, {x + 10, 30}, {x - 10, 30}}, Rgb{70, 70, 82});
        Poly(c, t, {{x - 8, 0}, {x + 8, 0}, {x + 8, 3}, {x - 8, 3}}, Rgb{255, 170, 90});
    }
    // Panel lines.
    for (float y = 80; y < 300; y += 30) {
        Pt a = t.P(150, y), b = t.P(290, y);
        Line(c, a.x, a.y, b.x, b.y, std::max(1.0f, t.s), p.shade);
    }
    // Guns: the muzzles of its volleys, fans, spirals and pairs.
    const Pt guns[] = {{95, 100}, {345, 100}, {115, 100}, {325, 100}, {120, 140}, {320, 140},
                       {80, 160}, {360, 160}, {100, 110}, {340, 110}, {220, 140}};
    for (Pt g : guns) {
        Pt q = t.P(g.x, g.y);
        Turret(c, q.x, q.y, 9.0f * t.s, p.hull);
    }
    // The core.
    Pt core = t.P(220, 220);
    Glow(c, core.x, core.y, 34.0f * t.s, p.core);
    Ball(c, core.x, core.y, 16.0f * t.s, Mix(p.core, kWhite, 0.3f));
    Pt ring = t.P(220, 220);
    Ring(c, ring.x, ring.y, 26.0f * t.s, 3.0f * t.s, p.trim);
    if (damage > 0) Damage(c, t, 440, 360, damage, 900u + uint32_t(damage));
}

// The second boss, 500 x 400 design units: a round fortress with two
// claws, row guns along its upper edge and drop hatches underneath.
void Boss2Design(Canvas& c, const Xf& t, const BossPalette& p, int damage) {
    Rgb light = Mix(p.hull, kWhite, 0.3f);
    // Claws on both sides.
    PolyPair(c, t, 250, {{140, 60}, {20, 40}, {4, 120}, {30, 330}, {70, 392}, {90, 300}, {70, 160}, {150, 200}}, p.shade);
    PolyPair(c, t, 250, {{140, 72}, {28, 52}, {14, 122}, {38, 322}, {68, 376}, {80, 300}, {62, 160}, {150, 190}}, p.hull);
    PolyPair(c, t, 250, {{38, 322}, {68, 376}, {80, 300}, {60, 300}}, p.trim);
    // The main disc.
    Pt centre = t.P(250, 180);
    FillEllipse(c, centre.x, centre.y, 170.0f * t.s, 150.0f * t.s, p.shade);
    FillEllipse(c, centre.x, centre.y - 4.0f * t.s, 162.0f * t.s, 142.0f * t.s, p.hull);
    FillEllipse(c, centre.x - 30.0f * t.s, centre.y - 40.0f * t.s, 110.0f * t.s, 80.0f * t.s, light);
    FillEllipse(c, centre.x, centre.y, 100.0f * t.s, 90.0f * t.s, p.hull);
    // Top bulwark with the row guns and chain ports.
    Poly(c, t, {{110, 30}, {390, 30}, {420, 80}, {80, 80}}, p.shade);
    Poly(c, t, {{116, 36}, {384, 36}, {410, 74}, {90, 74}}, p.hull);
    const Pt guns[] = {{120, 60}, {360, 60}, {185, 40}, {285, 40}, {115, 110}, {355, 110}, {140, 140},
                       {340, 140}, {230, 140}, {100, 140}, {360, 140}, {190, 140}, {40, 80}, {420, 80}};
    for (Pt g : guns) {
        Pt q = t.P(g.x, g.y);
        Turret(c, q.x, q.y, 9.0f * t.s, p.hull);
    }
    // Drop hatches on the underside.
    const Pt hatches[] = {{250, 210}, {220, 120}, {280, 120}, {200, 160}, {300, 160}, {170, 120}, {330, 120}};
    for (Pt h : hatches) {
        Pt q = t.P(h.x, h.y);
        FillCircle(c, q.x, q.y, 6.0f * t.s, Rgb{50, 46, 60});
        FillCircle(c, q.x, q.y, 3.0f * t.s, Scale(p.core, 0.7f));
    }
    Pt core = t.P(250, 250);
    Glow(c, core.x, core.y, 40.0f * t.s, p.core);
    Ball(c, core.x, core.y, 18.0f * t.s, Mix(p.core, kWhite, 0.3f));
    Ring(c, core.x, core.y, 30.0f * t.s, 4.0f * t.s, p.trim);
    if (damage > 0) Damage(c, t, 500, 400, damage, 700u + uint32_t(damage));
}

}  // namespace

void DrawBoss1(Canvas& c, int style) {
    // style: damage state (0 to 3) + 10 x palette.
    float s = std::min(c.w / 440.0f, c.h / 360.0f);
    Xf t{(c.w - 440.0f * s) * 0.5f, (c.h - 360.0f * s) * 0.5f, s};
    Boss1Design(c, t, kBossPalettes[style / 10], style % 10);
}

void DrawBoss2(Canvas& c, int style) {
    float s = std::min(c.w / 500.0f, c.h / 400.0f);
    Xf t{(c.w - 500.0f * s) * 0.5f, (c.h - 400.0f * s) * 0.5f, s};
    Boss2Design(c, t, kBossPalettes[style / 10], style % 10);
}

void DrawFlyBy(Canvas& c, int style) {
    // The boss seen from far below as it passes by: its design in dark
    // colours, filling the picture.  style 0 the first boss, 1 the second.
    if (style == 0) {
        float s = std::min(c.w / 440.0f, c.h / 360.0f);
        Xf t{(c.w - 440.0f * s) * 0.5f, (c.h - 360.0f * s) * 0.5f, s};
        Boss1Design(c, t, kBossPalettes[4], 0);
    } else {
        float s = std::min(c.w / 500.0f, c.h / 400.0f);
        Xf t{(c.w - 500.0f * s) * 0.5f, (c.h - 400.0f * s) * 0.5f, s};
        Boss2Design(c, t, kBossPalettes[4], 0);
    }
}

}  // namespace ag
