// Bringing another copy's window to the front.  SDL only knows its own
// windows, so this talks to the X server directly: it walks the top-level
// windows for one whose class and title match and asks the window manager to
// activate it (and raises it and gives it the focus itself, for a server with
// no window manager); a warning box that copy shows over its window is then
// brought above it.  Best effort: under Wayland or without X11 it does
// nothing, and the second copy ends all the same.
#include "platform/platform.h"

#include <cstring>

#if defined(ORVANTE_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace pf {

#if defined(ORVANTE_HAVE_X11)

namespace {

bool TitleMatches(Display* display, ::Window window, const char* title) {
    bool match = false;
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        match = std::strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

bool ClassMatches(Display* display, ::Window window, const char* className) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) return false;
    bool match = hint.res_class != nullptr && std::strcmp(hint.res_class, className) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

// What a search of the tree looks for: the game window by class and title,
// or a box shown over a given window.
struct Wanted {
    const char* className = nullptr;
    const char* title = nullptr;
    ::Window owner = 0;
};

bool IsGameWindow(Display* display, ::Window window, const Wanted& wanted) {
    return ClassMatches(display, window, wanted.className) && TitleMatches(display, window, wanted.title);
}

// A box the other copy shows over its window: a mapped window that names the
// game window as the one it stands for (its transient-for hint).
bool IsBoxOver(Display* display, ::Window window, const Wanted& wanted) {
    ::Window transientFor = 0;
    XWindowAttributes attributes{};
    return XGetTransientForHint(display, window, &transientFor) != 0 && transientFor == wanted.owner &&
           XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

using Matches = bool (*)(Display*, ::Window, const Wanted&);

// Depth-first over the tree (window managers re-parent top-level windows and
// boxes into frames), at most a few levels down.
::Window Find(Display* display, ::Window parent, Matches matches, const Wanted& wanted, int depth) {
    ::Window root, up, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (matches(display, children[i], wanted)) {
            found = children[i];
        } else if (depth < 3) {
            found = Find(display, children[i], matches, wanted, depth + 1);
        }
    }
    if (children) XFree(children);
    return found;
}

void AskToActivate(Display* display, ::Window root, ::Window target) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager-like source: honoured by most managers
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool RaiseOtherInstanceWindow(const char* className, const char* title) {
    if (className == nullptr || title == nullptr) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    auto previous = XSetErrorHandler(IgnoreErrors);  // a window may vanish while we look
    ::Window root = DefaultRootWindow(display);
    Wanted game;
    game.className = className;
    game.title = title;
    ::Window target = Find(display, root, IsGameWindow, game, 0);
    if (target != 0) {
        AskToActivate(display, root, target);
        XMapRaised(display, target);
        // While the other copy waits on a warning box, the box goes on top
        // and takes the focus: raised alone, the game window would cover it
        // and the box could take neither a click nor a key.
        Wanted over;
        over.owner = target;
        const ::Window box = Find(display, root, IsBoxOver, over, 0);
        if (box != 0) {
            AskToActivate(display, root, box);
            XRaiseWindow(display, box);
        }
        XSetInputFocus(display, box != 0 ? box : target, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return target != 0;
}

#else

bool RaiseOtherInstanceWindow(const char*, const char*) { return false; }

#endif

}  // namespace pf
