// The headless display: the test chooses the display's pixel format, reads back
// the frames the program presented (as 8-bit RGB) and can make the display fail
// in the ways a real one does.
#pragma once

#include <cstdint>

namespace pf::headless {

enum class DisplayFormat { Rgb565, Rgb555, Rgb888 };
// The desktop's format; 16-bit 5-6-5 after every ResetBackend.
void SetDisplayFormat(DisplayFormat format);

// ---- faults, each for one occasion
void FailNextModeChange();
// The creation `after` creations from now fails (0: the next one).
void FailSurfaceCreation(int after);
void FailNextPixelFormatQuery();
// The next blit finds every surface lost, as after a switch away from the
// exclusive display.
void LoseSurfacesOnNextBlit();
// The same for each of the next `count` blits.
void LoseSurfacesOnNextBlits(int count);
void FailDeviceCreation(bool fail);
// What device enumeration reports: how many devices and whether they have 3D
// hardware with texture surfaces (one software device without by default).
void SetDevices(int count, bool has3D);

// ---- the display mode
int ModeChangeCount();
void LastDisplayMode(int* width, int* height, int* bitsPerPixel);
int ModeRestoreCount();

// ---- presented frames: the last kKeptFrames are kept
inline constexpr int kKeptFrames = 8;
int PresentCount();  // frames presented since the last ResetBackend
// The frame `back` presents ago (0: the last one); null when not kept.  Pixels
// are width x height x 3 bytes, red, green, blue, top row first.
struct PresentedFrame {
    int width;
    int height;
    int number;  // 1 for the first frame after the reset
    const uint8_t* rgb;
};
bool GetPresentedFrame(int back, PresentedFrame* out);
// Where the last frame was drawn in the window, scaled with its aspect kept and
// centred as the sdl backend's presenter draws it: x, y, width, height in
// window pixels.  False when no frame was presented.
bool LastPresentPlacement(int rect[4]);
// 0xRRGGBB of one pixel of the last frame; 0xFFFFFFFF when there is none.
uint32_t LastFramePixel(int x, int y);

}  // namespace pf::headless
