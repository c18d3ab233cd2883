// The headless display: frames kept in memory, the mode change recorded, and the
// display's faults set up for the next occasion.
#include "platform/headless/hl_display.h"

#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace pf::headless {

namespace {

struct KeptFrame {
    int width = 0;
    int height = 0;
    int number = 0;
    std::vector<uint8_t> rgb;
};

DisplayFormat displayFormat = DisplayFormat::Rgb565;
bool failModeChange = false;
int modeChanges = 0;
int modeRestores = 0;
int modeWidth = 0, modeHeight = 0, modeBits = 0;
KeptFrame frames[kKeptFrames];
int presentCount = 0;

uint8_t Widen(uint32_t value, int bits) {
    uint32_t v = value << (8 - bits);
    return static_cast<uint8_t>(v | (v >> bits));
}

void ResetDisplay() {
    displayFormat = DisplayFormat::Rgb565;
    failModeChange = false;
    modeChanges = modeRestores = 0;
    modeWidth = modeHeight = modeBits = 0;
    for (KeptFrame& f : frames) {
        f.width = f.height = f.number = 0;
    }
    presentCount = 0;
    surfaceFaults = SurfaceFaults{};
}

[[maybe_unused]] const bool registered = (RegisterResetHook(&ResetDisplay), true);

}  // namespace

void SetDisplayFormat(DisplayFormat format) { displayFormat = format; }
void FailNextModeChange() { failModeChange = true; }
void FailSurfaceCreation(int after) { surfaceFaults.failSurfaceCreationAt = after; }
void FailNextPixelFormatQuery() { surfaceFaults.failPixelFormatQuery = true; }
void LoseSurfacesOnNextBlit() { surfaceFaults.loseOnBlits = 1; }
void LoseSurfacesOnNextBlits(int count) { surfaceFaults.loseOnBlits = count; }
void FailDeviceCreation(bool fail) { surfaceFaults.failDeviceCreation = fail; }
void SetDevices(int count, bool has3D) {
    surfaceFaults.deviceCount = count < 0 ? 0 : count;
    surfaceFaults.deviceHas3D = has3D;
}

int ModeChangeCount() { return modeChanges; }
void LastDisplayMode(int* width, int* height, int* bitsPerPixel) {
    if (width != nullptr) *width = modeWidth;
    if (height != nullptr) *height = modeHeight;
    if (bitsPerPixel != nullptr) *bitsPerPixel = modeBits;
}
int ModeRestoreCount() { return modeRestores; }

int PresentCount() { return presentCount; }

bool GetPresentedFrame(int back, PresentedFrame* out) {
    if (back < 0 || back >= kKeptFrames || back >= presentCount || out == nullptr) return false;
    const KeptFrame& f = frames[(presentCount - 1 - back) % kKeptFrames];
    out->width = f.width;
    out->height = f.height;
    out->number = f.number;
    out->rgb = f.rgb.data();
    return true;
}

uint32_t LastFramePixel(int x, int y) {
    PresentedFrame f;
    if (!GetPresentedFrame(0, &f) || x < 0 || y < 0 || x >= f.width || y >= f.height)
        return 0xFFFFFFFFu;
    const uint8_t* p = f.rgb + (static_cast<size_t>(y) * f.width + x) * 3;
    return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
}

}  // namespace pf::headless

namespace pf {

using headless::DisplayFormat;

PixelFormat DisplayPixelFormat() {
    PixelFormat f;
    switch (headless::displayFormat) {
        case DisplayFormat::Rgb565:
            f = {16, 0xF800, 0x07E0, 0x001F};
            break;
        case DisplayFormat::Rgb555:
            f = {16, 0x7C00, 0x03E0, 0x001F};
            break;
        case DisplayFormat::Rgb888:
            f = {32, 0x00FF0000, 0x0000FF00, 0x000000FF};
            break;
    }
    return f;
}

int DisplayDepth() { return headless::displayFormat == DisplayFormat::Rgb888 ? 32 : 16; }

bool SetDisplayMode(int width, int height, int bitsPerPixel) {
    if (headless::failModeChange) {
        headless::failModeChange = false;
        return false;
    }
    if (bitsPerPixel != 16 && bitsPerPixel != 32) return false;
    if (bitsPerPixel == 32) headless::displayFormat = DisplayFormat::Rgb888;
    else if (headless::displayFormat == DisplayFormat::Rgb888)
        headless::displayFormat = DisplayFormat::Rgb565;
    ++headless::modeChanges;
    headless::modeWidth = width;
    headless::modeHeight = height;
    headless::modeBits = bitsPerPixel;
    return true;
}

void RestoreDisplayMode() { ++headless::modeRestores; }

void PresentFrame(const void* pixels, int pitch, int width, int height, int bitsPerPixel,
                  bool green565) {
    using namespace headless;
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    KeptFrame& f = frames[presentCount % kKeptFrames];
    ++presentCount;
    f.width = width;
    f.height = height;
    f.number = presentCount;
    f.rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = f.rgb.data();
    const uint8_t* row = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y, row += pitch) {
        for (int x = 0; x < width; ++x, out += 3) {
            if (bitsPerPixel == 16) {
                uint32_t v = reinterpret_cast<const uint16_t*>(row)[x];
                if (green565) {
                    out[0] = Widen((v >> 11) & 31, 5);
                    out[1] = Widen((v >> 5) & 63, 6);
                } else {
                    out[0] = Widen((v >> 10) & 31, 5);
                    out[1] = Widen((v >> 5) & 31, 5);
                }
                out[2] = Widen(v & 31, 5);
            } else {
                uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
                out[0] = static_cast<uint8_t>(v >> 16);
                out[1] = static_cast<uint8_t>(v >> 8);
                out[2] = static_cast<uint8_t>(v);
            }
        }
    }
}

void WaitVerticalBlank() { headless::AdvanceToNextVBlank(); }

}  // namespace pf
