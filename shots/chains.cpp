// The second boss's chains.  The turn counts frames while the turn timer
// counts time, so a chain bends once per frame for 0.85 seconds: about 66
// degrees at 60 frames per second, further at higher frame rates.
#include "shots/chains.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/patterns.h"

ChainSegment boss2Chain01[kChainSegments];
ChainSegment boss2Chain02[kChainSegments];

namespace {

constexpr double kPiDouble = 3.14159265358979323846;
constexpr float kChainSize = 30.0f;
constexpr float kTurnTimerRate = 20.0f;  // units per second
constexpr float kTurnEnd = 17.0f;        // the chain bends while the timer is 0..17
constexpr float kTurnDone = 18.0f;
constexpr HitBox kChainHit{0.0f, 30.0f, 10.0f, 30.0f};
constexpr CellRect kChainCell{0, 0, 30, 30};
constexpr float kChainTurn = static_cast<float>(kPiDouble / 140.0);
constexpr float kChainStart = static_cast<float>(kPiDouble / 5.0);

}  // namespace

const float kChainSpeeds[kChainSegments] = {163.0f, 171.0f, 178.0f, 184.0f, 188.0f, 191.0f, 193.0f};
const float kChainDrifts[kChainSegments] = {16.0f, 9.0f, 2.0f, -5.0f, -12.0f, -19.0f, -26.0f};

// Boss2Chain01 leaves to the lower left and bends towards straight down;
// Boss2Chain02 is its mirror image.
// clang-format off
const ChainPattern kChainPatterns[kChainCount] = {
    // table        muzzle  start angle   reverse turn         drift x drift y  segment    head
    {boss2Chain01, 185.0f, -kChainStart, 1,      -kChainTurn, -1.0f,  -1.0f,  &VAL3017A, &VAL3015A},
    {boss2Chain02, 285.0f,  kChainStart, 0,       kChainTurn, +1.0f,  -1.0f,  &VAL3018A, &VAL3016A},
};
// clang-format on

// Only free segments are launched, so a chain in flight is not disturbed;
// since a chain retires all at once, the next call after that launches it
// whole.
void ArmChain(const ChainPattern& p) {
    for (int j = 0; j < kChainSegments; ++j) {
        ChainSegment& s = p.table[j];
        if (s.active != 0) continue;
        s.active = 1;
        s.x = boss2.x + p.muzzleX;
        s.y = boss2.y + 30.0f;
        s.angle = p.startAngle;
        s.turnTimer = 0.0f;
        s.driftX = 0.0f;
        s.driftY = 0.0f;
        for (int k = 0; k < kChainSegments; ++k) p.table[k].speed = kChainSpeeds[k];
    }
}

static bool IsChainOffScreen(const ChainSegment& s) {
    return s.x + kChainSize < 0.0f || s.x > static_cast<float>(screenWidth) ||
           s.y + kChainSize < 0.0f || s.y > static_cast<float>(screenHeight);
}

void MoveChain(const ChainPattern& p) {
    int testing = BeginHitTests();
    for (int j = 0; j < kChainSegments; ++j) {
        ChainSegment& s = p.table[j];
        if (s.active != 0) {
            if (p.reverse != 0) {
                MoveAgainstAngle(s.x, s.y, s.angle, s.speed);
            } else {
                MoveAlongAngle(s.x, s.y, s.angle, s.speed);
            }
            s.turnTimer += kTurnTimerRate * frameTime;
            if (s.turnTimer >= 0.0f && s.turnTimer <= kTurnEnd) s.angle += p.turn;
            if (s.turnTimer >= kTurnEnd) s.turnTimer = kTurnDone;
            // The drift of the previous step: none on the first step after arming.
            s.x = s.x + p.driftSignX * s.driftX * frameTime;
            s.y = s.y + p.driftSignY * s.driftY * frameTime;
            s.driftX = kChainDrifts[j];
            s.driftY = kChainDrifts[j];
        }
        // The whole chain retires in place, steering restored, in the call in
        // which its first (slowest) segment leaves the screen.
        if (IsChainOffScreen(p.table[0])) {
            s.active = 0;
            s.turnTimer = 0.0f;
            s.angle = p.startAngle;
            s.driftX = 0.0f;
            s.driftY = 0.0f;
        }
        // Every segment is tested where it lies, flying or not; a retired
        // chain lies beyond the screen's edge with its tail.
        TestPlayerHit(testing, s.x, s.y, kChainHit);
    }
}

void DrawChain(const ChainPattern& p) {
    for (int j = 0; j < kChainHead; ++j) {
        const ChainSegment& s = p.table[j];
        if (s.active != 0) DrawShotCell(s.x, s.y, 0, 0, *p.segmentSlot, kChainCell);
    }
    const ChainSegment& head = p.table[kChainHead];
    if (head.active != 0) DrawShotCell(head.x, head.y, 0, 0, *p.headSlot, kChainCell);
}

void ParkChainTables() {
    // A segment has no animation frame, but the reset still makes its one
    // random draw per shot record.
    for (const ChainPattern& p : kChainPatterns) {
        for (int j = 0; j < kChainSegments; ++j) {
            ChainSegment& s = p.table[j];
            (void)(Random() % 10);
            s.driftX = 0.0f;
            s.driftY = 0.0f;
            s.angle = kParkAngle;
            s.speed = 0.0f;
            s.turnTimer = 0.0f;
            ParkShot(s);
        }
    }
}

void ArmBoss2Chain01() { ArmChain(kChainPatterns[0]); }
void ArmBoss2Chain02() { ArmChain(kChainPatterns[1]); }
void MoveBoss2Chain01() { MoveChain(kChainPatterns[0]); }
void DrawBoss2Chain01() { DrawChain(kChainPatterns[0]); }
void MoveBoss2Chain02() { MoveChain(kChainPatterns[1]); }
void DrawBoss2Chain02() { DrawChain(kChainPatterns[1]); }
