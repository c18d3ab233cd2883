// The desktop under the sdl backend's window: its size and refresh rate, and
// what the window and the presenter do when the display's mode changes while
// the game runs (a display settings change, a docked laptop, another program
// changing the mode).
//
// SDL keeps the desktop mode and the refresh rate it read when its video
// started, and on X11 sends nothing when they change.  So on X11 the program
// asks the X server itself: RandR's screen and CRTC change notices on the
// root window, taken from SDL's window-system events, and the mode of the
// CRTC that shows the window for the rate.  RandR's notices are selected per
// client apart from the core event mask, which SDL sets again on the root
// each time it makes a window (as it does when a renderer needs a window of
// another kind), so they keep coming however often SDL makes its window anew.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>

#include "platform/sdl/sdl_internal.h"

#if defined(ORVANTE_HAVE_XRANDR)
#include <X11/extensions/Xrandr.h>
#endif

namespace pf::sdl {

namespace {
// The desktop's size as the X server last announced it; 0 until a change was
// seen (until then SDL's desktop mode is right).
int rootWidth, rootHeight;
#if defined(ORVANTE_HAVE_XRANDR)
Display* watchedDisplay;
::Window watchedRoot;
int randrEventBase;
#endif
}  // namespace

#if defined(ORVANTE_HAVE_XRANDR)
namespace {

// The refresh rate of a RandR mode in millihertz, from its pixel clock and
// totals as the display runs it; 0 for a mode that gives no usable rate.
uint32_t ModeMilliHz(const XRRScreenResources* resources, RRMode id) {
    for (int i = 0; i < resources->nmode; ++i) {
        const XRRModeInfo& mode = resources->modes[i];
        if (mode.id != id) continue;
        double lines = mode.vTotal;
        if ((mode.modeFlags & RR_DoubleScan) != 0) lines *= 2;
        if ((mode.modeFlags & RR_Interlace) != 0) lines /= 2;
        if (mode.hTotal == 0 || lines <= 0) return 0;
        const double milliHz = std::round(static_cast<double>(mode.dotClock) * 1000.0 / (mode.hTotal * lines));
        // What the frame schedule can take; anything else is a server's slip.
        return milliHz >= 1000.0 && milliHz <= 1000000.0 ? static_cast<uint32_t>(milliHz) : 0;
    }
    return 0;
}

// The rate of the CRTC that shows the desktop point (x, y), or of the first
// lit CRTC where none does; 0 where RandR tells none.
uint32_t RandrRefreshMilliHz(int x, int y) {
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(watchedDisplay, watchedRoot);
    if (resources == nullptr) return 0;
    uint32_t under = 0, first = 0;
    for (int i = 0; i < resources->ncrtc && under == 0; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(watchedDisplay, resources, resources->crtcs[i]);
        if (crtc == nullptr) continue;
        if (crtc->mode != None) {
            const uint32_t rate = ModeMilliHz(resources, crtc->mode);
            const bool shows = x >= crtc->x && y >= crtc->y && x - crtc->x < static_cast<int>(crtc->width) &&
                               y - crtc->y < static_cast<int>(crtc->height);
            if (shows) under = rate;
            if (first == 0) first = rate;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return under != 0 ? under : first;
}

}  // namespace
#endif

void WatchDesktop() {
#if defined(ORVANTE_HAVE_XRANDR)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(Window(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XWindowAttributes own{};
    int errorBase = 0;
    if (XGetWindowAttributes(display, info.info.x11.window, &own) == 0 ||
        !XRRQueryExtension(display, &randrEventBase, &errorBase))
        return;
    // SDL asks for the output notices itself (to learn of monitors that come
    // and go), so they are kept.  The X server keeps the mask a client first
    // chose for a window and ignores a new one, so SDL's is withdrawn first.
    XRRSelectInput(display, own.root, 0);
    XRRSelectInput(display, own.root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    watchedDisplay = display;
    watchedRoot = own.root;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void ForgetDesktop() {
    rootWidth = rootHeight = 0;
#if defined(ORVANTE_HAVE_XRANDR)
    watchedDisplay = nullptr;
    watchedRoot = 0;
#endif
}

void OnDisplayModeChange() {
    FollowDesktop();
    OnRefreshRateChange();
}

void OnWindowSystemEvent(const SDL_SysWMmsg* msg) {
#if defined(ORVANTE_HAVE_XRANDR)
    if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11 || watchedRoot == 0) return;
    XEvent event = msg->msg.x11.event;
    if (event.type == randrEventBase + RRScreenChangeNotify) {
        // Keeps Xlib's own idea of the screen's size in step, as a client
        // that takes these notices must.
        XRRUpdateConfiguration(&event);
    } else if (event.type != randrEventBase + RRNotify ||
               reinterpret_cast<const XRRNotifyEvent&>(event).subtype != RRNotify_CrtcChange) {
        return;
    }
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(watchedDisplay, watchedRoot, &root, &x, &y, &width, &height, &border, &depth) != 0 &&
        width > 0 && height > 0) {
        rootWidth = static_cast<int>(width);
        rootHeight = static_cast<int>(height);
    }
    OnDisplayModeChange();
#else
    (void)msg;
#endif
}

// The full-screen window covers the desktop as at start-up, whatever size the
// desktop has now.  SDL resizes the renderer's output with the window and
// scales the frame into it (aspect kept, centred) and maps the mouse back
// through the new scale; the cursor's confinement is mapped anew when the
// size-changed event arrives.  Nothing is posted to the program and nothing
// is presented here: the next frame is drawn at the new size.
void FollowDesktop() {
    SDL_Window* window = Window();
    if (window == nullptr || !FullScreenWindow()) return;
    int w = 0, h = 0, cw = 0, ch = 0, x = 0, y = 0;
    DesktopSize(&w, &h);
    SDL_GetWindowSize(window, &cw, &ch);
    SDL_GetWindowPosition(window, &x, &y);
    if (cw != w || ch != h) SDL_SetWindowSize(window, w, h);
    if (x != 0 || y != 0) SDL_SetWindowPosition(window, 0, 0);
}

uint32_t DisplayRefreshMilliHz() {
    SDL_Window* window = Window();
    if (window == nullptr) return 0;
#if defined(ORVANTE_HAVE_XRANDR)
    if (watchedRoot != 0) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        const uint32_t rate = RandrRefreshMilliHz(x + w / 2, y + h / 2);
        if (rate != 0) return rate;
    }
#endif
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return static_cast<uint32_t>(mode.refresh_rate) * 1000;
    return 0;
}

}  // namespace pf::sdl

namespace pf {

// The first display's desktop mode, as SDL read it; where the X server has
// announced a new size of a one-display desktop since, that size.
void DesktopSize(int* width, int* height) {
    SDL_DisplayMode mode;
    int w = 800, h = 600;
    if (sdl::rootWidth > 0 && sdl::rootHeight > 0 && sdl::EnsureVideo() && SDL_GetNumVideoDisplays() == 1) {
        w = sdl::rootWidth;
        h = sdl::rootHeight;
    } else if (sdl::EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    if (width) *width = w;
    if (height) *height = h;
}

}  // namespace pf
