// A named pipe, a folder or a character device where a picture, a sound, a
// piece of music or a pack belongs: each loader fails exactly as it does for a
// missing file, with its own box (the music with none), and never waits for a
// pipe's writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/el.h"
#include "platform/headless/hl_audio.h"
#include "platform/sequencer.h"
#include "tests/platform/special_files.h"

namespace hl = pf::headless;

namespace {

const std::string kDir = display_test::FolderOfThisProcess("SPECIAL");

std::vector<uint32_t>& OpenResults() {
    static std::vector<uint32_t> results;
    return results;
}
void RecordOpen(const char* command, uint32_t result) {
    if (std::string(command).rfind("open ", 0) == 0) OpenResults().push_back(result);
}

// What a load left behind: its result, the boxes it showed, and the results
// of the music opens it sent.
struct Outcome {
    int result = 0;
    std::vector<std::string> boxes;
    std::vector<uint32_t> opens;
    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& o, std::ostream* out) {
        *out << "result " << o.result << ", boxes {";
        for (const std::string& b : o.boxes) *out << " \"" << b << "\"";
        *out << " }, music opens {";
        for (uint32_t r : o.opens) *out << " " << r;
        *out << " }";
    }
};

struct Loader {
    const char* what;
    const char* name;  // the file's name inside the test's folder
    // Loads the file at the name as the game gives it, relative to the program.
    std::function<int(const std::string& relative)> load;
};

class SpecialFilesTest : public display_test::DisplayTest {
protected:
    void SetUp() override {
        hl::SetAudioDeviceMissing(false);
        DisplayTest::SetUp();
        ASSERT_EQ(soundEnabled, 1);
        display_test::WriteFileBeside(kDir, "KEEP", {});  // makes the folder
        pf::SetMciObserver(RecordOpen);
    }
    void TearDown() override {
        pf::SetMciObserver(nullptr);
        elSound::StopMidi();
        elSound::Release();
        DisplayTest::TearDown();
        EXPECT_EQ(display_test::RemoveFolderBeside(kDir), 0);
    }

    Outcome Run(const Loader& loader, const std::string& relative) {
        const int boxesBefore = display_test::BoxCount();
        OpenResults().clear();
        Outcome o;
        o.result = loader.load(relative);
        for (int i = boxesBefore; i < display_test::BoxCount(); ++i) o.boxes.push_back(display_test::BoxText(i));
        o.opens = OpenResults();
        elSound::StopMidi();
        return o;
    }
};

const Loader kLoaders[] = {
    {"picture", "THING.BMP", [](const std::string& n) { return elDraw::LoadObject(n.c_str(), 2); }},
    {"sound", "THING.WAV", [](const std::string& n) { return elSound::LoadObject(n.c_str(), 1); }},
    {"music", "THING.MID",
     [](const std::string& n) {
         elSound::PlayMidi(n.c_str(), 1);
         return midiOpen;
     }},
    {"pack", "THING.DAT",
     [](const std::string& n) {
         std::snprintf(packFileName, sizeof packFileName, "%s%s", elSystem::GetProgramDir(), n.c_str());
         return elDraw::SwapPack("COIN", 0, 2);
     }},
};

}  // namespace

TEST_F(SpecialFilesTest, EveryLoaderFailsAsForAMissingFileAndNeverWaits) {
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        const std::string relative = kDir + loader.name;
        const std::string full = std::string(elSystem::GetProgramDir()) + relative;
        const Outcome missing = Run(loader, relative);
        ASSERT_FALSE(missing.boxes.empty() && missing.opens.empty()) << "a missing file leaves a trace";
        for (const special_files::KindName& k : special_files::kKinds) {
            SCOPED_TRACE(k.name);
            ASSERT_TRUE(special_files::Make(k.kind, full));
            Outcome got;
            EXPECT_TRUE(special_files::ReturnsWithoutAWriter(full, [&] { got = Run(loader, relative); }));
            EXPECT_EQ(got, missing);
            special_files::Remove(full);
        }
    }
}

TEST_F(SpecialFilesTest, AMissingFileLeavesEachLoadersOwnTrace) {
    // The outcomes the test above compares with, spelled out once.
    const Outcome picture = Run(kLoaders[0], kDir + kLoaders[0].name);
    EXPECT_EQ(picture.boxes, std::vector<std::string>{"elDraw::LoadObject : BMPファイルを読み込めません"});
    const Outcome sound = Run(kLoaders[1], kDir + kLoaders[1].name);
    EXPECT_EQ(sound.result, -1);
    EXPECT_EQ(sound.boxes, std::vector<std::string>{"elSound::LoadObject : WAVEリソースが見つかりません"});
    const Outcome music = Run(kLoaders[2], kDir + kLoaders[2].name);
    EXPECT_TRUE(music.boxes.empty());
    EXPECT_EQ(music.opens, std::vector<uint32_t>{pf::kMciErrFileNotFound});
    const Outcome pack = Run(kLoaders[3], kDir + kLoaders[3].name);
    EXPECT_EQ(pack.boxes, std::vector<std::string>{"elDraw::SwapPack : パックファイル名が指定されていません"});
}
