// The one window of the sdl backend.
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

#include <cstdlib>

namespace pf::sdl {

namespace {
SDL_Window* window;
WindowProc proc;
WindowDesc desc;
bool appActiveSeen;
}  // namespace

SDL_Window* Window() { return window; }
WindowProc Proc() { return proc; }
bool FullScreenWindow() { return desc.fullScreen; }
bool AppActive() { return appActiveSeen; }
void SetAppActiveSeen(bool active) { appActiveSeen = active; }

void FrameSize(int* width, int* height) {
    if (width) *width = desc.clientWidth;
    if (height) *height = desc.clientHeight;
}

intptr_t PackPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                                 (static_cast<uint32_t>(x) & 0xFFFF));
}

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    setenv("SDL_VIDEO_X11_WMCLASS", "DEFAULT", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Keys arrive as key messages only; no text input (the input method stays off).
    SDL_StopTextInput();
    return true;
}

static void SetIcon(const char* name) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (name == nullptr || !FindResource(ResourceType::Icon, name, &data, &size)) return;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return;
    SDL_Surface* icon = SDL_LoadBMP_RW(rw, 1);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace pf::sdl

namespace pf {

using namespace pf::sdl;

bool CreateMainWindow(const WindowDesc& d) {
    if (window != nullptr || !EnsureVideo()) return false;
    desc = d;
    proc = d.proc;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    int x, y, w, h;
    if (d.fullScreen) {
        // A borderless window over the whole desktop; the presenter scales the
        // frame into it with its aspect kept.
        DesktopSize(&w, &h);
        x = 0;
        y = 0;
        flags |= SDL_WINDOW_BORDERLESS;
    } else {
        w = d.clientWidth;
        h = d.clientHeight;
        x = SDL_WINDOWPOS_CENTERED;
        y = SDL_WINDOWPOS_CENTERED;
    }
    if (d.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // The presenter's default renderer on X is OpenGL; a window made without
    // the OpenGL flag is destroyed and made again when that renderer is first
    // created, which loses its id and the keys pressed meanwhile.  A driver
    // with no OpenGL (dummy, some offscreen setups) refuses the flag: then the
    // window is made without it and the presenter picks a renderer that needs
    // nothing of the window.
    const char* title = d.title ? d.title : "";
    window = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window == nullptr) {
        proc = nullptr;
        return false;
    }
    SetIcon(d.iconName);
    int cx = 0, cy = 0;
    SDL_GetWindowPosition(window, &cx, &cy);
    SendMessage(kMsgMove, 0, PackPoint(cx, cy));
    return true;
}

void ShowMainWindow(bool show) {
    if (window == nullptr) return;
    if (!show) {
        SDL_HideWindow(window);
        return;
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // A newly shown window of the program in front becomes the active one at
    // once; the window system's own focus events follow and keep it in step.
    if (!AppActive()) {
        SetAppActiveSeen(true);
        SendMessage(kMsgActivateApp, 1, 0);
    }
}

void MinimizeMainWindow() {
    if (window != nullptr) SDL_MinimizeWindow(window);
}

void DestroyMainWindow() {
    if (window == nullptr) return;
    SendMessage(kMsgDestroy, 0, 0);
    OnWindowDestroying();
    SDL_DestroyWindow(window);
    window = nullptr;
    proc = nullptr;
}

bool MainWindowExists() { return window != nullptr; }

void DesktopSize(int* width, int* height) {
    SDL_DisplayMode mode;
    int w = 800, h = 600;
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    if (width) *width = w;
    if (height) *height = h;
}

}  // namespace pf
