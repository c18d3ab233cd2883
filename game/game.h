// The shared game state: the globals every part of the game and the shot
// patterns read, the random generator, the scene switch, and the records and
// tables of the player's ship, weapons, side beams and bombs.  Definitions live
// in game/game_state.cpp.  Routines of the player, weapons, beams and bombs,
// collision pass and score panel are declared in their own headers, included
// at the end so that this one header gives the whole frame-side interface.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- the stage
extern float stageClock;         // 20 units/s in stage 1, 18 in stage 2 and the ending
extern int sceneFrameCount;      // frames of stage 1 and of the ending; music starts at 1
extern int paused;               // S key or the continue prompt
extern int continuePromptShown;  // the prompt waits for Y; S does nothing meanwhile

// ---------------------------------------------------------------- score and lives
inline constexpr int kScoreMax = 999999999;
extern int score;
extern int hiScore;
extern int lives;

// ---------------------------------------------------------------- settings
extern int gameLevel;   // picks the player's shot pictures and some boss patterns
extern int gameMode;    // points count in modes 1 and 2
extern int gameOption;  // 1 adds patterns and runs some movers twice
extern int playMode;    // 0 title, 1 playing, 2 a faster mode nothing selects
extern int autoFire;    // always 0 in play
extern int mouseControl;
extern int keyboardControl;
extern int noDeath;
extern int explosionDetail;
extern int additiveBackground;

// ---------------------------------------------------------------- the player
extern float playerX, playerY;    // top-left corner of the ship, screen pixels
extern float playerVX, playerVY;  // pixels per second, this frame only
extern int playerAlive;
extern int invulnerable;
extern int invulnerableFrames;
extern int shipFlameFrame;  // 0..2
extern int mouseShipCell;   // 3 after the play-state reset, never changed

// ---------------------------------------------------------------- power-up effects
extern int extraShots;     // side shots, long-arc lasers, side beams
extern int fastShots;      // doubled shot steps; always equal to extraShots
extern int powerUpSpawns;  // power-ups spawned since the last death or game start
extern int powerUpCount;   // a tally raised by each pickup; nothing reads it

// ---------------------------------------------------------------- shot control
extern int clearAllShots;  // 1 makes most enemy shot movers retire everything
extern int specialAttack;  // 0 during play

// ---------------------------------------------------------------- timed play
extern int timedPlay;  // only ever 0 unless a configuration sets it
extern int playTimeLeft;
extern int gameOver;
extern float gameOverTime;

// ---------------------------------------------------------------- random numbers
// One linear congruential generator for the whole game: state = state x 214013
// + 2531011 (mod 2^32), value = bits 16..30 of the new state (0..32767).
extern uint32_t randomState;
// When 0 or more, seeding "from the time" uses this value instead, so that a
// scripted run with a fixed frame time repeats exactly; -1 (the default) uses
// the wall clock in seconds.
extern int64_t randomSeedOverride;
int Random();
void SeedRandom(uint32_t seed);
void SeedRandomFromTime();

// ---------------------------------------------------------------- parking
// (the shot patterns' header has its own kParkX/kParkY/kParkAngle of the same
// values; these names differ so both headers can be included together)
inline constexpr float kRecordParkX = -500.0f;  // float-position records
inline constexpr float kRecordParkY = 2550.0f;
inline constexpr int kIntParkX = -500;  // integer-position records
inline constexpr int kIntParkY = 500;
inline constexpr int kRetiredShotPos = 5000;  // where the collision pass retires player shots
inline constexpr float kRecordParkAngle = -0.05235988f;  // -3 degrees

// ---------------------------------------------------------------- player shots
struct PlayerShot {
    int x, y;
    int dx;  // sideways step per frame, a magnitude; the band gives its sign
    int dy;  // forward step per frame, a magnitude; the band gives its sign
    int active;
};

struct CurvedLaserShot {
    int x, y;
    float timer;  // 20 per second while flying; picks the step
    int active;
};

inline constexpr int kShotBand = 26;
inline constexpr int kTwinShotCount = 78;
inline constexpr int kMainShotCount = 78;
inline constexpr int kSixWayShotCount = 156;
inline constexpr int kCurvedLaserCount = 200;
inline constexpr int kCurvedLaserGroup = 50;

extern PlayerShot twinShots[kTwinShotCount];
extern PlayerShot mainShots[kMainShotCount];
extern PlayerShot sixWayShots[kSixWayShotCount];
extern CurvedLaserShot curvedLasers[kCurvedLaserCount];

extern int twinShotCounter, mainShotCounter, sixWayCounter, curvedLaserCounter;
extern int twinFlash, mainFlash, sixWayFlash;

// ---------------------------------------------------------------- side beams and bombs
struct SideBeamAnchor {
    int x, y;
    int active;
};

struct BombRecord {
    int x, y;
    int speed;  // pixels per frame along the angle; -30 at launch
    int active;
    float angle;
};

inline constexpr int kSideBeamAnchorCount = 32;
inline constexpr int kBombCount = 80;
inline constexpr int kLaunchedBombCount = 40;

extern SideBeamAnchor sideBeamAnchors[kSideBeamAnchorCount];
extern BombRecord bombs[kBombCount];
extern int sideBeamFrame;   // 0..80
extern int bombFanCounter;

// ---------------------------------------------------------------- the ship's death burst
struct ExplosionRecord {
    float x, y;
    float angle;
    float speed;
    int launched;
    int column, row;
    int tick;     // 0..14
    int counter;  // frames of the current death
};

inline constexpr int kDeathBurstCount = 80;
inline constexpr int kDeathBurstRing = 16;
extern ExplosionRecord deathBurst[kDeathBurstCount];

// ---------------------------------------------------------------- scenes and resets
// A scene switch with a screen transition of `steps` steps: captures the whole
// screen into the snapshot slot, stores the new scene and starts the transition.
void SwitchScene(int newScene, int steps);
// The title flags that the title's first frame and key T restore.
void SetTitleFlags();
void HandleTitleKeys();

void ResetGame();
void ResetPlayState();
void ResetStageEntities();
// A fresh game as Enter on the title starts it: every reset, then the first
// level, the normal mode and no option.
void StartNewGame();

void CheckTimedPlayEnd();

#include "game/player.h"
#include "game/weapons.h"
#include "game/beams_bombs.h"
#include "game/collision.h"
#include "game/score_panel.h"
