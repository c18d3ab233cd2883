// Sound slots and WAVE loading through the headless mixer: copies and their
// rotation, the load failures and their boxes, the resource fallback, the
// format block sizes, and a start without a sound device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/el.h"
#include "platform/headless/hl_audio.h"
#include "platform/mixer.h"

namespace hl = pf::headless;
using display_test::PullPeak;
using display_test::BoxCount;
using display_test::LastBox;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits of v low byte first, as RIFF fields are stored; the casts drop the rest,
// so 22050 (0x5622) goes out as 0x22, 0x56.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Two Put16 calls, low half first, so a 32-bit value goes out as four little-endian bytes.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four bytes and no terminator, so every id passed must have at least four
// characters.
void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// The parts of a WAVE file, so that a test can break any one of them.
struct WaveParts {
    // Tag 1 is the only one for which MakeWave writes neither the extra-size count nor the extra
    // bytes.
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // Can only shorten the chunk: MakeWave keeps the smaller of this and the built size. So 14
    // drops the bits field, and 18 on a tag-2 block with two extra bytes keeps the count but cuts
    // both bytes.
    int fmtSize = 16;          // bytes of the "fmt " chunk
    Bytes extra;               // non-PCM: the extra bytes after the count
    // Samples per channel; MakeWave always writes 16-bit samples, frames times channels of them,
    // so the default data is 2000 × 1 × 2 = 4000 bytes.
    int frames = 2000;
    int16_t level = 12000;
    // False writes "RIFX" for "RIFF" and "AVI " for "WAVE", so both ids are wrong at once.
    bool riff = true;
    bool withData = true;
    // Negative writes the true data size; any other value goes into the data chunk's size field
    // while the real samples stay as built.
    int64_t claimedData = -1;  // a lying data size
};

// Builds the fmt body, cuts it to fmtSize, pads it and appends the data chunk. It then wraps the
// body in a RIFF header whose size counts the body only. Defaults: 4 + 8 + 16 + 8 + 4000 = 4036
// body bytes, 4044 in the file.
Bytes MakeWave(const WaveParts& p) {
    Bytes fmt;
    // Bytes per frame, also written as the block align: 1 channel × 16 bits / 8 = 2, so the byte
    // rate is 22050 × 2 = 44100.
    const uint16_t block = static_cast<uint16_t>(p.channels * p.bits / 8);
    Put16(fmt, p.tag);
    Put16(fmt, p.channels);
    Put32(fmt, p.rate);
    Put32(fmt, p.rate * block);
    Put16(fmt, block);
    Put16(fmt, p.bits);
    if (p.tag != 1) {
        Put16(fmt, static_cast<uint32_t>(p.extra.size()));
        fmt.insert(fmt.end(), p.extra.begin(), p.extra.end());
    }
    // The chunk size written below follows this cut, so a shortened block is still framed
    // consistently and only its fields are missing.
    fmt.resize(static_cast<size_t>(p.fmtSize < static_cast<int>(fmt.size()) ? p.fmtSize : fmt.size()));
    Bytes data;
    // (i / 20) % 2 flips every 20 samples: samples 0–19 are -level and 20–39 are +level, a square
    // wave. Its peak of 12000 is what the PullPeak checks look for above 10000.
    for (int i = 0; i < p.frames * p.channels; ++i) Put16(data, static_cast<uint16_t>((i / 20) % 2 ? p.level : -p.level));
    Bytes body;
    PutId(body, p.riff ? "WAVE" : "AVI ");
    PutId(body, "fmt ");
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    // An odd fmt size gets one pad byte that its size field does not count, keeping the next chunk
    // on an even offset.
    if (fmt.size() & 1) body.push_back(0);
    if (p.withData) {
        PutId(body, "data");
        // claimedData is cut to 32 bits; the tests use 4001, one byte past the 4000 real bytes,
        // and the sound buffer limit plus one.
        Put32(body, p.claimedData < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(p.claimedData));
        body.insert(body.end(), data.begin(), data.end());
    }
    Bytes file;
    PutId(file, p.riff ? "RIFF" : "RIFX");
    // The RIFF size excludes the 8 bytes of "RIFF" and the size itself.
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The canonical 44-byte image a resource holds.
Bytes CanonicalImage(uint32_t rate, int frames) {
    // The default fields with the rate and frame count changed; 300 frames give 600 data bytes
    // after the 44-byte header.
    WaveParts p;
    p.rate = rate;
    p.frames = frames;
    return MakeWave(p);  // fmt of 16 bytes first, data right after: 44-byte header
}

// One folder for every test here; TearDown removes it and expects that removal to return 0.
const std::string kDir = display_test::FolderOfThisProcess("SND");

// Returns the name relative to the program's folder: LoadObject takes it as is, and ReadWaveFile
// calls prepend GetProgramDir.
std::string WriteAsset(const std::string& name, const Bytes& bytes) {
    return display_test::WriteFileBeside(kDir, name, bytes);  // the name as the game gives it
}

// Holds every registered image's bytes for the rest of the process; RegisterResource is given only
// a pointer and a size into them.
std::vector<Bytes>& Kept() {
    static std::vector<Bytes> kept;
    return kept;
}
// Pushing can move the outer vector's elements, but a moved std::vector keeps its heap buffer. So
// data() pointers handed out for earlier images stay valid.
void RegisterWave(pf::ResourceType type, const std::string& name, Bytes bytes) {
    Kept().push_back(std::move(bytes));
    pf::RegisterResource(type, name.c_str(), Kept().back().data(), static_cast<uint32_t>(Kept().back().size()));
}

class SoundTest : public display_test::DisplayTest {
protected:
    // The device is marked present before DisplayTest::SetUp runs, so a test that removed it does
    // not pass a missing device on to the next.
    void SetUp() override {
        hl::SetAudioDeviceMissing(false);
        DisplayTest::SetUp();
    }
    // The sound is released before the base teardown; the folder is removed last, once nothing
    // holds its files.
    void TearDown() override {
        elSound::Release();
        hl::SetAudioDeviceMissing(false);
        DisplayTest::TearDown();
        EXPECT_EQ(display_test::RemoveFolderBeside(kDir), 0);
    }
    // Copies are stored flat, kSoundCopyMax to a slot, so copy c of slot s sits at s ×
    // kSoundCopyMax + c.
    pf::SoundBuffer* Copy(int slot, int copy) { return soundCopies[slot * kSoundCopyMax + copy]; }
};

}  // namespace

// A count of 1 gives mode -1 and no rotation. Each Play restarts the single buffer from position
// 0, and the next copy stays 0.
TEST_F(SoundTest, OneCopyRestartsItsOnlyBufferOnEveryPlay) {
    const std::string name = WriteAsset("SHOT.WAV", MakeWave({}));
    ASSERT_EQ(soundEnabled, 1);
    const int slot = elSound::LoadObject(name.c_str(), 1);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(soundUsed[0], 1);
    EXPECT_EQ(soundCopyCount[0], 1);
    EXPECT_EQ(soundMode[0], -1);
    EXPECT_EQ(soundBaseFrequency[0], 22050);
    EXPECT_EQ(soundFrequency[0], 22050);
    EXPECT_STREQ(soundName[0], name.c_str());
    elSound::Play(slot, -1);
    EXPECT_TRUE(pf::IsSoundPlaying(Copy(0, 0)));
    EXPECT_GT(PullPeak(1000), 10000);
    // After the pull the buffer has advanced past 800, so the restart below shows up as a return
    // to 0.
    EXPECT_GT(pf::GetSoundPosition(Copy(0, 0)), 800u);
    elSound::Play(slot, -1);
    EXPECT_EQ(pf::GetSoundPosition(Copy(0, 0)), 0u);  // started again from the top
    EXPECT_EQ(soundNextCopy[0], 0);
    EXPECT_EQ(BoxCount(), 0);
}

// All copies are stopped before each Play, so the only one playing afterwards is the one the turn
// picked: 0, 1, 2, then back to 0, 1.
TEST_F(SoundTest, ThreeCopiesTakeTurns) {
    const std::string name = WriteAsset("BOM.WAV", MakeWave({}));
    const int slot = elSound::LoadObject(name.c_str(), 3);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(soundCopyCount[slot], 3);
    EXPECT_EQ(soundMode[slot], 0);
    const int expected[] = {0, 1, 2, 0, 1};
    for (int turn : expected) {
        for (int c = 0; c < 3; ++c) pf::StopSoundBuffer(Copy(slot, c));
        elSound::Play(slot, -1);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(pf::IsSoundPlaying(Copy(slot, c)), c == turn) << turn;
    }
    // A copy asked for by number plays and leaves the turn where it was.
    for (int c = 0; c < 3; ++c) pf::StopSoundBuffer(Copy(slot, c));
    // After the five turns the next copy is 2; naming copy 2 plays it but does not advance the
    // turn.
    elSound::Play(slot, 2);
    EXPECT_TRUE(pf::IsSoundPlaying(Copy(slot, 2)));
    EXPECT_EQ(soundNextCopy[slot], 2);
    // 7 is not below the slot's 3 copies, so the call changes nothing, not even the turn.
    elSound::Play(slot, 7);  // beyond the slot's copies: nothing
    EXPECT_EQ(soundNextCopy[slot], 2);
}

// With two copies, -2 sets mode 1 and puts each copy back to the base 22050 Hz with zero pan and
// volume. It then plays copy 0 and moves the turn to 1.
TEST_F(SoundTest, MinusTwoResetsEveryCopyOnceTheSlotHasSeveral) {
    const std::string name = WriteAsset("BOM.WAV", MakeWave({}));
    const int slot = elSound::LoadObject(name.c_str(), 2);
    for (int c = 0; c < 2; ++c) {
        pf::SetSoundFrequency(Copy(slot, c), 30000);
        pf::SetSoundPan(Copy(slot, c), 5000);
        pf::SetSoundVolume(Copy(slot, c), -3000);
        // The engine's own records are set as well, so the checks below see them reset and not
        // just left alone.
        soundFrequency[slot * 10 + c] = 30000;
        soundPan[slot * 10 + c] = 5000;
        soundVolume[slot * 10 + c] = -3000;
    }
    elSound::Play(slot, -2);
    EXPECT_EQ(soundMode[slot], 1);
    for (int c = 0; c < 2; ++c) {
        uint32_t hz = 0;
        pf::GetSoundFrequency(Copy(slot, c), &hz);
        EXPECT_EQ(hz, 22050u);
        EXPECT_EQ(soundFrequency[slot * 10 + c], 22050);
        EXPECT_EQ(soundPan[slot * 10 + c], 0);
        EXPECT_EQ(soundVolume[slot * 10 + c], 0);
    }
    EXPECT_TRUE(pf::IsSoundPlaying(Copy(slot, 0)));
    EXPECT_EQ(soundNextCopy[slot], 1);
    // A slot of one copy (mode -1) is not reset by -2: it only plays.
    const int single = elSound::LoadObject(name.c_str(), 1);
    soundPan[single * 10] = 77;
    elSound::Play(single, -2);
    EXPECT_EQ(soundMode[single], -1);
    EXPECT_EQ(soundPan[single * 10], 77);
}

// Slots come out 0, 1, 2 because refused loads take none. ±11 are refused with a box; -3 gives 3
// copies in mode -1; 10 gives mode 0; 0 gives a slot without copies.
TEST_F(SoundTest, CopyCounts) {
    const std::string name = WriteAsset("SHOT.WAV", MakeWave({}));
    struct Case {
        int count;
        int slot;          // -1: refused
        int copies, mode;
    } cases[] = {{11, -1, 0, 0}, {-11, -1, 0, 0}, {-3, 0, 3, -1}, {10, 1, 10, 0}, {0, 2, 0, -1}};
    for (const Case& c : cases) {
        const int boxes = BoxCount();
        const int slot = elSound::LoadObject(name.c_str(), c.count);
        EXPECT_EQ(slot, c.slot) << c.count;
        if (c.slot < 0) {
            ASSERT_EQ(BoxCount(), boxes + 1);
            EXPECT_EQ(LastBox(), "elSound::LoadObject : ミックス数が多過ぎます");
            continue;
        }
        EXPECT_EQ(BoxCount(), boxes);
        EXPECT_EQ(soundCopyCount[slot], c.copies) << c.count;
        EXPECT_EQ(soundMode[slot], c.mode) << c.count;
    }
    // A slot loaded with no copy holds the name and plays nothing.
    elSound::Play(2, -1);
    // Neither the turn nor copy 0 exists in slot 2, so both calls stay silent.
    elSound::Play(2, 0);
    EXPECT_EQ(PullPeak(100), 0);
}

TEST_F(SoundTest, TheSeventyFirstEffectAndALongName) {
    const std::string name = WriteAsset("SHOT.WAV", MakeWave({}));
    // Fills every slot with the same file; names may repeat across slots.
    for (int i = 0; i < kSoundSlotCount; ++i) ASSERT_EQ(elSound::LoadObject(name.c_str(), 1), i);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(elSound::LoadObject(name.c_str(), 1), -1);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(LastBox(), "elSound::LoadObject : オブジェクト数が多過ぎます");
    // Refused for its name's length with its own box while every slot is taken.
    EXPECT_EQ(elSound::LoadObject("SOUND/A_NAME_OF_THIRTYONE_CHARS.WAV", 1), -1);
    EXPECT_EQ(LastBox(), "elSound::LoadObject : ファイル名またはリソース名が長すぎます");
}

// A 16-byte PCM block comes back as 18 bytes with a zero extra count. The data is 2000 frames × 2
// = 4000 bytes, and the caller frees both with free.
TEST_F(SoundTest, FormatBlockSizes) {
    WaveFormatBlock* format = nullptr;
    uint8_t* data = nullptr;
    uint32_t formatSize = 0, dataSize = 0;
    const std::string pcm = std::string(elSystem::GetProgramDir()) + WriteAsset("PCM.WAV", MakeWave({}));
    ASSERT_EQ(elSound::ReadWaveFile(pcm.c_str(), &format, &formatSize, &data, &dataSize), 0);
    EXPECT_EQ(formatSize, 18u);
    EXPECT_EQ(format->extraSize, 0);
    EXPECT_EQ(format->samplesPerSec, 22050u);
    EXPECT_EQ(dataSize, 4000u);
    std::free(format);
    std::free(data);

    // A tag-2 block of 16 + 2 count + 2 extra bytes comes back whole, its extra bytes at offsets
    // 18 and 19.
    WaveParts adpcm;
    adpcm.tag = 2;
    adpcm.extra = {0xAB, 0xCD};
    adpcm.fmtSize = 20;
    const std::string other = std::string(elSystem::GetProgramDir()) + WriteAsset("ADPCM.WAV", MakeWave(adpcm));
    ASSERT_EQ(elSound::ReadWaveFile(other.c_str(), &format, &formatSize, &data, &dataSize), 0);
    EXPECT_EQ(formatSize, 20u);
    EXPECT_EQ(format->formatTag, 2);
    EXPECT_EQ(format->extraSize, 2);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(format)[18], 0xAB);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(format)[19], 0xCD);
    std::free(format);
    std::free(data);
}

TEST_F(SoundTest, MalformedFilesFallBackToResourcesThenToTheBox) {
    WaveParts notRiff, shortFmt, noData, dataBeyond, extraBeyond;
    notRiff.riff = false;
    shortFmt.fmtSize = 14;
    noData.withData = false;
    dataBeyond.claimedData = 4001;
    extraBeyond.tag = 2;
    extraBeyond.extra = {1, 2};
    extraBeyond.fmtSize = 18;  // the count says 2 more bytes than the chunk holds
    struct Case {
        const char* what;
        WaveParts parts;
    } cases[] = {{"not RIFF/WAVE", notRiff},
                 {"fmt shorter than 16", shortFmt},
                 {"no data chunk", noData},
                 {"data size beyond the file", dataBeyond},
                 {"extra bytes beyond the chunk", extraBeyond}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = WriteAsset("BAD" + std::to_string(n++) + ".WAV", MakeWave(c.parts));
        // Non-null, nonzero starting values show that a failed read writes null and zero into
        // every output instead of leaving them.
        WaveFormatBlock* format = reinterpret_cast<WaveFormatBlock*>(1);
        uint8_t* data = reinterpret_cast<uint8_t*>(1);
        uint32_t formatSize = 9, dataSize = 9;
        const std::string path = std::string(elSystem::GetProgramDir()) + name;
        EXPECT_EQ(elSound::ReadWaveFile(path.c_str(), &format, &formatSize, &data, &dataSize), 1) << c.what;
        EXPECT_EQ(format, nullptr);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(formatSize, 0u);
        EXPECT_EQ(dataSize, 0u);

        // No resource: the box.
        int boxes = BoxCount();
        // A file that fails to read is handled like a missing one: the resource of that name is
        // tried, and with none there is the box.
        EXPECT_EQ(elSound::LoadObject(name.c_str(), 1), -1) << c.what;
        ASSERT_EQ(BoxCount(), boxes + 1) << c.what;
        EXPECT_EQ(LastBox(), "elSound::LoadObject : WAVEリソースが見つかりません");

        // A WAVE resource, or failing that a raw-data one, of the same name.
        const pf::ResourceType type = n % 2 ? pf::ResourceType::Wave : pf::ResourceType::RawData;
        // n was already incremented, so the first case registers a WAVE resource, the second a
        // raw-data one, and so on alternately.
        RegisterWave(type, name, CanonicalImage(11025, 300));
        const int slot = elSound::LoadObject(name.c_str(), 1);
        EXPECT_GE(slot, 0) << c.what;
        // The resource load adds no box to the one shown above.
        EXPECT_EQ(BoxCount(), boxes + 1);
        if (slot >= 0) {
            EXPECT_EQ(soundBaseFrequency[slot], 11025) << c.what;
        }
    }
}

// Eight frames make a 60-byte file (44 header + 16 data); each prefix of 0 to 59 bytes must fail
// and return no data.
TEST_F(SoundTest, EveryCutOfAGoodFileIsAFailedRead) {
    WaveParts small;
    small.frames = 8;
    const Bytes whole = MakeWave(small);
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::string name = WriteAsset("CUT.WAV", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        const std::string path = std::string(elSystem::GetProgramDir()) + name;
        WaveFormatBlock* format = nullptr;
        uint8_t* data = nullptr;
        uint32_t formatSize = 0, dataSize = 0;
        EXPECT_EQ(elSound::ReadWaveFile(path.c_str(), &format, &formatSize, &data, &dataSize), 1) << n;
        EXPECT_EQ(data, nullptr) << n;
    }
}

TEST_F(SoundTest, DataTooLargeForAnyBufferIsRefusedBeforeItIsRead) {
    // A sparse file as long as its header says, so that only the size of the
    // data, one byte more than a sound buffer holds, can refuse it.
    WaveParts huge;
    // Zero frames and the default 16-byte fmt leave exactly the 44-byte header, with the claimed
    // size in the data field.
    huge.frames = 0;
    huge.claimedData = int64_t{pf::kSoundBufferMaxBytes} + 1;
    Bytes header = MakeWave(huge);
    ASSERT_EQ(header.size(), 44u);
    // 36 = "WAVE" 4 + fmt header 8 + fmt 16 + data header 8, so the RIFF size matches the claimed
    // data exactly.
    const uint32_t riffSize = static_cast<uint32_t>(36 + huge.claimedData);
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    const std::string name = WriteAsset("HUGE.WAV", header);
    const std::string path = std::string(elSystem::GetProgramDir()) + name;
    // Extending the file with truncate makes it as long as the header says without writing the
    // bytes.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(8 + riffSize)), 0);

    WaveFormatBlock* format = reinterpret_cast<WaveFormatBlock*>(1);
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    uint32_t formatSize = 9, dataSize = 9;
    EXPECT_EQ(elSound::ReadWaveFile(path.c_str(), &format, &formatSize, &data, &dataSize), 1);
    EXPECT_EQ(format, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(dataSize, 0u);
    // Both pointers are null after the failed read, so these frees do nothing.
    std::free(data);
    std::free(format);

    // Refused as any unreadable file is: the resource of the name, else the box.
    EXPECT_EQ(elSound::LoadObject(name.c_str(), 1), -1);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(LastBox(), "elSound::LoadObject : WAVEリソースが見つかりません");
    RegisterWave(pf::ResourceType::Wave, name, CanonicalImage(11025, 300));
    const int slot = elSound::LoadObject(name.c_str(), 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(soundBaseFrequency[slot], 11025);
}

// Cut to 100 bytes, the image holds 56 of its claimed 600 data bytes; the load fails with the
// buffer box and takes no slot.
TEST_F(SoundTest, AResourceThatIsTooShortMakesNoBuffer) {
    Bytes image = CanonicalImage(11025, 300);
    image.resize(100);  // the data size at byte 40 now says more than there is
    RegisterWave(pf::ResourceType::Wave, "NOFILE.WAV", image);
    EXPECT_EQ(elSound::LoadObject("NOFILE.WAV", 1), -1);
    EXPECT_EQ(LastBox(), "elSound::LoadObject : サウンドバッファが生成できません");
    EXPECT_EQ(soundUsed[0], 0);  // the slot stays free
}

TEST_F(SoundTest, PlayingAFailedLoadDoesNothing) {
    elSound::Play(-1, -1);
    elSound::Play(-1, 0);
    // Out-of-range, negative and never-loaded slots are all ignored without a box.
    elSound::Play(70, -1);
    elSound::Play(5, -1);  // never loaded
    EXPECT_EQ(PullPeak(200), 0);
}

// Release stops the playing copy and clears each copy, the device and the primary buffer, so a
// Play afterwards finds nothing to start.
TEST_F(SoundTest, ReleaseStopsAndFreesEverything) {
    const std::string name = WriteAsset("SHOT.WAV", MakeWave({}));
    const int slot = elSound::LoadObject(name.c_str(), 2);
    elSound::Play(slot, -1);
    elSound::Release();
    EXPECT_EQ(Copy(slot, 0), nullptr);
    EXPECT_EQ(Copy(slot, 1), nullptr);
    EXPECT_EQ(directSound, nullptr);
    EXPECT_EQ(primarySoundBuffer, nullptr);
    EXPECT_FALSE(pf::SoundDeviceOpen());
    elSound::Play(slot, -1);  // after the release: nothing, no crash
}

// With no device soundEnabled is 0 and every sound call is quiet. Even a count of 11, boxed when a
// device exists, returns -1 with no box.
TEST_F(SoundTest, NoSoundDeviceRunsSilentWithoutABox) {
    hl::SetAudioDeviceMissing(true);
    StartDisplay(display_test::DisplayFormat::Rgb565);
    EXPECT_EQ(soundEnabled, 0);
    EXPECT_EQ(directSound, nullptr);
    const std::string name = WriteAsset("SHOT.WAV", MakeWave({}));
    EXPECT_EQ(elSound::LoadObject(name.c_str(), 1), -1);
    EXPECT_EQ(elSound::LoadObject(name.c_str(), 11), -1);  // not even this is reported
    elSound::Play(0, -1);
    elSound::PlayMidi("MIDI/NONE.MID", 1);
    elSound::StopMidi();
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_FALSE(hl::AudioIsOpen());
}
