// The ship's four shot weapons: call-counting schedulers, the volleys that arm
// free records at the ship, and the drawing of every shot and muzzle flash.
#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"

namespace {
// Each of the three shot schedulers below counts its own calls and resets after this many, so its
// volleys repeat every 100 calls.
constexpr int kVolleyCycle = 100;        // twin, main, six-way: volley k at count 4k
// The curved-laser counter resets here, and the reset also clears specialAttack and clearAllShots,
// which ends the laser attack after 147 calls.
constexpr int kLaserCycleLast = 147;     // curved lasers: volley k at count 3k

// Vertical step given to every newly armed shot; fastShots doubles it from 10 to 20.
int ShotStep() { return fastShots ? 20 : 10; }

// Arms a free record; returns whether it was free.
bool ArmShot(PlayerShot& s, int x, int y, int dx, int dy, bool setDx) {
    if (s.active) return false;
    s.active = 1;
    s.x = x;
    s.y = y;
    // With setDx false the record keeps whatever dx it already had; only the side shots pass true.
    if (setDx) s.dx = dx;
    s.dy = dy;
    return true;
}

// Like ArmShot, but a busy laser record is left untouched and no velocity is set.
void ArmLaser(CurvedLaserShot& l, int x, int y) {
    if (l.active) return;
    l.active = 1;
    l.x = x;
    l.y = y;
}

// Picture choice by gameLevel: level 3 has a set of its own.
int Pick(int normal, int level3) { return gameLevel == 3 ? level3 : normal; }

// Draws the w x h rectangle taken from the picture's top-left corner, since elDraw::Blit takes the
// source's left, top, right and bottom.
void BlitWhole(int x, int y, int slot, int w, int h) { elDraw::Blit(x, y, slot, 0, 0, w, h); }
}  // namespace

void ScheduleTwinShotVolleys() {
    // Pre-incremented, so the first call after a reset sees 1. Volley k fires when the count
    // equals 4k; for example, volley 3 fires at count 12 using records 3, kShotBand + 3 and 2 *
    // kShotBand + 3.
    const int c = ++twinShotCounter;
    for (int k = 0; k < kShotBand; ++k) {
        // Records are laid out in bands of kShotBand: band 0 is the centre shot, band 1 the left
        // shot and band 2 the right shot.
        if (c == 4 * k) FireTwinShotVolley(k, kShotBand + k, 2 * kShotBand + k);
    }
    if (twinShotCounter >= kVolleyCycle) twinShotCounter = 0;
}

void ScheduleMainShotVolleys() {
    const int c = ++mainShotCounter;
    for (int k = 0; k < kShotBand; ++k) {
        if (c == 4 * k) FireMainShotVolley(k, kShotBand + k, 2 * kShotBand + k);
    }
    if (mainShotCounter >= kVolleyCycle) mainShotCounter = 0;
}

void ScheduleSixWayVolleys() {
    const int c = ++sixWayCounter;
    for (int k = 0; k < kShotBand; ++k) {
        if (c == 4 * k) {
            FireSixWayVolley(k, kShotBand + k, 2 * kShotBand + k, 3 * kShotBand + k, 4 * kShotBand + k,
                             5 * kShotBand + k);
        }
    }
    if (sixWayCounter >= kVolleyCycle) sixWayCounter = 0;
}

void ScheduleCurvedLaserVolleys() {
    const int c = ++curvedLaserCounter;
    for (int k = 0; k < kCurvedLaserGroup; ++k) {
        if (c == 3 * k) {
            FireCurvedLaserVolley(k, kCurvedLaserGroup + k, 2 * kCurvedLaserGroup + k,
                                  3 * kCurvedLaserGroup + k);
        }
    }
    if (curvedLaserCounter >= kLaserCycleLast) {
        curvedLaserCounter = 0;
        specialAttack = 0;
        clearAllShots = 0;
    }
}

void FireTwinShotVolley(int a, int b, int c) {
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    const int dy = ShotStep();
    // Flash and sound happen only when the centre record was free, so a volley whose centre shot
    // is still flying stays silent.
    if (ArmShot(twinShots[a], px, py - 38, 0, dy, false)) {
        twinFlash = 1;
        elSound::Play(SHOT, -1);
    }
    if (extraShots) {
        const int dx = fastShots ? 4 : 2;
        // Both side shots are given the same dx.
        ArmShot(twinShots[b], px - 15, py - 38, dx, dy, true);
        ArmShot(twinShots[c], px + 15, py - 38, dx, dy, true);
        // Every twin volley with the power-up switches the side beams on,
        // whether or not its side shots were free.
        for (SideBeamAnchor& anchor : sideBeamAnchors) anchor.active = 1;
    }
}

void FireMainShotVolley(int a, int b, int c) {
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    const int dy = ShotStep();
    if (ArmShot(mainShots[a], px, py - 38, 0, dy, false)) {
        mainFlash = 1;
        elSound::Play(SHOT, -1);
    }
    if (extraShots) {
        const int dx = fastShots ? 6 : 3;
        ArmShot(mainShots[b], px - 30, py - 38, dx, dy, true);
        ArmShot(mainShots[c], px + 30, py - 38, dx, dy, true);
    }
}

void FireSixWayVolley(int a, int b, int c, int d, int e, int f) {
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    const int dy = ShotStep();
    const int wide = fastShots ? 4 : 2;
    const int narrow = fastShots ? 2 : 1;
    // Only the centre shot leaves from in front of the ship at py - 38; the other five start at py
    // + 28.
    if (ArmShot(sixWayShots[a], px, py - 38, 0, dy, false)) {
        sixWayFlash = 1;
        elSound::Play(SHOT, -1);
    }
    ArmShot(sixWayShots[b], px - 15, py + 28, wide, dy, true);
    ArmShot(sixWayShots[c], px - 15, py + 28, narrow, dy, true);
    // The centre shot that starts at py + 28 lights twinFlash, not sixWayFlash.
    if (ArmShot(sixWayShots[d], px, py + 28, 0, dy, false)) twinFlash = 1;
    ArmShot(sixWayShots[e], px + 15, py + 28, narrow, dy, true);
    ArmShot(sixWayShots[f], px + 15, py + 28, wide, dy, true);
}

void FireCurvedLaserVolley(int a, int b, int c, int d) {
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    if (extraShots) {
        // The extra pair (bands 0 and 1) is armed only with the power-up, while bands 2 and 3 are
        // armed on every volley.
        ArmLaser(curvedLasers[a], px + 12, py + 10);
        ArmLaser(curvedLasers[b], px + 28, py + 10);
    }
    ArmLaser(curvedLasers[c], px + 12, py + 10);
    ArmLaser(curvedLasers[d], px + 28, py + 10);
}

void DrawPlayerShots() {
    if (playMode != 1) return;
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);

    const int shortRay = Pick(RAY2, RAY22), longRay = Pick(RAY1, RAY11);
    // Bands 2 and 3 use the 20 x 20 short ray.
    for (int i = 2 * kCurvedLaserGroup; i < kCurvedLaserCount; ++i) {
        const CurvedLaserShot& l = curvedLasers[i];
        if (l.active) BlitWhole(l.x, l.y, shortRay, 20, 20);
    }
    for (int i = 0; i < 2 * kCurvedLaserGroup; ++i) {
        const CurvedLaserShot& l = curvedLasers[i];
        // The 30 x 30 long ray is drawn 5 pixels up and left, so it is centred on the same point
        // as a 20 x 20 short ray: (30 - 20) / 2 = 5.
        if (l.active) BlitWhole(l.x - 5, l.y - 5, longRay, 30, 30);
    }

    // The small flash of level 3 is 70 x 36, the first level's twin flash 70 x 50.
    if (twinFlash) {
        if (gameLevel == 3) BlitWhole(px - 5, py - 15, FLHST3, 70, 36);
        else BlitWhole(px - 5, py - 15, FLHST12, 70, 50);
    }
    // The picture is indexed by band, i / kShotBand: 0 for the centre shot, 1 for the left and 2
    // for the right.
    const int twinPictures[3] = {Pick(SFLH6, SFLH11), Pick(SFLH7, SFLH22), Pick(SFLH8, SFLH33)};
    for (int i = 0; i < kTwinShotCount; ++i) {
        const PlayerShot& s = twinShots[i];
        if (s.active) BlitWhole(s.x, s.y, twinPictures[i / kShotBand], 60, 60);
    }
    // Cleared after each draw, so the flash shows for one frame per volley that armed a shot.
    twinFlash = 0;

    const int smallFlash = Pick(FLHST2, FLHST3), bigFlash = Pick(FLHST22, FLHST33);
    // Entry 0 is never read, because band 0 is drawn with its own picture below.
    const int mainSide[3] = {0, Pick(FLW2_1, FLW22), Pick(FLW3_2, FLW33)};
    for (int i = 0; i < kMainShotCount; ++i) {
        const PlayerShot& s = mainShots[i];
        if (s.active) {
            // The 120-pixel centre picture is moved 30 left, so it is centred on the 60-pixel
            // shot: (120 - 60) / 2 = 30.
            if (i < kShotBand) BlitWhole(s.x - 30, s.y, Pick(FLW1_3, FLW11), 120, 60);
            else BlitWhole(s.x, s.y, mainSide[i / kShotBand], 60, 60);
        }
        // The flash is tested at i == 0 whether or not shot 0 is active, so it is drawn once per
        // frame.
        if (i == 0 && mainFlash) {
            BlitWhole(px - 5, py - 15, smallFlash, 70, 36);
            if (extraShots) BlitWhole(px - 32, py - 40, bigFlash, 124, 70);
            mainFlash = 0;
        }
    }

    for (int i = 0; i < kSixWayShotCount; ++i) {
        const PlayerShot& s = sixWayShots[i];
        const int band = i / kShotBand;
        if (s.active) {
            if (band == 0) {
                elDraw::Blit(s.x, s.y, SFLHV1, 120, 0, 180, 60);
            } else {
                const int x = (gameLevel == 3 && band >= 2) ? s.x - 30 : s.x;
                // Band b uses columns 60(b - 1) to 60b of the strip; for example, band 5 uses
                // columns 240 to 300.
                elDraw::Blit(x, s.y, SFLHV2, 60 * (band - 1), 0, 60 * band, 60);
            }
        }
        if (i == 0 && sixWayFlash) {
            BlitWhole(px - 5, py - 15, smallFlash, 70, 36);
            // This big flash sits below the ship at py + 5, where the main weapon's big flash sits
            // above it at py - 40.
            if (extraShots) BlitWhole(px - 32, py + 5, bigFlash, 124, 70);
            sixWayFlash = 0;
        }
    }
}
