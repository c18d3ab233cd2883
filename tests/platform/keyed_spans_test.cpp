// Keyed blits that copy runs of non-key pixels against the plain per-pixel
// keyed copy: the same destination bytes and result codes for every kind of
// picture, every cut of the source rectangle, both pixel sizes and both vector
// widths; and the runs are made again after every way the picture can change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/blit_spans.h"
#include "tests/platform/keyed_ways.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "platform/surface.h"

namespace {

using pf::headless::DisplayFormat;

constexpr uint32_t kKey = 0x0841;  // not zero, so a zeroed picture is all drawn pixels

// A picture's pixel at (x, y): true when it is the key colour.
using KeyPattern = bool (*)(int x, int y, int w, int h);

struct PictureCase {
    const char* name;
    int width, height;
    KeyPattern isKey;
};

uint32_t Noise(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return v ^ (v >> 15);
}

const PictureCase kPictures[] = {
    {"all key", 48, 40, [](int, int, int, int) { return true; }},
    {"no key", 48, 40, [](int, int, int, int) { return false; }},
    {"single pixels", 45, 33, [](int x, int y, int, int) { return (x + y) % 2 == 0; }},
    {"border", 60, 60,
     [](int x, int y, int w, int h) { return x < w / 8 || x >= w - w / 8 || y < h / 8 || y >= h - h / 8; }},
    {"runs at both edges", 71, 29, [](int x, int, int w, int) { return x >= 5 && x < w - 3; }},
    {"runs of every length", 97, 67, [](int x, int y, int, int) { return (x % (y % 40 + 2)) == 0; }},
    {"noise", 83, 57, [](int x, int y, int, int) { return Noise(x, y) % 3 == 0; }},
    {"one column", 1, 64, [](int, int y, int, int) { return y % 5 == 0; }},
    {"one row", 1200, 1, [](int x, int, int, int) { return (x / 37) % 3 == 0; }},
    {"large sparse", 360, 120, [](int x, int y, int, int) { return Noise(x / 16, y) % 4 != 0; }},
};

struct CutCase {
    const char* name;
    // The source rectangle from the picture's size.
    void (*rect)(int w, int h, int* r);
};

const CutCase kCuts[] = {
    {"whole", [](int w, int h, int* r) { r[0] = 0, r[1] = 0, r[2] = w, r[3] = h; }},
    {"left cut", [](int w, int h, int* r) { r[0] = w / 3, r[1] = 0, r[2] = w, r[3] = h; }},
    {"right cut", [](int w, int h, int* r) { r[0] = 0, r[1] = 0, r[2] = w - w / 3, r[3] = h; }},
    {"top cut", [](int w, int h, int* r) { r[0] = 0, r[1] = h / 3, r[2] = w, r[3] = h; }},
    {"bottom cut", [](int w, int h, int* r) { r[0] = 0, r[1] = 0, r[2] = w, r[3] = h - h / 3; }},
    {"every edge cut",
     [](int w, int h, int* r) { r[0] = w / 4, r[1] = h / 4, r[2] = w - w / 5, r[3] = h - h / 5; }},
    {"one pixel wide", [](int w, int h, int* r) { r[0] = w / 2, r[1] = 0, r[2] = w / 2 + 1, r[3] = h; }},
    {"one row high", [](int w, int h, int* r) { r[0] = 0, r[1] = h / 2, r[2] = w, r[3] = h / 2 + 1; }},
    {"empty", [](int w, int h, int* r) { r[0] = w / 2, r[1] = h / 2, r[2] = w / 2, r[3] = h / 2; }},
};

class KeyedSpansTest : public ::testing::Test {
protected:
    void SetUp() override { Start(DisplayFormat::Rgb565); }
    void TearDown() override {
        Clear();
        pf::keyedBlitChoice = pf::KeyedBlitChoice{};
    }
    void Start(DisplayFormat format) {
        Clear();
        pf::headless::ResetBackend();
        pf::headless::SetDisplayFormat(format);
        device = pf::CreateDevice(-1);
        ASSERT_NE(device, nullptr);
    }
    void Clear() {
        for (pf::Surface* s : made) pf::ReleaseSurface(s);
        made.clear();
        if (device != nullptr) pf::ReleaseDevice(device);
        device = nullptr;
    }
    pf::Surface* Make(int w, int h) {
        pf::Surface* s = pf::CreateSurface(device, w, h, pf::SurfaceMemory::DriverChoice);
        if (s != nullptr) made.push_back(s);
        return s;
    }
    // A picture of the case's pattern; its drawn pixels vary with `seed`.
    pf::Surface* MakePicture(const PictureCase& c, uint32_t seed = 0) {
        pf::Surface* s = Make(c.width, c.height);
        if (s == nullptr) return nullptr;
        Paint(s, c, seed);
        pf::SetSurfaceColorKey(s, kKey);
        return s;
    }
    static void Paint(pf::Surface* s, const PictureCase& c, uint32_t seed) {
        uint32_t mask = s->bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFu;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint32_t v = (Noise(x + 7 * static_cast<int>(seed), y) | 1u) & mask;
                if (v == kKey) v ^= 2;
                pf::WritePixel(s, x, y, c.isKey(x, y, c.width, c.height) ? kKey : v);
            }
    }
    // A destination whose every byte differs from its neighbours, so that a
    // pixel written where it should have been kept shows.
    pf::Surface* MakeScreen(int w, int h) {
        pf::Surface* s = Make(w, h);
        if (s != nullptr) PaintScreen(s);
        return s;
    }
    static void PaintScreen(pf::Surface* s) {
        for (int y = 0; y < s->pitch * s->height; ++y) s->pixels[y] = static_cast<uint8_t>(Noise(y, 99));
    }
    static std::vector<uint8_t> Bytes(const pf::Surface* s) {
        return std::vector<uint8_t>(s->pixels, s->pixels + static_cast<size_t>(s->pitch) * s->height);
    }
    pf::Device* device = nullptr;
    std::vector<pf::Surface*> made;
};

using keyed_ways::kRunWays;
using keyed_ways::Way;

TEST_F(KeyedSpansTest, RunCopiesLeaveTheSameBytesAsThePlainKeyedCopy) {
    const DisplayFormat kFormats[] = {DisplayFormat::Rgb565, DisplayFormat::Rgb888};
    for (DisplayFormat format : kFormats) {
        Start(format);
        for (const PictureCase& pc : kPictures) {
            pf::Surface* picture = MakePicture(pc);
            pf::Surface* screen = MakeScreen(pc.width + 40, pc.height + 20);
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(screen, nullptr);
            for (const CutCase& cut : kCuts) {
                int r[4];
                cut.rect(pc.width, pc.height, r);
                // At an odd column, so that no copy may count on alignment.
                const int x = 17, y = 9;
                PaintScreen(screen);
                pf::keyedBlitChoice = {pf::KeyedCopy::Plain, true};
                pf::SurfaceResult plainResult = pf::BlitFast(screen, x, y, picture, r[0], r[1], r[2], r[3], true);
                std::vector<uint8_t> plain = Bytes(screen);
                for (const Way& way : kRunWays) {
                    SCOPED_TRACE(std::string(pc.name) + ", " + cut.name + ", " + way.name + ", " +
                                 std::to_string(picture->bitsPerPixel) + " bits");
                    PaintScreen(screen);
                    pf::keyedBlitChoice = {way.copy, way.wide};
                    EXPECT_EQ(pf::BlitFast(screen, x, y, picture, r[0], r[1], r[2], r[3], true), plainResult);
                    if (way.copy == pf::KeyedCopy::Spans) {
                        EXPECT_TRUE(picture->spans.listed);
                    }
                    EXPECT_TRUE(Bytes(screen) == plain);
                }
            }
        }
    }
}

TEST_F(KeyedSpansTest, RefusedBlitsAreRefusedTheSameWay) {
    const PictureCase& pc = kPictures[3];
    pf::Surface* picture = MakePicture(pc);
    pf::Surface* screen = MakeScreen(100, 100);
    ASSERT_NE(picture, nullptr);
    struct Refused {
        int x, y, l, t, r, b;
    };
    const Refused kRefused[] = {
        {-1, 0, 0, 0, 60, 60}, {50, 0, 0, 0, 60, 60}, {0, 0, 0, 0, 61, 60}, {0, 0, 10, 0, 5, 60},
    };
    for (const Refused& c : kRefused) {
        for (const Way& way : kRunWays) {
            pf::keyedBlitChoice = {way.copy, way.wide};
            EXPECT_EQ(pf::BlitFast(screen, c.x, c.y, picture, c.l, c.t, c.r, c.b, true),
                      pf::kSurfaceInvalidRect);
        }
    }
}

// A picture large enough for the game's choice to copy runs, changed after its
// runs were made by each way a surface's pixels can change; the next keyed
// blit must show the changed picture.
struct ChangeCase {
    const char* name;
    void (*change)(pf::Surface* picture, pf::Surface* other);
};

// Writes the picture's pixels as `seed` paints them but with the key pattern
// of columns turned around, so that drawn and key pixels trade places too.
void Repaint(pf::Surface* s, void (*put)(pf::Surface*, int, int, uint32_t)) {
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            bool key = (x / 9 + y / 7) % 3 == 0;
            put(s, x, y, key ? kKey : (Noise(x, y + 1000) & 0x7FFEu) | 0x8000u);
        }
}

const ChangeCase kChanges[] = {
    {"written under a lock",
     [](pf::Surface* s, pf::Surface*) {
         uint8_t* pixels = nullptr;
         int pitch = 0;
         ASSERT_EQ(pf::LockSurface(s, &pixels, &pitch), pf::kSurfaceOk);
         Repaint(s, [](pf::Surface* t, int x, int y, uint32_t v) {
             std::memcpy(t->pixels + y * t->pitch + x * 2, &v, 2);
         });
         pf::UnlockSurface(s);
     }},
    {"written through a device context",
     [](pf::Surface* s, pf::Surface*) {
         pf::DeviceContext dc;
         ASSERT_EQ(pf::GetSurfaceDC(s, &dc), pf::kSurfaceOk);
         Repaint(s, [](pf::Surface* t, int x, int y, uint32_t v) {
             std::memcpy(t->pixels + y * t->pitch + x * 2, &v, 2);
         });
         pf::ReleaseSurfaceDC(&dc);
     }},
    {"written pixel by pixel", [](pf::Surface* s, pf::Surface*) { Repaint(s, pf::WritePixel); }},
    {"blitted onto",
     [](pf::Surface* s, pf::Surface* other) {
         Repaint(other, pf::WritePixel);
         ASSERT_EQ(pf::BlitFast(s, 0, 0, other, 0, 0, s->width, s->height, false), pf::kSurfaceOk);
     }},
    {"filled",
     [](pf::Surface* s, pf::Surface*) {
         const int rect[4] = {5, 5, 200, 40};
         ASSERT_EQ(pf::FillSurface(s, rect, 0x1234), pf::kSurfaceOk);
     }},
    {"given another key",
     [](pf::Surface* s, pf::Surface*) {
         uint32_t drawn = kKey;
         for (int x = 0; drawn == kKey && x < s->width; ++x) drawn = pf::ReadPixel(s, x, 0);
         ASSERT_NE(drawn, kKey);
         pf::SetSurfaceColorKey(s, drawn);
     }},
    {"lost, restored and written under a lock",
     [](pf::Surface* s, pf::Surface*) {
         s->lost = true;  // as a switch away from the display leaves it
         ASSERT_EQ(pf::RestoreSurface(s), pf::kSurfaceOk);
         uint8_t* pixels = nullptr;
         ASSERT_EQ(pf::LockSurface(s, &pixels, nullptr), pf::kSurfaceOk);
         Repaint(s, [](pf::Surface* t, int x, int y, uint32_t v) {
             std::memcpy(t->pixels + y * t->pitch + x * 2, &v, 2);
         });
         pf::UnlockSurface(s);
     }},
};

TEST_F(KeyedSpansTest, AChangedPictureIsListedAgainBeforeItsNextBlit) {
    const PictureCase& pc = kPictures[9];  // large sparse: the game copies its runs
    for (const ChangeCase& change : kChanges) {
        SCOPED_TRACE(change.name);
        Start(DisplayFormat::Rgb565);
        pf::Surface* picture = MakePicture(pc);
        pf::Surface* other = Make(pc.width, pc.height);
        pf::Surface* screen = MakeScreen(pc.width, pc.height);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(pf::BlitFast(screen, 0, 0, picture, 0, 0, pc.width, pc.height, true), pf::kSurfaceOk);
        ASSERT_TRUE(picture->spans.ready && picture->spans.worthIt) << "the runs are not in use";

        change.change(picture, other);
        PaintScreen(screen);
        ASSERT_EQ(pf::BlitFast(screen, 0, 0, picture, 0, 0, pc.width, pc.height, true), pf::kSurfaceOk);
        EXPECT_TRUE(picture->spans.ready && picture->spans.worthIt);
        std::vector<uint8_t> runs = Bytes(screen);

        PaintScreen(screen);
        pf::keyedBlitChoice.copy = pf::KeyedCopy::Plain;
        ASSERT_EQ(pf::BlitFast(screen, 0, 0, picture, 0, 0, pc.width, pc.height, true), pf::kSurfaceOk);
        pf::keyedBlitChoice.copy = pf::KeyedCopy::Auto;
        EXPECT_TRUE(Bytes(screen) == runs);
    }
}

// A blit within one surface may read what it has just written; it stays the
// plain left-to-right copy, whatever the choice.
TEST_F(KeyedSpansTest, ABlitWithinOneSurfaceKeepsThePlainOrder) {
    const PictureCase& pc = kPictures[5];
    pf::Surface* a = MakePicture(pc);
    pf::Surface* b = MakePicture(pc);
    ASSERT_NE(b, nullptr);
    pf::keyedBlitChoice.copy = pf::KeyedCopy::Plain;
    ASSERT_EQ(pf::BlitFast(a, 3, 1, a, 0, 0, pc.width - 3, pc.height - 1, true), pf::kSurfaceOk);
    pf::keyedBlitChoice.copy = pf::KeyedCopy::Spans;
    ASSERT_EQ(pf::BlitFast(b, 3, 1, b, 0, 0, pc.width - 3, pc.height - 1, true), pf::kSurfaceOk);
    EXPECT_TRUE(Bytes(a) == Bytes(b));
}

}  // namespace
