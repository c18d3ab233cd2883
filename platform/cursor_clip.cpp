// See cursor_clip.h.
#include "platform/cursor_clip.h"

#include <cmath>

namespace pf {

bool MapCursorClip(const int rect[4], bool fullScreen, int frameWidth, int frameHeight, int windowX, int windowY,
                   int windowWidth, int windowHeight, int area[4]) {
    int mapped[4];
    if (fullScreen) {
        if (frameWidth <= 0 || frameHeight <= 0) {
            frameWidth = windowWidth;
            frameHeight = windowHeight;
        }
        if (frameWidth <= 0 || frameHeight <= 0) return false;
        // The smaller of the two ratios keeps the whole frame inside; e.g. a 640x480 frame in
        // 1920x1080 gives 3 and 2.25, so 2.25 is taken and offX = (1920 - 1440) / 2 = 240, offY =
        // 0.
        double scale = static_cast<double>(windowWidth) / frameWidth;
        if (static_cast<double>(windowHeight) / frameHeight < scale)
            scale = static_cast<double>(windowHeight) / frameHeight;
        const double offX = (windowWidth - frameWidth * scale) / 2;
        const double offY = (windowHeight - frameHeight * scale) / 2;
        mapped[0] = static_cast<int>(std::lround(offX + rect[0] * scale));
        mapped[1] = static_cast<int>(std::lround(offY + rect[1] * scale));
        // The size is scaled from the rectangle's extent rather than from both mapped edges.
        mapped[2] = static_cast<int>(std::lround((rect[2] - rect[0]) * scale));
        mapped[3] = static_cast<int>(std::lround((rect[3] - rect[1]) * scale));
    } else {
        // Desktop coordinates minus the client area's origin.
        mapped[0] = rect[0] - windowX;
        mapped[1] = rect[1] - windowY;
        mapped[2] = rect[2] - rect[0];
        mapped[3] = rect[3] - rect[1];
    }
    // An inverted or zero-sized rectangle, or one scaled down below a pixel, gives nothing to
    // confine to.
    if (mapped[2] <= 0 || mapped[3] <= 0) return false;
    for (int i = 0; i < 4; ++i) area[i] = mapped[i];
    return true;
}

}  // namespace pf
