// Where in the window the cursor is held when the program confines it, the
// same for both backends.
#pragma once

namespace pf {

// Maps the confinement `rect` (left, top, right, bottom in desktop
// coordinates of the program's screen) into the window: a full-screen window
// shows the frame (`frameWidth` x `frameHeight`) scaled with its aspect kept
// and centred, so the rectangle is mapped through the same scale; a windowed
// one takes it relative to its client area at (`windowX`, `windowY`).  Writes
// x, y, width, height in window pixels to `area`; false, leaving `area` as it
// was, when the result is empty.
bool MapCursorClip(const int rect[4], bool fullScreen, int frameWidth, int frameHeight, int windowX, int windowY,
                   int windowWidth, int windowHeight, int area[4]);

}  // namespace pf
