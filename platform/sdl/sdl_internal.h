// What the sdl backend's files share among themselves.  Nothing outside
// platform/sdl/ includes this.
#pragma once

#include "platform/platform.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace pf::sdl {
// The one window, or null before CreateMainWindow / after DestroyMainWindow.
SDL_Window* Window();
// Called by the window code when the window goes away, so the presenter can
// release its renderer first.
void OnWindowDestroying();

// A change of the desktop's mode: the full-screen window is made to cover the
// desktop again (a display event, or on X11 the root window's new size taken
// from SDL's window-system events).  Windowed profiles keep their window.
void FollowDesktop();
void OnWindowSystemEvent(const SDL_SysWMmsg* msg);
// The window's size changed: the cursor's confinement, kept in desktop
// coordinates, is mapped into the window anew.
void ReapplyCursorClip();

// Starts SDL's video on first use (after naming the window class); false when
// there is no display to open.
bool EnsureVideo();
// The window procedure of the one window, null when there is none.
WindowProc Proc();
// The size the window was asked for in WindowDesc (client size when windowed,
// the frame's size when full-screen), for mapping frame coordinates.
void FrameSize(int* width, int* height);
bool FullScreenWindow();
// Whether the application is active as far as the messages sent so far say.
bool AppActive();
void SetAppActiveSeen(bool active);
// Packs a point as the low and high 16-bit words of a message's lParam.
intptr_t PackPoint(int x, int y);
// The kernel's monotonic clock in nanoseconds (the clocks and the frame pacing).
uint64_t MonotonicNs();
}  // namespace pf::sdl
