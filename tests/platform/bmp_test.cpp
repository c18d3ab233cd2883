// The BMP reader: every depth and row order it reads, and a table of malformed
// files that must each fail cleanly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/bmp.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "platform/surface.h"

namespace {

// Builds BMP files in memory from a list of 0x00RRGGBB colours and checks them against the
// reader's entry points: LoadBmpFromMemory and LoadBmpFromFile, which give a 32-bit Bitmap, and
// ParseBmp with DecodeBmp, which write straight into a surface. MakeBmp writes the headers, a
// palette and rows padded to four bytes, bottom row first unless top-down. AddStandardMasks turns
// its 32-bit output into a bit-field file. One good 8-bit 4 x 3 file is damaged in turn by each
// entry of kDamages, and both the loader and the parser must refuse every result. The surface test
// compares the decoded pixels with a copy of the loaded picture, in each of three display formats.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
// Little-endian, like every BMP field. The vector must already reach at + 3, because indexing does
// not grow it.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Turns a 32-bit file of MakeBmp into one with bit fields in the order B, G, R
// from the low byte: the standard layout, with the masks written out after
// the header.
void AddStandardMasks(std::vector<uint8_t>& file) {
    // Offset 14 + 16 is the compression field of the 40-byte info header, and 3 selects bit
    // fields. This assumes a file header and an empty palette, which a 32-bit MakeBmp file has.
    Put32(file, 14 + 16, 3);
    std::vector<uint8_t> masks(12);
    Put32(masks, 0, 0x00FF0000);
    Put32(masks, 4, 0x0000FF00);
    Put32(masks, 8, 0x000000FF);
    // The 12 mask bytes go straight after the info header, so the pixels move from offset 54 to 66
    // and the offset at 10 must follow them.
    file.insert(file.begin() + 14 + 40, masks.begin(), masks.end());
    Put32(file, 10, 14 + 40 + 12);
}

// A picture given as 0x00RRGGBB, top row first, written at `bpp` bits: the
// palette depths use the distinct colours in order of appearance.
struct BmpSpec {
    int width, height, bpp;
    bool topDown = false;
    bool fileHeader = true;
    // Must hold width * height colours, row by row, top row first.
    const uint32_t* pixels = nullptr;
};

std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
    std::vector<uint32_t> palette;
    // Only the palette depths get a palette. It lists the distinct colours in order of first
    // appearance, so a colour's index is its rank among them. kManyColours has 12 colours, which
    // fits 4 bits (16 entries).
    if (s.bpp <= 8) {
        for (int i = 0; i < s.width * s.height; ++i) {
            bool known = false;
            for (uint32_t c : palette) known = known || c == s.pixels[i];
            if (!known) palette.push_back(s.pixels[i]);
        }
        // Pads with black to the full 2^bpp entries, so 8 bpp always carries 1024 palette bytes.
        palette.resize(size_t{1} << s.bpp, 0);
    }
    // Rows are rounded up to whole 32-bit words. A 3-wide 24-bit row uses 9 bytes and takes (72 +
    // 31) / 32 * 4 = 12. A 3-wide 1-bit row takes 4.
    size_t stride = ((s.width * s.bpp + 31) / 32) * 4;
    size_t head = s.fileHeader ? 14 : 0;
    // Pixels follow the optional file header, the 40-byte info header and the palette. For 8 bpp
    // with a file header that is 14 + 40 + 1024 = 1078.
    size_t offBits = head + 40 + palette.size() * 4;
    // Zero-filled, so the row padding is zero and the 1- and 4-bit pixels can be ORed into their
    // bytes.
    std::vector<uint8_t> v(offBits + stride * s.height, 0);
    if (s.fileHeader) {
        v[0] = 'B';
        v[1] = 'M';
        Put32(v, 2, static_cast<uint32_t>(v.size()));
        Put32(v, 10, static_cast<uint32_t>(offBits));
    }
    Put32(v, head, 40);
    Put32(v, head + 4, static_cast<uint32_t>(s.width));
    // A negative height marks a top-down file. The compression (head + 16) and colours-used (head
    // + 32) fields stay zero.
    Put32(v, head + 8, static_cast<uint32_t>(s.topDown ? -s.height : s.height));
    Put16(v, head + 12, 1);
    Put16(v, head + 14, static_cast<uint32_t>(s.bpp));
    // 0x00RRGGBB written little-endian gives the B, G, R, 0 byte order of a palette entry.
    for (size_t i = 0; i < palette.size(); ++i) Put32(v, head + 40 + 4 * i, palette[i]);
    for (int y = 0; y < s.height; ++y) {
        // A bottom-up file stores the picture's top row last.
        int fileRow = s.topDown ? y : s.height - 1 - y;
        uint8_t* row = v.data() + offBits + stride * fileRow;
        for (int x = 0; x < s.width; ++x) {
            uint32_t c = s.pixels[y * s.width + x];
            // Stays 0 for 24 and 32 bits, where the colour is written directly.
            uint32_t index = 0;
            for (size_t i = 0; i < palette.size(); ++i)
                if (palette[i] == c) {
                    index = static_cast<uint32_t>(i);
                    break;
                }
            switch (s.bpp) {
                // The leftmost pixel sits in the high bit: x = 0 shifts by 7, and x = 7 by 0.
                case 1: row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8)); break;
                // An even x takes the high nibble and an odd x the low one.
                case 4: row[x / 2] |= static_cast<uint8_t>(index << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = static_cast<uint8_t>(index); break;
                case 24:
                    // Bytes B, G, R from the low byte up. The 32-bit case below adds the zero top
                    // byte.
                    row[3 * x] = static_cast<uint8_t>(c);
                    row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
                    row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
                    break;
                case 32:
                    for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<uint8_t>(c >> (8 * i));
                    break;
            }
        }
    }
    return v;
}

// Two colours, so the picture fits a 1-bit palette.
const uint32_t kTwoColours[] = {0xFF0000, 0x000000, 0x000000, 0xFF0000, 0xFF0000, 0x000000,
                                0x000000, 0xFF0000, 0xFF0000};  // 3 x 3
// Twelve distinct colours, so the picture needs 4 bits, and 3 bytes a pixel at 24 bits.
const uint32_t kManyColours[] = {0x102030, 0xFFFFFF, 0x00FF00, 0x0000FF, 0x123456,
                                 0xABCDEF, 0x000000, 0x808080, 0x654321, 0xFF00FF,
                                 0x00FFFF, 0x777777};  // 4 x 3 (and 12 x 1)

// The Bitmap must hold 0x00RRGGBB values row by row, top row first, whatever the file's row order.
void ExpectPixels(const pf::Bitmap& b, const uint32_t* want, int w, int h) {
    ASSERT_EQ(b.width, w);
    ASSERT_EQ(b.height, h);
    for (int i = 0; i < w * h; ++i) EXPECT_EQ(b.pixels[i], want[i]) << "pixel " << i;
}

TEST(BmpReader, ReadsEveryDepthInBothRowOrders) {
    struct Case {
        int bpp, w, h;
        const uint32_t* pixels;
    };
    // 12 x 1 at 24 bits fills its rows with no padding. 3 x 3 at 4 bits leaves half of each row's
    // last byte unused.
    const Case cases[] = {
        {1, 3, 3, kTwoColours},  {4, 4, 3, kManyColours}, {8, 4, 3, kManyColours},
        {24, 4, 3, kManyColours}, {32, 4, 3, kManyColours}, {24, 12, 1, kManyColours},
        {4, 3, 3, kTwoColours},
    };
    for (const Case& c : cases) {
        for (bool topDown : {false, true}) {
            BmpSpec spec{c.w, c.h, c.bpp, topDown, true, c.pixels};
            std::vector<uint8_t> file = MakeBmp(spec);
            pf::Bitmap b;
            ASSERT_TRUE(pf::LoadBmpFromMemory(file.data(), file.size(), &b))
                << c.bpp << " bpp, top-down " << topDown;
            ExpectPixels(b, c.pixels, c.w, c.h);
            pf::FreeBitmap(&b);
        }
    }
}

TEST(BmpReader, ReadsTheImageOfABitmapResourceWithoutItsFileHeader) {
    // Without the file header the data starts at the info header, as a bitmap resource does.
    BmpSpec spec{4, 3, 8, false, false, kManyColours};
    std::vector<uint8_t> dib = MakeBmp(spec);
    pf::Bitmap b;
    ASSERT_TRUE(pf::LoadBmpFromMemory(dib.data(), dib.size(), &b));
    ExpectPixels(b, kManyColours, 4, 3);
    pf::FreeBitmap(&b);
}

TEST(BmpReader, ReadsThirtyTwoBitsWithChannelMasks) {
    BmpSpec spec{4, 3, 32, false, true, kManyColours};
    std::vector<uint8_t> file = MakeBmp(spec);
    AddStandardMasks(file);
    pf::Bitmap b;
    ASSERT_TRUE(pf::LoadBmpFromMemory(file.data(), file.size(), &b));
    ExpectPixels(b, kManyColours, 4, 3);
    pf::FreeBitmap(&b);
}

TEST(BmpReader, PaletteIndexPastAShortPaletteReadsAsBlack) {
    // 3 x 3 at 8 bits over kTwoColours, so red is index 0 and black index 1.
    BmpSpec spec{3, 3, 8, false, true, kTwoColours};
    std::vector<uint8_t> file = MakeBmp(spec);
    // Say the palette has one colour (red) and point a pixel at index 200.
    Put32(file, 14 + 32, 1);
    // Pixel data starts after 1024 palette bytes. Its first byte is the bottom file row's first
    // pixel, which is picture pixel 6 in a bottom-up file.
    file[14 + 40 + 4 * 256 + 0] = 200;  // bottom row's first pixel
    pf::Bitmap b;
    ASSERT_TRUE(pf::LoadBmpFromMemory(file.data(), file.size(), &b));
    EXPECT_EQ(b.pixels[6], 0u);
    EXPECT_EQ(b.pixels[0], 0xFF0000u);
    pf::FreeBitmap(&b);
}

// What a malformed file does to a good one.
struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>& v);
};

// The header offsets are: 10 pixel offset, 14 info header size, 18 width, 22 height, 26 planes, 28
// bit depth, 30 compression, 46 colours-used. The palette cut at 154 falls inside the 1024 palette
// bytes.
const Damage kDamages[] = {
    {"empty", [](std::vector<uint8_t>& v) { v.clear(); }},
    {"truncated file header", [](std::vector<uint8_t>& v) { v.resize(10); }},
    {"truncated info header", [](std::vector<uint8_t>& v) { v.resize(30); }},
    {"truncated palette", [](std::vector<uint8_t>& v) { v.resize(14 + 40 + 100); }},
    {"truncated pixels", [](std::vector<uint8_t>& v) { v.resize(v.size() - 1); }},
    {"negative width", [](std::vector<uint8_t>& v) { Put32(v, 18, static_cast<uint32_t>(-4)); }},
    {"zero width", [](std::vector<uint8_t>& v) { Put32(v, 18, 0); }},
    {"zero height", [](std::vector<uint8_t>& v) { Put32(v, 22, 0); }},
    {"huge width", [](std::vector<uint8_t>& v) { Put32(v, 18, 16385); }},
    {"huge height", [](std::vector<uint8_t>& v) { Put32(v, 22, 0x7FFFFFFF); }},
    {"most negative height", [](std::vector<uint8_t>& v) { Put32(v, 22, 0x80000000u); }},
    {"huge both within the side limit", [](std::vector<uint8_t>& v) {
         Put32(v, 18, 16384);
         Put32(v, 22, 16384);
     }},
    {"bad bit depth", [](std::vector<uint8_t>& v) { Put16(v, 28, 7); }},
    {"zero bit depth", [](std::vector<uint8_t>& v) { Put16(v, 28, 0); }},
    {"sixteen planes", [](std::vector<uint8_t>& v) { Put16(v, 26, 16); }},
    {"run-length packed", [](std::vector<uint8_t>& v) { Put32(v, 30, 1); }},
    {"unknown compression", [](std::vector<uint8_t>& v) { Put32(v, 30, 99); }},
    {"palette larger than the depth allows", [](std::vector<uint8_t>& v) { Put32(v, 46, 300); }},
    {"pixel offset past the end", [](std::vector<uint8_t>& v) { Put32(v, 10, 0x7FFFFFF0); }},
    {"pixel offset inside the header", [](std::vector<uint8_t>& v) { Put32(v, 10, 4); }},
    {"header size past the end", [](std::vector<uint8_t>& v) { Put32(v, 14, 0x10000000); }},
    {"header size too small", [](std::vector<uint8_t>& v) { Put32(v, 14, 20); }},
};

TEST(BmpReader, MalformedFilesFailWithoutReadingPastThem) {
    for (const Damage& d : kDamages) {
        BmpSpec spec{4, 3, 8, false, true, kManyColours};
        std::vector<uint8_t> file = MakeBmp(spec);
        d.apply(file);
        // Copy into a block of exactly its size so that a read past the end
        // is caught by the sanitizer build.
        std::vector<uint8_t> exact(file.begin(), file.end());
        pf::Bitmap b;
        EXPECT_FALSE(pf::LoadBmpFromMemory(exact.data(), exact.size(), &b)) << d.what;
        // A failed load must leave no pixel buffer in the Bitmap.
        EXPECT_EQ(b.pixels, nullptr) << d.what;
    }
}

TEST(BmpReader, EveryTruncationOfAGoodFileFails) {
    BmpSpec spec{4, 3, 24, false, true, kManyColours};
    std::vector<uint8_t> file = MakeBmp(spec);
    // Tries every length from 0 up to one byte short, so a cut in each field and inside the final
    // pixel row must fail.
    for (size_t n = 0; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(n));
        pf::Bitmap b;
        EXPECT_FALSE(pf::LoadBmpFromMemory(cut.data(), cut.size(), &b)) << n;
    }
}

TEST(BmpReader, ReadsFromAFileAndFailsOnAMissingOne) {
    // mkdtemp replaces the Xs with a fresh name and creates the folder.
    char dir[] = "/tmp/orvante_bmp_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/pic.bmp";
    BmpSpec spec{4, 3, 24, false, true, kManyColours};
    std::vector<uint8_t> file = MakeBmp(spec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    pf::Bitmap b;
    ASSERT_TRUE(pf::LoadBmpFromFile(path.c_str(), &b));
    ExpectPixels(b, kManyColours, 4, 3);
    pf::FreeBitmap(&b);
    EXPECT_FALSE(pf::LoadBmpFromFile((std::string(dir) + "/none.bmp").c_str(), &b));
    // The folder itself exists but is not a readable picture, so the load must fail.
    EXPECT_FALSE(pf::LoadBmpFromFile(dir, &b));  // a folder
    std::remove(path.c_str());
    rmdir(dir);
}

// 0x00RRGGBB as the engine's COLORREF, 0x00BBGGRR.
uint32_t ColorRef(uint32_t rgb) {
    // Swaps the outer bytes: 0x102030 becomes 0x302010.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Decoding straight into a surface's format gives, pixel for pixel, what the
// copy of the 32-bit picture onto that surface gives, and that is each
// colour of the picture in the surface's format.
TEST(BmpReader, DecodesStraightIntoEachDisplayFormatAsTheCopyDoes) {
    namespace hl = pf::headless;
    struct Case {
        int bpp, w, h;
        const uint32_t* pixels;
        bool bitFields;
    };
    const Case cases[] = {
        {1, 3, 3, kTwoColours, false},  {4, 4, 3, kManyColours, false},
        {8, 4, 3, kManyColours, false}, {24, 4, 3, kManyColours, false},
        {32, 4, 3, kManyColours, false}, {32, 4, 3, kManyColours, true},
        {24, 12, 1, kManyColours, false}, {24, 3, 3, kTwoColours, false},
    };
    const hl::DisplayFormat formats[] = {hl::DisplayFormat::Rgb565, hl::DisplayFormat::Rgb555,
                                         hl::DisplayFormat::Rgb888};
    for (hl::DisplayFormat format : formats) {
        // The backend is reset before each format, so the device is created in that format.
        hl::ResetBackend();
        hl::SetDisplayFormat(format);
        pf::Device* device = pf::CreateDevice(-1);
        ASSERT_NE(device, nullptr);
        for (const Case& c : cases) {
            for (bool topDown : {false, true}) {
                std::vector<uint8_t> file = MakeBmp({c.w, c.h, c.bpp, topDown, true, c.pixels});
                if (c.bitFields) AddStandardMasks(file);
                const std::string what = std::to_string(c.bpp) + " bpp " + std::to_string(c.w) +
                                         " wide, top-down " + std::to_string(topDown) +
                                         ", format " + std::to_string(static_cast<int>(format));
                pf::Bitmap bitmap;
                ASSERT_TRUE(pf::LoadBmpFromMemory(file.data(), file.size(), &bitmap)) << what;
                // Both surfaces use the same size and memory kind, so the two routes differ only
                // in how the pixels arrive.
                pf::Surface* copied =
                    pf::CreateSurface(device, c.w, c.h, pf::SurfaceMemory::DriverChoice);
                pf::Surface* decoded =
                    pf::CreateSurface(device, c.w, c.h, pf::SurfaceMemory::DriverChoice);
                ASSERT_NE(copied, nullptr);
                ASSERT_NE(decoded, nullptr);
                pf::DeviceContext dc;
                ASSERT_EQ(pf::GetSurfaceDC(copied, &dc), pf::kSurfaceOk);
                // A 1:1 stretch of the loaded 32-bit Bitmap gives the reference picture.
                ASSERT_TRUE(pf::DCStretchBitmap(&dc, 0, 0, c.w, c.h, &bitmap, 0, 0, c.w, c.h));
                pf::ReleaseSurfaceDC(&dc);
                pf::FreeBitmap(&bitmap);

                pf::BmpImage image;
                ASSERT_TRUE(pf::ParseBmp(file.data(), file.size(), &image)) << what;
                ASSERT_EQ(image.width, c.w);
                ASSERT_EQ(image.height, c.h);
                // Writes the rows in the surface's own layout at its pitch, with no intermediate
                // 32-bit Bitmap.
                pf::DecodeBmp(image, pf::SurfaceLayout(decoded), decoded->pixels, decoded->pitch);

                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) {
                        const uint32_t want =
                            pf::ColorToPixelValue(decoded, ColorRef(c.pixels[y * c.w + x]));
                        EXPECT_EQ(pf::ReadPixel(decoded, x, y), want) << what << " at " << x << "," << y;
                        EXPECT_EQ(pf::ReadPixel(copied, x, y), want) << what << " at " << x << "," << y;
                    }
                pf::ReleaseSurface(copied);
                pf::ReleaseSurface(decoded);
            }
        }
        pf::ReleaseDevice(device);
    }
    hl::ResetBackend();
}

TEST(BmpReader, ParseRefusesWhatTheLoaderRefusesAndLeavesNothingBehind) {
    for (const Damage& d : kDamages) {
        std::vector<uint8_t> file = MakeBmp({4, 3, 8, false, true, kManyColours});
        d.apply(file);
        std::vector<uint8_t> exact(file.begin(), file.end());
        pf::BmpImage image;
        EXPECT_FALSE(pf::ParseBmp(exact.data(), exact.size(), &image)) << d.what;
        // A refused parse must leave the image empty: no rows and a zero width.
        EXPECT_EQ(image.rows, nullptr) << d.what;
        EXPECT_EQ(image.width, 0) << d.what;
    }
}

}  // namespace
