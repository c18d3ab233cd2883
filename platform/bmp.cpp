// BMP decoding with every field checked before use.  Palette indices past the
// palette read as black rather than out of the table.
#include "platform/bmp.h"
#include "platform/data_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pf {

namespace {

// Little-endian reads with no bounds check of their own, so every caller first makes sure the 2 or
// 4 bytes lie inside the data.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// The same bits as U32 read as signed, so that a negative height in the info header survives to
// mark a top-down picture.
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr size_t kFileHeaderBytes = 14;

// A zero mask would run the loop to 32; MaskedChannel returns before calling it with zero.
int LowestBit(uint32_t mask) {
    int shift = 0;
    while (shift < 32 && (mask & (1u << shift)) == 0) ++shift;
    return shift;
}

// Extracts a channel by its mask and widens it to 8 bits.
uint32_t MaskedChannel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = LowestBit(mask);
    uint32_t field = (value & mask) >> shift;
    uint32_t top = mask >> shift;
    // The field is scaled to 0..255 with rounding; e.g. a mask of 0x7C00 gives shift 10 and top
    // 31, so field 31 becomes 255 and field 16 becomes (4080 + 15) / 31 = 132.
    return top == 0 ? 0 : (field * 255u + top / 2) / top;
}

uint32_t ChannelFrom8(uint32_t value8, int bits) {
    if (bits <= 0) return 0;
    // Widening shifts left and narrowing drops low bits; e.g. 200 at 5 bits is 200 >> 3 = 25.
    if (bits >= 8) return value8 << (bits - 8);
    return value8 >> (8 - bits);
}

// Checks the image whose info header starts at data[headerAt]; pixelsAt is
// where the file header says the pixels start (0: right after the palette).
bool Parse(const uint8_t* data, size_t size, size_t headerAt, size_t pixelsAt, BmpImage* out) {
    // Comparing headerAt with size first keeps size - headerAt from wrapping.
    if (headerAt > size || size - headerAt < 4) return false;
    const uint8_t* h = data + headerAt;
    uint32_t headerSize = U32(h);
    // 12 is the core header; any other must hold at least the 40-byte fields read below, and
    // longer headers are read through those same first 40 bytes.
    if (headerSize != 12 && headerSize < 40) return false;
    // Once the whole info header fits, every read at h + 4 to h + 51 below is in bounds, because
    // masks are read from the header only when it is at least 52 bytes.
    if (headerSize > size - headerAt) return false;

    int64_t width, height;
    int bpp;
    uint32_t compression = kCompressionNone;
    uint32_t colorsUsed = 0;
    size_t paletteEntryBytes = 4;
    uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    size_t afterHeader = headerAt + headerSize;
    if (headerSize == 12) {
        width = U16(h + 4);
        // The core header's fields are 16 bits; the height goes through int16_t so a negative
        // value still marks top-down rows.
        height = static_cast<int16_t>(U16(h + 6));
        if (U16(h + 8) != 1) return false;
        bpp = U16(h + 10);
        paletteEntryBytes = 3;
    } else {
        width = I32(h + 4);
        height = I32(h + 8);
        if (U16(h + 12) != 1) return false;
        bpp = U16(h + 14);
        compression = U32(h + 16);
        colorsUsed = U32(h + 32);
        if (compression == kCompressionBitFields) {
            if (headerSize >= 52) {
                masks[0] = U32(h + 40);
                masks[1] = U32(h + 44);
                masks[2] = U32(h + 48);
            } else {
                // A 40-byte header keeps its three masks in the 12 bytes after it, which moves the
                // palette and default pixel start along.
                if (size - afterHeader < 12 || afterHeader > size) return false;
                masks[0] = U32(data + afterHeader);
                masks[1] = U32(data + afterHeader + 4);
                masks[2] = U32(data + afterHeader + 8);
                afterHeader += 12;
            }
        }
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (compression == kCompressionBitFields) {
        // Bit fields are taken only at 32 bits per pixel, and a zero mask is rejected so every
        // channel has bits to extract.
        if (bpp != 32 || masks[0] == 0 || masks[1] == 0 || masks[2] == 0) return false;
    } else if (compression != kCompressionNone) {
        return false;  // run-length packed pictures are not read
    }
    bool topDown = height < 0;
    // Held in int64_t, so negating the most negative 32-bit height cannot overflow.
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide) return false;
    // Both sides are at most kBmpMaxSide here, so the product fits in int64_t.
    if (width * height > kBmpMaxPixels) return false;

    // Palette.
    uint32_t paletteCount = 0;
    if (bpp <= 8) {
        uint32_t full = 1u << bpp;
        paletteCount = colorsUsed == 0 ? full : colorsUsed;
        // A colour count above what the indices can address is refused, which also keeps writes
        // within the 256-entry palette.
        if (paletteCount > full) return false;
        if (afterHeader > size) return false;
        // Division rather than multiplying paletteCount by the entry size, so a huge count cannot
        // overflow the check.
        if ((size - afterHeader) / paletteEntryBytes < paletteCount) return false;
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const uint8_t* e = data + afterHeader + i * paletteEntryBytes;
            // Entries are stored blue, green, red (and a fourth byte in the 4-byte form), packed
            // here as 0x00RRGGBB.
            out->palette[i] = (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
        }
        // DecodeRow looks up any index up to 2^bpp - 1 without a check, so the entries past the
        // count must hold zero.
        for (uint32_t i = paletteCount; i < 256; ++i) out->palette[i] = 0;
        afterHeader += paletteCount * paletteEntryBytes;
    }

    // Rows are padded to 4 bytes; e.g. 10 pixels at 24 bits is 240 bits, (240 + 31) / 32 = 8
    // words, 32 bytes.
    int64_t stride = ((width * bpp + 31) / 32) * 4;
    // A pixelsAt of 0 comes only from the resource form, whose pixels follow the palette directly.
    size_t start = pixelsAt != 0 ? pixelsAt : afterHeader;
    if (start < afterHeader || start > size) return false;
    // Every padded row must lie inside the data, so DecodeBmp reads without further checks.
    if (static_cast<int64_t>(size - start) < stride * height) return false;

    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->bitsPerPixel = bpp;
    out->topDown = topDown;
    out->bitFields = compression == kCompressionBitFields;
    for (int i = 0; i < 3; ++i) out->masks[i] = masks[i];
    // No pixels are copied: the image refers into the caller's data.
    out->rows = data + start;
    out->stride = static_cast<size_t>(stride);
    return true;
}

// One file row into one row of pixels of Pixel's size; part[c][v] is the
// 8-bit value v of channel c (red, green, blue) placed in the layout.
template <typename Pixel>
void DecodeRow(const BmpImage& image, const uint8_t* src, Pixel* dst, const uint32_t (&part)[3][256],
               const uint32_t* palette) {
    const int w = image.width;
    switch (image.bitsPerPixel) {
        case 1:
            // Most significant bit first; e.g. x = 10 reads byte 1 shifted right by 5.
            for (int x = 0; x < w; ++x) dst[x] = static_cast<Pixel>(palette[(src[x >> 3] >> (7 - (x & 7))) & 1]);
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = static_cast<Pixel>(palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]);
            break;
        case 8:
            for (int x = 0; x < w; ++x) dst[x] = static_cast<Pixel>(palette[src[x]]);
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = src + x * 3;
                // Stored blue, green, red, so p[2] is red.
                dst[x] = static_cast<Pixel>(part[0][p[2]] | part[1][p[1]] | part[2][p[0]]);
            }
            break;
        default:
            for (int x = 0; x < w; ++x) {
                const uint32_t v = U32(src + x * 4);
                if (image.bitFields) {
                    // MaskedChannel already yields 0..255; the mask keeps the index inside the
                    // table regardless.
                    dst[x] = static_cast<Pixel>(part[0][MaskedChannel(v, image.masks[0]) & 0xFF] |
                                                part[1][MaskedChannel(v, image.masks[1]) & 0xFF] |
                                                part[2][MaskedChannel(v, image.masks[2]) & 0xFF]);
                } else {
                    // Without bit fields the word is 0x00RRGGBB and its top byte is ignored.
                    dst[x] = static_cast<Pixel>(part[0][(v >> 16) & 0xFF] | part[1][(v >> 8) & 0xFF] |
                                                part[2][v & 0xFF]);
                }
            }
            break;
    }
}

}  // namespace

bool ParseBmp(const uint8_t* data, size_t size, BmpImage* out) {
    if (out == nullptr) return false;
    *out = BmpImage{};
    // Four bytes are needed for both the magic and the info header size of the resource form.
    if (data == nullptr || size < 4) return false;
    bool ok;
    if (data[0] == 'B' && data[1] == 'M') {
        // The file header plus the info header's size field.
        if (size < kFileHeaderBytes + 4) return false;
        uint32_t offBits = U32(data + 10);
        // An offset of 0 or inside the headers is malformed.
        if (offBits < kFileHeaderBytes + 12 || offBits > size) return false;
        ok = Parse(data, size, kFileHeaderBytes, offBits, out);
    } else {
        // A bitmap resource: the same image without its file header.
        ok = Parse(data, size, 0, 0, out);
    }
    // Parse may have filled the palette before failing, so the image is emptied again.
    if (!ok) *out = BmpImage{};
    return ok;
}

// The caller supplies height rows of width pixels of layout.bytesPerPixel each, pitch bytes apart.
void DecodeBmp(const BmpImage& image, const PixelLayout& layout, uint8_t* pixels, int pitch) {
    if (image.rows == nullptr || pixels == nullptr) return;
    // Every picture goes through here at start-up, so the per-pixel work is a
    // table lookup per channel: each 8-bit value is placed in the layout once
    // per picture, and so is each palette entry.
    uint32_t part[3][256];
    const int shift[3] = {layout.redShift, layout.greenShift, layout.blueShift};
    const int bits[3] = {layout.redBits, layout.greenBits, layout.blueBits};
    for (int c = 0; c < 3; ++c)
        for (uint32_t v = 0; v < 256; ++v) part[c][v] = ChannelFrom8(v, bits[c]) << shift[c];
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        const uint32_t rgb = image.palette[i];
        // Palette entries are converted to the layout once, so indexed rows need a single lookup
        // per pixel.
        palette[i] = part[0][(rgb >> 16) & 0xFF] | part[1][(rgb >> 8) & 0xFF] | part[2][rgb & 0xFF];
    }
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* src = image.rows + image.stride * static_cast<size_t>(row);
        // A bottom-up file stores the lowest row first, so file row 0 goes to the last output row.
        const int y = image.topDown ? row : image.height - 1 - row;
        uint8_t* dst = pixels + static_cast<ptrdiff_t>(y) * pitch;
        // Any bytesPerPixel other than 2 is written as 4-byte pixels.
        if (layout.bytesPerPixel == 2)
            DecodeRow(image, src, reinterpret_cast<uint16_t*>(dst), part, palette);
        else
            DecodeRow(image, src, reinterpret_cast<uint32_t*>(dst), part, palette);
    }
}

bool LoadBmpFromMemory(const uint8_t* data, size_t size, Bitmap* out) {
    if (out == nullptr) return false;
    *out = Bitmap{};
    BmpImage image;
    if (!ParseBmp(data, size, &image)) return false;
    uint32_t* pixels = static_cast<uint32_t*>(
        std::malloc(static_cast<size_t>(image.width) * image.height * sizeof(uint32_t)));
    if (pixels == nullptr) return false;
    DecodeBmp(image, kLayoutRgb32, reinterpret_cast<uint8_t*>(pixels),
              image.width * static_cast<int>(sizeof(uint32_t)));
    out->width = image.width;
    out->height = image.height;
    out->pixels = pixels;
    return true;
}

bool ReadBmpFile(const char* path, ByteBuffer* buffer) {
    if (buffer == nullptr) return false;
    buffer->size = 0;
    if (path == nullptr) return false;
    std::FILE* f = OpenDataFile(path);
    if (f == nullptr) return false;
    bool ok = false;
    long size = -1;
    // A failed ftell gives -1, and an empty file gives 0; both are refused below.
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size > 0 && size <= kBmpMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0) {
        // The block only grows; a smaller file reuses it as it is.
        if (static_cast<size_t>(size) > buffer->capacity) {
            // The old bytes are not needed, so nothing is copied across.
            std::free(buffer->data);
            buffer->data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
            // A failed malloc leaves capacity 0, so the next call tries to allocate again.
            buffer->capacity = buffer->data != nullptr ? static_cast<size_t>(size) : 0;
        }
        // A short read leaves size at 0 and returns false; the block is kept for reuse.
        if (buffer->data != nullptr && static_cast<size_t>(size) <= buffer->capacity &&
            std::fread(buffer->data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size)) {
            buffer->size = static_cast<size_t>(size);
            ok = true;
        }
    }
    std::fclose(f);
    return ok;
}

void FreeByteBuffer(ByteBuffer* buffer) {
    if (buffer == nullptr) return;
    std::free(buffer->data);
    *buffer = ByteBuffer{};
}

bool LoadBmpFromFile(const char* path, Bitmap* out) {
    if (out == nullptr) return false;
    *out = Bitmap{};
    ByteBuffer file;
    // The file buffer is freed whether or not the load succeeded; out owns only the malloc'd
    // pixels.
    const bool ok = ReadBmpFile(path, &file) && LoadBmpFromMemory(file.data, file.size, out);
    FreeByteBuffer(&file);
    return ok;
}

void FreeBitmap(Bitmap* bitmap) {
    if (bitmap == nullptr) return;
    // The pixels come from malloc in LoadBmpFromMemory, so free releases them; the cleared bitmap
    // can be freed again harmlessly.
    std::free(bitmap->pixels);
    *bitmap = Bitmap{};
}

}  // namespace pf
