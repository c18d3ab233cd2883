// The start-up loader: the display, the clip rectangle, every picture and the
// two sound effects in their fixed order, the high score, the first reset.
#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"

void LoadAllAssets() {
    elDraw::Screen(screenWidth, screenHeight, 1);
    elDraw::SetClip(fieldLeft, 0, fieldLeft + fieldWidth, screenHeight);
    for (int i = 0; i < kPictureCount; ++i) {
        *kPictureList[i].slot = elDraw::LoadObject(kPictureList[i].path, 2);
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
