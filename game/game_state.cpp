// Definitions of the shared game state and the random generator.  Start values
// are those the program has before the first reset; the asset loader and the
// resets write the rest.
#include "game/game.h"

#include <ctime>

float stageClock = 0.0f;
int sceneFrameCount = 0;
int paused = 0;
int continuePromptShown = 0;

int score = 0;
int hiScore = 0;
int lives = 0;

int gameLevel = 0;
int gameMode = 0;
int gameOption = 0;
int playMode = 0;
int autoFire = 0;
int mouseControl = 0;
int keyboardControl = 1;
int noDeath = 0;
// Starts at 1, so each enemy explodes in its own style until a setting turns the detail off.
int explosionDetail = 1;
int additiveBackground = 0;

float playerX = 0.0f, playerY = 0.0f;
float playerVX = 0.0f, playerVY = 0.0f;
int playerAlive = 1;
int invulnerable = 0;
int invulnerableFrames = 0;
int shipFlameFrame = 0;
int mouseShipCell = 3;

int extraShots = 0;
int fastShots = 0;
int powerUpSpawns = 0;
int powerUpCount = 0;

int clearAllShots = 0;
int specialAttack = 0;

int timedPlay = 0;
int playTimeLeft = 800;
int gameOver = 0;
float gameOverTime = 0.0f;

PlayerShot twinShots[kTwinShotCount];
PlayerShot mainShots[kMainShotCount];
PlayerShot sixWayShots[kSixWayShotCount];
CurvedLaserShot curvedLasers[kCurvedLaserCount];
int twinShotCounter = 0, mainShotCounter = 0, sixWayCounter = 0, curvedLaserCounter = 0;
int twinFlash = 0, mainFlash = 0, sixWayFlash = 0;

SideBeamAnchor sideBeamAnchors[kSideBeamAnchorCount];
BombRecord bombs[kBombCount];
int sideBeamFrame = 0;
int bombFanCounter = 0;

ExplosionRecord deathBurst[kDeathBurstCount];

// Until a seeding call, the sequence starts from state 1 and repeats on every run.
uint32_t randomState = 1;
int64_t randomSeedOverride = -1;

int Random() {
    // Unsigned arithmetic wraps on its own, which gives the mod 2^32 step. From state 1 the new
    // state is 2745024, and 2745024 >> 16 is 41, so the first value is 41.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { randomState = seed; }

void SeedRandomFromTime() {
    // Any value of 0 or more wins over the clock, so a scripted run always gets the same sequence.
    if (randomSeedOverride >= 0) {
        SeedRandom(static_cast<uint32_t>(randomSeedOverride));
    } else {
        // The clock counts whole seconds, so two seedings in the same second give the same
        // sequence.
        SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    }
}
