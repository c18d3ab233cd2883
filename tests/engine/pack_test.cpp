// Pack files: the lookup by name, the pixel conversion, the messages, a table
// of malformed packs, and the reload of a pack picture after a loss.
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/engine/display_fixture.h"

namespace display_test {
namespace {

// One pack record: its size, its stored name, and its 16-bit pixels in row order.
struct Entry {
    int width, height;
    std::string name;
    std::vector<uint16_t> pixels;
};

// Entries are laid end to end with no header or count: a little-endian 16-bit width and height,
// the name bytes and a zero, then each pixel as two little-endian bytes. The pixel count is not
// checked against width times height, so the malformed table can build entries that end early.
std::vector<uint8_t> MakePack(const std::vector<Entry>& entries) {
    std::vector<uint8_t> v;
    for (const Entry& e : entries) {
        v.push_back(static_cast<uint8_t>(e.width));
        v.push_back(static_cast<uint8_t>(e.width >> 8));
        v.push_back(static_cast<uint8_t>(e.height));
        v.push_back(static_cast<uint8_t>(e.height >> 8));
        v.insert(v.end(), e.name.begin(), e.name.end());
        v.push_back(0);
        for (uint16_t p : e.pixels) {
            v.push_back(static_cast<uint8_t>(p));
            v.push_back(static_cast<uint8_t>(p >> 8));
        }
    }
    return v;
}

class PackTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The process id keeps parallel test processes from sharing one pack file.
        std::snprintf(path_, sizeof path_, "/tmp/orvante_pack_%d.dat", static_cast<int>(getpid()));
    }
    void TearDown() override {
        std::remove(path_);
        DisplayTest::TearDown();
    }
    // The file is written and then named in packFileName, which SwapPack reads. A failing ASSERT
    // here returns only from this helper.
    void WritePack(const std::vector<uint8_t>& data) {
        std::FILE* f = std::fopen(path_, "wb");
        ASSERT_NE(f, nullptr);
        if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        std::snprintf(packFileName, sizeof packFileName, "%s", path_);
    }
    char path_[64];
};

// COIN comes first, so finding SHIP means skipping COIN's name and its two pixels.
const std::vector<Entry> kCoinThenShip = {
    {2, 1, "COIN", {0x7C00, 0x001F}},
    {1, 1, "SHIP", {0x03E0}},
};

TEST_F(PackTest, FindsAnEntryPastAnotherAndFillsTheSlot) {
    WritePack(MakePack(kCoinThenShip));
    // "ship" finds the stored "SHIP", so the request is matched in upper case. Slot 0 asks for a
    // free slot, and the first free one here is 4.
    int slot = elDraw::SwapPack("ship", 0, 2);
    ASSERT_EQ(slot, 4);
    EXPECT_EQ(BoxCount(), 0);
    const SpriteSlot& s = spriteSlots[slot];
    EXPECT_STREQ(s.name, "SHIP");
    EXPECT_EQ(s.sourceKind, 1);
    EXPECT_EQ(s.memoryKind, 2);
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);
    ASSERT_NE(s.surface, nullptr);
    EXPECT_EQ(Pixel(s.surface, 0, 0), 0x07C0u);  // 5-bit green at the top of 6 bits
    // Slot 5 served as the scratch surface during the load and must be empty again.
    EXPECT_EQ(spriteSlots[5].name[0], '\0');     // the scratch surface is gone
    EXPECT_EQ(spriteSlots[5].surface, nullptr);
}

TEST_F(PackTest, ConvertsPixelsToTheDisplayFormat) {
    // With 0x7FFF, 5-5-5 white becomes 0xFFDF on 5-6-5: each five-bit field moves up, and green's
    // new low bit stays 0. 0x8000 has only the top bit set and becomes 0 in both formats, so that
    // bit is dropped.
    const std::vector<Entry> entries = {{3, 1, "PIX", {0x7FFF, 0x7C00, 0x8000}}};
    const struct {
        DisplayFormat format;
        uint32_t want[3];
    } cases[] = {
        {DisplayFormat::Rgb565, {0xFFDF, 0xF800, 0}},
        {DisplayFormat::Rgb555, {0x7FFF, 0x7C00, 0}},
    };
    for (const auto& c : cases) {
        // Each case restarts the display in its format, and the load lands in slot 4 again, so the
        // restart leaves the slots free.
        StartDisplay(c.format);
        WritePack(MakePack(entries));
        int slot = elDraw::SwapPack("pix", 0, 2);
        ASSERT_EQ(slot, 4);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixel(spriteSlots[slot].surface, i, 0), c.want[i]);
    }
}

TEST_F(PackTest, ReplacesThePictureOfTheGivenSlot) {
    WritePack(MakePack(kCoinThenShip));
    int slot = elDraw::SwapPack("COIN", 0, 2);
    ASSERT_EQ(slot, 4);
    // A nonzero slot reloads that slot in place and returns the same number.
    EXPECT_EQ(elDraw::SwapPack("SHIP", slot, 2), slot);
    EXPECT_STREQ(spriteSlots[slot].name, "SHIP");
    EXPECT_EQ(spriteSlots[slot].width, 1);
}

TEST_F(PackTest, MessagesForNoPackAndNoSuchName) {
    // No pack file has been named yet in this test, so the lookup fails at once with its own
    // message.
    EXPECT_EQ(elDraw::SwapPack("SHIP", 0, 2), 0);  // no pack file named
    EXPECT_EQ(LastBox(), "elDraw::SwapPack : パックファイル名が指定されていません");
    WritePack(MakePack(kCoinThenShip));
    EXPECT_EQ(elDraw::SwapPack("BOAT", 0, 2), 0);
    EXPECT_EQ(LastBox(), "elDraw::SwapPack : BMPファイルを読み込めません");
    WritePack(MakePack({{1, 1, "lower", {0x1234}}}));
    EXPECT_EQ(elDraw::SwapPack("lower", 0, 2), 0);  // stored in lower case: never found
    EXPECT_EQ(LastBox(), "elDraw::SwapPack : BMPファイルを読み込めません");
    // Thirty-one bytes do not fit a slot's name, so the request can never match, and the test
    // expects the unreadable-file message.
    std::string longName(31, 'A');
    WritePack(MakePack({{1, 1, longName, {0x1234}}}));
    EXPECT_EQ(elDraw::SwapPack(longName.c_str(), 0, 2), 0);  // longer than a slot's name
    EXPECT_EQ(LastBox(), "elDraw::SwapPack : BMPファイルを読み込めません");
    // Each of the four failures raised exactly one box.
    EXPECT_EQ(BoxCount(), 4);
}

struct Malformed {
    const char* what;
    std::vector<uint8_t> (*make)();
};

const Malformed kMalformed[] = {
    {"empty", [] { return std::vector<uint8_t>(); }},
    {"ends inside the size", [] { return std::vector<uint8_t>{1, 0, 1}; }},
    {"ends inside the name", [] { return std::vector<uint8_t>{1, 0, 1, 0, 'S', 'H'}; }},
    {"ends inside the pixels", [] {
         std::vector<uint8_t> v = MakePack({{2, 2, "SHIP", {1, 2, 3, 4}}});
         // Cutting three bytes leaves the last pixel and a half missing.
         v.resize(v.size() - 3);
         return v;
     }},
    {"ends inside an earlier entry", [] {
         // The entry claims 200 by 200 pixels, 80000 bytes, but carries none.
         std::vector<uint8_t> v = MakePack({{200, 200, "BIG", {}}});
         return v;
     }},
    {"name of 128 bytes", [] {
         // One byte past the 127 accepted below: the whole lookup fails instead of skipping to the
         // SHIP behind it.
         return MakePack({{1, 1, std::string(128, 'X'), {1}}, {1, 1, "SHIP", {1}}});
     }},
    {"name without its zero", [] {
         std::vector<uint8_t> v = {1, 0, 1, 0};
         v.insert(v.end(), 300, 'S');
         return v;
     }},
    {"huge sizes", [] {
         // Both sizes read as 65535, so the pixel size the header claims is far beyond the three
         // bytes that follow.
         std::vector<uint8_t> v = {0xFF, 0xFF, 0xFF, 0xFF, 'S', 'H', 'I', 'P', 0, 1, 2};
         return v;
     }},
    {"zero-sized picture", [] { return MakePack({{0, 5, "SHIP", {}}}); }},
};

TEST_F(PackTest, MalformedPacksEndInTheBoxWithoutWritingPastBuffers) {
    for (const Malformed& m : kMalformed) {
        WritePack(m.make());
        int before = BoxCount();
        // Each case must return 0, raise exactly one box, and leave slot 4 unclaimed.
        EXPECT_EQ(elDraw::SwapPack("SHIP", 0, 2), 0) << m.what;
        ASSERT_EQ(BoxCount(), before + 1) << m.what;
        EXPECT_EQ(LastBox(), "elDraw::SwapPack : BMPファイルを読み込めません") << m.what;
        EXPECT_EQ(spriteSlots[4].name[0], '\0') << m.what;  // no slot taken
    }
}

TEST_F(PackTest, AnEntryNameOf127BytesIsStillRead) {
    WritePack(MakePack({{1, 1, std::string(127, 'X'), {1}}, {1, 1, "SHIP", {0x7C00}}}));
    EXPECT_EQ(elDraw::SwapPack("SHIP", 0, 2), 4);
    EXPECT_EQ(BoxCount(), 0);
}

TEST_F(PackTest, ALostSurfaceReloadsPackPicturesFromThePack) {
    WritePack(MakePack(kCoinThenShip));
    int coin = elDraw::SwapPack("COIN", 0, 2);
    int ship = elDraw::SwapPack("SHIP", 0, 2);
    ASSERT_EQ(coin, 4);
    ASSERT_EQ(ship, 5);
    // The fill makes a reload visible: afterwards COIN's first pixel is again 0xF800, its 0x7C00
    // red converted to 5-6-5.
    pf::FillSurface(spriteSlots[coin].surface, nullptr, 0x1111);
    pf::headless::LoseSurfacesOnNextBlit();
    // The loss is met inside this blit, which starts the restore that rebuilds each pack picture
    // from the file.
    elDraw::Blit(300, 0, coin, 0, 0, 2, 1);
    EXPECT_EQ(BoxCount(), 0);
    // Each picture is back, with its name and from the pack, though the restore
    // may have put it in another free slot.
    int found = 0;
    // Slots are scanned from 4 on because the restore may have moved a picture; "*" marks a
    // scratch surface.
    for (int i = 4; i < kSpriteSlotCount; ++i) {
        const SpriteSlot& s = spriteSlots[i];
        if (std::strcmp(s.name, "COIN") == 0) {
            ++found;
            ASSERT_NE(s.surface, nullptr);
            EXPECT_EQ(s.sourceKind, 1);
            EXPECT_EQ(Pixel(s.surface, 0, 0), 0xF800u);
            EXPECT_FALSE(pf::IsSurfaceLost(s.surface));
        }
        if (std::strcmp(s.name, "SHIP") == 0) ++found;
        EXPECT_STRNE(s.name, "*") << i;  // no scratch surface left behind
    }
    EXPECT_EQ(found, 2);
}

TEST_F(PackTest, LossesDuringTheReloadsCopyNestTheRestoreBoundedly) {
    WritePack(MakePack(kCoinThenShip));
    ASSERT_EQ(elDraw::SwapPack("COIN", 0, 2), 4);
    ASSERT_EQ(elDraw::SwapPack("SHIP", 0, 2), 5);
    // The blit meets a loss; the restore reloads COIN, whose copy meets a loss
    // and restores again from inside, reloading SHIP, whose copy meets a loss
    // too: that innermost restore returns at once and the copies are retried.
    pf::headless::LoseSurfacesOnNextBlits(3);
    // Three lost blits in a row: the first blit, then COIN's reload copy, then SHIP's reload copy
    // inside the nested restore.
    elDraw::Blit(300, 0, 4, 0, 0, 1, 1);
    EXPECT_EQ(BoxCount(), 0);
    int reloaded = 0;
    for (int i = 4; i < kSpriteSlotCount; ++i) {
        const SpriteSlot& s = spriteSlots[i];
        if (s.surface == nullptr || s.sourceKind != 1) continue;
        EXPECT_FALSE(pf::IsSurfaceLost(s.surface)) << s.name;
        ++reloaded;
    }
    EXPECT_EQ(reloaded, 2);
}

TEST_F(PackTest, AReloadWhoseCopyKeepsFailingGivesUpWithItsBox) {
    WritePack(MakePack(kCoinThenShip));
    ASSERT_EQ(elDraw::SwapPack("COIN", 0, 2), 4);
    // With every copy lost the reload cannot succeed, so it must give up with its box rather than
    // loop. The count is set back to 0 so later blits are not lost.
    pf::headless::LoseSurfacesOnNextBlits(1000);
    elDraw::Blit(300, 0, 4, 0, 0, 1, 1);  // must come back
    EXPECT_GE(BoxCount(), 1);
    EXPECT_EQ(LastBox(), "elDraw::SwapPack : サーフェース間で展開できません");
    pf::headless::LoseSurfacesOnNextBlits(0);
}

}  // namespace
}  // namespace display_test
