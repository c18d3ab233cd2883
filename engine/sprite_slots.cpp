// The 500 sprite slots and the picture loaders: a picture is looked for as a
// bitmap resource named by its full path, then as the file at that path, then
// as a bitmap resource named by its plain name.
#include <cstring>

#include "engine/el.h"
#include "platform/bmp.h"
#include "platform/platform.h"
#include "platform/surface.h"

SpriteSlot spriteSlots[kSpriteSlotCount];
COLORREF loadColorKey = 0;
int keyFromCorner = 0;

namespace {

constexpr int kMaxNameLength = 30;
constexpr COLORREF kTopLeftPixel = 0xFFFFFFFFu;  // the colour key -1
// A surface another user holds answers "still drawing"; give up after this
// many tries rather than wait for ever.
constexpr int kMaxLockTries = 1000;

const char kTooLong[] = "ファイル名またはリソース名が長すぎます";
const char kTooMany[] = "オブジェクト数が多過ぎます";
const char kNotLoaded[] = "BMPファイルを読み込めません";
const char kNoSprite[] = "スプライトを作成できません";

pf::SurfaceMemory MemoryOf(int memoryMode) {
    return memoryMode == 2 ? pf::SurfaceMemory::DriverChoice : pf::SurfaceMemory::System;
}

int FirstFreeSlot() {
    for (int i = 4; i < kSpriteSlotCount; ++i)
        if (spriteSlots[i].name[0] == '\0') return i;
    return 0;
}

void StoreName(SpriteSlot& slot, const char* name) {
    std::strncpy(slot.name, name, kSpriteNameSize - 1);
    slot.name[kSpriteNameSize - 1] = '\0';
}

bool LoadBitmapResource(const char* name, pf::Bitmap* bitmap) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!pf::FindResource(pf::ResourceType::Bitmap, name, &data, &size)) return false;
    return pf::LoadBmpFromMemory(data, size, bitmap);
}

// Writes a checked picture of the surface's size into a surface made for
// overwriting, through a device context as a copy onto it would go; every
// byte of the surface is written, the rows' padding as zeros.
void DecodeIntoSurface(pf::Surface* surface, const pf::BmpImage& image) {
    const size_t rowBytes = static_cast<size_t>(surface->width) * (surface->bitsPerPixel / 8);
    pf::RestoreSurface(surface);
    pf::DeviceContext dc;
    if (pf::GetSurfaceDC(surface, &dc) != pf::kSurfaceOk) {
        std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->height);
        return;
    }
    for (int y = 0; y < surface->height; ++y)
        std::memset(surface->pixels + static_cast<size_t>(y) * surface->pitch + rowBytes, 0,
                    static_cast<size_t>(surface->pitch) - rowBytes);
    pf::DecodeBmp(image, pf::SurfaceLayout(surface), surface->pixels, surface->pitch);
    pf::ReleaseSurfaceDC(&dc);
}

// The colour key every loader sets on a new picture.
void SetLoaderColorKey(SpriteSlot& slot) {
    COLORREF key = keyFromCorner == 1 ? kTopLeftPixel : loadColorKey;
    elDraw::SetColorKey(slot.surface, key);
    slot.colorKey = static_cast<int32_t>(key);
}

// Steps shared by LoadObject and SwapObject once the slot is chosen and named.
// Returns 1 when the picture is in the slot.
int LoadIntoSlot(const char* operation, const char* name, int slotIndex, int memoryMode,
                 bool testCopy) {
    SpriteSlot& slot = spriteSlots[slotIndex];
    char path[elSystem::kAssetPathSize];
    if (elSystem::AssetPath(name, path)) {
        pf::Surface* surface =
            elDraw::LoadBitmapSurface(directDraw, path, &slot.width, &slot.height, memoryMode);
        if (surface != nullptr) {
            slot.surface = surface;
            SetLoaderColorKey(slot);
            return 1;
        }
    }
    pf::Bitmap bitmap;
    if (!LoadBitmapResource(name, &bitmap)) return elSystem::ShowErrorBox(operation, kNotLoaded, 0);
    slot.width = static_cast<uint16_t>(bitmap.width);
    slot.height = static_cast<uint16_t>(bitmap.height);
    slot.surface = pf::CreateSurface(directDraw, bitmap.width, bitmap.height, MemoryOf(memoryMode));
    if (slot.surface == nullptr) {
        pf::FreeBitmap(&bitmap);
        return elSystem::ShowErrorBox(operation, kNotLoaded, 0);
    }
    HRESULT copied = elDraw::CopyBitmap(slot.surface, &bitmap, 0, 0, 0, 0);
    if (testCopy && copied != kDrawOk) {
        pf::FreeBitmap(&bitmap);
        return elSystem::ShowErrorBox(operation, kNotLoaded, 0);
    }
    SetLoaderColorKey(slot);
    pf::FreeBitmap(&bitmap);
    return 1;
}

}  // namespace

namespace elDraw {

void SetLoadColorKey(COLORREF color) {
    loadColorKey = color;
    keyFromCorner = 0;
}

int32_t ColorToPixel(pf::Surface* surface, COLORREF color) {
    if (surface == nullptr) return -1;
    bool probe = color != kTopLeftPixel;
    uint32_t remembered = 0;
    pf::DeviceContext dc;
    if (probe && pf::GetSurfaceDC(surface, &dc) == pf::kSurfaceOk) {
        remembered = pf::DCGetPixel(&dc, 0, 0);
        pf::DCSetPixel(&dc, 0, 0, color);
        pf::ReleaseSurfaceDC(&dc);
    }
    uint8_t* pixels = nullptr;
    int pitch = 0;
    pf::SurfaceResult locked = pf::kSurfaceStillDrawing;
    for (int tries = 0; tries < kMaxLockTries && locked == pf::kSurfaceStillDrawing; ++tries)
        locked = pf::LockSurface(surface, &pixels, &pitch);
    int32_t value = -1;
    if (locked == pf::kSurfaceOk) {
        uint32_t word;
        std::memcpy(&word, pixels, sizeof word);
        if (surface->bitsPerPixel < 32) word &= (1u << surface->bitsPerPixel) - 1;
        value = static_cast<int32_t>(word);
        pf::UnlockSurface(surface);
    }
    if (probe && pf::GetSurfaceDC(surface, &dc) == pf::kSurfaceOk) {
        pf::DCSetPixel(&dc, 0, 0, remembered);
        pf::ReleaseSurfaceDC(&dc);
    }
    return value;
}

void SetColorKey(pf::Surface* surface, COLORREF color) {
    if (surface == nullptr) return;
    int32_t pixel = ColorToPixel(surface, color);
    // A surface that cannot be locked gives no pixel value; its key stays as
    // it was rather than becoming all ones (white on a 16-bit display).
    if (pixel == -1) return;
    pf::SetSurfaceColorKey(surface, static_cast<uint32_t>(pixel));
}

HRESULT CopyBitmap(pf::Surface* surface, const pf::Bitmap* bitmap, int x, int y, int width,
                   int height) {
    if (surface == nullptr || bitmap == nullptr || bitmap->pixels == nullptr) return kDrawFailed;
    pf::RestoreSurface(surface);
    if (width == 0) width = bitmap->width;
    if (height == 0) height = bitmap->height;
    pf::DeviceContext dc;
    HRESULT result = pf::GetSurfaceDC(surface, &dc);
    if (result == pf::kSurfaceOk) {
        pf::DCStretchBitmap(&dc, 0, 0, surface->width, surface->height, bitmap, x, y, width,
                            height);
        pf::ReleaseSurfaceDC(&dc);
    }
    return result;
}

pf::Surface* LoadBitmapSurface(pf::Device* device, const char* path, uint16_t* width,
                               uint16_t* height, int memoryMode) {
    // The picture is decoded straight into the new surface's own format: the
    // same pixels a copy through a 32-bit bitmap gives, without making one.
    // The file's bytes go into one block kept for every picture, so that a
    // run of 200 pictures does not allocate and free 30 MB piece by piece.
    static pf::ByteBuffer fileBytes;
    pf::BmpImage image;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool found = pf::FindResource(pf::ResourceType::Bitmap, path, &data, &size) &&
                 pf::ParseBmp(data, size, &image);
    if (!found)
        found = pf::ReadBmpFile(path, &fileBytes) &&
                pf::ParseBmp(fileBytes.data, fileBytes.size, &image);
    if (!found) return nullptr;
    *width = static_cast<uint16_t>(image.width);
    *height = static_cast<uint16_t>(image.height);
    pf::Surface* surface =
        pf::CreateSurfaceForOverwrite(device, image.width, image.height, MemoryOf(memoryMode));
    if (surface != nullptr) DecodeIntoSurface(surface, image);
    return surface;
}

int LoadObject(const char* name, int memoryMode) {
    // No display: it failed to set up (the program is ending) or was released.
    if (directDraw == nullptr || name == nullptr) return 0;
    if (std::strlen(name) > kMaxNameLength)
        return elSystem::ShowErrorBox("elDraw::LoadObject", kTooLong, 0);
    int index = FirstFreeSlot();
    if (index == 0) return elSystem::ShowErrorBox("elDraw::LoadObject", kTooMany, 0);
    SpriteSlot& slot = spriteSlots[index];
    StoreName(slot, name);
    slot.sourceKind = 0;
    slot.memoryKind = 2;
    return LoadIntoSlot("elDraw::LoadObject", name, index, memoryMode, true) == 1 ? index : 0;
}

int SwapObject(const char* name, int slot, int memoryMode) {
    if (directDraw == nullptr || name == nullptr || slot < 0 || slot >= kSpriteSlotCount) return 0;
    if (std::strlen(name) > kMaxNameLength)
        return elSystem::ShowErrorBox("elDraw::SwapObject", kTooLong, 0);
    SpriteSlot& s = spriteSlots[slot];
    if (s.surface != nullptr) {
        pf::ReleaseSurface(s.surface);
        s.surface = nullptr;
    }
    if (s.name != name) StoreName(s, name);
    s.sourceKind = 0;
    s.memoryKind = 2;
    return LoadIntoSlot("elDraw::SwapObject", name, slot, memoryMode, false);
}

int CreateObject(int width, int height, int memoryMode) {
    if (directDraw == nullptr) return 0;
    int index = FirstFreeSlot();
    if (index == 0) return elSystem::ShowErrorBox("elDraw::CreateObject", kTooMany, 0);
    SpriteSlot& slot = spriteSlots[index];
    StoreName(slot, "*");
    slot.sourceKind = 0;
    slot.memoryKind = 2;
    slot.width = static_cast<uint16_t>(width);
    slot.height = static_cast<uint16_t>(height);
    slot.surface = pf::CreateSurface(directDraw, width, height, MemoryOf(memoryMode));
    if (slot.surface == nullptr) return elSystem::ShowErrorBox("elDraw::CreateObject", kNoSprite, 0);
    SetLoaderColorKey(slot);
    return index;
}

void ReleaseObject(int slot) {
    if (slot < 0 || slot >= kSpriteSlotCount) return;
    SpriteSlot& s = spriteSlots[slot];
    if (s.surface == nullptr) return;
    pf::ReleaseSurface(s.surface);
    s.surface = nullptr;
    s.name[0] = '\0';
    s.colorKey = 0;
    s.width = 0;
    s.height = 0;
}

void Release() {
    if (directDraw == nullptr) return;
    for (SpriteSlot& s : spriteSlots) {
        if (s.surface == nullptr) continue;
        pf::ReleaseSurface(s.surface);
        EmptySlot(s);
    }
    if (windowClipper != nullptr) pf::ReleaseClipper(windowClipper);
    windowClipper = nullptr;
    if (primarySurface != nullptr) pf::ReleaseSurface(primarySurface);
    primarySurface = nullptr;
    if (backBuffer != nullptr) pf::ReleaseSurface(backBuffer);
    backBuffer = nullptr;
    if (fullScreen != 0) {
        pf::RestoreDisplayMode();
        pf::SetCooperativeLevel(directDraw, false);
    }
    pf::ReleaseDevice(directDraw);
    directDraw = nullptr;
    blendTablesBuilt = 0;
}

}  // namespace elDraw
