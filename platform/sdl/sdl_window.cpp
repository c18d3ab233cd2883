// The one window of the sdl backend.
#include "platform/box_line.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/x_probe.h"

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

namespace {

// SDL tries its video drivers in turn and, when no display answers, settles
// on one that draws nowhere (offscreen; dummy and its evdev form): the game
// would then run unseen, unreachable by any key, holding the single-instance
// lock.  Those are used only when the user names them in SDL_VIDEODRIVER;
// otherwise SDL is given the list of its drivers without them, in its own
// order.  Wayland is left out too where it cannot be reached (no runtime
// folder to find its socket in and no absolute socket path), because its
// client library then prints a complaint of its own on the terminal.
bool DrawsNowhere(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

// The client library looks for a named socket in XDG_RUNTIME_DIR and
// ignores (with a complaint) a runtime folder that is not an absolute path.
bool WaylandUnreachable() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* socket = SDL_getenv("WAYLAND_DISPLAY");
    return (runtime == nullptr || runtime[0] != '/') && (socket == nullptr || socket[0] != '/') &&
           SDL_getenv("WAYLAND_SOCKET") == nullptr;
}

void OfferOnlyVisibleDrivers() {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named != nullptr && named[0] != '\0') return;
    char list[256] = {};
    size_t used = 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || DrawsNowhere(driver)) continue;
        if (SDL_strcasecmp(driver, "wayland") == 0 && WaylandUnreachable()) continue;
        const size_t length = SDL_strlen(driver);
        if (used + length + 2 > sizeof list) break;
        if (used > 0) list[used++] = ',';
        SDL_memcpy(list + used, driver, length);
        used += length;
    }
    // An empty list would let SDL fall back to every driver again; a name no
    // driver has makes it fail as it should.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, used > 0 ? list : "none", SDL_HINT_OVERRIDE);
}

// Why the video could not be started, kept for the line that reports the
// missing window, with what the X server answered where the start gave up on
// the first answer (after the retries the line asks afresh).
char videoFailure[256];
XServerAnswer videoAnswer;
const XServerAnswer* videoAnswerForLine;

}  // namespace

// A busy X server can reset a new client's connection right after taking it
// (seen with several clients connecting at once on a loaded machine): the
// game would then end at start-up for no reason the user could act on.  So
// where the connection was lost, the video is asked for a few times more,
// 50 ms apart and then longer, 1.25 s in all.
//
// Xlib reports a server that refuses the client (no or the wrong
// authorisation) just as it reports one that resets the connection: the
// display cannot be opened, and xcb prints the server's reason on standard
// error at each attempt.  A refusal never turns into a welcome by waiting,
// so after the first failure the program speaks the connection set-up to the
// server once itself, on a socket of its own and with the cookie Xlib would
// send (AskXServerAtDisplay), and asks again only where that connection too
// was lost or the server lets a client in now.  Where nothing answers at
// DISPLAY, where the server refused, or where SDL_VIDEODRIVER names only
// drivers other than x11 (then the X server is not what failed), the
// one-line report comes at once.
constexpr int kVideoAttempts = 6;

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    setenv("SDL_VIDEO_X11_WMCLASS", "DEFAULT", 0);
    OfferOnlyVisibleDrivers();
    bool worthAnotherTry = false;
    videoAnswerForLine = nullptr;
    for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0; ++attempt) {
        SDL_snprintf(videoFailure, sizeof videoFailure, "%s", SDL_GetError());
        if (attempt == 1 && !NamesOnlyNonX11Drivers(SDL_getenv("SDL_VIDEODRIVER"))) {
            videoAnswer = AskXServerAtDisplay();
            worthAnotherTry = videoAnswer.answer == XAnswer::kLost || videoAnswer.answer == XAnswer::kAccepted;
            if (!worthAnotherTry) videoAnswerForLine = &videoAnswer;
        }
        if (attempt == kVideoAttempts || !worthAnotherTry) return false;
        SDL_Delay(50u << (attempt - 1) < 500u ? 50u << (attempt - 1) : 500u);
    }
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
    if (window != nullptr) return false;
    if (!EnsureVideo()) {
        WriteNoWindowLine(videoFailure, false, videoAnswerForLine);
        return false;
    }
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
        WriteNoWindowLine(SDL_GetError(), true);
        proc = nullptr;
        return false;
    }
    SetIcon(d.iconName);
    WatchDesktop();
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
    ForgetDesktop();
    proc = nullptr;
}

bool MainWindowExists() { return window != nullptr; }

}  // namespace pf
