// A program folder so deep that the path of a data file passes 255
// characters: pictures, sounds and music follow one rule, and the file is
// then not looked for at all, neither at the path nor at a cut of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/el.h"
#include "platform/headless/hl_audio.h"
#include "platform/platform.h"
#include "platform/sequencer.h"

namespace hl = pf::headless;

namespace {

using Bytes = std::vector<uint8_t>;

const char kPicture[] = "IMAGE/A.BMP";
const char kSound[] = "SOUND/A.WAV";
const char kMusic[] = "MIDI/A.MID";

// The canonical 44-byte WAVE header and 100 frames of 16-bit mono at 22050 Hz.
Bytes Wave() {
    Bytes b(44 + 200, 0);
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    std::memcpy(b.data(), "RIFF", 4);
    put(4, 36 + 200, 4);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, 22050, 4);
    put(28, 44100, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(b.data() + 36, "data", 4);
    put(40, 200, 4);
    return b;
}

Bytes Piece() {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
            'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x60, 0xFF, 0x2F, 0x00};
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<std::string>& Sent() {
    static std::vector<std::string> sent;
    return sent;
}
void Record(const char* command, uint32_t) { Sent().push_back(command); }

class LongFolderTest : public display_test::DisplayTest {
protected:
    void SetUp() override {
        hl::SetAudioDeviceMissing(false);
        DisplayTest::SetUp();
        ASSERT_EQ(soundEnabled, 1);
        saved_ = pf::ProgramDir();
        root_ = "/tmp/orvante_long_" + std::to_string(static_cast<long>(getpid()));
        ASSERT_EQ(mkdir(root_.c_str(), 0700), 0);
        Sent().clear();
        pf::SetMciObserver(Record);
    }
    void TearDown() override {
        pf::SetMciObserver(nullptr);
        elSound::StopMidi();
        elSound::Release();
        UseProgramFolder(saved_);
        DisplayTest::TearDown();
        EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0);
    }

    // A folder under the test's root whose name, with its trailing slash, is
    // exactly `length` characters, made of as many folders as that takes;
    // it holds the picture, the sound and the piece.
    std::string MakeFolder(size_t length) {
        std::string dir = root_ + "/";
        while (dir.size() < length) {
            size_t part = length - dir.size() - 1;  // the folder's name, then its slash
            if (part > 100) part = 100;
            if (length - dir.size() - (part + 1) == 1) --part;
            dir += std::string(part, 'd') + "/";
            mkdir(dir.c_str(), 0700);
        }
        EXPECT_EQ(dir.size(), length);
        for (const char* sub : {"IMAGE", "SOUND", "MIDI"}) mkdir((dir + sub).c_str(), 0700);
        EXPECT_TRUE(WriteFile(dir + kPicture, display_test::MakeBmp24(2, 2, display_test::Solid(2, 2, 0x123456))));
        EXPECT_TRUE(WriteFile(dir + kSound, Wave()));
        EXPECT_TRUE(WriteFile(dir + kMusic, Piece()));
        return dir;
    }

    // The program's folder is read from this buffer on every load; a test may
    // put another folder there (the buffer holds any path the system allows).
    static void UseProgramFolder(const std::string& dir) {
        std::strcpy(const_cast<char*>(pf::ProgramDir()), dir.c_str());
    }

    bool OpenSent() const {
        for (const std::string& c : Sent())
            if (c.rfind("open ", 0) == 0) return true;
        return false;
    }

    std::string saved_;
    std::string root_;
};

struct DataLoader {
    const char* what;
    const char* name;
    int (*load)(const char* name);  // a slot, or 0 / -1 when refused
    bool (*loaded)(int result);
    const char* missingBox;
};

const DataLoader kLoaders[] = {
    {"picture", kPicture, [](const char* n) { return elDraw::LoadObject(n, 2); },
     [](int r) { return r >= 4 && spriteSlots[r].surface != nullptr; },
     "elDraw::LoadObject : BMPファイルを読み込めません"},
    {"sound", kSound, [](const char* n) { return elSound::LoadObject(n, 1); }, [](int r) { return r >= 0; },
     "elSound::LoadObject : WAVEリソースが見つかりません"},
};

}  // namespace

TEST_F(LongFolderTest, APathOf255CharactersLoadsAndOneOf256IsRefusedAsAMissingFile) {
    for (const DataLoader& l : kLoaders) {
        SCOPED_TRACE(l.what);
        const size_t nameLength = std::strlen(l.name);
        for (size_t pathLength : {size_t{255}, size_t{256}}) {
            SCOPED_TRACE(pathLength);
            UseProgramFolder(MakeFolder(pathLength - nameLength));
            const int boxes = display_test::BoxCount();
            const int result = l.load(l.name);
            if (pathLength == 255) {
                EXPECT_TRUE(l.loaded(result)) << result;
                EXPECT_EQ(display_test::BoxCount(), boxes);
            } else {
                EXPECT_FALSE(l.loaded(result)) << result;
                ASSERT_EQ(display_test::BoxCount(), boxes + 1);
                EXPECT_EQ(display_test::LastBox(), l.missingBox);
            }
        }
    }
}

TEST_F(LongFolderTest, AFolderPast255CharactersIsNeverCutIntoAShorterOne) {
    // The first 255 characters of the long folder are a folder of their own,
    // with every file in it: a loader that cut the path would find them there.
    const std::string cut = MakeFolder(255);
    const std::string deep = cut + std::string(60, 'e') + "/";
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    for (const char* sub : {"IMAGE", "SOUND", "MIDI"}) mkdir((deep + sub).c_str(), 0700);
    ASSERT_TRUE(WriteFile(deep + kPicture, display_test::MakeBmp24(2, 2, display_test::Solid(2, 2, 0x123456))));
    ASSERT_TRUE(WriteFile(deep + kSound, Wave()));
    ASSERT_TRUE(WriteFile(deep + kMusic, Piece()));
    UseProgramFolder(deep);

    for (const DataLoader& l : kLoaders) {
        SCOPED_TRACE(l.what);
        const int boxes = display_test::BoxCount();
        EXPECT_FALSE(l.loaded(l.load(l.name)));
        ASSERT_EQ(display_test::BoxCount(), boxes + 1);
        EXPECT_EQ(display_test::LastBox(), l.missingBox);
    }
    // The music shows no box: its open is simply not sent.
    const int boxes = display_test::BoxCount();
    elSound::PlayMidi(kMusic, 1);
    EXPECT_FALSE(OpenSent());
    EXPECT_EQ(display_test::BoxCount(), boxes);
    EXPECT_EQ(midiOpen, 1);
}

TEST_F(LongFolderTest, AMusicCommandThatWouldBeCutIsNotSent) {
    // Folder and name fit 255 characters, but the open command around them
    // (33 characters of its own) would not fit its buffer.
    UseProgramFolder(MakeFolder(255 - 33 - std::strlen(kMusic)));
    elSound::PlayMidi(kMusic, 1);
    EXPECT_TRUE(OpenSent()) << "a command of exactly 255 characters is sent";
    elSound::StopMidi();
    Sent().clear();
    UseProgramFolder(MakeFolder(256 - 33 - std::strlen(kMusic)));
    elSound::PlayMidi(kMusic, 1);
    EXPECT_FALSE(OpenSent());
    EXPECT_EQ(display_test::BoxCount(), 0);
}
