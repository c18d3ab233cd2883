// The display set-up: device, cooperative level, display mode, the primary
// surface, the back buffer, the clipper of the windowed profiles, the four
// internal slots, the pixel format and the 16-bit tables; and the restore of
// every surface and picture after the display was lost.
#include <cstring>

#include "engine/el.h"
#include "platform/platform.h"
#include "platform/surface.h"

pf::Device* directDraw = nullptr;
pf::Surface* primarySurface = nullptr;
pf::Surface* backBuffer = nullptr;
pf::Clipper* windowClipper = nullptr;
int displayWidth = 0;
int displayHeight = 0;
uint16_t redShift = 0, greenShift = 0, blueShift = 0;
int32_t redMax = 0, greenMax = 0, blueMax = 0;
uint16_t redShift5 = 0, greenShift5 = 0, blueShift5 = 0;
PixelSplit pixelSplitTable[65536];
uint16_t addBlendTable[3][32][32];
int blendTablesBuilt = 0;
Rect presentSrcRect = {0, 0, 0, 0};
Rect presentDstRect = {0, 0, 0, 0};

namespace {

const char kScreen[] = "elDraw::Screen";

// The internal slots, in the order they are made.
struct InternalSlot {
    const char* name;
    const char* failure;
};
const InternalSlot kInternalSlots[4] = {
    {"内部用１", "Bufferスプライトが生成できません"},
    {"内部用２", "Screenスプライトが生成できません"},
    {"内部用３", "Fontスプライトが生成できません"},
    {"内部用４", "Fontバッファスプライトが生成できません"},
};

// Where each surface lives for a memory mode of elDraw::Screen.
struct MemoryPlacement {
    pf::SurfaceMemory screen;     // primary surface and back buffer
    pf::SurfaceMemory slots01;    // slots 0 and 1
    pf::SurfaceMemory slots23;    // slots 2 and 3
};
constexpr MemoryPlacement kPlacementMode1 = {pf::SurfaceMemory::DriverChoice,
                                             pf::SurfaceMemory::DriverChoice,
                                             pf::SurfaceMemory::System};
constexpr MemoryPlacement kPlacementMode3 = {pf::SurfaceMemory::DriverChoice,
                                             pf::SurfaceMemory::System, pf::SurfaceMemory::System};
constexpr MemoryPlacement kPlacementOther = {pf::SurfaceMemory::System, pf::SurfaceMemory::System,
                                             pf::SurfaceMemory::System};

int Fail(const char* message) {
    // A display that could not be set up cannot show a frame: after the box the
    // program ends through the ordinary shutdown (which posts the close), and
    // every later drawing call finds no display and does nothing.
    int result = elSystem::ShowErrorBox(kScreen, message, 0);
    elSystem::Shutdown();
    return result;
}

// Shifts a mask right to its lowest set bit: the shift and the largest value.
void MeasureChannel(uint32_t mask, uint16_t* shift, int32_t* max) {
    uint16_t n = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++n;
    }
    *shift = n;
    *max = static_cast<int32_t>(mask);
}

void BuildBlendTables() {
    std::memset(pixelSplitTable, 0, sizeof pixelSplitTable);
    int countR = redMax == 63 ? 64 : 32;
    int countG = greenMax == 63 ? 64 : 32;
    int countB = blueMax == 63 ? 64 : 32;
    for (int r = 0; r < countR; ++r) {
        for (int g = 0; g < countG; ++g) {
            for (int b = 0; b < countB; ++b) {
                // Blue is taken to sit at bit 0, as in both 16-bit formats.
                unsigned index = ((static_cast<unsigned>(r) << redShift) +
                                  (static_cast<unsigned>(g) << greenShift) +
                                  static_cast<unsigned>(b)) & 0xFFFFu;
                PixelSplit& e = pixelSplitTable[index];
                e.red = static_cast<uint8_t>(countR == 64 ? r >> 1 : r);
                e.green = static_cast<uint8_t>(countG == 64 ? g >> 1 : g);
                e.blue = static_cast<uint8_t>(countB == 64 ? b >> 1 : b);
            }
        }
    }
    const uint16_t shifts[3] = {redShift5, greenShift5, blueShift5};
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 32; ++s)
            for (int d = 0; d < 32; ++d) {
                int sum = s + d > 31 ? 31 : s + d;
                addBlendTable[c][s][d] = static_cast<uint16_t>(sum << shifts[c]);
            }
    blendTablesBuilt = 1;
}

// Restores a surface that reports itself lost.
HRESULT RestoreIfLost(pf::Surface* surface, HRESULT last) {
    if (surface != nullptr && pf::IsSurfaceLost(surface)) return pf::RestoreSurface(surface);
    return last;
}

// The restore can be reached again from inside itself (a pack reload whose copy
// meets a lost surface restores before it retries).  At this depth it brings
// the surfaces back but loads no picture, so it calls no loader and the
// nesting ends there.
constexpr int kMaxRestoreDepth = 2;
int restoreDepth = 0;

}  // namespace

namespace elDraw {

int GetDisplayDepth() { return pf::DisplayDepth(); }

int EnumDeviceCallback(int deviceIndex, const char*, const char*, void* context) {
    pf::Device** kept = static_cast<pf::Device**>(context);
    pf::Device* device = pf::CreateDevice(deviceIndex);
    if (device == nullptr) return 1;
    const pf::DeviceInfo* info = pf::GetDeviceInfo(deviceIndex);
    if (info != nullptr && info->has3D && info->textureSurfaces) {
        *kept = device;
        return 0;
    }
    pf::ReleaseDevice(device);
    *kept = nullptr;
    return 1;
}

int Screen(int width, int height, int memoryMode) {
    // 1.
    directDraw = nullptr;
    primarySurface = nullptr;
    backBuffer = nullptr;
    windowClipper = nullptr;
    blendTablesBuilt = 0;
    displayWidth = width;
    displayHeight = height;
    SetClip(0, 0, width, height);

    const MemoryPlacement& place = memoryMode == 1   ? kPlacementMode1
                                   : memoryMode == 3 ? kPlacementMode3
                                                     : kPlacementOther;

    // 2. The first device with 3D hardware and texture surfaces, else the
    // primary display driver.
    for (int i = 0; i < pf::DeviceCount(); ++i) {
        const pf::DeviceInfo* info = pf::GetDeviceInfo(i);
        if (info == nullptr) continue;
        if (EnumDeviceCallback(i, info->description, info->driverName, &directDraw) == 0) break;
    }
    if (directDraw == nullptr) directDraw = pf::CreateDevice(-1);
    if (directDraw == nullptr) return Fail("DirectDrawが使用できません");

    // 3.
    if (!pf::SetCooperativeLevel(directDraw, fullScreen != 0))
        return Fail("フルスクリーン化できません");

    // 4.
    if (fullScreen != 0) {
        if (!pf::SetDisplayMode(width, height, GetDisplayDepth())) {
            return Fail("解像度が変更できません");
        }
        directDraw->modeChanged = true;
    }

    // 5, 6.
    primarySurface = pf::CreatePrimarySurface(directDraw, width, height, place.screen);
    if (primarySurface == nullptr) return Fail("表画面が生成できません");
    backBuffer = pf::CreateSurface(directDraw, width, height, place.screen);
    if (backBuffer == nullptr) return Fail("裏画面が生成できません");

    // 7.
    if (fullScreen == 0) {
        windowClipper = pf::CreateClipper(directDraw);
        if (windowClipper == nullptr) return Fail("クリップが生成できません");
        if (!pf::ClipperSetWindow(windowClipper))
            return Fail("クリップにウィンドウハンドルを設定できません");
        if (pf::AttachClipper(primarySurface, windowClipper) != pf::kSurfaceOk)
            return Fail("表画面をクリップできません");
    }

    // 8.
    for (int i = 0; i < 4; ++i) {
        pf::SurfaceMemory memory = i < 2 ? place.slots01 : place.slots23;
        pf::Surface* surface = pf::CreateSurface(directDraw, width, height, memory);
        if (surface == nullptr) return Fail(kInternalSlots[i].failure);
        SetColorKey(surface, 0);
        SpriteSlot& slot = spriteSlots[i];
        slot.surface = surface;
        std::strncpy(slot.name, kInternalSlots[i].name, kSpriteNameSize - 1);
        slot.name[kSpriteNameSize - 1] = '\0';
        slot.sourceKind = 0;
        slot.memoryKind = 2;
        slot.colorKey = 0;
        slot.width = static_cast<uint16_t>(width);
        slot.height = static_cast<uint16_t>(height);
    }

    // 9.  A format without colour masks (a palette display) cannot be drawn
    // on by this engine and counts as a failed query.
    pf::PixelFormat format;
    if (!pf::GetSurfacePixelFormat(backBuffer, &format) || format.redMask == 0 ||
        format.greenMask == 0 || format.blueMask == 0)
        return Fail("ピクセル情報が取得できません");
    MeasureChannel(format.redMask, &redShift, &redMax);
    MeasureChannel(format.greenMask, &greenShift, &greenMax);
    MeasureChannel(format.blueMask, &blueShift, &blueMax);
    redShift5 = static_cast<uint16_t>(redShift + (redMax == 63 ? 1 : 0));
    greenShift5 = static_cast<uint16_t>(greenShift + (greenMax == 63 ? 1 : 0));
    blueShift5 = static_cast<uint16_t>(blueShift + (blueMax == 63 ? 1 : 0));

    // 10.
    if (GetDisplayDepth() == 16) BuildBlendTables();

    // 11.
    for (int i = 4; i < kSpriteSlotCount; ++i) EmptySlot(spriteSlots[i]);

    // 12.
    presentSrcRect = {0, 0, width, height};
    presentDstRect = {windowX, windowY, windowX + width, windowY + height};

    // 13, 14.  Without sound the program runs silent, so the result is not used.
    elSound::Init();
    elSound::InitMidi();
    elSystem::InitWaitsAndInput();
    InitText();
    elSystem::InitJoystick();
    if (confineCursor != 0) elSystem::ConfineCursor();
    return 1;
}

HRESULT RestoreSurfaces() {
    if (directDraw == nullptr || primarySurface == nullptr) return kDrawFailed;
    bool reload = restoreDepth < kMaxRestoreDepth;
    ++restoreDepth;
    HRESULT last = pf::RestoreSurface(primarySurface);
    last = RestoreIfLost(backBuffer, last);
    for (int i = 0; i < 4; ++i) last = RestoreIfLost(spriteSlots[i].surface, last);
    for (int i = 4; i < kSpriteSlotCount; ++i) {
        SpriteSlot& slot = spriteSlots[i];
        if (slot.name[0] == '\0' || slot.surface == nullptr) continue;
        last = RestoreIfLost(slot.surface, last);
        if (!reload || std::strcmp(slot.name, "*") == 0) continue;
        SetLoadColorKey(static_cast<COLORREF>(slot.colorKey));
        // The loaders take the name from the slot they may clear; give them a copy.
        char name[kSpriteNameSize];
        std::memcpy(name, slot.name, sizeof name);
        if (slot.sourceKind == 1) SwapPack(name, i, slot.memoryKind);
        else SwapObject(name, i, slot.memoryKind);
    }
    --restoreDepth;
    return last;
}

}  // namespace elDraw
