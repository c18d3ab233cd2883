// The cursor of the headless backend: a position the test sets, the program's
// show count, the hide-over-window flag and the confinement rectangle.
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
}

}  // namespace pf
