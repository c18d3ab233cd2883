// The scene machine: the switch with its snapshot and transition, the title
// scene with its keys, and the key handler that works in every scene.
#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"
#include "game/keys.h"

namespace {
constexpr int kTitleToStageSteps = 26;
}  // namespace

void SwitchScene(int newScene, int steps) {
    transitionType = 3;
    transitionSteps = steps;
    // The snapshot is the back buffer as it stands: the frame just presented on
    // the title and the ending, the stage frame drawn so far at a boss defeat.
    elDraw::CaptureScreen(1, 0, 0, screenWidth, screenHeight);
    scene = newScene;
    prevScene = 0;
    transitionProgress = transitionSteps;
    transitionDirection = -1;
}

void SetTitleFlags() {
    additiveBackground = 0;
    mouseControl = 0;
    keyboardControl = 1;
    explosionDetail = 1;
    noDeath = 0;
    playMode = 0;
}

void RunTitleScene() {
    if (sceneChanged == 1) {
        paused = 0;
        SetTitleFlags();
    }
    elDraw::ClearBackBuffer();
    elDraw::Blit(fieldLeft, (screenHeight - 480) / 2, TITLEC, 0, 0, 360, 480);
    elDraw::SetVSync(1);
    elDraw::Flip();
    // The older configuration gives a few milliseconds of every title frame
    // back to the system.
    if constexpr (kOlderBuild) elSystem::SleepMs(5);
    HandleTitleKeys();
}

void StartNewGame() {
    ResetGame();
    ResetPlayState();
    ResetStageEntities();
    gameLevel = 1;
    gameMode = 1;
    gameOption = 0;
}

void HandleTitleKeys() {
    switch (currentKey) {
    case kKeyReturn:
        playMode = 1;
        StartNewGame();
        SwitchScene(2, kTitleToStageSteps);
        currentKey = 0;
        break;
    case kKeyM:
        mouseControl = 1;
        keyboardControl = 0;
        currentKey = 0;
        break;
    case kKeyK:
        mouseControl = 0;
        keyboardControl = 1;
        currentKey = 0;
        break;
    case kKeyO:
        noDeath = 1;
        currentKey = 0;
        break;
    default:
        break;  // any other key stays in currentKey for whoever wants it
    }
}

void OnKeyDown(int virtualKey) {
    currentKey = virtualKey;
    switch (virtualKey) {
    case kKeyEscape:
        elSound::StopMidi();
        elSystem::SetWait(1, 1000);
        // The shutdown posts the window's close message, which destroys the
        // window.
        elSystem::Shutdown();
        // The older configuration leaves the quit message to the window's
        // close road; both end the loop before another frame runs.
        if constexpr (!kOlderBuild) elSystem::PostQuitMessage(0);
        break;
    case kKeyS:
        if (continuePromptShown != 1) paused = 1 - paused;
        break;
    case kKeyT:
        elSound::StopMidi();
        ResetGame();
        ResetPlayState();
        ResetStageEntities();
        SetTitleFlags();
        scene = 1;
        prevScene = 0;
        break;
    default:
        break;
    }
}
