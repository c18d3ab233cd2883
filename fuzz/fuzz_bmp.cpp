// Fuzz target: the BMP reader, on files and on the header-less resource form,
// both into its 32-bit bitmap and straight into a 16-bit display layout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::Bitmap bitmap;
    if (pf::LoadBmpFromMemory(data, size, &bitmap)) {
        // Touch the first and the last pixel so that a picture smaller than
        // its claimed size shows up as an overread.
        volatile uint32_t sink = 0;
        if (bitmap.width > 0 && bitmap.height > 0) {
            sink = bitmap.pixels[0];
            sink = bitmap.pixels[static_cast<size_t>(bitmap.width) * bitmap.height - 1];
        }
        (void)sink;
        pf::FreeBitmap(&bitmap);
    }
    pf::BmpImage image;
    if (pf::ParseBmp(data, size, &image)) {
        // A block of exactly the picture's size: a row written past it, or a
        // read past the file, is caught by the sanitizers.
        std::vector<uint16_t> pixels(static_cast<size_t>(image.width) * image.height);
        pf::PixelLayout layout;
        layout.bytesPerPixel = 2;
        layout.redShift = 11;
        layout.redBits = 5;
        layout.greenShift = 5;
        layout.greenBits = 6;
        layout.blueShift = 0;
        layout.blueBits = 5;
        pf::DecodeBmp(image, layout, reinterpret_cast<uint8_t*>(pixels.data()), image.width * 2);
    }
    return 0;
}
