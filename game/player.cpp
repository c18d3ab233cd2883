// The player's ship: the key reader, the move inside the ship's box, the draw
// with its engine flame, mouse steering, and the death burst with its respawn
// and invulnerable time.
#include <cmath>

#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"
#include "game/keys.h"

namespace {
constexpr int kHeld = 3;

KeyState leftKey, rightKey, upKey, downKey;
KeyState cKey, vKey, bKey, nKey, mKey, shiftKey, ctrlKey;

// The ship's speed per playMode; in any other mode the arrows set nothing.
float ShipSpeed() {
    if (playMode == 1) return 160.0f;
    if (playMode == 2) return 200.0f;
    return 0.0f;
}

// A death costs 16 lives: one for each piece of the last ring.
constexpr int kRingLaunchFrames[5] = {1, 10, 20, 30, 40};
constexpr int kRespawnFrame = 50;
constexpr int kRespawnLastFrame = 250;
constexpr int kInvulnerableFrameCount = 249;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

void ParkBurstRecord(ExplosionRecord& r) {
    r.x = kRecordParkX;
    r.y = kRecordParkY;
    r.angle = kRecordParkAngle;
    r.speed = 0.0f;
    r.launched = 0;
    r.column = r.row = r.tick = r.counter = 0;
}

// Angle from (x, y) towards the fixed screen point (20, 20), turned by offset
// degrees; the arctangent rule of every aimed angle of the game.
float AngleTowardsCorner(float x, float y, double offsetDegrees) {
    const float dx = 20.0f - x;
    const float dy = 20.0f - y;
    const float offset = static_cast<float>(offsetDegrees * kDegToRad);
    float angle;
    if (dx == 0.0f) {
        angle = 1.5707964f + offset;
    } else {
        angle = static_cast<float>(std::atan(dy / dx)) + offset;
    }
    if (dx < 0.0f || (dx == 0.0f && dy <= 0.0f)) angle += 3.1415927f;
    return angle;
}
}  // namespace

void ReadPlayerKeys() {
    elSystem::PollKey(kKeyLeft, &leftKey);
    elSystem::PollKey(kKeyRight, &rightKey);
    elSystem::PollKey(kKeyUp, &upKey);
    elSystem::PollKey(kKeyDown, &downKey);
    elSystem::PollKey(kKeyC, &cKey);
    elSystem::PollKey(kKeyV, &vKey);
    elSystem::PollKey(kKeyB, &bKey);
    elSystem::PollKey(kKeyN, &nKey);
    elSystem::PollKey(kKeyM, &mKey);
    elSystem::PollKey(kKeyShift, &shiftKey);
    elSystem::PollKey(kKeyCtrl, &ctrlKey);

    // After timed play has ended the ship no longer steers or fires its main
    // weapons: those keys are put back to "up" on every frame.
    if (gameOver == 1) leftKey = rightKey = upKey = downKey = cKey = shiftKey = vKey = bKey = 0;

    const float speed = ShipSpeed();
    if (speed != 0.0f) {
        if (leftKey == kHeld) playerVX = -speed;
        if (rightKey == kHeld) playerVX = speed;
        if (upKey == kHeld) playerVY = -speed;
        if (downKey == kHeld) playerVY = speed;
    }

    if ((shiftKey == kHeld || leftHeld) && playMode == 1) ScheduleTwinShotVolleys();
    if ((ctrlKey == kHeld || rightHeld) && playMode == 1) ScheduleSixWayVolleys();
    if (cKey == kHeld && playMode == 1) ScheduleTwinShotVolleys();
    if (vKey == kHeld && playMode == 1) ScheduleMainShotVolleys();
    if (bKey == kHeld && specialAttack == 0) ScheduleSixWayVolleys();
    if (nKey == kHeld) ScheduleCurvedLaserVolleys();
    if (mKey == kHeld) ScheduleBombFans();
}

void MovePlayer() {
    playerVX = 0.0f;
    playerVY = 0.0f;
    ReadPlayerKeys();

    playerX += playerVX * frameTime;
    if (playerX < fieldLeft) playerX = fieldLeft;
    if (playerX > fieldLeft + 300) playerX = fieldLeft + 300;

    playerY += playerVY * frameTime;
    if (playerY < screenHeight - 380) playerY = screenHeight - 380;
    if (playerY > screenHeight - 60) playerY = screenHeight - 60;
}

void UpdatePlayer() {
    const int px = static_cast<int>(playerX);
    const int py = static_cast<int>(playerY);
    // The flame stays off for the first moments of the first stage.
    if (stageClock >= 70.0f) {
        const int f = shipFlameFrame;
        elDraw::Blit(px, py, MYME1F1, 60 * f, 0, 60 * f + 60, 80);
        shipFlameFrame = (f >= 2) ? 0 : f + 1;
    }
    if (mouseControl == 1) {
        const int c = mouseShipCell;
        elDraw::Blit(px, py, MYME1, 60 * c, 0, 60 * c + 60, 70);
        // The ship is drawn where it stood before the cursor moves it.
        playerX = static_cast<float>(mouseX - 30);
        playerY = static_cast<float>(mouseY - 30);
    } else {
        elDraw::Blit(px, py, MYME1, 180, 0, 240, 70);
    }

    if (playerAlive == 0) {
        if (invulnerable == 1) {
            playerAlive = 1;  // the hit is undone; this frame is not counted
        } else if (noDeath == 1) {
            // never destroyed: the ship stays "dead" and no shot can hit it again
        } else {
            RunPlayerDeathBurst();
            DrawExplosions();
            MoveExplosions();
            elSound::Play(BOM, -1);
            extraShots = 0;
            fastShots = 0;
            powerUpSpawns = 0;
        }
    } else if (invulnerable == 1) {
        ++invulnerableFrames;
        if (invulnerableFrames >= kInvulnerableFrameCount) {
            invulnerableFrames = 0;
            invulnerable = 0;
            playerAlive = 1;
            for (ExplosionRecord& r : deathBurst) ParkBurstRecord(r);
        }
    }
}

void RunPlayerDeathBurst() {
    for (ExplosionRecord& r : deathBurst) {
        ++r.counter;
        if (r.counter >= kRespawnFrame && r.counter <= kRespawnLastFrame) {
            playerAlive = 1;
            invulnerable = 1;
        }
    }
    for (int ring = 0; ring < 5; ++ring) {
        for (int i = ring * kDeathBurstRing; i < (ring + 1) * kDeathBurstRing; ++i) {
            ExplosionRecord& r = deathBurst[i];
            if (r.counter != kRingLaunchFrames[ring] || r.launched) continue;
            r.launched = 1;
            r.x = playerX;
            r.y = playerY;
            r.speed = static_cast<float>(Random() % 100 + 120);
            r.angle = AngleTowardsCorner(r.x, r.y, i * 22.5);
            if (ring == 4) --lives;
        }
    }
}

void DrawExplosions() {
    for (ExplosionRecord& r : deathBurst) {
        elDraw::Blit(static_cast<int>(r.x), static_cast<int>(r.y), GFBAK1, 60 * r.column, 60 * r.row,
                     60 * r.column + 60, 60 * r.row + 60);
        // Cells (0,0)..(7,0), then (1,1)..(7,1): a 15-frame cycle.
        ++r.tick;
        if (r.tick >= 15) {
            r.tick = 0;
            r.column = 0;
            r.row = 0;
        } else if (r.tick == 8) {
            r.column = 1;
            r.row = 1;
        } else {
            ++r.column;
        }
    }
}

void MoveExplosions() {
    for (ExplosionRecord& r : deathBurst) {
        if (!r.launched) continue;
        r.y += static_cast<float>(std::sin(r.angle) * r.speed * frameTime);
        r.x += static_cast<float>(std::cos(r.angle) * r.speed * frameTime);
        if (r.x > screenWidth || r.x < -60.0f || r.y > screenHeight || r.y < -60.0f) {
            r.launched = 0;
            r.x = kRecordParkX;
            r.y = kRecordParkY;
        }
    }
}
