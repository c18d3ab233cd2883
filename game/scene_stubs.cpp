// Weak placeholders for the scene handlers until the real ones land: each clears
// the frame and presents it.  The real definitions replace them at link time;
// this file is deleted once all six have landed.
#include "engine/el.h"

__attribute__((weak)) void LoadAllAssets() {
    elDraw::Screen(screenWidth, screenHeight, 1);
    elDraw::SetClip(fieldLeft, 0, fieldLeft + fieldWidth, screenHeight);
    scene = 1;
    prevScene = 0;
}

static void PresentPlainFrame() {
    elDraw::ClearBackBuffer();
    elDraw::SetVSync(1);
    elDraw::Flip();
}

__attribute__((weak)) void RunTitleScene() { PresentPlainFrame(); }
__attribute__((weak)) void RunStage1Scene() { PresentPlainFrame(); }
__attribute__((weak)) void RunStage2Scene() { PresentPlainFrame(); }
__attribute__((weak)) void RunEndingScene() { PresentPlainFrame(); }

__attribute__((weak)) void OnKeyDown(int virtualKey) {
    currentKey = virtualKey;
    if (virtualKey == 27) {
        elSound::StopMidi();
        elSystem::SetWait(1, 1000);
        elSystem::Shutdown();
    }
}
