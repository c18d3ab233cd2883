// The small enemies' fire.  Each enemy owns aimed-shot record i and volley
// group i (records 5i to 5i + 4).  The stage frames arm them inside the
// enemies' script windows and move and draw a fixed set of them, last of all
// the shot patterns.  Indices outside the table are ignored.
#include "shots/enemy_fire.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/enemies.h"
#include "game/game.h"
#include "shots/patterns.h"

LineShot enemyAimedShots[kEnemyAimedShotCount];
LineShot enemyLineVolleys[kEnemyLineVolleyCount];

namespace {

constexpr float kEnemyAim = 15.0f;
constexpr float kEnemyFireMargin = 30.0f;
const HitBox kAimedShotHit = {10.0f, 30.0f, 20.0f, 30.0f};
const HitBox kVolleyShotHit = {10.0f, 30.0f, 10.0f, 30.0f};
const float kEnemyVolleySpeeds[kEnemyVolleyShots] = {260.0f, 280.0f, 300.0f, 320.0f, 340.0f};
const CellRect kEnemyFireCell = {0, 0, 30, 30};

bool IsEnemyIndex(int i) { return i >= 0 && i < kEnemyCount && i < kEnemyAimedShotCount; }

}  // namespace

void ArmEnemyAimedShot(int i) {
    if (!IsEnemyIndex(i)) return;
    LineShot& s = enemyAimedShots[i];
    if (s.active != 0) return;
    s.active = 1;
    s.x = enemies[i].x + 25.0f;
    s.y = enemies[i].y + 50.0f;
    Random();  // one draw goes unused before the speed's
    s.speed = static_cast<float>(Random() % 50 + 130);
    s.angle = AimedAngle(s.x, s.y, kEnemyAim, 0.0f);
}

void ArmEnemyLineVolley(int g) {
    if (!IsEnemyIndex(g)) return;
    for (int k = 0; k < kEnemyVolleyShots; ++k) {
        LineShot& s = enemyLineVolleys[kEnemyVolleyShots * g + k];
        if (s.active != 0) continue;
        s.active = 1;
        s.x = enemies[g].x + 25.0f;
        s.y = enemies[g].y + 25.0f;
        s.speed = kEnemyVolleySpeeds[k];
        s.angle = AimedAngle(s.x, s.y, kEnemyAim, 0.0f);
    }
}

void MoveEnemyAimedShot(int i) {
    if (!IsEnemyIndex(i)) return;
    LineShot& s = enemyAimedShots[i];
    int testing = BeginHitTests();
    if (s.active != 0) MoveAlongAngle(s.x, s.y, s.angle, s.speed);
    if (IsOffScreen(s.x, s.y, kEnemyFireMargin) || clearAllShots == 1) ParkShot(s);
    TestPlayerHit(testing, s.x, s.y, kAimedShotHit);
}

void MoveEnemyLineVolley(int g) {
    if (!IsEnemyIndex(g)) return;
    LineShot* shots = &enemyLineVolleys[kEnemyVolleyShots * g];
    int testing = BeginHitTests();
    for (int k = 0; k < kEnemyVolleyShots; ++k) {
        LineShot& s = shots[k];
        if (s.active != 0) MoveAlongAngle(s.x, s.y, s.angle, s.speed);
        // The group retires with its first, slowest shot, in place.
        if (IsOffScreen(shots[0].x, shots[0].y, kEnemyFireMargin) || clearAllShots == 1) {
            s.active = 0;
        }
        TestPlayerHit(testing, s.x, s.y, kVolleyShotHit);
    }
}

void DrawEnemyAimedShot(int i, int style) {
    if (!IsEnemyIndex(i)) return;
    LineShot& s = enemyAimedShots[i];
    if (s.active == 0) return;
    if (style == 0) {
        DrawStripCell(s.x, s.y, 0, 0, VAL16241, s.animFrame, 16, 16, 24);
    } else {
        DrawShotCell(s.x, s.y, -5, -5, VALL302, kEnemyFireCell);
    }
}

void DrawEnemyLineVolley(int g, int style) {
    if (!IsEnemyIndex(g)) return;
    for (int k = 0; k < kEnemyVolleyShots; ++k) {
        LineShot& s = enemyLineVolleys[kEnemyVolleyShots * g + k];
        if (s.active == 0) continue;
        if (style == 0) {
            DrawStripCell(s.x, s.y, 2, 2, VAL16241, s.animFrame, 16, 16, 24);
        } else {
            DrawShotCell(s.x, s.y, -5, -5, VALL301, kEnemyFireCell);
        }
    }
}
