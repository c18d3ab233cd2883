// The mouse cursor of the sdl backend: the program's show count, hiding over
// the full-screen window, and confinement to a rectangle.
#include "platform/cursor_clip.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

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

// The rectangle is in desktop coordinates of the program's screen, mapped
// into the window as MapCursorClip says.  The rectangle is kept, so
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
    int frameW = 0, frameH = 0, winX = 0, winY = 0, winW = 0, winH = 0;
    sdl::FrameSize(&frameW, &frameH);
    SDL_GetWindowPosition(window, &winX, &winY);
    SDL_GetWindowSize(window, &winW, &winH);
    int mapped[4];
    if (!MapCursorClip(clipRect, sdl::FullScreenWindow(), frameW, frameH, winX, winY, winW, winH, mapped)) return;
    const SDL_Rect area{mapped[0], mapped[1], mapped[2], mapped[3]};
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
