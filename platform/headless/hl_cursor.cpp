// The cursor of the headless backend: a position the test sets, the program's
// show count, the hide-over-window flag and the confinement rectangle.
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"

#include <cmath>

namespace pf::headless {

CursorState cursorState;

void ResetCursor() {
    cursorState = CursorState{};
    cursorState.x = 512;
    cursorState.y = 384;
}

void SetCursorPos(int x, int y) {
    cursorState.x = x;
    cursorState.y = y;
}

bool CursorVisible() { return cursorState.showCount >= 0 && !cursorState.hiddenOverWindow; }
int ShowCursorCalls() { return cursorState.showCalls; }

bool CursorClipArea(int rect[4]) {
    if (cursorState.clipped && rect != nullptr) {
        for (int i = 0; i < 4; ++i) rect[i] = cursorState.clipArea[i];
    }
    return cursorState.clipped;
}

// The sdl backend's mapping of the confinement into the window: through the
// full-screen scale (aspect kept, centred), or relative to a windowed
// window's client area.  An empty result leaves the area as it was.
void ReapplyClip() {
    if (!cursorState.clipped) return;
    const int* rect = cursorState.clip;
    const int winW = windowState.width, winH = windowState.height;
    int area[4];
    if (windowState.desc.fullScreen) {
        int frameW = windowState.desc.clientWidth, frameH = windowState.desc.clientHeight;
        if (frameW <= 0 || frameH <= 0) {
            frameW = winW;
            frameH = winH;
        }
        if (frameW <= 0 || frameH <= 0) return;
        double scale = static_cast<double>(winW) / frameW;
        if (static_cast<double>(winH) / frameH < scale) scale = static_cast<double>(winH) / frameH;
        const double offX = (winW - frameW * scale) / 2;
        const double offY = (winH - frameH * scale) / 2;
        area[0] = static_cast<int>(std::lround(offX + rect[0] * scale));
        area[1] = static_cast<int>(std::lround(offY + rect[1] * scale));
        area[2] = static_cast<int>(std::lround((rect[2] - rect[0]) * scale));
        area[3] = static_cast<int>(std::lround((rect[3] - rect[1]) * scale));
    } else {
        area[0] = rect[0] - windowState.x;
        area[1] = rect[1] - windowState.y;
        area[2] = rect[2] - rect[0];
        area[3] = rect[3] - rect[1];
    }
    if (area[2] <= 0 || area[3] <= 0) return;
    for (int i = 0; i < 4; ++i) cursorState.clipArea[i] = area[i];
}

bool CursorClipped(int rect[4]) {
    if (cursorState.clipped && rect != nullptr) {
        for (int i = 0; i < 4; ++i) rect[i] = cursorState.clip[i];
    }
    return cursorState.clipped;
}

}  // namespace pf::headless

namespace pf {

using headless::cursorState;

void ShowCursor(bool show) {
    cursorState.showCount += show ? 1 : -1;
    ++cursorState.showCalls;
}

void SetCursorHidden(bool hidden) { cursorState.hiddenOverWindow = hidden; }

bool GetCursorPos(int* x, int* y) {
    if (x) *x = cursorState.x;
    if (y) *y = cursorState.y;
    return true;
}

void ClipCursor(const int* rect) {
    if (rect == nullptr) {
        cursorState.clipped = false;
        return;
    }
    cursorState.clipped = true;
    for (int i = 0; i < 4; ++i) cursorState.clip[i] = rect[i];
    headless::ReapplyClip();
}

}  // namespace pf
