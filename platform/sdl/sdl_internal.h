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

// The desktop under the window (sdl_desktop.cpp).  WatchDesktop asks, once
// the window exists, for the notices of a change of the display's mode (on
// X11 RandR's, which reach the program as SDL's window-system events);
// ForgetDesktop drops what was learnt when the window goes.
void WatchDesktop();
void ForgetDesktop();
// A change of the display's mode (SDL's display event, or on X11 a RandR
// notice taken by OnWindowSystemEvent): the full-screen window is made to
// cover the desktop again (FollowDesktop; windowed profiles keep their
// window), and the presenter takes the display's new refresh rate.
void OnDisplayModeChange();
void OnWindowSystemEvent(const SDL_SysWMmsg* msg);
void FollowDesktop();
// The refresh rate of the display that shows the window, in millihertz; 0
// when neither the X server nor SDL tells one.
uint32_t DisplayRefreshMilliHz();
// The presenter's frame schedule takes the display's refresh rate anew.
void OnRefreshRateChange();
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
