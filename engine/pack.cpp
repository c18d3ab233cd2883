// Pictures from a pack file: named 16-bit pictures back to back, looked up by
// name from the start of the file on every load.
#include <cstdio>
#include <cstring>

#include "engine/el.h"
#include "platform/data_file.h"
#include "platform/surface.h"

char packFileName[256] = "";

namespace {

const char kSwapPack[] = "elDraw::SwapPack";
const char kNoPackFile[] = "パックファイル名が指定されていません";
const char kNotLoaded[] = "BMPファイルを読み込めません";
const char kNoCopy[] = "サーフェース間で展開できません";
constexpr int kNameBufferSize = 128;
constexpr int kMaxWantedName = 30;
constexpr int kCopyTries = 10;

bool ReadU16(std::FILE* f, int* value) {
    int lo = std::fgetc(f);
    if (lo == EOF) return false;
    int hi = std::fgetc(f);
    if (hi == EOF) return false;
    *value = lo | (hi << 8);
    return true;
}

// Reads a zero-terminated entry name.  False for a name that does not fit the
// 128-byte buffer or a file that ends inside it: a malformed pack.
bool ReadEntryName(std::FILE* f, char* name) {
    for (int i = 0; i < kNameBufferSize; ++i) {
        int c = std::fgetc(f);
        if (c == EOF) return false;
        name[i] = static_cast<char>(c);
        if (c == 0) return true;
    }
    return false;
}

int NotLoaded(std::FILE* f) {
    std::fclose(f);
    return elSystem::ShowErrorBox(kSwapPack, kNotLoaded, 0);
}

}  // namespace

namespace elDraw {

int SwapPack(const char* name, int slot, int memoryMode) {
    if (directDraw == nullptr || name == nullptr) return 0;
    std::FILE* f = packFileName[0] != '\0' ? pf::OpenDataFile(packFileName) : nullptr;
    if (f == nullptr) return elSystem::ShowErrorBox(kSwapPack, kNoPackFile, 0);

    // The stored names are upper case; a wanted name longer than a slot's name
    // field is looked up like any other and simply never matches.
    char wanted[kNameBufferSize];
    size_t length = std::strlen(name);
    bool wantedFits = length <= kMaxWantedName;
    std::memset(wanted, 0, sizeof wanted);
    if (wantedFits) {
        for (size_t i = 0; i < length; ++i) {
            char c = name[i];
            wanted[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    long fileSize = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) fileSize = std::ftell(f);
    if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0) return NotLoaded(f);

    int width = 0, height = 0;
    char entryName[kNameBufferSize];
    for (;;) {
        if (!ReadU16(f, &width) || !ReadU16(f, &height)) return NotLoaded(f);
        if (!ReadEntryName(f, entryName)) return NotLoaded(f);
        long pixelBytes = static_cast<long>(width) * height * 2;
        long at = std::ftell(f);
        // An entry whose pixels run past the end of the file is malformed.
        if (at < 0 || pixelBytes > fileSize - at) return NotLoaded(f);
        if (wantedFits && std::strcmp(entryName, wanted) == 0) break;
        if (std::fseek(f, pixelBytes, SEEK_CUR) != 0) return NotLoaded(f);
    }
    // A picture of no pixels makes no surface; it counts as a malformed entry.
    if (width == 0 || height == 0) return NotLoaded(f);

    if (slot >= 0 && slot < kSpriteSlotCount && spriteSlots[slot].surface != nullptr) {
        pf::ReleaseSurface(spriteSlots[slot].surface);
        spriteSlots[slot].surface = nullptr;
        spriteSlots[slot].name[0] = '\0';
    }
    int target = CreateObject(width, height, memoryMode);
    if (target == 0) {
        std::fclose(f);
        return 0;
    }
    int scratch = CreateObject(width, height, 2);
    if (scratch == 0) {
        std::fclose(f);
        return 0;
    }
    pf::Surface* work = spriteSlots[scratch].surface;
    uint8_t* pixels = nullptr;
    int pitch = 0;
    if (pf::LockSurface(work, &pixels, &pitch) != pf::kSurfaceOk) {
        std::fclose(f);
        return 0;
    }
    pitch &= ~1;
    bool wide = work->bitsPerPixel == 32;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            int p = 0;
            if (!ReadU16(f, &p)) p = 0;  // cannot happen: the size was checked
            uint32_t v = (static_cast<uint32_t>((p >> 10) & 31) << redShift5) |
                         (static_cast<uint32_t>((p >> 5) & 31) << greenShift5) |
                         (static_cast<uint32_t>(p & 31) << blueShift5);
            // Pack pictures are made for 16-bit displays; on a 32-bit one the
            // same channel values are written as whole pixels.
            if (wide) reinterpret_cast<uint32_t*>(row)[x] = v;
            else reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
        }
    }
    pf::UnlockSurface(work);
    std::fclose(f);

    SpriteSlot& t = spriteSlots[target];
    const int srcRect[4] = {0, 0, width, height};
    HRESULT copied = kDrawFailed;
    for (int tries = 0; tries < kCopyTries && copied != kDrawOk; ++tries) {
        const int dstRect[4] = {0, 0, t.width, t.height};
        copied = pf::BlitRect(t.surface, dstRect, work, srcRect);
        if (copied == kDrawSurfaceLost) RestoreSurfaces();
    }
    if (copied != kDrawOk) return elSystem::ShowErrorBox(kSwapPack, kNoCopy, 0);

    ReleaseObject(scratch);
    COLORREF key = keyFromCorner == 1 ? 0xFFFFFFFFu : loadColorKey;
    SetColorKey(t.surface, key);
    t.colorKey = static_cast<int32_t>(key);
    std::memcpy(t.name, wanted, kSpriteNameSize - 1);
    t.name[kSpriteNameSize - 1] = '\0';
    t.width = static_cast<uint16_t>(width);
    t.height = static_cast<uint16_t>(height);
    t.sourceKind = 1;
    t.memoryKind = 2;
    return target;
}

}  // namespace elDraw
