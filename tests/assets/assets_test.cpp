// Checks of the generated data folder beside the test program: every picture
// of the game's list is there, parses as a BMP and has the size that the
// game's drawing relies on; the source rectangles that the game draws from
// hold something; the two WAVE effects and the two MIDI pieces are well
// formed; and the generator writes the same bytes every time.
//
// The files are parsed here with small readers of our own, so that this
// program depends on nothing but the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Finds the folder of the running test program through the Linux /proc/self/exe link, so the data
// folder is found beside the binary whatever the working directory is; if the link cannot be read,
// the current directory is used instead.
fs::path BuildDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Opening at the end (std::ios::ate) makes tellg() the file length, which sizes the buffer before
// seeking back and reading the whole file in one call. A file that cannot be opened yields an
// empty vector, which every parser below then refuses for being too short.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary | std::ios::ate);
    if (!f) return {};
    std::vector<uint8_t> v(size_t(f.tellg()));
    f.seekg(0);
    f.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size()));
    return v;
}

// The little-endian readers serve BMP and WAVE, and the big-endian ones serve MIDI. None of them
// checks bounds, so each caller first makes sure that `at` plus the width lies inside the vector.
uint32_t Le16(const std::vector<uint8_t>& v, size_t at) { return uint32_t(v[at]) | uint32_t(v[at + 1]) << 8; }
// Built from two 16-bit halves: bytes 01 02 03 04 read as 0x04030201.
uint32_t Le32(const std::vector<uint8_t>& v, size_t at) { return Le16(v, at) | Le16(v, at + 2) << 16; }
uint32_t Be16(const std::vector<uint8_t>& v, size_t at) { return uint32_t(v[at]) << 8 | uint32_t(v[at + 1]); }
uint32_t Be32(const std::vector<uint8_t>& v, size_t at) { return Be16(v, at) << 16 | Be16(v, at + 2); }

// ---- BMP: an uncompressed 8, 24 or 32-bit picture, rows bottom-up or top-down.
struct Picture {
    // The height is stored as a positive row count even when the file stores it negative for
    // top-down rows.
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xRRGGBB, top row first
    // Row-major lookup with no range check: callers keep 0 <= x < w and 0 <= y < h.
    uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// Walks the fixed 14-byte file header and the info header (at least 40 bytes), then reads the
// optional palette and converts every pixel to 0xRRGGBB with the top row first. It returns false
// with a short reason in *why at the first field it rejects.
bool ParseBmp(const std::vector<uint8_t>& v, Picture* out, std::string* why) {
    auto fail = [&](const char* m) {
        *why = m;
        return false;
    };
    if (v.size() < 54 || v[0] != 'B' || v[1] != 'M') return fail("no BM header");
    // The size field at byte 2 must equal the real file length, so a truncated or padded file is
    // caught here.
    if (Le32(v, 2) != v.size()) return fail("file size field differs from the file");
    uint32_t offset = Le32(v, 10), info = Le32(v, 14);
    if (info < 40) return fail("info header shorter than 40 bytes");
    int32_t w = int32_t(Le32(v, 18)), h = int32_t(Le32(v, 22));
    uint32_t planes = Le16(v, 26), bpp = Le16(v, 28), compression = Le32(v, 30);
    if (planes != 1 || compression != 0) return fail("planes or compression");
    // A negative height marks top-down rows and is allowed. The width must be positive, and both
    // sides are capped at 4096.
    if (w <= 0 || h == 0 || w > 4096 || std::abs(h) > 4096) return fail("size out of range");
    if (bpp != 8 && bpp != 24 && bpp != 32) return fail("bits per pixel");
    bool bottomUp = h > 0;
    int rows = std::abs(h);
    // Each stored row is padded to a multiple of 4 bytes. For example, w = 30 at 24 bits gives 90
    // bytes, rounded up to 92.
    size_t stride = (size_t(w) * bpp / 8 + 3) & ~size_t(3);
    // The pixel data must start after both headers, and all rows at the padded stride must end
    // inside the file.
    if (offset < 14 + info || offset + stride * size_t(rows) > v.size()) return fail("pixel data outside the file");
    std::vector<uint32_t> palette;
    if (bpp == 8) {
        // The colours-used field at byte 46 gives the palette length, and 0 there means the full
        // 256 entries.
        uint32_t used = Le32(v, 46) ? Le32(v, 46) : 256;
        // The palette sits right after the info header and must end before the pixel data begins.
        if (used > 256 || 14 + info + 4 * used > offset) return fail("palette");
        for (uint32_t i = 0; i < used; ++i) {
            size_t p = 14 + info + 4 * i;
            // Each palette entry is stored as blue, green, red and one unused byte.
            palette.push_back(uint32_t(v[p + 2]) << 16 | uint32_t(v[p + 1]) << 8 | v[p]);
        }
    }
    out->w = w;
    out->h = rows;
    out->px.assign(size_t(w) * size_t(rows), 0);
    for (int y = 0; y < rows; ++y) {
        // For bottom-up files, picture row y comes from stored row rows - 1 - y. With rows = 60,
        // the top row y = 0 reads stored row 59.
        size_t row = offset + stride * size_t(bottomUp ? rows - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            uint32_t c;
            if (bpp == 8) {
                uint8_t i = v[row + size_t(x)];
                // An index past the palette's used entries is refused rather than read out of
                // range.
                if (i >= palette.size()) return fail("palette index");
                c = palette[i];
            } else {
                // 24- and 32-bit pixels are stored blue, green, red; the fourth byte of a 32-bit
                // pixel is ignored.
                size_t p = row + size_t(x) * (bpp / 8);
                c = uint32_t(v[p + 2]) << 16 | uint32_t(v[p + 1]) << 8 | v[p];
            }
            out->px[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    }
    return true;
}

// A parse failure is recorded as a non-fatal expectation naming the file and the reason. The
// caller still gets the picture as far as it was filled in, so the test that called it goes on.
Picture LoadPicture(const std::string& name) {
    Picture p;
    std::string why;
    EXPECT_TRUE(ParseBmp(ReadAll(BuildDir() / name), &p, &why)) << name << ": " << why;
    return p;
}

// Pixels in a rectangle that are not the colour key (pure black).
int Visible(const Picture& p, int x, int y, int w, int h) {
    // The caller must keep the rectangle inside the picture, because At() does not check its
    // arguments.
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (p.At(i, j) != 0) ++n;
    return n;
}

// ---- the picture list and the sizes that the game draws them at.
enum Fit {
    // Both the width and the height must match exactly.
    kExact,    // drawn whole or as a strip of known cells: this size exactly
    // Each side may be larger, but not smaller.
    kAtLeast,  // the game draws source rectangles inside it: at least this size
    // The w and h of the entry are ignored, and only the 4..1024 bounds of the first test apply.
    kFree,     // drawn by nothing: any sensible size
};
struct Expected {
    const char* path;
    int w, h;
    Fit fit;
};

// Typed from the game's picture list and the places that draw each picture.
const Expected kExpected[] = {
    {"IMAGE/COIN1.BMP", 30, 30, kExact},        // a falling coin
    {"IMAGE/COIN2.BMP", 30, 30, kExact},
    {"IMAGE/COINBK1.BMP", 800, 80, kExact},     // ten 80 x 80 burst cells
    {"IMAGE/ZBAK1B.BMP", 600, 60, kExact},      // ten 60 x 60 small blasts
    {"IMAGE/ZBAK2B.BMP", 800, 80, kExact},      // ten 80 x 80 pieces
    {"IMAGE/ZBAK3B.BMP", 800, 80, kExact},      // ten 80 x 80 pieces and smoke
    {"IMAGE/ZBAK4B.BMP", 0, 0, kFree},
    {"IMAGE/ZBAK5B.BMP", 0, 0, kFree},
    {"IMAGE/ZBAK6B.BMP", 400, 40, kExact},      // ten 40 x 40 small pieces
    {"IMAGE/BBAK1B.BMP", 640, 160, kExact},     // four 160 x 160 big blasts
    {"IMAGE/HOMINGL1.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL51.BMP", 0, 0, kFree},  {"IMAGE/MYRCL52.BMP", 0, 0, kFree},  {"IMAGE/MYRCL53.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL54.BMP", 0, 0, kFree},  {"IMAGE/MYRCL55.BMP", 0, 0, kFree},  {"IMAGE/MYRCL56.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL57.BMP", 0, 0, kFree},  {"IMAGE/MYRCL58.BMP", 0, 0, kFree},  {"IMAGE/MYRCL59.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL60.BMP", 0, 0, kFree},  {"IMAGE/MYRCL61.BMP", 0, 0, kFree},  {"IMAGE/MYRCL62.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL63.BMP", 0, 0, kFree},  {"IMAGE/MYRCL64.BMP", 0, 0, kFree},  {"IMAGE/MYRCL65.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL66.BMP", 0, 0, kFree},
    // The side beams: left beam in (0, 0)-(120, 280), right beam in (120, 0)-(240, 280).
    {"IMAGE/MYRCL51G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL52G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL53G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL54G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL55G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL56G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL57G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL58G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL59G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL60G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL61G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL62G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL63G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL64G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL65G.BMP", 240, 280, kExact}, {"IMAGE/MYRCL66G.BMP", 240, 280, kExact},
    {"IMAGE/MYRCL51TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL52TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL53TH.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL54TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL55TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL56TH.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL57TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL58TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL59TH.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL60TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL61TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL62TH.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL63TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL64TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL65TH.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL66TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL67TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL68TH.BMP", 0, 0, kFree},
    {"IMAGE/MYRCL69TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL70TH.BMP", 0, 0, kFree}, {"IMAGE/MYRCL71TH.BMP", 0, 0, kFree},
    {"IMAGE/GFBAK1.BMP", 480, 120, kExact},     // 60 x 60 cells, two rows of eight
    {"IMAGE/MYME1L1.BMP", 0, 0, kFree},  {"IMAGE/MYME1L2.BMP", 0, 0, kFree},  {"IMAGE/MYME1L3.BMP", 0, 0, kFree},
    {"IMAGE/MYME1L4.BMP", 0, 0, kFree},  {"IMAGE/MYME1L5.BMP", 0, 0, kFree},  {"IMAGE/MYME1L6.BMP", 0, 0, kFree},
    {"IMAGE/MYME1L7.BMP", 0, 0, kFree},  {"IMAGE/MYME1L8.BMP", 0, 0, kFree},  {"IMAGE/MYME1L9.BMP", 0, 0, kFree},
    {"IMAGE/MYME1L10.BMP", 0, 0, kFree}, {"IMAGE/MYME1L11.BMP", 0, 0, kFree}, {"IMAGE/MYME1L12.BMP", 0, 0, kFree},
    {"IMAGE/MYME1L13.BMP", 0, 0, kFree}, {"IMAGE/MYME1L14.BMP", 0, 0, kFree}, {"IMAGE/MYME1L15.BMP", 0, 0, kFree},
    {"IMAGE/MYME1L16.BMP", 0, 0, kFree}, {"IMAGE/MYME1L17.BMP", 0, 0, kFree}, {"IMAGE/MYME1L18.BMP", 0, 0, kFree},
    {"IMAGE/MYME1L19.BMP", 0, 0, kFree}, {"IMAGE/MYME1L20.BMP", 0, 0, kFree},
    {"IMAGE/MYME1.BMP", 240, 70, kAtLeast},     // 60 x 70 cells, cell 3 drawn
    {"IMAGE/MYME1F1.BMP", 180, 80, kExact},     // three 60 x 80 flame cells
    {"IMAGE/OPMY1.BMP", 0, 0, kFree},
    {"IMAGE/FRAY1.BMP", 0, 0, kFree},
    {"IMAGE/FBOM1.BMP", 80, 80, kExact},
    {"IMAGE/MYMY.BMP", 224, 80, kAtLeast},      // small digits, stars, lives label on y 70..80
    {"IMAGE/MYEND.BMP", 0, 0, kFree},
    {"IMAGE/MYENDF.BMP", 0, 0, kFree},
    {"IMAGE/MYGOODN.BMP", 300, 100, kExact},
    {"IMAGE/SUJI09.BMP", 0, 0, kFree},
    {"IMAGE/SUJI09_2.BMP", 200, 25, kExact},    // ten 20 x 25 digits
    {"IMAGE/RANKING1.BMP", 400, 100, kExact},
    {"IMAGE/HAHEN.BMP", 0, 0, kFree},
    {"IMAGE/HAHEN2.BMP", 14, 14, kExact},
    {"IMAGE/SFLHV1.BMP", 180, 60, kAtLeast},    // cell (120, 0)-(180, 60)
    {"IMAGE/SFLHV2.BMP", 300, 60, kAtLeast},    // cells 0..4 of 60 x 60
    {"IMAGE/SFLH1.BMP", 0, 0, kFree},
    {"IMAGE/MYME1B.BMP", 0, 0, kFree},
    {"IMAGE/SFLH2.BMP", 0, 0, kFree}, {"IMAGE/SFLH3.BMP", 0, 0, kFree}, {"IMAGE/SFLH4.BMP", 0, 0, kFree},
    {"IMAGE/SFLH5.BMP", 0, 0, kFree},
    {"IMAGE/SFLH6.BMP", 60, 60, kExact}, {"IMAGE/SFLH7.BMP", 60, 60, kExact}, {"IMAGE/SFLH8.BMP", 60, 60, kExact},
    {"IMAGE/SFLH11.BMP", 60, 60, kExact}, {"IMAGE/SFLH22.BMP", 60, 60, kExact}, {"IMAGE/SFLH33.BMP", 60, 60, kExact},
    {"IMAGE/FLHST12.BMP", 70, 50, kExact},
    {"IMAGE/FLHST11.BMP", 0, 0, kFree},
    {"IMAGE/FLHST2.BMP", 70, 36, kExact},
    {"IMAGE/FLHST22.BMP", 124, 70, kExact},
    {"IMAGE/FLHST3.BMP", 70, 36, kExact},
    {"IMAGE/FLHST33.BMP", 124, 70, kExact},
    {"IMAGE/FLW1_3.BMP", 120, 60, kExact}, {"IMAGE/FLW2_1.BMP", 60, 60, kExact}, {"IMAGE/FLW3_2.BMP", 60, 60, kExact},
    {"IMAGE/FLW11.BMP", 120, 60, kExact},  {"IMAGE/FLW22.BMP", 60, 60, kExact},  {"IMAGE/FLW33.BMP", 60, 60, kExact},
    {"IMAGE/RAY1.BMP", 30, 30, kExact}, {"IMAGE/RAY2.BMP", 20, 20, kExact},
    {"IMAGE/RAY11.BMP", 30, 30, kExact}, {"IMAGE/RAY22.BMP", 20, 20, kExact},
    {"IMAGE/RAY3.BMP", 0, 0, kFree}, {"IMAGE/RAY4.BMP", 0, 0, kFree}, {"IMAGE/RAY5.BMP", 0, 0, kFree},
    {"IMAGE/RAY6.BMP", 0, 0, kFree}, {"IMAGE/RAY7.BMP", 0, 0, kFree}, {"IMAGE/RAY8.BMP", 0, 0, kFree},
    {"IMAGE/RAY10.BMP", 0, 0, kFree},
    {"IMAGE/SPOWER1.BMP", 60, 60, kExact},
    {"IMAGE/FBAK1.BMP", 0, 0, kFree},
    // Enemy bodies, drawn whole.
    {"IMAGE/ZAKU/SZAK1.BMP", 60, 60, kExact},  {"IMAGE/ZAKU/SZAK2.BMP", 70, 80, kExact},
    {"IMAGE/ZAKU/SZAK3.BMP", 80, 80, kExact},  {"IMAGE/ZAKU/SZAK4.BMP", 80, 80, kExact},
    {"IMAGE/ZAKU/SZAK5.BMP", 80, 80, kExact},  {"IMAGE/ZAKU/SZAK6.BMP", 80, 80, kExact},
    {"IMAGE/ZAKU/SZAK7.BMP", 240, 300, kExact}, {"IMAGE/ZAKU/SZAK8.BMP", 240, 300, kExact},
    {"IMAGE/ZAKU/SZAK9.BMP", 240, 300, kExact}, {"IMAGE/ZAKU/SZAK10.BMP", 240, 440, kExact},
    {"IMAGE/VAL11.BMP", 0, 0, kFree},
    {"IMAGE/VAL12.BMP", 16, 16, kExact},        // the stage drops
    {"IMAGE/VAL13.BMP", 0, 0, kFree},
    {"IMAGE/VAL1.BMP", 256, 16, kExact},        // sixteen 16 x 16 cells
    {"IMAGE/VAL2.BMP", 0, 0, kFree},
    {"IMAGE/VAL3.BMP", 0, 0, kFree},
    {"IMAGE/RPANEL3R.BMP", 60, 50, kAtLeast},   // its 60 x 50 cell at the origin
    {"IMAGE/RPANEL2R.BMP", 0, 0, kFree},
    {"IMAGE/BOSS/BOSS11.BMP", 440, 360, kExact},
    {"IMAGE/BOSS/BOSS11_1.BMP", 0, 0, kFree}, {"IMAGE/BOSS/BOSS11_2.BMP", 0, 0, kFree},
    {"IMAGE/BOSS/BOSS11_3.BMP", 0, 0, kFree}, {"IMAGE/BOSS/BOSS31.BMP", 0, 0, kFree},
    {"IMAGE/BOSS/BOSS41.BMP", 0, 0, kFree},   {"IMAGE/BOSS/BOSS41_1.BMP", 0, 0, kFree},
    {"IMAGE/BOSS/BOSS41_2.BMP", 0, 0, kFree}, {"IMAGE/BOSS/BOSS41_3.BMP", 0, 0, kFree},
    {"IMAGE/BOSS/BOSS51.BMP", 0, 0, kFree},
    {"IMAGE/BOSS/BOSS71.BMP", 500, 400, kExact},   {"IMAGE/BOSS/BOSS71_1.BMP", 500, 400, kExact},
    {"IMAGE/BOSS/BOSS71_2.BMP", 500, 400, kExact}, {"IMAGE/BOSS/BOSS71_3.BMP", 500, 400, kExact},
    {"IMAGE/BOSS/BOS111.BMP", 480, 480, kExact},
    {"IMAGE/BOSS/BOS511.BMP", 0, 0, kFree},
    // Enemy shots.
    {"IMAGE/VAL16241.BMP", 384, 16, kExact},    // 24 cells of 16 x 16
    {"IMAGE/VAL20241.BMP", 480, 20, kExact},    // 24 cells of 20 x 20
    {"IMAGE/VALL20.BMP", 20, 20, kExact},
    {"IMAGE/VAL201.BMP", 140, 20, kExact},      // 7 cells of 20 x 20
    {"IMAGE/VAL401.BMP", 0, 0, kFree},
    {"IMAGE/VAL402.BMP", 200, 40, kExact},      // five 40 x 40 cells
    {"IMAGE/VAL404.BMP", 280, 40, kExact},      // seven 40 x 40 cells
    {"IMAGE/VAL405.BMP", 200, 40, kAtLeast},    // cells 2, 3, 4 of 40 x 40
    {"IMAGE/VAL40L.BMP", 39, 39, kAtLeast},     // one 39 x 39 cell
    {"IMAGE/VAL40L1.BMP", 0, 0, kFree},
    {"IMAGE/VAL40L2.BMP", 39, 39, kAtLeast},
    {"IMAGE/ZAL20.BMP", 0, 0, kFree},
    {"IMAGE/VAL15L.BMP", 0, 0, kFree},
    {"IMAGE/VAL151L.BMP", 0, 0, kFree},
    {"IMAGE/VAL30L.BMP", 0, 0, kFree},
    {"IMAGE/VAL20.BMP", 0, 0, kFree},
    {"IMAGE/VALARM11.BMP", 150, 180, kExact}, {"IMAGE/VALARM12.BMP", 150, 180, kExact},
    {"IMAGE/VALARM31.BMP", 0, 0, kFree}, {"IMAGE/VALARM32.BMP", 0, 0, kFree}, {"IMAGE/VALARM33.BMP", 0, 0, kFree},
    {"IMAGE/VALARM34.BMP", 0, 0, kFree}, {"IMAGE/VALARM51.BMP", 0, 0, kFree},
    {"IMAGE/VALARM70.BMP", 120, 120, kExact},
    {"IMAGE/VALARM7.BMP", 0, 0, kFree},
    {"IMAGE/VALARM71.BMP", 120, 120, kExact}, {"IMAGE/VALARM72.BMP", 120, 120, kExact},
    {"IMAGE/VALARM73.BMP", 60, 120, kExact},  {"IMAGE/VALARM74.BMP", 60, 60, kExact},
    {"IMAGE/VALARM75.BMP", 60, 60, kExact},
    {"IMAGE/VAL20w.BMP", 0, 0, kFree}, {"IMAGE/VAL21w.BMP", 0, 0, kFree}, {"IMAGE/VAL30w.BMP", 0, 0, kFree},
    {"IMAGE/VALL301.BMP", 30, 30, kExact},
    {"IMAGE/VALL3011.BMP", 0, 0, kFree}, {"IMAGE/VALL3013.BMP", 0, 0, kFree}, {"IMAGE/VALL3014.BMP", 0, 0, kFree},
    {"IMAGE/VALL3015.BMP", 0, 0, kFree}, {"IMAGE/VALL3016.BMP", 0, 0, kFree},
    {"IMAGE/VAL3015A.BMP", 30, 30, kExact}, {"IMAGE/VAL3016A.BMP", 30, 30, kExact},
    {"IMAGE/VALL3017.BMP", 0, 0, kFree}, {"IMAGE/VALL3018.BMP", 0, 0, kFree},
    {"IMAGE/VAL3017A.BMP", 30, 30, kExact}, {"IMAGE/VAL3018A.BMP", 30, 30, kExact},
    {"IMAGE/VALL302.BMP", 30, 30, kExact},
    {"IMAGE/VALL3019.BMP", 0, 0, kFree}, {"IMAGE/VALL3020.BMP", 0, 0, kFree},
    {"IMAGE/MESO1.BMP", 0, 0, kFree},
    {"IMAGE/ZFIRE1.BMP", 400, 70, kExact},      // 20 flame cells of 20 x 70
    {"IMAGE/ZFIRE2.BMP", 400, 70, kExact},
    // Backgrounds: 360 x 480 tiles and the 360 x 360 home base.
    {"IMAGE/BACK/Kiti01.BMP", 360, 360, kExact},
    {"IMAGE/BACK/BBACK1S.BMP", 360, 480, kExact}, {"IMAGE/BACK/BBACK2S.BMP", 360, 480, kExact},
    {"IMAGE/BACK/BBACK3S.BMP", 360, 480, kExact}, {"IMAGE/BACK/BBACK4S.BMP", 360, 480, kExact},
    {"IMAGE/BACK/BBACK5S.BMP", 0, 0, kFree},      {"IMAGE/BACK/BBACK6S.BMP", 0, 0, kFree},
    {"IMAGE/BACK/BBACK8S.BMP", 360, 480, kExact},
    {"IMAGE/TITLEC.BMP", 360, 480, kExact},
    {"IMAGE/MTCG1.BMP", 360, 480, kExact}, {"IMAGE/MTCG2.BMP", 360, 480, kExact},
    {"IMAGE/LEVEL0.BMP", 0, 0, kFree}, {"IMAGE/LEVEL1.BMP", 0, 0, kFree},
    {"IMAGE/CONTINU1.BMP", 200, 100, kExact},
};

TEST(DataFolder, EveryPictureOfTheListParsesWithItsSize) {
    // Counts the entries of kExpected at compile time, so adding or removing a line changes this
    // number.
    constexpr int kCount = int(sizeof kExpected / sizeof kExpected[0]);
    ASSERT_EQ(kCount, 237);  // 238 loads, VAL402 twice
    std::set<std::string> seen;
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.path);
        // A path listed twice would let a stray file pass the folder count below, so duplicates
        // fail here.
        EXPECT_TRUE(seen.insert(e.path).second) << "listed twice";
        // A fatal assertion inside the loop: the first missing file ends the whole test.
        ASSERT_TRUE(fs::is_regular_file(BuildDir() / e.path));
        Picture p = LoadPicture(e.path);
        switch (e.fit) {
        case kExact:
            EXPECT_EQ(p.w, e.w);
            EXPECT_EQ(p.h, e.h);
            break;
        case kAtLeast:
            EXPECT_GE(p.w, e.w);
            EXPECT_GE(p.h, e.h);
            break;
        case kFree:
            EXPECT_GE(p.w, 4);
            EXPECT_GE(p.h, 4);
            EXPECT_LE(p.w, 1024);
            EXPECT_LE(p.h, 1024);
            break;
        }
        // Even a kFree picture must show at least one pixel that is not the black colour key.
        EXPECT_GT(Visible(p, 0, 0, p.w, p.h), 0) << "nothing to see";
    }
    // No stray pictures: the IMAGE folder holds exactly the list.
    int files = 0;
    // Walks the IMAGE folder, including its subfolders. Together with the no-duplicates check and
    // the count of 237 files, this proves the folder and the list are the same set.
    for (const auto& entry : fs::recursive_directory_iterator(BuildDir() / "IMAGE"))
        if (entry.is_regular_file()) {
            ++files;
            // Relative paths are rebuilt with forward slashes so they compare equal to the list's
            // entries on any platform.
            std::string rel = "IMAGE/" + fs::relative(entry.path(), BuildDir() / "IMAGE").generic_string();
            EXPECT_TRUE(seen.count(rel)) << rel << " is not in the list";
        }
    EXPECT_EQ(files, 237);
}

// The source rectangles that the game draws from: each must lie inside its
// picture and show something.
struct Source {
    const char* path;
    int x, y, w, h;
    // The rectangles are laid out along x, each one w wide. Rectangle k starts at x + k * w.
    int repeat;   // how many such rectangles side by side
    // Most rectangles must show at least 3 pixels. The star specks set 1, since each speck may be
    // a single pixel.
    int least = 3;  // pixels that must show in each
};
// Each entry must stay inside its picture after all of its repeats. For example, the small digits
// run from x = 8 to 8 + 7 * 10 = 78, and the second row of GFBAK1 ends at 60 + 7 * 60 = 480, its
// full width.
const Source kSources[] = {
    {"IMAGE/SUJI09_2.BMP", 0, 0, 20, 25, 10},    // the score digits
    {"IMAGE/MYMY.BMP", 8, 70, 7, 10, 10},        // the small digits
    {"IMAGE/MYMY.BMP", 139, 70, 3, 10, 7, 1},    // the star specks, a pixel or a few
    {"IMAGE/MYMY.BMP", 200, 70, 24, 10, 1},      // the lives label
    {"IMAGE/MYME1.BMP", 180, 0, 60, 70, 1},      // the ship
    {"IMAGE/MYME1F1.BMP", 0, 0, 60, 80, 3},      // its flame
    {"IMAGE/GFBAK1.BMP", 0, 0, 60, 60, 8},       // death burst, first row
    {"IMAGE/GFBAK1.BMP", 60, 60, 60, 60, 7},     // and the cells shown of the second
    {"IMAGE/SFLHV1.BMP", 120, 0, 60, 60, 1},
    {"IMAGE/SFLHV2.BMP", 0, 0, 60, 60, 5},
    {"IMAGE/RPANEL3R.BMP", 0, 0, 60, 50, 1},
    {"IMAGE/COINBK1.BMP", 0, 0, 80, 80, 10},
    {"IMAGE/ZBAK1B.BMP", 0, 0, 60, 60, 10},
    {"IMAGE/ZBAK2B.BMP", 0, 0, 80, 80, 10},
    {"IMAGE/ZBAK3B.BMP", 0, 0, 80, 80, 10},
    {"IMAGE/ZBAK6B.BMP", 0, 0, 40, 40, 10},
    {"IMAGE/BBAK1B.BMP", 0, 0, 160, 160, 4},
    {"IMAGE/ZFIRE1.BMP", 0, 0, 20, 70, 20},
    {"IMAGE/ZFIRE2.BMP", 0, 0, 20, 70, 20},
    {"IMAGE/VAL20241.BMP", 0, 0, 20, 20, 24},
    {"IMAGE/VAL201.BMP", 0, 0, 20, 20, 7},
    {"IMAGE/VAL16241.BMP", 0, 0, 16, 16, 24},
    {"IMAGE/VAL1.BMP", 0, 0, 16, 16, 16},
    {"IMAGE/VAL404.BMP", 0, 0, 40, 40, 7},
    {"IMAGE/VAL402.BMP", 0, 0, 40, 40, 5},
    {"IMAGE/VAL405.BMP", 80, 0, 40, 40, 3},
    {"IMAGE/VAL40L.BMP", 0, 0, 39, 39, 1},
    {"IMAGE/VAL40L2.BMP", 0, 0, 39, 39, 1},
    {"IMAGE/MYGOODN.BMP", 0, 0, 300, 100, 1},
    {"IMAGE/RANKING1.BMP", 20, 0, 360, 100, 1},  // the part inside the play field
    {"IMAGE/CONTINU1.BMP", 0, 0, 200, 100, 1},
    {"IMAGE/TITLEC.BMP", 0, 0, 360, 480, 1},
};

// Uses fatal assertions for the bounds so that Visible() is never asked to read outside the
// picture. One rectangle sticking out ends the test.
TEST(DataFolder, EverySourceRectangleLiesInsideAndShowsSomething) {
    for (const Source& s : kSources) {
        Picture p = LoadPicture(s.path);
        for (int k = 0; k < s.repeat; ++k) {
            SCOPED_TRACE(std::string(s.path) + " rectangle " + std::to_string(k));
            // For example, ZFIRE1 with 20 cells of 20 px: cell 19 starts at x = 380 and ends at
            // 400, the picture's width.
            int x = s.x + k * s.w;
            ASSERT_LE(x + s.w, p.w);
            ASSERT_LE(s.y + s.h, p.h);
            EXPECT_GE(Visible(p, x, s.y, s.w, s.h), s.least);
        }
    }
    // Both halves of every side-beam frame.
    for (int n = 51; n <= 66; ++n) {
        std::string path = "IMAGE/MYRCL" + std::to_string(n) + "G.BMP";
        Picture p = LoadPicture(path);
        EXPECT_GT(Visible(p, 0, 0, 120, 280), 0) << path;
        EXPECT_GT(Visible(p, 120, 0, 120, 280), 0) << path;
    }
}

// Turns a rectangle into a mask of 1 for shown and 0 for key. Two cells that differ only in colour
// therefore count as the same shape.
std::vector<uint32_t> Cell(const Picture& p, int x, int y, int w, int h) {
    std::vector<uint32_t> v;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) v.push_back(p.At(i, j) ? 1u : 0u);
    return v;
}

// Putting the ten masks of each size into a set and expecting ten members proves that no two
// digits share a shape. The cell positions are the same ones the score and small-digit sources use
// above.
TEST(DataFolder, DigitsAreTenDifferentShapesInBothSizes) {
    Picture big = LoadPicture("IMAGE/SUJI09_2.BMP");
    Picture small = LoadPicture("IMAGE/MYMY.BMP");
    std::set<std::vector<uint32_t>> bigShapes, smallShapes;
    for (int d = 0; d < 10; ++d) {
        bigShapes.insert(Cell(big, 20 * d, 0, 20, 25));
        smallShapes.insert(Cell(small, 8 + 7 * d, 70, 7, 10));
    }
    EXPECT_EQ(bigShapes.size(), 10u);
    EXPECT_EQ(smallShapes.size(), 10u);
}

// Checks an 8 x 10 block at x = cell * 120 + 112, that is, x 112..119 and 232..239 with y 0..9 in
// each half.
TEST(DataFolder, SideBeamsReachTheTipTheGameTestsOnItsKillFrames) {
    // The kill test looks at the point (120, 4) of each beam's cell on the
    // frames that draw pictures 65 and 66: the beam must be there.
    for (int n : {65, 66}) {
        Picture p = LoadPicture("IMAGE/MYRCL" + std::to_string(n) + "G.BMP");
        for (int cell = 0; cell < 2; ++cell)
            EXPECT_GT(Visible(p, cell * 120 + 112, 0, 8, 10), 0) << "frame " << n << " cell " << cell;
    }
}

// Each scrolling layer must let lower layers show through and must repeat vertically without a
// visible join.
TEST(DataFolder, LayersAreTransparentWhereLowerLayersShowAndTileWithoutASeam) {
    for (const char* path : {"IMAGE/BACK/BBACK1S.BMP", "IMAGE/BACK/BBACK2S.BMP", "IMAGE/BACK/BBACK3S.BMP",
                             "IMAGE/BACK/BBACK4S.BMP", "IMAGE/BACK/BBACK8S.BMP"}) {
        SCOPED_TRACE(path);
        Picture p = LoadPicture(path);
        // For a 360 x 480 tile, all = 172800, so between 1729 and 103679 pixels may show.
        int visible = Visible(p, 0, 0, p.w, p.h), all = p.w * p.h;
        EXPECT_GT(visible, all / 100);
        EXPECT_LT(visible, all * 6 / 10);
        // The seam between the last row of one tile and the first row of the
        // next differs no more than the roughest pair of rows inside a tile.
        auto diff = [&](int a, int b) {
            int n = 0;
            // Counts the columns where exactly one of the two rows is shown: the two pixels differ
            // in key versus non-key, not in colour.
            for (int x = 0; x < p.w; ++x) n += (p.At(x, a) != 0) != (p.At(x, b) != 0);
            return n;
        };
        int worst = 0;
        // Finds the worst difference between any two neighbouring rows inside the tile. The wrap
        // from the last row back to row 0 must be no rougher than that.
        for (int y = 0; y + 1 < p.h; ++y) worst = std::max(worst, diff(y, y + 1));
        EXPECT_LE(diff(p.h - 1, 0), worst);
    }
}

TEST(DataFolder, OpaquePicturesHoldNoColourKey) {
    // The title is shown on its own: pure black anywhere in it would be a
    // hole, so its dark parts are near-black.
    Picture title = LoadPicture("IMAGE/TITLEC.BMP");
    // Every pixel must be non-zero, meaning the count of visible pixels equals the area.
    EXPECT_EQ(Visible(title, 0, 0, title.w, title.h), title.w * title.h);
    Picture prompt = LoadPicture("IMAGE/CONTINU1.BMP");
    EXPECT_EQ(Visible(prompt, 0, 0, prompt.w, prompt.h), prompt.w * prompt.h);
}

// ---- WAVE
struct Wave {
    // dataOffset is where the first sample starts, counted from the start of the file, and
    // dataSize is the length of the data chunk in bytes.
    uint32_t rate = 0, channels = 0, bits = 0, dataOffset = 0, dataSize = 0;
};

// Checks the RIFF/WAVE frame, then walks the chunks in order. It reads the PCM format from "fmt "
// and the location of "data", skips any other chunk, and requires the chunks to end exactly at the
// end of the file.
bool ParseWave(const std::vector<uint8_t>& v, Wave* w, std::string* why) {
    auto fail = [&](const char* m) {
        *why = m;
        return false;
    };
    if (v.size() < 44 || std::string(v.begin(), v.begin() + 4) != "RIFF" || std::string(v.begin() + 8, v.begin() + 12) != "WAVE")
        return fail("not RIFF/WAVE");
    // The RIFF size counts everything after its own 8-byte id and size fields.
    if (Le32(v, 4) != v.size() - 8) return fail("RIFF size differs from the file");
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= v.size()) {
        std::string id(v.begin() + long(at), v.begin() + long(at) + 4);
        uint32_t size = Le32(v, at + 4);
        // Refuses a chunk whose stated size would run past the file before its body is read.
        if (at + 8 + size > v.size()) return fail("chunk runs past the end");
        if (id == "fmt ") {
            // Format tag 1 is uncompressed PCM, and the basic fmt body is 16 bytes.
            if (size < 16 || Le16(v, at + 8) != 1) return fail("not PCM");
            w->channels = Le16(v, at + 10);
            w->rate = Le32(v, at + 12);
            w->bits = Le16(v, at + 22);
            // The byte rate must equal rate * channels * bits / 8. For example, 22050 Hz mono at
            // 16 bits gives 44100.
            if (Le32(v, at + 16) != w->rate * w->channels * w->bits / 8) return fail("byte rate");
            if (Le16(v, at + 20) != w->channels * w->bits / 8) return fail("block align");
            haveFmt = true;
        } else if (id == "data") {
            w->dataOffset = uint32_t(at + 8);
            w->dataSize = size;
            haveData = true;
        }
        // Chunk bodies of odd length are followed by one pad byte to keep chunks on even offsets.
        at += 8 + size + (size & 1);
    }
    // Leftover bytes too short to form a chunk header stop the loop before the end, and that is
    // refused too.
    if (at != v.size()) return fail("trailing bytes");
    if (!haveFmt || !haveData) return fail("fmt or data missing");
    return true;
}

TEST(DataFolder, EffectsAreShortCanonicalPcmWaves) {
    double seconds[2] = {0, 0};
    const char* names[2] = {"SOUND/SHOT.WAV", "SOUND/BOM.WAV"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        std::vector<uint8_t> v = ReadAll(BuildDir() / names[i]);
        Wave w;
        std::string why;
        ASSERT_TRUE(ParseWave(v, &w, &why)) << why;
        EXPECT_EQ(w.channels, 1u);
        EXPECT_EQ(w.bits, 16u);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100);
        // Data at offset 44 means the 12-byte RIFF header, a 24-byte fmt chunk and the 8-byte data
        // header, with nothing between them.
        EXPECT_EQ(w.dataOffset, 44u);  // the canonical header
        // Bytes 16..19 hold the fmt chunk's size, which must be the bare 16 of plain PCM.
        EXPECT_EQ(Le32(v, 16), 16u);
        // The data chunk must reach exactly to the end of the file.
        EXPECT_EQ(w.dataSize, v.size() - 44);
        // Mono 16-bit means 2 bytes per sample. For example, 22050 data bytes at 22050 Hz last 0.5
        // s.
        seconds[i] = double(w.dataSize) / 2.0 / w.rate;
        EXPECT_GT(seconds[i], 0.05);
        EXPECT_LT(seconds[i], 1.5);
        int peak = 0;
        for (uint32_t k = 0; k + 1 < w.dataSize; k += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint16_t(Le16(v, w.dataOffset + k))))));
        EXPECT_GT(peak, 6000) << "too quiet to hear";
        // Peaks near -6 dBFS (between -7 and -5): the mixer's saturating sum of
        // both effects and the music needs that headroom.
        EXPECT_GE(peak, 14604) << "peak below -7 dBFS";
        EXPECT_LE(peak, 18390) << "peak above -5 dBFS";
    }
    EXPECT_LT(seconds[0], seconds[1]) << "the shot is shorter than the explosion";
}

// ---- MIDI
struct Smf {
    // format, tracks and division are the header's three fields, and division is the number of
    // ticks per quarter note.
    int format = 0, tracks = 0, division = 0;
    // seconds is the play time of the longest track.
    double seconds = 0;
    std::set<int> noteChannels;  // channels (1-based) with note-ons
    // hangingNotes counts note-ons, over all tracks, that no later note-off in the same track
    // closed.
    int hangingNotes = 0;
};

// Reads a MIDI variable-length number of up to 4 bytes, with 7 bits each and the high bit meaning
// "more follows". For example, 0x81 0x00 is 128. It advances `at` past the bytes it read, and
// fails at `end` or when a fourth byte still has its high bit set.
bool ParseVarLen(const std::vector<uint8_t>& v, size_t& at, size_t end, uint32_t* out) {
    uint32_t x = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) return false;
        uint8_t b = v[at++];
        x = x << 7 | (b & 0x7F);
        if (!(b & 0x80)) {
            *out = x;
            return true;
        }
    }
    return false;
}

// Reads the header, then each track's events in turn. It collects tempo changes, note channels,
// unclosed notes and each track's final tick, and it fails at the first framing or event error
// with a reason in *why.
bool ParseSmf(const std::vector<uint8_t>& v, Smf* s, std::string* why) {
    auto fail = [&](const std::string& m) {
        *why = m;
        return false;
    };
    // The header chunk must be exactly 6 bytes long.
    if (v.size() < 14 || std::string(v.begin(), v.begin() + 4) != "MThd" || Be32(v, 4) != 6) return fail("MThd");
    s->format = int(Be16(v, 8));
    s->tracks = int(Be16(v, 10));
    s->division = int(Be16(v, 12));
    // Only formats 0 and 1 with tick-based timing pass; a division with its high bit set is SMPTE
    // timing and is refused.
    if (s->format > 1 || s->tracks < 1 || s->division <= 0 || (s->division & 0x8000)) return fail("header values");
    // Tempo changes from all tracks share one map by tick. A later track's change at the same tick
    // replaces the earlier one.
    std::map<uint32_t, uint32_t> tempo;  // tick -> microseconds per quarter
    uint32_t longest = 0;
    size_t at = 14;
    for (int t = 0; t < s->tracks; ++t) {
        if (at + 8 > v.size() || std::string(v.begin() + long(at), v.begin() + long(at) + 4) != "MTrk") return fail("MTrk missing");
        // `end` is the first byte after this track's data, and each event read inside the track is
        // kept within it.
        size_t end = at + 8 + Be32(v, at + 4);
        if (end > v.size()) return fail("track runs past the end");
        at += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        // Open notes are kept per track, so a note can only be closed inside the track that
        // started it.
        std::map<int, int> open;  // channel * 128 + note -> count
        while (at < end) {
            // Any event after end-of-track fails the file, so the 0x2F meta must be the last event
            // of its track.
            if (ended) return fail("events after the end of the track");
            uint32_t delta;
            if (!ParseVarLen(v, at, end, &delta)) return fail("delta time");
            tick += delta;
            if (at >= end) return fail("event missing");
            uint8_t b = v[at];
            if (b == 0xFF) {
                if (at + 2 > end) return fail("meta");
                uint8_t type = v[at + 1];
                at += 2;
                uint32_t len;
                if (!ParseVarLen(v, at, end, &len) || at + len > end) return fail("meta length");
                // The tempo meta's 3 bytes are a big-endian count of microseconds per quarter
                // note.
                if (type == 0x51 && len == 3) tempo[tick] = uint32_t(v[at]) << 16 | uint32_t(v[at + 1]) << 8 | v[at + 2];
                if (type == 0x2F) {
                    if (len != 0) return fail("end of track length");
                    ended = true;
                }
                at += len;
                // Meta and sysex events cancel running status, so a data byte right after one of
                // them fails below.
                status = 0;
            } else if (b == 0xF0 || b == 0xF7) {
                ++at;
                uint32_t len;
                if (!ParseVarLen(v, at, end, &len) || at + len > end) return fail("sysex length");
                at += len;
                status = 0;
            } else {
                // A new status byte is kept for running status, and data bytes that follow without
                // a status reuse it.
                if (b & 0x80) {
                    status = b;
                    ++at;
                } else if (!status) {
                    return fail("running status without a status");
                }
                int kind = status >> 4, ch = status & 15;
                // Program change (0xC) and channel pressure (0xD) carry one data byte, and every
                // other channel message carries two.
                int need = (kind == 0xC || kind == 0xD) ? 1 : 2;
                if (at + size_t(need) > end) return fail("channel message cut short");
                for (int i = 0; i < need; ++i)
                    if (v[at + size_t(i)] & 0x80) return fail("data byte with the high bit");
                int key = ch * 128 + v[at];
                // A note-on with velocity 0 counts as a note-off, as the MIDI standard treats it.
                if (kind == 0x9 && v[at + 1] > 0) {
                    s->noteChannels.insert(ch + 1);
                    ++open[key];
                } else if (kind == 0x8 || (kind == 0x9 && v[at + 1] == 0)) {
                    // Extra note-offs never drive a count below zero, so they do not hide another
                    // note that is still hanging.
                    if (open[key] > 0) --open[key];
                }
                at += size_t(need);
            }
        }
        if (!ended) return fail("no end-of-track event");
        for (auto& [key, n] : open) s->hangingNotes += n;
        // The longest track's last tick sets the play time.
        longest = std::max(longest, tick);
    }
    if (at != v.size()) return fail("bytes after the last track");
    // Play time of the longest track through the tempo map.
    double us = 0;
    // Before any tempo event, the standard default of 500000 microseconds per quarter applies.
    uint32_t last = 0, perQuarter = 500000;
    for (auto& [tick, value] : tempo) {
        // Tempo changes at or after the last tick do not affect the play time.
        if (tick >= longest) break;
        // Each stretch adds its ticks * microseconds per quarter / division. With 96 ticks per
        // quarter at the default tempo, 96 ticks add 500000 us, or 0.5 s.
        us += double(tick - last) * perQuarter / s->division;
        last = tick;
        perQuarter = value;
    }
    us += double(longest - last) * perQuarter / s->division;
    s->seconds = us / 1e6;
    return true;
}

TEST(DataFolder, MusicIsValidStandardMidiLoopsOfAboutAMinute) {
    for (const char* name : {"MIDI/ST1.MID", "MIDI/STEND.MID"}) {
        SCOPED_TRACE(name);
        Smf s;
        std::string why;
        ASSERT_TRUE(ParseSmf(ReadAll(BuildDir() / name), &s, &why)) << why;
        EXPECT_GT(s.seconds, 45.0);
        EXPECT_LT(s.seconds, 80.0);
        // Channel 10 in the 1-based numbering is status channel 9.
        EXPECT_TRUE(s.noteChannels.count(10)) << "drums on channel 10";
        EXPECT_GE(s.noteChannels.size(), 3u) << "melody and bass beside the drums";
        EXPECT_EQ(s.hangingNotes, 0) << "every note ends inside the loop";
    }
}

// One track of 8 bytes: a note-on on channel 10, key 36, velocity 100, then end-of-track, with the
// note never closed, hence one hanging note.
TEST(SmfReader, RefusesBrokenFiles) {
    // The reader that the music test relies on must notice what it claims to.
    std::vector<uint8_t> good = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 8, 0, 0x99, 36, 100, 0, 0xFF, 0x2F, 0};
    Smf s;
    std::string why;
    EXPECT_TRUE(ParseSmf(good, &s, &why)) << why;
    EXPECT_EQ(s.hangingNotes, 1);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {{"track length too long", 21, 9}, {"no end of track", 28, 0x01},
                 {"zero division", 13, 0}, {"two tracks announced", 11, 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(ParseSmf(bad, &s, &why)) << c.what;
    }
}

// ---- the generator itself
bool SameTree(const fs::path& a, const fs::path& b, std::string* why) {
    // Maps every file of `a` by its relative path with forward slashes, then walks `b` comparing
    // the bytes of each file with the same path.
    std::map<std::string, fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file()) files[fs::relative(e.path(), a).generic_string()] = e.path();
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(b)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), b).generic_string();
        if (!files.count(rel)) {
            *why = rel + " only in the second folder";
            return false;
        }
        if (ReadAll(files[rel]) != ReadAll(e.path())) {
            *why = rel + " differs";
            return false;
        }
        ++count;
    }
    // Every file of `b` was found in `a`. Equal counts then also rule out files that are only in
    // `a`.
    if (count != int(files.size())) {
        *why = "file counts differ";
        return false;
    }
    return true;
}

// Runs the generator twice into fresh folders under a new temporary directory, compares the two
// results with each other, then compares the first with the folder the build wrote.
TEST(Generator, WritesTheSameBytesEveryTime) {
    fs::path gen = BuildDir() / "orvante_assetgen";
    ASSERT_TRUE(fs::exists(gen));
    char tmpl[] = "/tmp/orv_assets_XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so tmpl then holds the directory it created.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path root(tmpl);
    fs::path one = root / "one", two = root / "two";
    // Single quotes around both paths keep the shell from splitting them at spaces. The generator
    // is expected to create the target folder itself and to exit with 0.
    EXPECT_EQ(std::system(("'" + gen.string() + "' '" + one.string() + "'").c_str()), 0);
    EXPECT_EQ(std::system(("'" + gen.string() + "' '" + two.string() + "'").c_str()), 0);
    std::string why;
    EXPECT_TRUE(SameTree(one, two, &why)) << why;
    // And the folder the build wrote is the same too.
    for (const char* sub : {"IMAGE", "SOUND", "MIDI"}) EXPECT_TRUE(SameTree(one / sub, BuildDir() / sub, &why)) << why;
    fs::remove_all(root);
}

TEST(Generator, ReportsAFolderItCannotWrite) {
    // A write that fails must not pass for a finished data folder.
    fs::path gen = BuildDir() / "orvante_assetgen";
    ASSERT_TRUE(fs::exists(gen));
    // A path under /proc cannot be created as a folder, so the generator must exit non-zero. The
    // second call, with no folder argument at all, must also exit non-zero.
    EXPECT_NE(std::system(("'" + gen.string() + "' /proc/orvante-no-such-folder 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system(("'" + gen.string() + "' 2>/dev/null").c_str()), 0);
}

}  // namespace
