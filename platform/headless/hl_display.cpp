// The headless display: frames kept in memory, the mode change recorded, and the
// display's faults set up for the next occasion.
//
// A present only copies the frame's raw pixel bytes: the conversion to 8-bit
// RGB is made when a caller asks for the frame (once per kept frame), so that a
// frame nobody reads costs one row copy and not a per-pixel conversion.
#include "platform/headless/hl_display.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace pf::headless {

namespace {

// One slot of the ring of presented frames. `raw` holds the pixels exactly as presented and `rgb`
// is filled only on demand by ConvertKeptFrame. Each present into the slot clears `converted`, and
// so does a reset, so a reused slot is converted afresh.
struct KeptFrame {
    int width = 0;
    int height = 0;
    int number = 0;
    int bitsPerPixel = 16;
    bool green565 = true;
    bool converted = false;     // rgb holds this frame
    std::vector<uint8_t> raw;   // width * bytes per pixel per row, rows packed
    std::vector<uint8_t> rgb;
};

// The format DisplayPixelFormat reports. SetDisplayMode switches it to Rgb888 for 32 bits and from
// Rgb888 back to Rgb565 for 16 bits; a 16-bit mode leaves Rgb555 as it is.
DisplayFormat displayFormat = DisplayFormat::Rgb565;
// One-shot flag: the next SetDisplayMode fails and clears it.
bool failModeChange = false;
int modeChanges = 0;
int modeRestores = 0;
int modeWidth = 0, modeHeight = 0, modeBits = 0;
// Present number n (counted from 1) lands in slot (n - 1) % kKeptFrames, so once presentCount
// passes kKeptFrames the oldest frame is overwritten.
KeptFrame frames[kKeptFrames];
int presentCount = 0;
// The presenter's logical size: the size of the frames it shows, set by the
// first present (0 before it), as the sdl backend's renderer takes it.
int logicalWidth = 0, logicalHeight = 0;
Placement presentPlacement{};  // where the last frame was drawn

// Repeats the top bits into the freed low bits so that full scale reaches 255. For the 5-bit value
// 31: v = 31 << 3 = 248, and 248 | (248 >> 5) = 248 | 7 = 255. A value of 0 stays 0.
uint8_t Widen(uint32_t value, int bits) {
    uint32_t v = value << (8 - bits);
    return static_cast<uint8_t>(v | (v >> bits));
}

// 0xRRGGBB of one raw pixel of a kept frame.
uint32_t RawPixelRgb(const KeptFrame& f, const uint8_t* p) {
    // With green565, red sits at bit 11 and green has 6 bits. Otherwise the layout is 5-5-5 with
    // red at bit 10. Blue is the low 5 bits in both layouts.
    if (f.bitsPerPixel == 16) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        uint32_t r, g;
        if (f.green565) {
            r = Widen((v >> 11) & 31, 5);
            g = Widen((v >> 5) & 63, 6);
        } else {
            r = Widen((v >> 10) & 31, 5);
            g = Widen((v >> 5) & 31, 5);
        }
        return (r << 16) | (g << 8) | Widen(v & 31, 5);
    }
    // A 32-bit pixel is read in host byte order, and its low 24 bits are taken as 0xRRGGBB; the
    // top byte is dropped.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 0xFFFFFFu;
}

int RawBytes(const KeptFrame& f) { return f.bitsPerPixel == 16 ? 2 : 4; }

// Runs the per-pixel conversion at most once per present into the slot; later calls return at
// once.
void ConvertKeptFrame(KeptFrame& f) {
    if (f.converted) return;
    size_t count = static_cast<size_t>(f.width) * f.height;
    f.rgb.resize(count * 3);
    const uint8_t* in = f.raw.data();
    uint8_t* out = f.rgb.data();
    int bytes = RawBytes(f);
    for (size_t i = 0; i < count; ++i, in += bytes, out += 3) {
        uint32_t v = RawPixelRgb(f, in);
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
    }
    f.converted = true;
}

// Only sizes and flags are zeroed here; the slots' vectors keep their buffers. With presentCount
// at 0, GetPresentedFrame and LastFramePixel find no frame.
void ResetDisplay() {
    displayFormat = DisplayFormat::Rgb565;
    failModeChange = false;
    modeChanges = modeRestores = 0;
    modeWidth = modeHeight = modeBits = 0;
    for (KeptFrame& f : frames) {
        f.width = f.height = f.number = 0;
        f.converted = false;
    }
    presentCount = 0;
    logicalWidth = logicalHeight = 0;
    presentPlacement = Placement{};
    surfaceFaults = SurfaceFaults{};
}

// Registration happens during static initialisation, so every ResetBackend also restarts the
// display.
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

// Returns false before any present, because the placement is only recorded by PresentFrame.
bool LastPresentPlacement(int rect[4]) {
    if (presentCount <= 0) return false;
    if (rect != nullptr) {
        rect[0] = presentPlacement.x;
        rect[1] = presentPlacement.y;
        rect[2] = presentPlacement.w;
        rect[3] = presentPlacement.h;
    }
    return true;
}

// The renderer's letterbox: the same arithmetic, in floats, as SDL's logical
// size (the aspect kept, the frame centred, the bars black).
Placement CurrentPlacement() {
    // Example: a 640x480 frame in a 1280x800 window has want 1.333 and real 1.6, so the else
    // branch applies. The scale is 800 / 480 = 1.667, the width is floor(640 * 1.667) = 1066, and
    // x = (1280 - 1066) / 2 = 107.
    const int w = windowState.width, h = windowState.height;
    Placement p{0, 0, w, h, 1.0f, false};
    // With no frame presented yet, or with an empty window, the frame fills the whole window
    // unscaled.
    if (logicalWidth <= 0 || logicalHeight <= 0 || w <= 0 || h <= 0) return p;
    p.scaled = true;
    const float want = static_cast<float>(logicalWidth) / static_cast<float>(logicalHeight);
    const float real = static_cast<float>(w) / static_cast<float>(h);
    // When the aspects agree within the tolerance, the frame fills the window scaled by width and
    // there are no bars.
    if (std::fabs(static_cast<double>(want) - real) < 0.0001) {
        p.scale = static_cast<float>(w) / static_cast<float>(logicalWidth);
    } else if (want > real) {
        p.scale = static_cast<float>(w) / static_cast<float>(logicalWidth);
        p.h = static_cast<int>(std::floor(static_cast<float>(logicalHeight) * p.scale));
        p.y = (h - p.h) / 2;
    } else {
        p.scale = static_cast<float>(h) / static_cast<float>(logicalHeight);
        p.w = static_cast<int>(std::floor(static_cast<float>(logicalWidth) * p.scale));
        p.x = (w - p.w) / 2;
    }
    return p;
}

// Removes the bar offset, then undoes the scale; the cast truncates toward zero. Using the
// 1280x800 example, window x 267 gives (267 - 107) / 1.667 = 96. Before the first present the
// point is left unchanged.
void WindowPointToFrame(int* x, int* y) {
    const Placement p = CurrentPlacement();
    if (!p.scaled) return;
    *x = static_cast<int>(static_cast<float>(*x - p.x) / p.scale);
    *y = static_cast<int>(static_cast<float>(*y - p.y) / p.scale);
}

// `back` 0 is the latest frame. The request fails if `back` reaches past either the ring size or
// the number of presents so far.
bool GetPresentedFrame(int back, PresentedFrame* out) {
    if (back < 0 || back >= kKeptFrames || back >= presentCount || out == nullptr) return false;
    KeptFrame& f = frames[(presentCount - 1 - back) % kKeptFrames];
    ConvertKeptFrame(f);
    out->width = f.width;
    out->height = f.height;
    out->number = f.number;
    out->rgb = f.rgb.data();
    return true;
}

// 0xFFFFFFFF marks "no pixel": it cannot be a real 0xRRGGBB value, because those have a zero top
// byte.
uint32_t LastFramePixel(int x, int y) {
    if (presentCount <= 0) return 0xFFFFFFFFu;
    const KeptFrame& f = frames[(presentCount - 1) % kKeptFrames];
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0xFFFFFFFFu;
    // Straight from the raw bytes: tests read a few pixels of many frames.
    int bytes = RawBytes(f);
    return RawPixelRgb(f, f.raw.data() + (static_cast<size_t>(y) * f.width + x) * bytes);
}

}  // namespace pf::headless

namespace pf {

using headless::DisplayFormat;

// The channel masks match the layouts RawPixelRgb decodes for 16-bit 565, 16-bit 555 and 32-bit
// frames.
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

// A forced failure or a depth other than 16 or 32 returns false with nothing counted or recorded.
// A forced failure is used up even when the depth would have been refused anyway.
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

// Only counted: the recorded mode and the display format stay as they are.
void RestoreDisplayMode() { ++headless::modeRestores; }

// Any depth other than 16 is kept as 32 bits per pixel. Each present also makes its frame size the
// logical size, so the stored placement letterboxes this frame. A null or empty frame is ignored
// and not counted.
void PresentFrame(const void* pixels, int pitch, int width, int height, int bitsPerPixel,
                  bool green565) {
    using namespace headless;
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    KeptFrame& f = frames[presentCount % kKeptFrames];
    ++presentCount;
    f.width = width;
    f.height = height;
    f.number = presentCount;
    f.bitsPerPixel = bitsPerPixel == 16 ? 16 : 32;
    f.green565 = green565;
    f.converted = false;
    size_t rowBytes = static_cast<size_t>(width) * RawBytes(f);
    f.raw.resize(rowBytes * height);
    logicalWidth = width;
    logicalHeight = height;
    presentPlacement = CurrentPlacement();
    uint8_t* out = f.raw.data();
    const uint8_t* row = static_cast<const uint8_t*>(pixels);
    // When rows are packed, for example 320 pixels at 16 bits with a pitch of 640, a single copy
    // suffices. Otherwise each row is copied on its own, skipping the padding.
    if (static_cast<size_t>(pitch) == rowBytes) {
        std::memcpy(out, row, rowBytes * height);
        return;
    }
    for (int y = 0; y < height; ++y, row += pitch, out += rowBytes) std::memcpy(out, row, rowBytes);
}

// Moves the virtual clock to the next vertical blank, or to the next scheduled frame, as
// AdvanceToNextVBlank decides.
void WaitVerticalBlank() { headless::AdvanceToNextVBlank(); }

}  // namespace pf
