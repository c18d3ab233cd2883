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

// Decoding in two steps, for a caller that wants the pixels in a format of its
// own (a display surface's) without a 32-bit copy in between: ParseBmp checks
// the picture and finds its rows, DecodeBmp writes them out.
struct BmpImage {
    int width = 0;
    int height = 0;
    // What the decoder needs; rows points into the data given to ParseBmp,
    // which must outlive the image.
    int bitsPerPixel = 0;
    bool topDown = false;
    bool bitFields = false;
    uint32_t masks[3] = {};
    uint32_t palette[256] = {};  // 0x00RRGGBB
    const uint8_t* rows = nullptr;
    size_t stride = 0;
};

// Where each channel of a decoded pixel goes: its 8-bit value cut (or widened
// by shifting) to `bits` and placed at `shift`.  Pixels are 2 or 4 bytes.
struct PixelLayout {
    int bytesPerPixel = 4;
    int redShift = 16, redBits = 8;
    int greenShift = 8, greenBits = 8;
    int blueShift = 0, blueBits = 8;
};
// The layout of Bitmap: 0x00RRGGBB.
inline constexpr PixelLayout kLayoutRgb32{};

// Checks every field as LoadBmpFromMemory does; false leaves *out empty.
bool ParseBmp(const uint8_t* data, size_t size, BmpImage* out);
// Writes the picture, top row first, into width x height pixels of the
// layout, rows `pitch` bytes apart.
void DecodeBmp(const BmpImage& image, const PixelLayout& layout, uint8_t* pixels, int pitch);
// Bytes read from a file, in a block that later reads reuse: it grows when a
// file is larger and is never shrunk, so a run of pictures allocates once.
struct ByteBuffer {
    uint8_t* data = nullptr;
    size_t size = 0;      // bytes of the last read
    size_t capacity = 0;  // bytes the block holds
};
// Reads a whole file of at most kBmpMaxFileBytes into the buffer; false
// (size 0) when it cannot be read whole.
bool ReadBmpFile(const char* path, ByteBuffer* buffer);
void FreeByteBuffer(ByteBuffer* buffer);

}  // namespace pf
