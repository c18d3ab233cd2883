// Faults injected through the headless backend into the whole program: lost
// surfaces in a boss fight, failed surfaces and display set-ups at start-up,
// no sound device, and missing or damaged pictures, sounds and music.  Each
// fault takes its own road and the game plays on (or ends cleanly when the
// display itself could not be set up).
#include "tests/hardening/hardening_support.h"

#include <algorithm>

#include "game/assets.h"

namespace hardening {
namespace {

class FaultTest : public ::testing::Test {
protected:
    // Skips when the generated data folder is absent, and fixes the random seed override for each
    // test.
    void SetUp() override {
        if (!HaveDataFolder()) GTEST_SKIP() << "no generated data folder beside the test program";
        randomSeedOverride = 4242;
    }
    void TearDown() override {
        // Undoes every fault and setting a test may leave behind, because the backend and the
        // game's globals outlive a single test.
        hl::SetAudioDeviceMissing(false);
        hl::SetFrameStepUs(0);
        randomSeedOverride = -1;
        // Leave no program running into the next test.
        if (hl::ProgramRunning()) {
            // Posts a close request and runs up to 1000 frames, so the next test does not start
            // over a program that is still running.
            hl::PostCloseRequest();
            hl::RunUntilQuit(1000);
        }
        // transitionProgress is a global that outlives the program, so a later test would
        // otherwise start in the middle of a transition.
        transitionProgress = 0;
    }
};

// ---------------------------------------------------------------- lost surfaces
TEST_F(FaultTest, SurfacesLostEveryFewFramesInABossFightAreReloadedAndFramesKeepComing) {
    ASSERT_TRUE(hl::StartProgram());
    ASSERT_TRUE(PlayToFirstBoss());
    hl::PostKeyDown(kVkShift);  // fire all along, so the boss takes hits meanwhile

    // Eight losses, each after 14 ordinary frames, so a loss falls on every 15th frame.
    constexpr int kEvery = 15;
    constexpr int kLosses = 8;
    uint64_t hashes[kSpriteSlotCount] = {};
    for (int loss = 0; loss < kLosses; ++loss) {
        for (int f = 0; f < kEvery - 1; ++f) ASSERT_TRUE(hl::RunFrame());
        // Remember every picture, then spoil its pixels: only a reload from
        // its file brings them back.
        int pictures = 0;
        // Slots below 4 are skipped. Only the visible width × bytes-per-pixel of each row is
        // overwritten with a fixed byte, and the row padding up to pitch is left alone.
        for (int i = 4; i < kSpriteSlotCount; ++i) {
            if (!IsPictureSlot(i)) continue;
            ++pictures;
            hashes[i] = SurfaceHash(spriteSlots[i].surface);
            pf::Surface* s = spriteSlots[i].surface;
            for (int y = 0; y < s->height; ++y) std::memset(s->pixels + static_cast<ptrdiff_t>(y) * s->pitch, 0x5A, s->width * s->bitsPerPixel / 8);
        }
        // More than 200 pictures shows the overwrite really covered the sprite set.
        ASSERT_GT(pictures, 200);
        const int presents = hl::PresentCount();
        // The loss is armed for the next blit, so it strikes inside the frame below.
        hl::LoseSurfacesOnNextBlit();
        ASSERT_TRUE(hl::RunFrame()) << "loss " << loss;
        EXPECT_EQ(hl::PresentCount(), presents + 1) << "the frame that met the loss is still presented";
        ASSERT_TRUE(hl::RunFrame());
        EXPECT_EQ(hl::PresentCount(), presents + 2);
        for (int i = 4; i < kSpriteSlotCount; ++i) {
            if (!IsPictureSlot(i)) continue;
            ASSERT_FALSE(pf::IsSurfaceLost(spriteSlots[i].surface)) << "slot " << i;
            // After the second frame every picture must hash to its value from before the
            // overwrite, which only a reload from its file gives.
            ASSERT_EQ(SurfaceHash(spriteSlots[i].surface), hashes[i]) << "slot " << i << " " << spriteSlots[i].name;
        }
        EXPECT_FALSE(pf::IsSurfaceLost(backBuffer));
        EXPECT_FALSE(pf::IsSurfaceLost(primarySurface));
    }
    hl::PostKeyUp(kVkShift);
    // Losing surfaces never raises a message box.
    EXPECT_EQ(hl::BoxCount(), 0);
    EXPECT_EQ(scene, 2);
    // The fight goes on: the frame after the last loss shows something.
    int lit = 0;
    // Samples every 7th pixel across the field and needs more than 100 that are not zero.
    for (int y = 0; y < screenHeight; y += 7)
        for (int x = fieldLeft; x < fieldLeft + fieldWidth; x += 7) lit += hl::LastFramePixel(x, y) != 0;
    EXPECT_GT(lit, 100);
}

TEST_F(FaultTest, SurfacesLostDuringASceneTransitionLetItRunToItsEnd) {
    ASSERT_TRUE(hl::StartProgram());
    // At 16 ms frames the Return tap starts the first stage with a transition under way.
    hl::SetFrameStepUs(16000);
    ASSERT_TRUE(hl::RunFrame());
    Tap(kVkReturn);
    ASSERT_EQ(scene, 2);
    ASSERT_GT(transitionProgress, 0);
    int frames = 0;
    for (; frames < 200 && transitionProgress != 0; ++frames) {
        // A loss every third frame; each frame must still be presented, and the transition must
        // end within 60 frames (the loop stops at 200).
        if (frames % 3 == 0) hl::LoseSurfacesOnNextBlit();
        const int presents = hl::PresentCount();
        ASSERT_TRUE(hl::RunFrame());
        ASSERT_EQ(hl::PresentCount(), presents + 1);
    }
    EXPECT_EQ(transitionProgress, 0) << "the transition ran out";
    EXPECT_LE(frames, 60);
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(hl::BoxCount(), 0);
    for (int i = 4; i < kSpriteSlotCount; ++i) {
        if (IsPictureSlot(i)) {
            ASSERT_FALSE(pf::IsSurfaceLost(spriteSlots[i].surface)) << "slot " << i;
        }
    }
}

// ---------------------------------------------------------------- start-up: display
struct SetUpFault {
    // Label for the scoped trace.
    const char* name;
    // Runs after the backend's reset, so the fault applies to the start that follows.
    void (*inject)();
    // Expected box text after the "elDraw::Screen : " prefix.
    const char* message;
};

const SetUpFault kSetUpFaults[] = {
    {"mode change", [] { hl::FailNextModeChange(); }, "解像度が変更できません"},
    {"primary surface", [] { hl::FailSurfaceCreation(0); }, "表画面が生成できません"},
    {"back buffer", [] { hl::FailSurfaceCreation(1); }, "裏画面が生成できません"},
    {"buffer slot", [] { hl::FailSurfaceCreation(2); }, "Bufferスプライトが生成できません"},
    {"pixel format", [] { hl::FailNextPixelFormatQuery(); }, "ピクセル情報が取得できません"},
};

TEST_F(FaultTest, AFailedDisplaySetUpShowsItsBoxThenEndsCleanly) {
    for (const SetUpFault& c : kSetUpFaults) {
        SCOPED_TRACE(c.name);
        // Start-up may leave the program running; if it does, it has to quit by itself within 100
        // frames.
        bool running = StartWithFault(c.inject);
        if (running) {
            EXPECT_TRUE(hl::RunUntilQuit(100)) << "the program must end by itself";
        }
        EXPECT_FALSE(hl::ProgramRunning());
        // One box only, no shown window, no presented frame, and at least as many mode restores as
        // mode changes.
        ASSERT_EQ(hl::BoxCount(), 1) << "one box, then no second failure";
        EXPECT_EQ(BoxText(0), std::string("elDraw::Screen : ") + c.message);
        EXPECT_FALSE(hl::MainWindowShown());
        EXPECT_EQ(hl::PresentCount(), 0) << "no frame is drawn on a display that is not there";
        EXPECT_GE(hl::ModeRestoreCount(), hl::ModeChangeCount()) << "a changed mode is given back";
    }
}

TEST_F(FaultTest, AFailedPictureSurfaceAtStartUpCostsThatPictureOnly) {
    // The six set-up surfaces come first; the seventh is the first picture's.
    ASSERT_TRUE(StartWithFault([] { hl::FailSurfaceCreation(6); }));
    ASSERT_EQ(hl::BoxCount(), 1);
    EXPECT_EQ(BoxText(0), "elDraw::LoadObject : BMPファイルを読み込めません");
    // The failed picture's slot stays 0 while the next picture still loads, and play then reaches
    // the boss with no further box.
    EXPECT_EQ(*kPictureList[0].slot, 0);
    EXPECT_NE(*kPictureList[1].slot, 0);
    ASSERT_TRUE(PlayToFirstBoss());
    EXPECT_EQ(hl::BoxCount(), 1);
}

// ---------------------------------------------------------------- no sound device
TEST_F(FaultTest, NoSoundDeviceMeansSilenceAndNoBox) {
    // Without a sound device, start-up raises no box and both sound handles stay -1.
    hl::SetAudioDeviceMissing(true);
    ASSERT_TRUE(hl::StartProgram());
    EXPECT_EQ(hl::BoxCount(), 0);
    EXPECT_FALSE(hl::AudioIsOpen());
    EXPECT_EQ(SHOT, -1);
    EXPECT_EQ(BOM, -1);
    ASSERT_TRUE(PlayToFirstBoss());
    hl::PostKeyDown(kVkShift);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(hl::RunFrame());
    hl::PostKeyUp(kVkShift);
    int16_t out[2 * 64] = {};
    // The closed audio output yields 0 frames after 200 frames of firing.
    EXPECT_EQ(hl::PullAudio(out, 64), 0);
    EXPECT_EQ(hl::BoxCount(), 0);
    EXPECT_EQ(scene, 2);
}

// ---------------------------------------------------------------- damaged files
std::vector<uint8_t> Le(std::vector<uint8_t> v, size_t at, uint32_t x) {
    // Writes x little-endian into the four bytes at `at` of a copy (x = 8 gives 08 00 00 00). v is
    // taken by value, so the caller's vector is untouched; at + 4 must not pass its end.
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
    return v;
}

TEST_F(FaultTest, ACorruptWaveCostsThatSoundOnlyAndTheGamePlaysOn) {
    const std::vector<uint8_t> good = ReadDataFile("SOUND/SHOT.WAV");
    // A file no longer than 44 bytes could not hold a header and samples to damage.
    ASSERT_GT(good.size(), 44u);
    std::vector<uint8_t> notWave = good;
    notWave.at(8) = 'A';  // form type "AVI " in place of "WAVE"
    notWave.at(9) = 'V';
    notWave.at(10) = 'I';
    notWave.at(11) = ' ';
    std::vector<uint8_t> shortFormat = Le(good, 16, 8);  // assumes "fmt " at 12, as the generator writes
    // Confirms the assumption behind shortFormat before that case is used.
    ASSERT_EQ(std::memcmp(good.data() + 12, "fmt ", 4), 0);
    std::vector<uint8_t> noData = good;
    // Renames every "data" tag from offset 12 onward, so no data chunk can be found.
    for (size_t i = 12; i + 4 <= noData.size(); ++i)
        if (std::memcmp(noData.data() + i, "data", 4) == 0) std::memcpy(noData.data() + i, "dat_", 4);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"not WAVE", notWave},
        {"format chunk of 8 bytes", shortFormat},
        {"no data chunk", noData},
        {"RIFF size past the end", Le(good, 4, 0x7FFFFFF0u)},
        {"cut in the samples", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only SHOT.WAV is replaced. The copy lives for one iteration, and the program is closed
        // before the copy's destructor gives the program folder back.
        DataFolderCopy data({{"SOUND/SHOT.WAV", c.bytes}});
        ASSERT_TRUE(data.ok());
        ASSERT_TRUE(hl::StartProgram());
        // Every kind of damage yields the same single box; the shot sound is lost and the other
        // sound still loads.
        ASSERT_EQ(hl::BoxCount(), 1);
        EXPECT_EQ(BoxText(0), "elSound::LoadObject : WAVEリソースが見つかりません");
        EXPECT_EQ(SHOT, -1);
        EXPECT_GE(BOM, 0) << "the other sound still loads";
        hl::SetFrameStepUs(16000);
        ASSERT_TRUE(hl::RunFrame());
        Tap(kVkReturn);
        ASSERT_EQ(scene, 2);
        hl::PostKeyDown(kVkShift);  // every shot plays the lost sound
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(hl::RunFrame());
        hl::PostKeyUp(kVkShift);
        // Playing the lost sound on every shot raises no further box.
        EXPECT_EQ(hl::BoxCount(), 1);
        hl::PostCloseRequest();
        EXPECT_TRUE(hl::RunUntilQuit(1000));
    }
}

// Peak of the mixed output over `frames` frames.
int AudioPeak(int frames) {
    // Pulls blocks of 1024 stereo frames, counting 1024 per pull whatever was returned. For 88200
    // frames that is 87 pulls, up to 89088 frames, with two interleaved samples per frame.
    int16_t buffer[2 * 1024];
    int peak = 0;
    for (int done = 0; done < frames; done += 1024) {
        int got = hl::PullAudio(buffer, 1024);
        for (int i = 0; i < 2 * got; ++i) peak = std::max(peak, std::abs(static_cast<int>(buffer[i])));
    }
    return peak;
}

TEST_F(FaultTest, ACorruptMidiFileIsSilentWithoutABoxAndTheGamePlaysOn) {
    const std::vector<uint8_t> good = ReadDataFile("MIDI/ST1.MID");
    ASSERT_GT(good.size(), 22u);
    // The byte changed is inside the header's four-byte tag.
    std::vector<uint8_t> badHeader = good;
    badHeader[3] = 'x';
    std::vector<uint8_t> trackTooLong = good;
    trackTooLong[18] = 0x7F;  // the first track's length, big-endian at 18
    std::vector<uint8_t> zeroDivision = good;
    // Bytes 12 and 13 hold the header's division field.
    zeroDivision[12] = zeroDivision[13] = 0;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool audible;
    } cases[] = {
        {"the real file", good, true},
        {"bad header", badHeader, false},
        {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 22), false},
        {"track past the end", trackTooLong, false},
        {"division 0", zeroDivision, false},
        {"noise", std::vector<uint8_t>(300, 0x93), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderCopy data({{"MIDI/ST1.MID", c.bytes}});
        ASSERT_TRUE(data.ok());
        ASSERT_TRUE(hl::StartProgram());
        hl::SetFrameStepUs(16000);
        ASSERT_TRUE(hl::RunFrame());
        Tap(kVkReturn);  // the first stage starts its music on its first frame
        ASSERT_EQ(scene, 2);
        // Thirty frames give the music time to start before the output is measured; midiOpen still
        // reads 1 even for a damaged file.
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(hl::RunFrame());
        EXPECT_EQ(midiOpen, 1);
        // Two seconds of output at 44100 frames a second.
        const int peak = AudioPeak(2 * 44100);
        if (c.audible) EXPECT_GT(peak, 200);
        else EXPECT_EQ(peak, 0);
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(hl::RunFrame());
        EXPECT_EQ(hl::BoxCount(), 0);
        EXPECT_EQ(scene, 2);
        hl::PostCloseRequest();
        EXPECT_TRUE(hl::RunUntilQuit(1000));
    }
}

TEST_F(FaultTest, AMissingBossPictureCostsOneBoxAndTheFightAndItsRestoreGoOn) {
    // std::nullopt leaves the boss picture out of the copy entirely.
    DataFolderCopy data({{"IMAGE/BOSS/BOSS11.BMP", std::nullopt}});
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(hl::StartProgram());
    ASSERT_EQ(hl::BoxCount(), 1);
    EXPECT_EQ(BoxText(0), "elDraw::LoadObject : BMPファイルを読み込めません");
    // The missing picture's slot stays 0, and the fight still starts.
    EXPECT_EQ(BOSS11, 0);
    ASSERT_TRUE(PlayToFirstBoss());
    hl::LoseSurfacesOnNextBlit();  // the restore passes over the empty slot
    // The reload that follows the loss passes over the empty slot, and 60 frames later there is
    // still only the one start-up box.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(hl::RunFrame());
    EXPECT_EQ(hl::BoxCount(), 1);
    EXPECT_EQ(scene, 2);
}

}  // namespace
}  // namespace hardening
