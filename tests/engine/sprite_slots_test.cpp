// Sprite slots and picture loading: the search order, name length, a full
// table, missing and malformed pictures, colour keys, the restore after a loss.
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bmp.h"
#include "tests/engine/display_fixture.h"

namespace display_test {
namespace {

using SpriteSlotsTest = DisplayTest;

// The three pure colours as 0xRRGGBB values; in the tests' 5-6-5 surfaces they read back as
// 0xF800, 0x07E0 and 0x001F.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A picture file in a folder of its own under the program's folder, so that
// the loader finds it by a short relative name.
class PictureFolder {
public:
    PictureFolder() {
        // The folder is "t" and up to five digits of the process id, so the name fits folder_ with
        // its terminator and keeps every relative name well under the loader's 30-character limit.
        std::snprintf(folder_, sizeof folder_, "t%d", static_cast<int>(getpid() % 100000));
        dir_ = FullPath(folder_);
        mkdir(dir_.c_str(), 0755);
    }
    ~PictureFolder() {
        // Files go first because rmdir removes only an empty folder.
        for (const std::string& f : files_) std::remove(f.c_str());
        rmdir(dir_.c_str());
    }
    // Writes the file and returns its name relative to the program's folder.
    std::string Write(const char* file, const std::vector<uint8_t>& data) {
        std::string name = std::string(folder_) + "/" + file;
        std::string path = FullPath(name);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
        // The path is recorded even when fopen failed, so the destructor tries every name it
        // handed out.
        files_.push_back(path);
        return name;
    }

private:
    char folder_[16];
    std::string dir_;
    std::vector<std::string> files_;
};

// Each successful LoadObject takes the lowest free slot and returns its index, starting at 4 in a
// fresh fixture; 0 means nothing was loaded.
TEST_F(SpriteSlotsTest, LooksForTheFullPathResourceThenTheFileThenThePlainName) {
    PictureFolder folder;
    std::string name = folder.Write("A.BMP", MakeBmp24(2, 2, Solid(2, 2, kGreen)));
    RegisterBitmap(name, MakeBmp24(3, 1, Solid(3, 1, kBlue)));  // plain name

    // The file beats the plain-name resource.
    int fromFile = elDraw::LoadObject(name.c_str(), 2);
    // The file's 2x2 green picture fills slot 4, not the 3x1 blue resource registered under the
    // same name.
    ASSERT_EQ(fromFile, 4);
    EXPECT_EQ(spriteSlots[4].width, 2);
    EXPECT_EQ(Pixel(spriteSlots[4].surface, 1, 1), 0x07E0u);

    // A resource named by the full path beats the file.
    RegisterBitmap(FullPath(name), MakeBmp24(1, 1, Solid(1, 1, kRed)));
    int fromFullPath = elDraw::LoadObject(name.c_str(), 2);
    ASSERT_EQ(fromFullPath, 5);
    EXPECT_EQ(spriteSlots[5].width, 1);
    EXPECT_EQ(Pixel(spriteSlots[5].surface, 0, 0), 0xF800u);

    // With neither, the plain-name resource.
    int fromPlain = elDraw::LoadObject("NOFILE.BMP", 2);
    EXPECT_EQ(fromPlain, 0);  // nothing of that name anywhere
    RegisterBitmap("PLAIN.BMP", MakeBmp24(3, 1, Solid(3, 1, kBlue)));
    int plain = elDraw::LoadObject("plain.bmp", 2);  // resource names ignore case
    ASSERT_EQ(plain, 7);
    EXPECT_EQ(spriteSlots[7].width, 3);
    EXPECT_EQ(Pixel(spriteSlots[7].surface, 2, 0), 0x001Fu);
    EXPECT_STREQ(spriteSlots[7].name, "plain.bmp");
    EXPECT_EQ(spriteSlots[7].sourceKind, 0);
    // A memoryKind of 2 asks for memory of the driver's choice and 1 asks for system memory, as
    // the surface's memory field shows.
    EXPECT_EQ(spriteSlots[7].memoryKind, 2);
    EXPECT_EQ(spriteSlots[7].surface->memory, pf::SurfaceMemory::DriverChoice);
    int system = elDraw::LoadObject("plain.bmp", 1);
    EXPECT_EQ(spriteSlots[system].surface->memory, pf::SurfaceMemory::System);
}

// The limit counts the name as given: 26 N's plus ".BMP" make 30 characters and are taken, while
// one character more is refused before any slot is taken.
TEST_F(SpriteSlotsTest, NameOfThirtyIsTakenAndOfThirtyOneRefused) {
    std::string thirty(26, 'N');
    thirty += ".BMP";
    std::string thirtyOne = "X" + thirty;
    ASSERT_EQ(thirty.size(), 30u);
    RegisterBitmap(thirty, MakeBmp24(1, 1, Solid(1, 1, kRed)));
    RegisterBitmap(thirtyOne, MakeBmp24(1, 1, Solid(1, 1, kRed)));
    EXPECT_EQ(elDraw::LoadObject(thirty.c_str(), 2), 4);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_STREQ(spriteSlots[4].name, thirty.c_str());
    EXPECT_EQ(elDraw::LoadObject(thirtyOne.c_str(), 2), 0);
    EXPECT_EQ(LastBox(), "elDraw::LoadObject : ファイル名またはリソース名が長すぎます");
    EXPECT_EQ(spriteSlots[5].name[0], '\0');  // no slot taken
    // SwapObject applies the same limit and reports it in the box under its own name.
    EXPECT_EQ(elDraw::SwapObject(thirtyOne.c_str(), 4, 2), 0);
    EXPECT_EQ(LastBox(), "elDraw::SwapObject : ファイル名またはリソース名が長すぎます");
}

// Filling every slot from 4 up to kSpriteSlotCount - 1 must raise no box; the next picture, and a
// created object too, then return 0 with the too-many-objects box.
TEST_F(SpriteSlotsTest, TheFourHundredNinetySeventhPictureFindsNoSlot) {
    RegisterBitmap("P.BMP", MakeBmp24(1, 1, Solid(1, 1, kRed)));
    for (int i = 4; i < kSpriteSlotCount; ++i) ASSERT_EQ(elDraw::LoadObject("P.BMP", 2), i);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(elDraw::LoadObject("P.BMP", 2), 0);
    EXPECT_EQ(LastBox(), "elDraw::LoadObject : オブジェクト数が多過ぎます");
    EXPECT_EQ(elDraw::CreateObject(2, 2, 2), 0);
    EXPECT_EQ(LastBox(), "elDraw::CreateObject : オブジェクト数が多過ぎます");
}

// A picture found nowhere shows one box with one beep and returns 0, yet its slot keeps the name
// with a null surface, so the next picture takes slot 5.
TEST_F(SpriteSlotsTest, AMissingPictureKeepsItsSlotWithoutASurface) {
    EXPECT_EQ(elDraw::LoadObject("IMAGE/NONE.BMP", 2), 0);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(BoxText(0), "elDraw::LoadObject : BMPファイルを読み込めません");
    EXPECT_EQ(pf::headless::BeepCount(), 1);
    EXPECT_STREQ(spriteSlots[4].name, "IMAGE/NONE.BMP");
    EXPECT_EQ(spriteSlots[4].surface, nullptr);
    RegisterBitmap("OK.BMP", MakeBmp24(1, 1, Solid(1, 1, kRed)));
    EXPECT_EQ(elDraw::LoadObject("OK.BMP", 2), 5);
}

// Malformed pictures: each is "not found" for the loader, never a crash.
struct Malformed {
    // A label printed with each failing expectation.
    const char* what;
    // Damages the bytes of a valid 4x4 file in place, in this case's way.
    void (*damage)(std::vector<uint8_t>& v);
};

// The offsets follow the BMP layout: width at byte 18, height at 22 and bits per pixel at 28;
// 0xFFFFFFF0 reads as a width of -16, and the fill also overwrites the file's signature.
const Malformed kMalformed[] = {
    {"truncated header", [](std::vector<uint8_t>& v) { v.resize(20); }},
    {"truncated pixels", [](std::vector<uint8_t>& v) { v.resize(v.size() - 3); }},
    {"negative width", [](std::vector<uint8_t>& v) { Put32(v, 18, 0xFFFFFFF0u); }},
    {"huge height", [](std::vector<uint8_t>& v) { Put32(v, 22, 100000); }},
    {"zero width", [](std::vector<uint8_t>& v) { Put32(v, 18, 0); }},
    {"bad bit depth", [](std::vector<uint8_t>& v) { Put16(v, 28, 13); }},
    {"not a picture", [](std::vector<uint8_t>& v) { std::fill(v.begin(), v.end(), 0x41); }},
};

// Each damaged file is loaded once from disk and once as a resource under an "R"-prefixed name,
// and both LoadObject and SwapObject must return 0 with the unreadable-BMP box.
TEST_F(SpriteSlotsTest, MalformedPicturesEndInTheBoxAsFilesAndAsResources) {
    PictureFolder folder;
    int n = 0;
    for (const Malformed& m : kMalformed) {
        std::vector<uint8_t> data = MakeBmp24(4, 4, Solid(4, 4, kRed));
        m.damage(data);
        // "M-2147483648.BMP" is the longest text that %d can give here, so its 17 bytes with the
        // terminator hold every file name.
        char file[sizeof "M-2147483648.BMP"];  // room for any int
        std::snprintf(file, sizeof file, "M%d.BMP", n++);
        std::string name = folder.Write(file, data);
        int before = BoxCount();
        EXPECT_EQ(elDraw::LoadObject(name.c_str(), 2), 0) << m.what;
        ASSERT_EQ(BoxCount(), before + 1) << m.what;
        EXPECT_EQ(LastBox(), "elDraw::LoadObject : BMPファイルを読み込めません") << m.what;

        std::string resource = std::string("R") + file;
        RegisterBitmap(resource, data);
        EXPECT_EQ(elDraw::LoadObject(resource.c_str(), 2), 0) << m.what;
        EXPECT_EQ(LastBox(), "elDraw::LoadObject : BMPファイルを読み込めません") << m.what;
        // SwapObject must fail on the damaged resource even when it is pointed at an existing
        // slot.
        EXPECT_EQ(elDraw::SwapObject(resource.c_str(), 4, 2), 0) << m.what;
        EXPECT_EQ(LastBox(), "elDraw::SwapObject : BMPファイルを読み込めません") << m.what;
    }
}

// With no key set, loads key on black: the slot's colorKey and the surface's key are both 0.
TEST_F(SpriteSlotsTest, BlackIsTheColourKeyAndTheProbeLeavesTheCornerAsFound) {
    std::vector<uint32_t> pixels = {kRed, 0x000000, 0x000000, kBlue};
    RegisterBitmap("K.BMP", MakeBmp24(2, 2, pixels));
    int slot = elDraw::LoadObject("K.BMP", 2);
    ASSERT_EQ(slot, 4);
    pf::Surface* s = spriteSlots[slot].surface;
    EXPECT_EQ(spriteSlots[slot].colorKey, 0);
    EXPECT_EQ(s->colorKey, 0u);
    EXPECT_EQ(Pixel(s, 0, 0), 0xF800u);  // the probe wrote black there and put red back
    EXPECT_EQ(elDraw::ColorToPixel(s, Rgb(255, 255, 255)), 0xFFFF);
    EXPECT_EQ(elDraw::ColorToPixel(s, Rgb(0, 0, 255)), 0x001F);
    // 0xFFFFFFFF asks for the value of the top-left pixel instead of converting a colour, and here
    // that pixel is the red of the first picture pixel.
    EXPECT_EQ(elDraw::ColorToPixel(s, 0xFFFFFFFFu), 0xF800);  // the corner itself
    EXPECT_EQ(Pixel(s, 0, 0), 0xF800u);

    // The corner as the key, through the global that the loaders read.
    keyFromCorner = 1;
    int corner = elDraw::LoadObject("K.BMP", 2);
    keyFromCorner = 0;
    // A slot colorKey of -1 marks a key taken from the corner, and the surface's key is the
    // corner's red.
    EXPECT_EQ(spriteSlots[corner].colorKey, -1);
    EXPECT_EQ(spriteSlots[corner].surface->colorKey, 0xF800u);

    elDraw::SetLoadColorKey(Rgb(0, 0, 255));
    int blueKey = elDraw::LoadObject("K.BMP", 2);
    EXPECT_EQ(spriteSlots[blueKey].surface->colorKey, 0x001Fu);
    // The slot keeps the key as the colour that was asked for, while the surface holds it
    // converted to 0x001F.
    EXPECT_EQ(spriteSlots[blueKey].colorKey, static_cast<int32_t>(Rgb(0, 0, 255)));
}

// ColorToPixel has to lock the surface; once every surface is lost the lock fails and the call
// returns -1.
TEST_F(SpriteSlotsTest, ColorToPixelAnswersMinusOneWhenTheSurfaceCannotBeLocked) {
    pf::LoseAllSurfaces();
    EXPECT_EQ(elDraw::ColorToPixel(backBuffer, 0), -1);
    // Restores the surfaces so that they are usable again when the test ends.
    elDraw::RestoreSurfaces();
}

// CreateObject takes a slot as LoadObject does, names it "*" and gives it the width asked for;
// ReleaseObject clears the surface, the name and the width.
TEST_F(SpriteSlotsTest, CreateReleaseAndSwap) {
    int slot = elDraw::CreateObject(7, 5, 1);
    ASSERT_EQ(slot, 4);
    EXPECT_STREQ(spriteSlots[slot].name, "*");
    EXPECT_EQ(spriteSlots[slot].width, 7);
    EXPECT_EQ(spriteSlots[slot].surface->memory, pf::SurfaceMemory::System);

    elDraw::ReleaseObject(slot);
    EXPECT_EQ(spriteSlots[slot].surface, nullptr);
    EXPECT_EQ(spriteSlots[slot].name[0], '\0');
    EXPECT_EQ(spriteSlots[slot].width, 0);
    SpriteSlot before = spriteSlots[10];
    elDraw::ReleaseObject(10);  // a free slot: nothing changes
    // The byte comparison shows that releasing a free slot writes nothing to it.
    EXPECT_EQ(std::memcmp(&before, &spriteSlots[10], sizeof before), 0);

    // With surface creation made to fail, CreateObject returns 0 and shows the cannot-create box.
    pf::headless::FailSurfaceCreation(0);
    EXPECT_EQ(elDraw::CreateObject(3, 3, 2), 0);
    EXPECT_EQ(LastBox(), "elDraw::CreateObject : スプライトを作成できません");

    RegisterBitmap("S1.BMP", MakeBmp24(2, 1, Solid(2, 1, kRed)));
    RegisterBitmap("S2.BMP", MakeBmp24(3, 2, Solid(3, 2, kBlue)));
    int s = elDraw::LoadObject("S1.BMP", 2);
    // SwapObject returns 1 and reloads in place: slot s keeps its index and takes the new name,
    // the width of 3 and the blue pixels.
    EXPECT_EQ(elDraw::SwapObject("S2.BMP", s, 2), 1);
    EXPECT_STREQ(spriteSlots[s].name, "S2.BMP");
    EXPECT_EQ(spriteSlots[s].width, 3);
    EXPECT_EQ(Pixel(spriteSlots[s].surface, 2, 1), 0x001Fu);
}

// a and b take slots 4 and 5, made takes 6 and the failed GONE load takes 7, which is why gone is
// made + 1.
TEST_F(SpriteSlotsTest, ALostSurfaceMetByABlitRestoresAndReloadsEveryPicture) {
    RegisterBitmap("A.BMP", MakeBmp24(2, 2, Solid(2, 2, kRed)));
    RegisterBitmap("B.BMP", MakeBmp24(2, 2, Solid(2, 2, kBlue)));
    int a = elDraw::LoadObject("A.BMP", 2);
    int b = elDraw::LoadObject("B.BMP", 2);
    int made = elDraw::CreateObject(2, 2, 2);
    EXPECT_EQ(elDraw::LoadObject("GONE.BMP", 2), 0);  // a name but no surface
    int gone = made + 1;
    ASSERT_EQ(BoxCount(), 1);
    // Scribble over the pictures so that a reload can be seen.
    pf::FillSurface(spriteSlots[a].surface, nullptr, 0x1234);
    pf::FillSurface(spriteSlots[b].surface, nullptr, 0x1234);
    pf::FillSurface(spriteSlots[made].surface, nullptr, 0x4321);

    elDraw::ClearBackBuffer();
    pf::headless::LoseSurfacesOnNextBlit();
    // This first blit meets the loss, which restores the surfaces and reloads the loaded pictures.
    elDraw::Blit(300, 100, a, 0, 0, 2, 2);  // meets the loss: not drawn
    elDraw::Blit(310, 100, b, 0, 0, 2, 2);  // the next one is
    elDraw::SetVSync(0);
    elDraw::Flip();

    EXPECT_EQ(pf::headless::LastFramePixel(300, 100), 0u);
    EXPECT_EQ(pf::headless::LastFramePixel(310, 100), 0x0000FFu);
    EXPECT_EQ(Pixel(spriteSlots[a].surface, 1, 1), 0xF800u);
    EXPECT_EQ(Pixel(spriteSlots[b].surface, 0, 0), 0x001Fu);
    EXPECT_EQ(Pixel(spriteSlots[made].surface, 0, 0), 0x4321u);  // nothing to load
    EXPECT_EQ(spriteSlots[gone].surface, nullptr);                 // passed over
    // The passed-over GONE slot raises no second box during the reload.
    EXPECT_EQ(BoxCount(), 1);
    EXPECT_FALSE(pf::IsSurfaceLost(primarySurface));
    EXPECT_FALSE(pf::IsSurfaceLost(backBuffer));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(pf::IsSurfaceLost(spriteSlots[i].surface));
    EXPECT_FALSE(pf::IsSurfaceLost(spriteSlots[made].surface));

    // After the restore, a blit of a draws normally and the frame shows its red as 0xFF0000.
    elDraw::ClearBackBuffer();
    elDraw::Blit(300, 100, a, 0, 0, 2, 2);
    elDraw::Flip();
    EXPECT_EQ(pf::headless::LastFramePixel(300, 100), 0xFF0000u);
}

// A picture file is decoded straight into the display's format: each pixel
// is the file's colour in that format, on every display format, for the
// game's own pictures and for one of many colours in each file depth.
TEST_F(SpriteSlotsTest, PicturesTakeTheFilesColoursInEveryDisplayFormat) {
    PictureFolder folder;
    // 35 colours made by stepping the index by a large multiplier and masking to 24 bits, so that
    // one file holds many different values.
    std::vector<uint32_t> many(7 * 5);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<uint32_t>(i * 0x2F1B07u + 0x0A0B0Cu) & 0xFFFFFFu;
    // A width of 7 gives 21 bytes of pixels per row, which a BMP pads to 24, so the decoder's row
    // padding is covered too.
    const std::string odd = folder.Write("ODD.BMP", MakeBmp24(7, 5, many));
    const std::string names[] = {odd, "IMAGE/COIN1.BMP", "IMAGE/TITLEC.BMP", "IMAGE/COINBK1.BMP"};
    for (DisplayFormat format : {DisplayFormat::Rgb565, DisplayFormat::Rgb555, DisplayFormat::Rgb888}) {
        StartDisplay(format);
        for (const std::string& name : names) {
            pf::Bitmap file;
            ASSERT_TRUE(pf::LoadBmpFromFile(FullPath(name).c_str(), &file)) << name;
            const int slot = elDraw::LoadObject(name.c_str(), 2);
            ASSERT_NE(slot, 0) << name;
            pf::Surface* s = spriteSlots[slot].surface;
            ASSERT_EQ(s->width, file.width);
            ASSERT_EQ(s->height, file.height);
            int wrong = 0;
            for (int y = 0; y < file.height; ++y)
                for (int x = 0; x < file.width; ++x) {
                    const uint32_t rgb = file.pixels[static_cast<size_t>(y) * file.width + x];
                    // The file gives 0xRRGGBB, while ColorToPixelValue takes red in the low byte,
                    // so red and blue swap: 0x0A0B0C becomes 0x0C0B0A.
                    const uint32_t colorRef =
                        ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
                    // Every wrong pixel is counted, but at most three per picture are reported, to
                    // keep a failing run readable.
                    if (Pixel(s, x, y) != pf::ColorToPixelValue(s, colorRef) && wrong++ < 3)
                        ADD_FAILURE() << name << " format " << static_cast<int>(format) << " at "
                                      << x << "," << y;
                }
            EXPECT_EQ(wrong, 0) << name;
            pf::FreeBitmap(&file);
        }
    }
}

// A relative name can only be appended straight to the program's folder when that folder ends in a
// slash.
TEST_F(SpriteSlotsTest, ProgramDirEndsInASlash) {
    std::string dir = elSystem::GetProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
}

}  // namespace
}  // namespace display_test
