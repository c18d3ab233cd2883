// The mouse cursor of the sdl backend: the program's show count, hiding over
// the full-screen window, and confinement to a rectangle.
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

#include <cmath>

namespace pf {

namespace {
int showCount;       // shown while >= 0, as the desktop's display count
bool hiddenOverWindow;

void ApplyCursor() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowCursor(showCount >= 0 && !hiddenOverWindow ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace

void ShowCursor(bool show) {
    showCount += show ? 1 : -1;
    ApplyCursor();
}

void SetCursorHidden(bool hidden) {
    hiddenOverWindow = hidden;
    ApplyCursor();
}

bool GetCursorPos(int* x, int* y) {
    int gx = 0, gy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_GetGlobalMouseState(&gx, &gy);
    if (x) *x = gx;
    if (y) *y = gy;
    return true;
}

// The rectangle is in desktop coordinates of the program's screen.  A
// full-screen window shows the frame scaled with its aspect kept, so the
// rectangle is mapped through the same scale into the window; a windowed one
// takes it relative to the window's client area.  The rectangle is kept, so
// that a window whose size changed (a full-screen window following a new
// desktop size) holds the cursor to the same part of the frame.
namespace {
bool clipped;
int clipRect[4];

void ApplyClip() {
    SDL_Window* window = sdl::Window();
    if (window == nullptr) return;
    if (!clipped) {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    const int* rect = clipRect;
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_Rect area;
    if (sdl::FullScreenWindow()) {
        int frameW = 0, frameH = 0;
        sdl::FrameSize(&frameW, &frameH);
        if (frameW <= 0 || frameH <= 0) {
            frameW = winW;
            frameH = winH;
        }
        double scale = static_cast<double>(winW) / frameW;
        if (static_cast<double>(winH) / frameH < scale) scale = static_cast<double>(winH) / frameH;
        double offX = (winW - frameW * scale) / 2;
        double offY = (winH - frameH * scale) / 2;
        area.x = static_cast<int>(std::lround(offX + rect[0] * scale));
        area.y = static_cast<int>(std::lround(offY + rect[1] * scale));
        area.w = static_cast<int>(std::lround((rect[2] - rect[0]) * scale));
        area.h = static_cast<int>(std::lround((rect[3] - rect[1]) * scale));
    } else {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window, &wx, &wy);
        area.x = rect[0] - wx;
        area.y = rect[1] - wy;
        area.w = rect[2] - rect[0];
        area.h = rect[3] - rect[1];
    }
    if (area.w <= 0 || area.h <= 0) return;
    SDL_SetWindowMouseRect(window, &area);
}
}  // namespace

void ClipCursor(const int* rect) {
    if (sdl::Window() == nullptr) return;
    clipped = rect != nullptr;
    if (clipped) {
        for (int i = 0; i < 4; ++i) clipRect[i] = rect[i];
    }
    ApplyClip();
}

namespace sdl {
void ReapplyCursorClip() {
    if (clipped) ApplyClip();
}
}  // namespace sdl

}  // namespace pf
