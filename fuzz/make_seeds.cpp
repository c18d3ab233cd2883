// orvante_fuzz_seeds BUILD_DIR CORPUS_DIR: writes the seed corpora of the fuzz
// targets.  Each kind gets a few hand-made files that reach the reader's
// branches (every bit depth, top-down rows, the header-less resource form,
// non-PCM formats, padded chunks, running status, unknown chunks, several pack
// entries) and the smaller files of the generated data folder beside them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bmp.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first and keeps only the low 16 bits of x, so 0x1234 becomes 34 12.
void Le16(Bytes& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// Emits the four bytes of x least significant first, as BMP and RIFF fields need.
void Le32(Bytes& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// High byte first, the order the MIDI header fields use.
void Be16(Bytes& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}
void Be32(Bytes& v, uint32_t x) {
    for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
// Copies the characters without the terminating zero and without any length, so callers add their
// own terminator or count.
void Text(Bytes& v, const char* s) {
    while (*s) v.push_back(static_cast<uint8_t>(*s++));
}

// Fails when the open fails, when fewer bytes than asked are written, or when the close fails; the
// close runs even after a short write so the handle is always released.
bool Write(const fs::path& path, const Bytes& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// An unreadable file yields an empty vector, so its seed is still written, just empty.
Bytes ReadFile(const fs::path& path) {
    Bytes data;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return data;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    return data;
}

// ---------------------------------------------------------------- BMP
// A picture of w x h at `bits` per pixel with a palette of `colors` entries;
// a negative h stores the rows top-down.  Pixel bytes follow a simple ramp.
Bytes MakeBmp(int w, int h, int bits, int colors, bool fileHeader) {
    // A negative height only flips the row order; the row count is its absolute value.
    const int rows = h < 0 ? -h : h;
    // Rows are padded to a multiple of four bytes: width 3 at 24 bits gives (72 + 31) / 32 = 3
    // words, 12 bytes; width 9 at 1 bit gives 4 bytes.
    const uint32_t stride = ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4;
    const uint32_t pixelBytes = stride * rows;
    // Pixels start after the optional 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry: the 8-bit seed gets 14 + 40 + 16 = 70.
    const uint32_t offset = (fileHeader ? 14 : 0) + 40 + 4 * colors;
    Bytes v;
    if (fileHeader) {
        Text(v, "BM");
        Le32(v, offset + pixelBytes);
        Le32(v, 0);
        Le32(v, offset);
    }
    Le32(v, 40);
    Le32(v, static_cast<uint32_t>(w));
    Le32(v, static_cast<uint32_t>(h));
    Le16(v, 1);
    Le16(v, static_cast<uint32_t>(bits));
    Le32(v, 0);  // no compression
    Le32(v, pixelBytes);
    // Horizontal and vertical resolution in pixels per metre; the reader is not expected to depend
    // on them.
    Le32(v, 2835);
    Le32(v, 2835);
    Le32(v, static_cast<uint32_t>(colors));
    Le32(v, 0);
    // Each entry is four bytes; entry i is i times 0x00102030, so entry 0 is all zero.
    for (int i = 0; i < colors; ++i) Le32(v, static_cast<uint32_t>(i * 0x00102030));
    for (uint32_t i = 0; i < pixelBytes; ++i) v.push_back(static_cast<uint8_t>(i * 37 + 11));
    return v;
}

// The other header forms: the 12-byte core header with its 3-byte palette
// entries, and 32-bit pictures with channel masks, either after a 40-byte
// header or inside a 124-byte one.
Bytes MakeCoreBmp(int w, int h) {
    const uint32_t stride = ((static_cast<uint32_t>(w) * 8 + 31) / 32) * 4;
    // The core palette has 256 three-byte entries with no fourth byte: 14 + 12 + 768 = 794.
    const uint32_t offset = 14 + 12 + 3 * 256;
    Bytes v;
    Text(v, "BM");
    // Height is taken as positive here; the core header stores width and height as 16-bit fields.
    Le32(v, offset + stride * h);
    Le32(v, 0);
    Le32(v, offset);
    Le32(v, 12);
    Le16(v, static_cast<uint32_t>(w));
    Le16(v, static_cast<uint32_t>(h));
    Le16(v, 1);
    Le16(v, 8);
    for (int i = 0; i < 256; ++i) {
        v.push_back(static_cast<uint8_t>(i));
        v.push_back(static_cast<uint8_t>(255 - i));
        v.push_back(static_cast<uint8_t>(i * 3));
    }
    for (uint32_t i = 0; i < stride * h; ++i) v.push_back(static_cast<uint8_t>(i * 5));
    return v;
}

Bytes MakeMaskedBmp(int w, int h, uint32_t headerSize) {
    const uint32_t pixelBytes = static_cast<uint32_t>(w) * 4 * static_cast<uint32_t>(h < 0 ? -h : h);
    // A header shorter than 52 bytes cannot hold the masks, so 12 mask bytes follow it: 40 gives
    // offset 14 + 40 + 12 = 66, while 124 gives 138 with the masks inside.
    const uint32_t masksAfter = headerSize < 52 ? 12 : 0;
    const uint32_t offset = 14 + headerSize + masksAfter;
    Bytes v;
    Text(v, "BM");
    Le32(v, offset + pixelBytes);
    Le32(v, 0);
    Le32(v, offset);
    Le32(v, headerSize);
    Le32(v, static_cast<uint32_t>(w));
    Le32(v, static_cast<uint32_t>(h));
    Le16(v, 1);
    Le16(v, 32);
    Le32(v, 3);  // channel masks
    Le32(v, pixelBytes);
    // Two resolutions, colours used and important colours, all zero, so the masks land at byte 54
    // of the file in both forms.
    for (int i = 0; i < 4; ++i) Le32(v, 0);
    const uint32_t masks[3] = {0x0000FF00u, 0x00FF0000u, 0xFF000000u};
    for (uint32_t m : masks) Le32(v, m);  // inside a long header, or right after a short one
    while (v.size() < offset) v.push_back(0);
    for (uint32_t i = 0; i < pixelBytes; ++i) v.push_back(static_cast<uint8_t>(i * 29 + 3));
    return v;
}

// ---------------------------------------------------------------- WAVE
struct Chunk {
    const char* id;
    Bytes data;
};

// Each chunk's size field holds its unpadded length; the outer size covers the form id, every
// chunk header, data and pad byte, but not the first eight bytes.
Bytes MakeRiff(const char* form, const std::vector<Chunk>& chunks) {
    Bytes body;
    Text(body, form);
    for (const Chunk& c : chunks) {
        Text(body, c.id);
        Le32(body, static_cast<uint32_t>(c.data.size()));
        body.insert(body.end(), c.data.begin(), c.data.end());
        // An odd chunk gets one zero so the next chunk starts on an even offset: 9 data bytes take
        // 10.
        if (c.data.size() & 1) body.push_back(0);  // the pad byte
    }
    Bytes v;
    Text(v, "RIFF");
    Le32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

// Fixed rate of 22050; byte rate and block align follow from channels and bits, e.g. two channels
// at 4 bits give 22050 and 1. Without the count the chunk is the 16-byte form; with it, 18 bytes
// plus the extra.
Bytes FormatChunk(uint16_t tag, uint16_t channels, uint16_t bits, const Bytes& extra, bool withCount) {
    Bytes f;
    Le16(f, tag);
    Le16(f, channels);
    Le32(f, 22050);
    Le32(f, 22050u * channels * bits / 8);
    Le16(f, static_cast<uint32_t>(channels * bits / 8));
    Le16(f, bits);
    if (withCount) {
        Le16(f, static_cast<uint32_t>(extra.size()));
        f.insert(f.end(), extra.begin(), extra.end());
    }
    return f;
}

Bytes Ramp(size_t n) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 13);
    return v;
}

// ---------------------------------------------------------------- MIDI
Bytes MakeSmf(int format, const std::vector<Bytes>& tracks, bool unknownChunk) {
    // Header length 6, then format, track count and a division of 96 ticks per quarter note, all
    // big-endian.
    Bytes v;
    Text(v, "MThd");
    Be32(v, 6);
    Be16(v, static_cast<uint32_t>(format));
    Be16(v, static_cast<uint32_t>(tracks.size()));
    Be16(v, 96);
    // The unknown chunk sits between the header and the first track, with an odd length and no
    // padding.
    if (unknownChunk) {
        Text(v, "XFIH");
        Be32(v, 3);
        Text(v, "abc");
    }
    for (const Bytes& t : tracks) {
        Text(v, "MTrk");
        Be32(v, static_cast<uint32_t>(t.size()));
        v.insert(v.end(), t.begin(), t.end());
    }
    return v;
}

// ---------------------------------------------------------------- pack
struct PackEntry {
    int width, height;
    std::string name;
    std::vector<uint16_t> pixels;
};

// A length byte, then the wanted name without a terminator; names longer than 255 characters would
// wrap the length byte. Each entry writes its pixels as given, unchecked against width times
// height.
Bytes MakePackInput(const std::string& wanted, const std::vector<PackEntry>& entries) {
    Bytes v;
    v.push_back(static_cast<uint8_t>(wanted.size()));
    Text(v, wanted.c_str());
    for (const PackEntry& e : entries) {
        Le16(v, static_cast<uint32_t>(e.width));
        Le16(v, static_cast<uint32_t>(e.height));
        Text(v, e.name.c_str());
        v.push_back(0);
        for (uint16_t p : e.pixels) Le16(v, p);
    }
    return v;
}

// The files of a data-folder subfolder, smallest first, at most `count` of
// them and none larger than `maxBytes`.
std::vector<fs::path> SmallFiles(const fs::path& folder, size_t count, uintmax_t maxBytes) {
    // Pairs sort by size and then by path, so equal sizes keep a fixed order from run to run.
    std::vector<std::pair<uintmax_t, fs::path>> found;
    std::error_code ec;
    // With the error code a missing folder simply yields no entries instead of throwing.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.file_size() <= maxBytes) found.emplace_back(entry.file_size(), entry.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (size_t i = 0; i < found.size() && i < count; ++i) out.push_back(found[i].second);
    return out;
}

}  // namespace

// The first argument is used as the data folder holding the IMAGE, SOUND and MIDI subfolders.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvante_fuzz_seeds BUILD_DIR CORPUS_DIR\n");
        return 1;
    }
    const fs::path data = argv[1];
    const fs::path corpus = argv[2];
    for (const char* kind : {"bmp", "wave", "smf", "pack"}) fs::create_directories(corpus / kind);
    bool ok = true;
    // A failed write is reported and remembered but does not stop the other seeds from being
    // written.
    auto put = [&](const char* kind, const std::string& name, const Bytes& bytes) {
        if (!Write(corpus / kind / name, bytes)) {
            std::fprintf(stderr, "orvante_fuzz_seeds: cannot write %s/%s\n", kind, name.c_str());
            ok = false;
        }
    };

    put("bmp", "rgb24.bmp", MakeBmp(3, 2, 24, 0, true));
    put("bmp", "pal8.bmp", MakeBmp(4, 2, 8, 4, true));
    put("bmp", "pal4.bmp", MakeBmp(5, 3, 4, 16, true));
    // Nine 1-bit pixels span two bytes, so the row carries a partial byte plus padding.
    put("bmp", "mono1.bmp", MakeBmp(9, 2, 1, 2, true));
    put("bmp", "top_down32.bmp", MakeBmp(2, -2, 32, 0, true));
    // Without the file header the bytes start at the 40-byte info header.
    put("bmp", "resource24.dib", MakeBmp(2, 2, 24, 0, false));
    put("bmp", "core8.bmp", MakeCoreBmp(3, 2));
    put("bmp", "masks_after_header.bmp", MakeMaskedBmp(2, 2, 40));
    put("bmp", "masks_in_long_header.bmp", MakeMaskedBmp(2, -2, 124));
    // The data_ prefix keeps folder files from overwriting the hand-made seeds.
    for (const fs::path& p : SmallFiles(data / "IMAGE", 6, 64 * 1024)) put("bmp", "data_" + p.filename().string(), ReadFile(p));

    put("wave", "pcm16.wav", MakeRiff("WAVE", {{"fmt ", FormatChunk(1, 1, 16, {}, false)}, {"data", Ramp(16)}}));
    // A non-PCM tag with two extra format bytes and an odd data chunk that needs a pad byte.
    put("wave", "adpcm_extra.wav",
        MakeRiff("WAVE", {{"fmt ", FormatChunk(2, 2, 4, {0xF4, 0x07}, true)}, {"data", Ramp(9)}}));
    put("wave", "list_between.wav",
        MakeRiff("WAVE", {{"fmt ", FormatChunk(1, 2, 8, {}, false)}, {"LIST", Ramp(5)}, {"data", Ramp(7)}}));
    // The data chunk comes before the format chunk, so a reader cannot rely on chunk order.
    put("wave", "data_first.wav", MakeRiff("WAVE", {{"data", Ramp(4)}, {"fmt ", FormatChunk(1, 1, 8, {}, false)}}));
    for (const fs::path& p : SmallFiles(data / "SOUND", 2, 256 * 1024)) put("wave", "data_" + p.filename().string(), ReadFile(p));

    const Bytes notes = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo
                         0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00,  // note on, running status off
                         0x00, 0xB0, 0x07, 0x64, 0x83, 0x00, 0x80, 0x3C, 0x40,
                         0x00, 0xFF, 0x2F, 0x00};
    const Bytes other = {0x00, 0xC1, 0x05, 0x00, 0xF0, 0x03, 0x43, 0x12, 0xF7,
                         0x10, 0x91, 0x40, 0x50, 0x81, 0x40, 0x40, 0x00, 0x00, 0xE1, 0x00, 0x40,
                         0x00, 0xFF, 0x03, 0x02, 'h', 'i', 0x00, 0xFF, 0x2F, 0x00};
    put("smf", "format0.mid", MakeSmf(0, {notes}, false));
    put("smf", "format1.mid", MakeSmf(1, {notes, other}, false));
    put("smf", "unknown_chunk.mid", MakeSmf(1, {other}, true));
    for (const fs::path& p : SmallFiles(data / "MIDI", 2, 256 * 1024)) put("smf", "data_" + p.filename().string(), ReadFile(p));

    const std::vector<PackEntry> two = {{2, 1, "COIN", {0x7C00, 0x001F}}, {1, 1, "SHIP", {0x03E0}}};
    put("pack", "second_entry.pak", MakePackInput("ship", two));
    put("pack", "first_entry.pak", MakePackInput("COIN", two));
    put("pack", "no_such_name.pak", MakePackInput("BOAT", two));
    // A picture of the data folder turned into a pack entry of 5-5-5 pixels.
    for (const fs::path& p : SmallFiles(data / "IMAGE", 1, 16 * 1024)) {
        pf::Bitmap bitmap;
        if (!pf::LoadBmpFromFile(p.c_str(), &bitmap)) continue;
        PackEntry e{bitmap.width, bitmap.height, "PICTURE", {}};
        for (int i = 0; i < bitmap.width * bitmap.height; ++i) {
            const uint32_t c = bitmap.pixels[i];
            // The top five bits of each 8-bit channel are kept: 0x00FF8000 gives 31 << 10 | 16 <<
            // 5 | 0 = 0x7E00.
            e.pixels.push_back(static_cast<uint16_t>((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31)));
        }
        pf::FreeBitmap(&bitmap);
        // COIN stays first so the wanted picture is found as the second entry.
        put("pack", "data_picture.pak", MakePackInput("PICTURE", {two[0], e}));
    }
    // Nonzero when any seed could not be written.
    return ok ? 0 : 1;
}
