// The start-up loader: the display, the clip rectangle, every picture and the
// two sound effects in their fixed order, the high score, the first reset.
#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"

namespace {
// The default configuration lets the driver place the screen and the pictures;
// the older one asks for system memory for all of them.
constexpr int kScreenMemoryMode = kOlderBuild ? 2 : 1;
constexpr int kPictureMemoryMode = kOlderBuild ? 1 : 2;
}  // namespace

void LoadAllAssets() {
    elDraw::Screen(screenWidth, screenHeight, kScreenMemoryMode);
    elDraw::SetClip(fieldLeft, 0, fieldLeft + fieldWidth, screenHeight);
    for (int i = 0; i < kPictureCount; ++i) {
        *kPictureList[i].slot = elDraw::LoadObject(kPictureList[i].path, kPictureMemoryMode);
        if (i + 1 == kSoundsAfterPicture) {
            // One copy each, so that every play restarts the effect.
            SHOT = elSound::LoadObject("SOUND/SHOT.WAV", 1);
            BOM = elSound::LoadObject("SOUND/BOM.WAV", 1);
        }
    }
    hiScore = 500;
    ResetGame();
    scene = 1;
    prevScene = 0;
}
