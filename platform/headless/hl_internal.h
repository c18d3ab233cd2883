// State shared by the headless backend's own files.  Nothing outside
// platform/headless/ includes this.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace pf::headless {

struct CursorState {
    int showCount;        // the program's ShowCursor count, shown while >= 0
    bool hiddenOverWindow;
    bool clipped;
    int clip[4];          // as the program asked, in desktop coordinates
    int clipArea[4];      // the part of the window the cursor is held in: x, y, w, h
    int x, y;
    int showCalls;
};

struct WindowState {
    bool exists;
    bool shown;
    bool active;
    bool activateOnShow;
    bool failCreation;
    int minimizeCount;
    int x, y;
    int width, height;    // the client area's size
    int desktopWidth, desktopHeight;
    bool desktopChanged;  // a new desktop size the window has not seen yet
    WindowDesc desc;
    char title[128];
    WindowProc proc;
};

extern CursorState cursorState;
extern WindowState windowState;

void ResetClock(uint32_t startMs);
void ResetMessages();
void ResetBoxes();
void ResetCursor();
void ResetWindow();

// Where the frame lies in the window as the presenter scales it now (the sdl
// backend's renderer: the frame's aspect kept, centred, the scale a float):
// x, y, w, h in window pixels.  Until a frame was presented the window is
// unscaled (scale 1, the window's whole area).
struct Placement {
    int x, y, w, h;
    float scale;
    bool scaled;
};
Placement CurrentPlacement();
// A window point in frame coordinates, as the renderer maps mouse events.
void WindowPointToFrame(int* x, int* y);
// The window's size changed: the confinement is mapped into it anew.
void ReapplyClip();
// Called whenever the queue is read: a full-screen window follows a change of
// the desktop's size there, and the frame schedule a change of the refresh
// rate (NoticeRefreshChange), as the sdl backend's do when it pumps events.
void NoticeDesktopChange();
void NoticeRefreshChange();
// The window is made: the frame schedule starts at the display's rate.
void StartFrameSchedule();

}  // namespace pf::headless
