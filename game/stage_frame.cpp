// The two stage scenes, one frame per call: draw everything in a fixed order,
// run the timelines, present, and only then move the ship and the bombs and run
// the collision pass, so that the next frame draws what those steps produced.
#include "engine/el.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"
#include "game/keys.h"
#include "game/timelines.h"
#include "shots/patterns.h"

namespace {
// One enemy shot pattern as the stage frame runs it: the mover, then the draw.
struct PatternStep {
    // RunPatterns calls this first for each entry once per frame, and the table order is the call
    // order. A mover therefore sees whatever the movers listed before it have already changed this
    // frame.
    void (*move)();
    void (*draw)();
};
// Pastes the name onto Move and Draw, so PATTERN(Boss1Beam01) becomes {MoveBoss1Beam01,
// DrawBoss1Beam01}. Every listed name needs both functions declared, or the table fails to
// compile. It is undefined after the stage 2 table.
#define PATTERN(name) {Move##name, Draw##name}

// Stage 1 runs these 39 entries in this order on every unpaused frame, boss window or not. The
// order mixes kinds, and a later draw lands over an earlier one, so reordering changes which shots
// lie on top.
const PatternStep kStage1Patterns[] = {
    PATTERN(Boss1Beam01),       PATTERN(Boss1Beam02),       PATTERN(Boss1LineVolley03),
    PATTERN(Boss1LineVolley04), PATTERN(Boss1LineVolley05), PATTERN(Boss1LineVolley06),
    PATTERN(Boss1LineVolley07), PATTERN(Boss1LineVolley08), PATTERN(Stage1Angled01),
    PATTERN(Boss1LineVolley02), PATTERN(Boss1LineVolley10), PATTERN(Boss1LineVolley01),
    PATTERN(Boss1LineVolley09), PATTERN(Boss1AimedFan03),   PATTERN(Boss1AimedFan04),
    PATTERN(Boss1AimedFan01),   PATTERN(Boss1Pair03),       PATTERN(Boss1Pair04),
    PATTERN(Boss1Pair02),       PATTERN(Boss1Pair01),       PATTERN(Boss1Triple01),
    PATTERN(Boss1Triple02),     PATTERN(Boss1Spread01),     PATTERN(Stage1Drop01),
    PATTERN(Stage1Drop02),      PATTERN(Stage1Drop03),      PATTERN(Boss1AimedFan02),
    PATTERN(Boss1Spiral01),     PATTERN(Boss1Spiral02),     PATTERN(Boss1Spiral03),
    PATTERN(Boss1Spiral04),     PATTERN(Boss1Spiral05),     PATTERN(Boss1Spiral06),
    PATTERN(Stage1Angled02),    PATTERN(Stage1Angled03),    PATTERN(Stage1Angled04),
    PATTERN(Stage1Angled05),    PATTERN(Stage1Angled06),    PATTERN(Stage1Angled07),
};

// Stage 2 runs these 65 entries every unpaused frame, each move followed at once by its own draw.
const PatternStep kStage2Patterns[] = {
    PATTERN(Boss2Beam02),       PATTERN(Boss2Beam03),       PATTERN(Boss2Beam01),
    PATTERN(Boss2Beam05),       PATTERN(Boss2Beam06),       PATTERN(Boss2Beam04),
    PATTERN(Boss2Beam08),       PATTERN(Boss2Beam09),       PATTERN(Boss2Beam07),
    PATTERN(Boss2LineVolley04), PATTERN(Boss2LineVolley05), PATTERN(Boss2LineVolley06),
    PATTERN(Boss2LineVolley07), PATTERN(Boss2LineVolley08), PATTERN(Boss2LineVolley09),
    PATTERN(Boss2LineVolley10), PATTERN(Boss2LineVolley11), PATTERN(Boss2LineVolley12),
    PATTERN(Boss2LineVolley01), PATTERN(Boss2LineVolley02), PATTERN(Boss2LineVolley03),
    PATTERN(Boss2Ring01),       PATTERN(Boss2Ring02),       PATTERN(Boss2Spread04),
    PATTERN(Boss2Spread05),     PATTERN(Boss2Row01),        PATTERN(Boss2Row02),
    PATTERN(Boss2Spread02),     PATTERN(Boss2Spread03),     PATTERN(Boss2Spread01),
    PATTERN(Boss2Pair02),       PATTERN(Boss2Pair01),       PATTERN(Boss2Drop01),
    PATTERN(Boss2Drop02),       PATTERN(Boss2Drop03),       PATTERN(Boss2Drop04),
    PATTERN(Boss2Drop05),       PATTERN(Boss2Drop06),       PATTERN(Boss2Drop07),
    PATTERN(Boss2Drop08),       PATTERN(Boss2Drop09),       PATTERN(Stage2Spread04),
    PATTERN(Stage2Spread05),    PATTERN(Stage2Spread02),    PATTERN(Stage2Spread03),
    PATTERN(Stage2Spread01),    PATTERN(Stage2Angled01),    PATTERN(Stage2Falling01),
    PATTERN(Stage2Falling02),   PATTERN(Stage2Drop01),      PATTERN(Stage2Drop02),
    PATTERN(Stage2Drop03),      PATTERN(Stage2Drop04),      PATTERN(Stage2Drop05),
    PATTERN(Stage2Drop06),      PATTERN(Stage2Drop07),      PATTERN(Boss2AimedFan04),
    PATTERN(Boss2AimedFan05),   PATTERN(Boss2AimedFan06),   PATTERN(Boss2AimedFan07),
    PATTERN(Boss2AimedFan01),   PATTERN(Boss2AimedFan02),   PATTERN(Boss2AimedFan03),
    PATTERN(Boss2Chain01),      PATTERN(Boss2Chain02),
};
#undef PATTERN

// Movers that run a second time per frame when gameOption is 1.
void (*const kStage1SecondMoves[])() = {MoveBoss1Triple01, MoveBoss1Triple02};
// When gameOption is 1, these movers run once more after the whole table, so their shots advance
// twice per frame but are drawn once. StartNewGame sets gameOption to 0, and no shown scene sets
// it to 1.
void (*const kStage2SecondMoves[])() = {MoveStage2Spread04, MoveStage2Spread05, MoveStage2Spread02,
                                        MoveStage2Spread03, MoveStage2Spread01};

// The small enemies' fire that the stages move and draw, with its draw style.
struct EnemyFireStep {
    // index picks the fire slot and goes to both the mover and the drawer. style goes only to the
    // drawer.
    int index;
    int style;
};
// Both stages share these: aimed shots 0 to 8 each run once per frame, before the stage's volley
// list.
const EnemyFireStep kAimedShotSteps[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0},
                                         {5, 0}, {6, 0}, {7, 1}, {8, 1}};
// Stage 1 runs six line volley slots. Neither stage ever moves or draws slots 0, 5 and 6.
const EnemyFireStep kStage1VolleySteps[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {7, 0}, {8, 0}};
// Stage 2 runs the stage 1 six plus slots 15 to 20. Neither stage runs slots 9 to 14.
const EnemyFireStep kStage2VolleySteps[] = {{1, 0},  {2, 0},  {3, 1},  {4, 1},  {7, 0},
                                            {8, 0},  {15, 1}, {16, 1}, {17, 1}, {18, 1},
                                            {19, 0}, {20, 0}};

// Each draw follows its own move, so a shot is drawn at this frame's new position. Callers pass
// the count from sizeof, so adding a table entry needs no count change.
void RunPatterns(const PatternStep* steps, int count) {
    for (int i = 0; i < count; ++i) {
        steps[i].move();
        steps[i].draw();
    }
}

// N lets each stage pass its own volley array by reference without a separate count. The aimed
// shots always come first, then the volleys given.
template <int N>
void RunEnemyFire(const EnemyFireStep (&volleys)[N]) {
    for (const EnemyFireStep& s : kAimedShotSteps) {
        MoveEnemyAimedShot(s.index);
        DrawEnemyAimedShot(s.index, s.style);
    }
    for (const EnemyFireStep& s : volleys) {
        MoveEnemyLineVolley(s.index);
        DrawEnemyLineVolley(s.index, s.style);
    }
}

// The only work of a paused frame: Y under the continue prompt goes on with
// 111 lives, no score and an invulnerable ship.
void CheckContinueKey() {
    // All three must hold: a pause from the S key alone ignores Y. currentKey is left as it is.
    if (continuePromptShown == 1 && paused == 1 && currentKey == kKeyY) {
        paused = 0;
        continuePromptShown = 0;
        // This sets fixed values rather than the ResetGame ones: 111 lives instead of 999, and
        // score back to 0 while hiScore is untouched.
        powerUpCount = 5;
        lives = 111;
        score = 0;
        // invulnerableFrames is not touched here. playerAlive 1 undoes the clear made by
        // ShowContinuePrompt.
        invulnerable = 1;
        playerAlive = 1;
    }
}

// Every stage frame presents with vsync on, with the same two calls the title uses.
void Present() {
    elDraw::SetVSync(1);
    elDraw::Flip();
}

// Runs after every other draw, so the panel and the prompt lie over the field. With
// additiveBackground 1, the base layer is drawn again over the panel. ShowContinuePrompt acts only
// on the first frame with lives at zero or below, and its pause makes later calls return early.
void DrawFrameTop() {
    UpdateSideBeams();
    DrawScorePanel();
    if (additiveBackground == 1) DrawBaseLayer();
    ShowContinuePrompt();
}
}  // namespace

void RunStage1Scene() {
    // sceneChanged 1 marks the first call after a switch. A carried pause is cleared there and the
    // frame runs; stage 2 has no such branch.
    if (sceneChanged == 1) {
        paused = 0;
        continuePromptShown = 0;
        timedPlay = 0;
    } else if (paused != 0) {
        CheckContinueKey();
        return;
    }

    // ResetPlayState sets the count to 0, so the first running frame counts 1 and starts the
    // music. Paused frames do not count. After 100999999 the count wraps to 0, the next frame
    // counts 1, and the music starts again.
    ++sceneFrameCount;
    if (sceneFrameCount == 1) elSound::PlayMidi("MIDI/ST1.MID", 1);
    if (sceneFrameCount >= 100999999) sceneFrameCount = 0;

    elDraw::ClearBackBuffer();
    // If frameTime were 0.016, the clock would gain 0.32 per frame, reaching the 1460 boss
    // threshold after about 4560 frames.
    stageClock += 20.0f * frameTime;

    DrawBaseLayer();
    UpdateStarfield(80, 80);
    DrawStage1MidLayer();
    DrawStage1TopLayer();
    DrawHomeBase();
    DrawBombs();

    // The boss runs only while the clock is strictly between 1460 and 10100. On every frame from
    // 10000 until the window closes, hit points are zeroed and RunBoss1Defeat is called again.
    if (stageClock > 1460.0f && stageClock < 10100.0f) {
        MoveBoss1();
        DrawBoss1();
        RunBoss1Timeline();  // attacks only while 0 < hit points < 1010
        if (stageClock >= 10000.0f) {
            boss1.hitPoints = 0.0f;
            RunBoss1Defeat();
        }
    }

    // Drawn after the boss, so player shots lie over it.
    DrawPlayerShots();
    MoveAndDrawStage1Enemies();
    RunStage1EnemyWindows();

    UpdatePowerUp();
    MovePowerUp();
    RunStage1PowerUpWindows();

    // Each of the 15 enemy coin slots is drawn before it moves, so it shows where the last frame
    // left it.
    for (int i = 0; i < 15; ++i) {
        DrawEnemyCoin(i);
        MoveEnemyCoin(i);
    }
    DrawStage1Coins();
    MoveStage1Coins();

    // Runs before the pattern table, so anything it draws lies under the enemy fire.
    UpdatePlayer();

    RunPatterns(kStage1Patterns, sizeof kStage1Patterns / sizeof kStage1Patterns[0]);
    // Here the two boss 1 triple movers run a second time, after their draws.
    if (gameOption == 1) {
        for (auto move : kStage1SecondMoves) move();
    }
    RunEnemyFire(kStage1VolleySteps);

    // Each debris set is drawn before it moves, like the coins.
    DrawBoss1DebrisA();
    MoveBoss1DebrisA();
    DrawBoss1DebrisB();
    MoveBoss1DebrisB();
    DrawBoss1WreckFragments();
    MoveBoss1WreckFragments();

    // Only now is the frame presented. Everything moved below appears on the next frame.
    DrawFrameTop();
    Present();

    // The ship holds still until the clock reaches 150, about 470 frames at 0.32 per frame. Stage
    // 2 has no such hold.
    if (stageClock >= 150.0f) MovePlayer();
    MoveBombs();
    // Collisions are tested against the positions just moved, which the next frame will draw.
    RunCollisionPass();
    // playMode picks the volley: 1 (set by Return on the title) schedules twin shots, 2 schedules
    // main shots, and any other value schedules none.
    if (autoFire == 1) {
        if (playMode == 1) ScheduleTwinShotVolleys();
        else if (playMode == 2) ScheduleMainShotVolleys();
    }
    // Paused calls return before this line, so the timed end and the lives-out check never run
    // during a pause.
    CheckTimedPlayEnd();
}

void RunStage2Scene() {
    // Nothing is reset on entry, so a pause set just before the switch holds.
    if (paused != 0) {
        CheckContinueKey();
        return;
    }

    // Stage 2 neither counts sceneFrameCount nor starts music. Its clock gains 18 per unit of
    // frameTime, against stage 1's 20, and this function never resets it.
    elDraw::ClearBackBuffer();
    stageClock += 18.0f * frameTime;

    DrawBaseLayer();
    UpdateStarfield(130, 130);
    DrawStage2MidLayer();
    DrawStage2TopLayer();
    DrawBombs();

    // Power-ups run before the boss here, the reverse of stage 1, so the boss draws over them.
    UpdatePowerUp();
    MovePowerUp();
    RunStage2PowerUpWindows();

    // The window is strictly between 350 and 11100. From 11000 on, every frame of the window
    // zeroes hit points and calls RunBoss2Defeat.
    if (stageClock > 350.0f && stageClock < 11100.0f) {
        MoveBoss2();
        DrawBoss2();
        RunBoss2Timeline();  // attacks only while 0 < hit points < 980
        if (stageClock >= 11000.0f) {
            boss2.hitPoints = 0.0f;
            RunBoss2Defeat();
        }
    }

    DrawPlayerShots();
    MoveAndDrawStage2Enemies();
    RunStage2EnemyWindows();

    // Comes before the coins here, so coins lie over anything it draws, unlike stage 1.
    UpdatePlayer();

    for (int i = 0; i < 15; ++i) {
        DrawEnemyCoin(i);
        MoveEnemyCoin(i);
    }
    DrawStage2Coins();
    MoveStage2Coins();

    RunPatterns(kStage2Patterns, sizeof kStage2Patterns / sizeof kStage2Patterns[0]);
    if (gameOption == 1) {
        // Here the five stage 2 spread movers run again after their draws.
        for (auto move : kStage2SecondMoves) move();
    }
    RunEnemyFire(kStage2VolleySteps);

    DrawBoss2DebrisA();
    MoveBoss2DebrisA();
    DrawBoss2DebrisB();
    MoveBoss2DebrisB();
    DrawBoss2WreckFragments();
    MoveBoss2WreckFragments();

    DrawFrameTop();
    Present();

    // The ship moves from the first frame, with no clock hold.
    MovePlayer();
    MoveBombs();
    RunCollisionPass();
    CheckTimedPlayEnd();
}

// Timed play is never switched on by any scene; when a configuration does,
// nothing arms wait timer 1 at the start of a stage (the countdown starts only
// once the out-of-lives path has armed it), as the stages always behaved.
void CheckTimedPlayEnd() {
    // Wait timer 1 serves two purposes. During timed play, each expiry ticks playTimeLeft and
    // rearms 1000. In every other case an expiry sends the game to scene 1.
    if (elSystem::CheckWait(1)) {
        if (timedPlay == 1 && gameOver == 0) {
            // From the 800 that ResetPlayState sets, this reaches 0 on the 800th expiry. The 3000
            // wait then ends through the branch below, since gameOver is 1.
            --playTimeLeft;
            if (playTimeLeft == 0) {
                gameOver = 1;
                elSound::StopMidi();
                elSystem::SetWait(1, 3000);
            } else {
                elSystem::SetWait(1, 1000);
            }
        } else {
            scene = 1;
            prevScene = 0;
        }
    }
    // Fires once, since gameOver 1 stops it repeating. The 9000 wait then leads back to the title
    // through the branch above.
    if (timedPlay == 1 && gameOver == 0 && lives <= 0) {
        gameOverTime += frameTime;
        gameOver = 1;
        elSound::StopMidi();
        elSystem::SetWait(1, 9000);
    }
    // gameOverTime grows only in the block above, by one frameTime per lives-out game over. This
    // return to the title fires once the total reaches 30 and clears it.
    if (gameOverTime >= 30.0f) {
        gameOverTime = 0.0f;
        scene = 1;
        prevScene = 0;
    }
}
