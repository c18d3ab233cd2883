// The program's own resources: a table compiled into the binary, and a second
// table that tests fill with RegisterResource.  The registered entries are
// looked at first, so a test can stand in for any compiled-in resource.
#include "platform/platform.h"

#include <array>
#include <cstdio>
#include <strings.h>

namespace pf {

namespace {

// The window icon MAIN: a 32 x 32, 24-bit bottom-up BMP file image of a small
// ship on black, made when the program is compiled.
constexpr int kIconSize = 32;
constexpr uint32_t kIconBytes = 54 + kIconSize * kIconSize * 3;

constexpr void Put32(std::array<uint8_t, kIconBytes>& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr std::array<uint8_t, kIconBytes> MakeIcon() {
    std::array<uint8_t, kIconBytes> b{};
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, kIconBytes);
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, kIconSize);
    Put32(b, 22, kIconSize);
    b[26] = 1;   // planes
    b[28] = 24;  // bits per pixel
    Put32(b, 34, kIconSize * kIconSize * 3);
    for (int y = 0; y < kIconSize; ++y) {      // y counts down from the top
        for (int x = 0; x < kIconSize; ++x) {
            int dx = x < 16 ? 15 - x : x - 16;
            bool hull = y >= 3 && y <= 27 && dx <= (y - 3) / 3;
            bool wing = y >= 17 && y <= 25 && dx <= 13 - (25 - y);
            bool flame = y >= 27 && y <= 30 && dx <= 1;
            uint8_t r = 0, g = 0, bl = 0;
            if (hull) { r = 200; g = 220; bl = 255; }
            else if (wing) { r = 60; g = 110; bl = 230; }
            else if (flame) { r = 255; g = 160; bl = 40; }
            int at = 54 + ((kIconSize - 1 - y) * kIconSize + x) * 3;
            b[at] = bl;
            b[at + 1] = g;
            b[at + 2] = r;
        }
    }
    return b;
}

constexpr std::array<uint8_t, kIconBytes> kIconMain = MakeIcon();

struct ResourceEntry {
    ResourceType type;
    const char* name;
    const uint8_t* data;
    uint32_t size;
};

const ResourceEntry kCompiledResources[] = {
    {ResourceType::Icon, "MAIN", kIconMain.data(), kIconBytes},
};

struct RegisteredEntry {
    ResourceType type;
    char name[128];
    const uint8_t* data;
    uint32_t size;
};

constexpr int kMaxRegistered = 64;
RegisteredEntry registered[kMaxRegistered];
int registeredCount;

}  // namespace

bool FindResource(ResourceType type, const char* name, const uint8_t** data, uint32_t* size) {
    if (name == nullptr) return false;
    for (int i = registeredCount - 1; i >= 0; --i) {  // the latest registration wins
        const RegisteredEntry& e = registered[i];
        if (e.type == type && strcasecmp(e.name, name) == 0) {
            if (data) *data = e.data;
            if (size) *size = e.size;
            return true;
        }
    }
    for (const ResourceEntry& e : kCompiledResources) {
        if (e.type == type && strcasecmp(e.name, name) == 0) {
            if (data) *data = e.data;
            if (size) *size = e.size;
            return true;
        }
    }
    return false;
}

// The data stays the caller's; it must live until ClearRegisteredResources.
// Names longer than 127 bytes, and entries past the 64th, are not kept.
void RegisterResource(ResourceType type, const char* name, const uint8_t* data, uint32_t size) {
    if (name == nullptr || registeredCount == kMaxRegistered) return;
    int n = std::snprintf(nullptr, 0, "%s", name);
    if (n < 0 || n >= static_cast<int>(sizeof registered[0].name)) return;
    RegisteredEntry& e = registered[registeredCount++];
    e.type = type;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.data = data;
    e.size = size;
}

void ClearRegisteredResources() { registeredCount = 0; }

}  // namespace pf
