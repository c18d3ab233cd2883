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
    int clip[4];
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
    int desktopWidth, desktopHeight;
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

}  // namespace pf::headless
