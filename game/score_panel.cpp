// The score panel at the top of the play field, and the continue prompt that
// pauses the stage once the lives have run out.
#include <cstdio>

#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"

namespace {
char panelText[32];

// A small digit of MYMY: 7 x 10 pixels at (8 + 7d, 70).
// Only digit characters are drawn, so no source rectangle can leave the strip.
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

void BlitSmallDigit(int x, int y, char ch) {
    if (!IsDigit(ch)) return;
    const int d = ch - '0';
    elDraw::Blit(x, y, MYMY, 8 + 7 * d, 70, 15 + 7 * d, 80);
}
}  // namespace

void DrawScorePanel() {
    // The first of the nine score digits lies left of the play field and is
    // always clipped away.
    std::snprintf(panelText, sizeof panelText, "%09d", score);
    for (int i = 0; i < 9; ++i) {
        if (!IsDigit(panelText[i])) continue;
        const int d = panelText[i] - '0';
        elDraw::Blit(fieldLeft - 20 + 20 * i, 0, SUJI09_2, 20 * d, 0, 20 * d + 20, 25);
    }
    std::snprintf(panelText, sizeof panelText, "%09d", hiScore);
    for (int i = 0; i < 9; ++i) BlitSmallDigit(fieldLeft + 160 + 10 * i, 6, panelText[i]);

    if (lives >= 0) {
        std::snprintf(panelText, sizeof panelText, "%03d", lives);
        for (int i = 0; i < 3; ++i) BlitSmallDigit(fieldLeft + 280 + 10 * i, 6, panelText[i]);
    }
    elDraw::Blit(fieldLeft + 255, 6, MYMY, 200, 70, 224, 80);
}

void ShowContinuePrompt() {
    if (lives > 0 || continuePromptShown != 0) return;
    elDraw::Blit(fieldLeft + 80, 190, CONTINU1, 0, 0, 200, 100);
    continuePromptShown = 1;
    paused = 1;
    playerAlive = 0;
    playerVX = 0.0f;
    playerVY = 0.0f;
    for (int i = 0; i < 39; ++i) {
        twinShots[i].x = kIntParkX;
        twinShots[i].y = kIntParkY;
        twinShots[i].active = 0;
    }
}
