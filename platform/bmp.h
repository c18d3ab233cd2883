// The BMP reader: Windows bitmap files (and the same image without its file
// header, as bitmap resources hold it) of 1, 4, 8, 24 or 32 bits per pixel,
// uncompressed, bottom-up or top-down.  Every header field is checked against
// the size of the data before it is used; anything truncated, oversized or
// malformed is a failed load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pf {

// A decoded picture: width x height pixels of 0x00RRGGBB, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    uint32_t* pixels = nullptr;
};

// Largest side we accept, and the largest picture in pixels, so that a
// hostile header never asks for a huge block.
inline constexpr int kBmpMaxSide = 16384;
inline constexpr int64_t kBmpMaxPixels = int64_t{16} * 1024 * 1024;
// Largest file we read into memory.
inline constexpr int64_t kBmpMaxFileBytes = int64_t{256} * 1024 * 1024;

bool LoadBmpFromMemory(const uint8_t* data, size_t size, Bitmap* out);
bool LoadBmpFromFile(const char* path, Bitmap* out);
void FreeBitmap(Bitmap* bitmap);

}  // namespace pf
