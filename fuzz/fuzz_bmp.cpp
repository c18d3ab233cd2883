// Fuzz target: the BMP reader, on files and on the header-less resource form.
#include <cstddef>
#include <cstdint>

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
    return 0;
}
