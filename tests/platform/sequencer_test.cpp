// The command-string sequencer, driven by pulling audio through the headless
// output: a piece plays, ends on time with a notice, restarts from its start,
// and the notices of plays cut short; bad files and unknown commands.
#include "platform/sequencer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/synth_library.h"

namespace hl = pf::headless;

namespace {

using Bytes = std::vector<uint8_t>;

// Division 96 at the default tempo (120 beats a minute): 96 ticks are half a
// second.  One loud note for 48 ticks, the end at 96 ticks: 22050 frames.
Bytes ShortPiece() {
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    Bytes events = {0x00, 0xC0, 0x00,              // piano
                    0x00, 0x90, 0x3C, 0x7F,        // middle C, loud
                    0x30, 0x80, 0x3C, 0x00,        // off after 48 ticks
                    0x30, 0xFF, 0x2F, 0x00};       // end after 96
    const uint32_t n = static_cast<uint32_t>(events.size());
    Bytes track = {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    b.insert(b.end(), track.begin(), track.end());
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

std::string WriteTemp(const Bytes& bytes, const char* suffix) {
    std::string path = std::string("/tmp/orv_seq_") + std::to_string(getpid()) + suffix;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

class Sequencer : public ::testing::Test {
protected:
    void SetUp() override {
        hl::SetAudioDeviceMissing(false);
        hl::ResetBackend();
        ASSERT_NE(pf::CreateSoundDevice(), nullptr);
        pf::StartSequencer();
        path = WriteTemp(ShortPiece(), ".mid");
        open = "open \"" + path + "\" type sequencer alias midi";
    }
    void TearDown() override {
        hl::ResetBackend();
        unlink(path.c_str());
    }

    uint32_t Send(const std::string& command) { return pf::SendMciString(command.c_str(), reply, sizeof reply); }
    std::string Mode() {
        Send("status midi mode");
        return reply;
    }
    // Pulls audio; returns the peak level.
    int Pull(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        EXPECT_EQ(hl::PullAudio(out.data(), frames), frames);
        int peak = 0;
        for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    // The notice codes waiting in the queue, taken from it.
    std::vector<uintptr_t> Notices() {
        std::vector<uintptr_t> codes;
        pf::Message m;
        while (pf::PeekMessage(&m))
            if (m.message == pf::kMsgMciNotify) codes.push_back(m.wParam);
        return codes;
    }

    std::string path, open;
    char reply[32];
};

}  // namespace

TEST_F(Sequencer, APiecePlaysEndsOnTimeAndStartsAgain) {
    ASSERT_EQ(Send(open), pf::kMciOk);
    EXPECT_EQ(Mode(), "stopped");
    ASSERT_EQ(Send("seek midi to start"), pf::kMciOk);
    ASSERT_EQ(Send("play midi notify"), pf::kMciOk);
    EXPECT_EQ(Mode(), "playing");
    const bool haveFont = pf::SequencerSoundFont()[0] != 0;
    for (int round = 0; round < 2; ++round) {
        const int peak = Pull(20000);  // 0.45 s: not yet at the end
        if (haveFont) {
            EXPECT_GT(peak, 300) << round;
        }
        EXPECT_TRUE(Notices().empty()) << round;
        EXPECT_EQ(Mode(), "playing");
        Pull(3000);  // past 0.5 s
        EXPECT_EQ(Notices(), std::vector<uintptr_t>{pf::kMciNotifySuccessful}) << round;
        EXPECT_EQ(Mode(), "stopped");
        Pull(5000);
        EXPECT_TRUE(Notices().empty());  // one notice per play
        // What the end-of-music handling does to loop the piece.
        ASSERT_EQ(Send("seek midi to start"), pf::kMciOk);
        ASSERT_EQ(Send("play midi notify"), pf::kMciOk);
    }
    EXPECT_EQ(Send("stop midi"), pf::kMciOk);
    EXPECT_EQ(Send("close midi"), pf::kMciOk);
    EXPECT_EQ(Send("status midi mode"), pf::kMciErrNoDevice);
}

TEST_F(Sequencer, PlaysCutShortAreReportedSo) {
    ASSERT_EQ(Send(open), pf::kMciOk);
    Send("play midi notify");
    Pull(1000);
    Send("play midi notify");  // the first play's notice is superseded
    EXPECT_EQ(Notices(), std::vector<uintptr_t>{pf::kMciNotifySuperseded});
    Send("stop midi");
    EXPECT_EQ(Notices(), std::vector<uintptr_t>{pf::kMciNotifyAborted});
    EXPECT_EQ(Mode(), "stopped");
    Send("play midi notify");
    Send("seek midi to start");  // a seek stops the play too
    EXPECT_EQ(Notices(), std::vector<uintptr_t>{pf::kMciNotifyAborted});
    EXPECT_EQ(Mode(), "stopped");
    Send("play midi notify");
    Send("close midi");
    EXPECT_EQ(Notices(), std::vector<uintptr_t>{pf::kMciNotifyAborted});
    // A play without notify posts nothing when it ends.
    ASSERT_EQ(Send(open), pf::kMciOk);
    Send("play midi");
    Pull(30000);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Mode(), "stopped");
}

TEST_F(Sequencer, UnknownCommandsFailAndChangeNothing) {
    ASSERT_EQ(Send(open), pf::kMciOk);
    Send("play midi notify");
    const char* bad[] = {"pause midi", "", "play", "resume midi", "seek midi to end", "status midi length",
                         "stop midi now", "play other notify", "open \"unterminated"};
    for (const char* c : bad) EXPECT_NE(Send(c), pf::kMciOk) << c;
    EXPECT_EQ(Mode(), "playing");
    EXPECT_TRUE(Notices().empty());
    // The alias is taken while the piece is open.
    EXPECT_EQ(Send(open), pf::kMciErrAliasInUse);
}

TEST_F(Sequencer, MissingAndCorruptFilesFailSilently) {
    EXPECT_EQ(Send("open \"/nonexistent/ST1.MID\" type sequencer alias midi"), pf::kMciErrFileNotFound);
    Bytes broken = ShortPiece();
    broken[21] = 0x7F;  // the track length now runs past the file
    const std::string brokenPath = WriteTemp(broken, "_bad.mid");
    EXPECT_EQ(Send("open \"" + brokenPath + "\" type sequencer alias midi"), pf::kMciErrBadFile);
    unlink(brokenPath.c_str());
    // Nothing is open, so every later command fails, and nothing is posted.
    for (const char* c : {"seek midi to start", "play midi notify", "stop midi", "close midi", "status midi mode"})
        EXPECT_EQ(Send(c), pf::kMciErrNoDevice) << c;
    EXPECT_EQ(Pull(2000), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(Sequencer, NoSoundDeviceNoMusic) {
    pf::ShutDownSound();
    EXPECT_EQ(Send(open), pf::kMciErrNoOutput);
    EXPECT_EQ(Send("status midi mode"), pf::kMciErrNoDevice);
}

namespace {
// The soundfont the sequencer is expected to find, "" when none is installed.
std::string InstalledSoundFont() {
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
        if (access(path, R_OK) == 0) return path;
    return "";
}
}  // namespace

// The soundfont is read beside the start-up; whoever asks for it right after
// the start waits for it rather than finding it missing.
TEST_F(Sequencer, TheSoundFontIsThereForWhoeverAsksRightAfterTheStart) {
    pf::StopSequencer();
    pf::StartSequencer();
    EXPECT_EQ(std::string(pf::SequencerSoundFont()), InstalledSoundFont());
}

TEST_F(Sequencer, AnOpenRightAfterTheStartWaitsForTheSynthesiser) {
    pf::StopSequencer();
    pf::StartSequencer();
    ASSERT_EQ(Send(open), pf::kMciOk);
    ASSERT_EQ(Send("play midi"), pf::kMciOk);
    const int peak = Pull(20000);
    if (!InstalledSoundFont().empty()) {
        EXPECT_GT(peak, 300);
    }
    EXPECT_EQ(Send("close midi"), pf::kMciOk);
}

// The synthesiser's library is found at run time, with every function the
// sequencer calls, and opened only once.
TEST(SynthLibrary, OpensOnceWithEveryFunction) {
    const pf::SynthLibrary* library = pf::OpenSynthLibrary();
    ASSERT_NE(library, nullptr);
    const void* const functions[] = {
        reinterpret_cast<const void*>(library->setLogFunction),
        reinterpret_cast<const void*>(library->newSettings),
        reinterpret_cast<const void*>(library->deleteSettings),
        reinterpret_cast<const void*>(library->settingsSetNum),
        reinterpret_cast<const void*>(library->settingsSetStr),
        reinterpret_cast<const void*>(library->newSynth),
        reinterpret_cast<const void*>(library->deleteSynth),
        reinterpret_cast<const void*>(library->sfload),
        reinterpret_cast<const void*>(library->writeFloat),
        reinterpret_cast<const void*>(library->allNotesOff),
        reinterpret_cast<const void*>(library->allSoundsOff),
        reinterpret_cast<const void*>(library->newPlayer),
        reinterpret_cast<const void*>(library->deletePlayer),
        reinterpret_cast<const void*>(library->playerAddMem),
        reinterpret_cast<const void*>(library->playerPlay),
        reinterpret_cast<const void*>(library->playerStop),
        reinterpret_cast<const void*>(library->playerSeek),
        reinterpret_cast<const void*>(library->playerGetCurrentTick),
    };
    for (size_t i = 0; i < sizeof functions / sizeof functions[0]; ++i) EXPECT_NE(functions[i], nullptr) << i;
    EXPECT_EQ(pf::OpenSynthLibrary(), library);
}

namespace {

// A system piece the music needs, pointed at nothing through the test seams.
struct MissingMusicPiece {
    const char* what;
    void (*hide)();
    uint32_t openResult;  // what an open gives without that piece
    const char* line;     // the report on standard error (a regular expression)
};

const char* const kAbsentLibraries[] = {"liborvante-absent-synth.so.3", "liborvante-absent-synth.so"};
const char* const kAbsentSoundFonts[] = {"/nonexistent/orvante/TimGM6mb.sf2", "/nonexistent/orvante/default-GM.sf2"};

const MissingMusicPiece kMissingMusicPieces[] = {
    {"library", [] { pf::SetSynthLibraryNames(kAbsentLibraries, 2); }, pf::kMciErrNoOutput,
     "^orvante: the synthesiser's library could not be opened \\(tried liborvante-absent-synth\\.so\\.3, "
     "liborvante-absent-synth\\.so\\); the music is silent\n$"},
    {"soundfont", [] { pf::SetSoundFontPaths(kAbsentSoundFonts, 2); }, pf::kMciOk,
     "^orvante: no soundfont could be read \\(tried /nonexistent/orvante/TimGM6mb\\.sf2, "
     "/nonexistent/orvante/default-GM\\.sf2\\); the music is silent\n$"},
};

// Runs in a child: the music set up twice without the piece, each time with an
// open as the game sends it.  Exits 0 when every open gave what it gives
// without the piece; what the runs wrote on standard error goes out again for
// the parent to match as a whole.
[[noreturn]] void StartTwiceWithout(const MissingMusicPiece& piece) {
    hl::SetAudioDeviceMissing(false);
    hl::ResetBackend();
    pf::CreateSoundDevice();
    pf::StopSequencer();
    piece.hide();
    const std::string midi = WriteTemp(ShortPiece(), ".mid");
    const std::string open = "open \"" + midi + "\" type sequencer alias midi";
    testing::internal::CaptureStderr();
    bool sameResults = true;
    for (int round = 0; round < 2; ++round) {
        pf::StartSequencer();
        sameResults = sameResults && pf::SendMciString(open.c_str(), nullptr, 0) == piece.openResult;
        sameResults = sameResults && pf::SequencerSoundFont()[0] == 0;
        pf::SendMciString("close midi", nullptr, 0);
        pf::StopSequencer();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    unlink(midi.c_str());
    std::fputs(err.c_str(), stderr);
    std::exit(sameResults ? 0 : 2);
}

}  // namespace

// Without the synthesiser's library or a soundfont the music runs on silent,
// every command answering as before, and standard error says what was looked
// for: once, however often the music is set up again.
TEST(SequencerDeathTest, AMissingPieceIsNamedOnceAndTheCommandsAnswerAsBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing reported yet
    for (const MissingMusicPiece& piece : kMissingMusicPieces)
        EXPECT_EXIT(StartTwiceWithout(piece), ::testing::ExitedWithCode(0), piece.line) << piece.what;
}
