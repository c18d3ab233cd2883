// The engine's keyed blit over every picture of the generated data folder:
// run copies and the plain keyed copy leave the same back buffer for every
// clip rectangle; and a picture changed by a lock, a restore of the display or
// a swap of the slot's picture shows its new pixels at the next blit.
#include <filesystem>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "platform/blit_spans.h"
#include "tests/platform/keyed_ways.h"

namespace display_test {
namespace {

uint32_t Noise(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return v ^ (v >> 15);
}

struct ClipCase {
    const char* name;
    // The clip rectangle from the picture's place on the screen.
    void (*rect)(int x, int y, int w, int h, int* r);
};

const ClipCase kClips[] = {
    {"whole", [](int x, int y, int w, int h, int* r) { r[0] = x, r[1] = y, r[2] = x + w, r[3] = y + h; }},
    {"left cut", [](int x, int y, int w, int h, int* r) { r[0] = x + w / 3, r[1] = y, r[2] = x + w, r[3] = y + h; }},
    {"right cut", [](int x, int y, int w, int h, int* r) { r[0] = x, r[1] = y, r[2] = x + w - w / 3, r[3] = y + h; }},
    {"top cut", [](int x, int y, int w, int h, int* r) { r[0] = x, r[1] = y + h / 3, r[2] = x + w, r[3] = y + h; }},
    {"bottom cut",
     [](int x, int y, int w, int h, int* r) { r[0] = x, r[1] = y, r[2] = x + w, r[3] = y + h - h / 3; }},
    {"every edge cut",
     [](int x, int y, int w, int h, int* r) {
         r[0] = x + w / 4, r[1] = y + h / 4, r[2] = x + w - w / 5, r[3] = y + h - h / 5;
     }},
    {"one pixel wide",
     [](int x, int y, int w, int h, int* r) { r[0] = x + w / 2, r[1] = y, r[2] = x + w / 2 + 1, r[3] = y + h; }},
    {"one row high",
     [](int x, int y, int w, int h, int* r) { r[0] = x, r[1] = y + h / 2, r[2] = x + w, r[3] = y + h / 2 + 1; }},
    {"empty",
     [](int x, int y, int w, int h, int* r) { r[0] = x + w / 2, r[1] = y + h / 2, r[2] = x + w / 2, r[3] = y + h / 2; }},
};

using keyed_ways::kRunWays;
using keyed_ways::Way;

class KeyedRunsTest : public DisplayTest {
protected:
    void TearDown() override {
        pf::keyedBlitChoice = pf::KeyedBlitChoice{};
        DisplayTest::TearDown();
    }
    // The back buffer's rows first .. last - 1 filled with a pattern in which
    // neighbouring bytes differ.
    void PaintBackBuffer(int first, int last) {
        if (pattern.empty()) {
            pattern.resize(static_cast<size_t>(backBuffer->pitch) * backBuffer->height);
            for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(Noise(static_cast<int>(i), 5));
        }
        const size_t from = static_cast<size_t>(first) * backBuffer->pitch;
        std::memcpy(backBuffer->pixels + from, pattern.data() + from,
                    static_cast<size_t>(last - first) * backBuffer->pitch);
    }
    // The back buffer's rows around the picture after one keyed blit of the
    // whole picture onto the painted back buffer, by the given copy.  (The
    // rest of the back buffer is out of every copy's reach: the blit is
    // refused before it writes when the picture leaves the screen.)
    std::vector<uint8_t> BlitBy(pf::KeyedCopy copy, int slot, int x, int y, HRESULT* result = nullptr) {
        const int h = spriteSlots[slot].height;
        const int first = y > 0 ? y - 1 : 0;
        const int last = y + h + 1 < backBuffer->height ? y + h + 1 : backBuffer->height;
        pf::keyedBlitChoice.copy = copy;
        PaintBackBuffer(first, last);
        HRESULT r = elDraw::Blit(x, y, slot, 0, 0, spriteSlots[slot].width, h);
        if (result != nullptr) *result = r;
        pf::keyedBlitChoice.copy = pf::KeyedCopy::Auto;
        return std::vector<uint8_t>(backBuffer->pixels + static_cast<size_t>(first) * backBuffer->pitch,
                                    backBuffer->pixels + static_cast<size_t>(last) * backBuffer->pitch);
    }
    std::vector<uint8_t> pattern;
};

std::vector<std::string> GeneratedPictures() {
    namespace fs = std::filesystem;
    const std::string dir = elSystem::GetProgramDir();
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir + "IMAGE", error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string name = it->path().string().substr(dir.size());
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".BMP") == 0) names.push_back(name);
    }
    return names;
}

TEST_F(KeyedRunsTest, EveryGeneratedPictureLeavesTheSameBackBufferByRunsAsPixelByPixel) {
    const std::vector<std::string> pictures = GeneratedPictures();
    ASSERT_GE(pictures.size(), 100u) << "the generated data folder is missing beside the test program";
    int listed = 0;
    for (const std::string& name : pictures) {
        int slot = elDraw::LoadObject(name.c_str(), 2);
        ASSERT_EQ(BoxCount(), 0) << name;
        const int w = spriteSlots[slot].width, h = spriteSlots[slot].height;
        // Inside the screen where the picture fits, at odd columns and rows.
        const int x = w + 31 <= kWidth ? 31 : 0, y = h + 17 <= kHeight ? 17 : 0;
        for (const ClipCase& clip : kClips) {
            int r[4];
            clip.rect(x, y, w, h, r);
            elDraw::SetClip(r[0], r[1], r[2], r[3]);
            HRESULT plainResult = 0;
            const std::vector<uint8_t> plain = BlitBy(pf::KeyedCopy::Plain, slot, x, y, &plainResult);
            for (const Way& way : kRunWays) {
                SCOPED_TRACE(name + ", " + clip.name + ", " + way.name);
                pf::keyedBlitChoice.wideVectors = way.wide;
                HRESULT result = 0;
                EXPECT_TRUE(BlitBy(way.copy, slot, x, y, &result) == plain);
                EXPECT_EQ(result, plainResult);
                pf::keyedBlitChoice.wideVectors = true;
            }
        }
        listed += spriteSlots[slot].surface->spans.worthIt;
        elDraw::ReleaseObject(slot);
    }
    // The game's choice copied the runs of some of them, not only the plain way.
    EXPECT_GT(listed, 0);
}

// A 24-bit picture with a black (key) border and an inner block of colours;
// `seed` moves the border and changes the colours.
std::vector<uint8_t> Framed(int w, int h, int seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    const int edge = 4 + 3 * seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool key = x < edge || y < edge || x >= w - edge || y >= h - edge || (x / 20 + y / 20 + seed) % 4 == 0;
            px[static_cast<size_t>(y) * w + x] = key ? 0 : (0x404040u | (Noise(x + seed * 1000, y) & 0xBFBFBFu));
        }
    return MakeBmp24(w, h, px);
}

struct ChangeCase {
    const char* name;
    void (*change)(int slot, const std::string& folder, const std::string& name);
};

const ChangeCase kChanges[] = {
    {"written under a lock",
     [](int slot, const std::string&, const std::string&) {
         pf::Surface* s = spriteSlots[slot].surface;
         uint8_t* pixels = nullptr;
         int pitch = 0;
         ASSERT_EQ(pf::LockSurface(s, &pixels, &pitch), pf::kSurfaceOk);
         for (int y = 0; y < s->height; ++y)
             for (int x = 0; x < s->width; ++x) {
                 uint16_t v = (x / 25 + y / 9) % 3 == 0 ? 0 : static_cast<uint16_t>(0x8000 | Noise(x, y + 7));
                 std::memcpy(pixels + y * pitch + x * 2, &v, 2);
             }
         pf::UnlockSurface(s);
     }},
    {"reloaded by a restore of the display",
     [](int, const std::string& folder, const std::string& name) {
         WriteFileBeside(folder, name, Framed(200, 120, 1));
         pf::LoseAllSurfaces();
         ASSERT_EQ(elDraw::RestoreSurfaces(), kDrawOk);
     }},
    {"swapped for another picture",
     [](int slot, const std::string& folder, const std::string&) {
         std::string other = WriteFileBeside(folder, "B.BMP", Framed(200, 120, 2));
         ASSERT_EQ(elDraw::SwapObject(other.c_str(), slot, 2), 1);
     }},
};

TEST_F(KeyedRunsTest, AChangedPictureShowsItsNewPixelsAtTheNextBlit) {
    const std::string folder = FolderOfThisProcess("keyed_runs_");
    for (const ChangeCase& change : kChanges) {
        SCOPED_TRACE(change.name);
        const std::string name = WriteFileBeside(folder, "A.BMP", Framed(200, 120, 0));
        int slot = elDraw::LoadObject(name.c_str(), 2);
        ASSERT_EQ(BoxCount(), 0);
        const std::vector<uint8_t> before = BlitBy(pf::KeyedCopy::Auto, slot, 240, 50);
        ASSERT_TRUE(spriteSlots[slot].surface->spans.worthIt) << "the runs are not in use";

        change.change(slot, folder, "A.BMP");
        ASSERT_EQ(BoxCount(), 0);
        const std::vector<uint8_t> after = BlitBy(pf::KeyedCopy::Auto, slot, 240, 50);
        EXPECT_TRUE(spriteSlots[slot].surface->spans.worthIt);
        EXPECT_TRUE(after == BlitBy(pf::KeyedCopy::Plain, slot, 240, 50));
        EXPECT_FALSE(after == before);
        elDraw::ReleaseObject(slot);
    }
    EXPECT_EQ(RemoveFolderBeside(folder), 0);
}

}  // namespace
}  // namespace display_test
