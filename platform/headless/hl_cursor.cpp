// The cursor of the headless backend: a position the test sets, the program's
// show count, the hide-over-window flag and the confinement rectangle.
#include "platform/cursor_clip.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"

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

// Mapped into the window as the sdl backend maps it; an empty result leaves
// the area as it was.
void ReapplyClip() {
    if (!cursorState.clipped) return;
    MapCursorClip(cursorState.clip, windowState.desc.fullScreen, windowState.desc.clientWidth,
                  windowState.desc.clientHeight, windowState.x, windowState.y, windowState.width, windowState.height,
                  cursorState.clipArea);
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
