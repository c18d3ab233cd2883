// The music: the command strings in the order the engine sends them, a
// looping piece that really starts again after its end (pulled audio, the
// real window procedure), notices of plays cut short, missing files, and an
// effect and a piece mixed together.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/el.h"
#include "platform/headless/hl_audio.h"
#include "platform/mixer.h"
#include "platform/sequencer.h"

namespace hl = pf::headless;
using display_test::PullPeak;

namespace {

using Bytes = std::vector<uint8_t>;

// A function-local static keeps every command string the observer saw, in the order sent. SetUp
// clears it, and each test clears it again before a step so each comparison covers only that
// step's commands.
std::vector<std::string>& Sent() {
    static std::vector<std::string> sent;
    return sent;
}
// Matches the observer's signature; only the command text is kept and the second argument is
// ignored.
void Record(const char* command, uint32_t) { Sent().push_back(command); }

// Division 96 at 120 beats a minute: the piece lasts 96 ticks, half a second.
Bytes Piece() {
    // The track length goes in as one byte, the last of the four after the track tag, so this
    // builder works only while the event list stays under 256 bytes.
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    Bytes events = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x7F, 0x30, 0x80, 0x3C, 0x00, 0x30, 0xFF, 0x2F, 0x00};
    Bytes track = {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(events.size())};
    b.insert(b.end(), track.begin(), track.end());
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

// Created once at static initialisation; every asset of these tests is written here, and TearDown
// expects the folder's removal to succeed.
const std::string kDir = display_test::FolderOfThisProcess("MID");

std::string WriteAsset(const std::string& name, const Bytes& bytes) {
    return display_test::WriteFileBeside(kDir, name, bytes);
}

class MidiTest : public display_test::DisplayTest {
protected:
    // The audio device is marked present before the base SetUp starts sound. The observer is
    // installed only after the clear, so nothing from start-up is recorded.
    void SetUp() override {
        hl::SetAudioDeviceMissing(false);
        DisplayTest::SetUp();
        Sent().clear();
        pf::SetMciObserver(Record);
        st1 = WriteAsset("ST1.MID", Piece());
        stend = WriteAsset("STEND.MID", Piece());
    }
    void TearDown() override {
        // The observer goes first so the teardown's own stop and close commands are not recorded;
        // music is stopped before sound is released.
        pf::SetMciObserver(nullptr);
        elSound::StopMidi();
        elSound::Release();
        DisplayTest::TearDown();
        EXPECT_EQ(display_test::RemoveFolderBeside(kDir), 0);
    }
    std::string OpenCommand(const std::string& name) {
        // The expected open command has the program directory prefixed to the given name, the path
        // quoted, and the alias midi.
        return "open \"" + std::string(elSystem::GetProgramDir()) + name + "\" type sequencer alias midi";
    }
    // Hands every queued message to the window procedure, as the main loop does.
    int Dispatch() {
        // The count tells whether a notice came: 0 means no message was queued.
        int n = 0;
        pf::Message m;
        while (pf::PeekMessage(&m)) {
            elSystem::WindowProc(m.message, m.wParam, m.lParam);
            ++n;
        }
        return n;
    }
    std::string Mode() {
        // Mode's own status command is recorded too, which is why tests clear Sent() after calling
        // it and before the step they check.
        char reply[32];
        elSound::MciCommand("status midi mode", reply, sizeof reply);
        return reply;
    }
    std::string st1, stend;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(MidiTest, StartReplaceAndStopSendTheirCommandsInOrder) {
    EXPECT_EQ(midiOpen, 0);
    EXPECT_EQ(midiLoop, 1);
    elSound::StopMidi();  // nothing open: nothing sent
    EXPECT_TRUE(Sent().empty());

    elSound::PlayMidi(st1.c_str(), 1);
    EXPECT_EQ(Sent(), (Strings{OpenCommand(st1), "seek midi to start", "play midi notify"}));
    EXPECT_EQ(midiOpen, 1);
    EXPECT_EQ(Mode(), "playing");

    Sent().clear();
    elSound::PlayMidi(stend.c_str(), 0);
    EXPECT_EQ(Sent(), (Strings{"stop midi", "close midi", OpenCommand(stend), "seek midi to start",
                               "play midi notify"}));
    EXPECT_EQ(midiLoop, 0);

    Sent().clear();
    elSound::StopMidi();
    EXPECT_EQ(Sent(), (Strings{"stop midi", "close midi"}));
    EXPECT_EQ(midiOpen, 0);
    // The stop cut the play short: its notice changes nothing.
    Sent().clear();
    // Stopping still queues the notice of the cut-short play, so at least one message is
    // dispatched, yet its handling sends no command because nothing is open.
    EXPECT_GE(Dispatch(), 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MidiTest, ALoopingPieceStartsAgainAfterItsEnd) {
    elSound::PlayMidi(st1.c_str(), 1);
    // Without a sound font the sequencer makes no sound, so the level is checked only with one;
    // the timing and notices are checked either way.
    const bool haveFont = pf::SequencerSoundFont()[0] != 0;
    for (int round = 0; round < 3; ++round) {
        Sent().clear();
        // This first pull stays short of the piece's end, so no notice is queued yet; the next
        // pull of 3000 carries it past the end.
        const int peak = PullPeak(20000);
        if (haveFont) {
            EXPECT_GT(peak, 300) << round;
        }
        EXPECT_EQ(Dispatch(), 0) << round;  // still playing, no notice yet
        PullPeak(3000);                      // past the end
        EXPECT_EQ(Mode(), "stopped");
        Sent().clear();
        EXPECT_EQ(Dispatch(), 1);
        // The notice handler asks the mode first; finding it stopped with looping on, it seeks and
        // plays again with notify, so the next round gets a fresh notice.
        EXPECT_EQ(Sent(), (Strings{"status midi mode", "seek midi to start", "play midi notify"})) << round;
        EXPECT_EQ(Mode(), "playing");
    }
}

TEST_F(MidiTest, APieceThatDoesNotLoopClosesAtItsEnd) {
    elSound::PlayMidi(st1.c_str(), 0);
    // One pull goes past the end. With midiLoop 0 the handler stops and closes instead of
    // restarting, which clears midiOpen.
    PullPeak(23000);
    Sent().clear();
    Dispatch();
    EXPECT_EQ(Sent(), (Strings{"status midi mode", "stop midi", "close midi"}));
    EXPECT_EQ(midiOpen, 0);
}

TEST_F(MidiTest, AMissingFileFailsSilentlyAndStillCountsAsOpen) {
    // The file does not exist, yet all three commands are sent and midiOpen becomes 1. What
    // follows shows silence, no notice, no message box, and a normal stop.
    elSound::PlayMidi("MIDITEST/NONE.MID", 1);
    EXPECT_EQ(midiOpen, 1);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(PullPeak(30000), 0);
    EXPECT_EQ(Dispatch(), 0);
    Sent().clear();
    elSound::StopMidi();
    EXPECT_EQ(Sent(), (Strings{"stop midi", "close midi"}));
    EXPECT_EQ(display_test::BoxCount(), 0);
}

TEST_F(MidiTest, AnEffectAndAPieceComeOutOfTheMixer) {
    // Only the music first.
    elSound::PlayMidi(st1.c_str(), 1);
    const int music = PullPeak(4410);
    if (pf::SequencerSoundFont()[0] != 0) {
        EXPECT_GT(music, 300);
    }
    // Then an effect on top: a square wave of a known level.
    Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                  1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
    const uint32_t frames = 4410;
    // The data chunk size is written as four little-endian bytes: two bytes for each of the 4410
    // samples pushed below, 8820 in all.
    for (int i = 0; i < 4; ++i) wave.push_back(static_cast<uint8_t>((frames * 2) >> (8 * i)));
    for (uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 50 samples between -20000 and 20000, so the effect alone peaks near
        // 20000 and lifts the mix above 15000.
        const int16_t s = (i / 50) % 2 ? 20000 : -20000;
        wave.push_back(static_cast<uint8_t>(s));
        wave.push_back(static_cast<uint8_t>(s >> 8));
    }
    const uint32_t riffSize = static_cast<uint32_t>(wave.size() - 8);
    // The RIFF size is patched in once the whole file is built: its total length less the eight
    // bytes of the RIFF tag and the size field itself.
    for (int i = 0; i < 4; ++i) wave[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    const std::string name = WriteAsset("SHOT.WAV", wave);
    const int slot = elSound::LoadObject(name.c_str(), 1);
    ASSERT_GE(slot, 0);
    elSound::Play(slot, -1);
    // A peak over 15000 shows the effect coming out of the mixer on top of the looping music.
    EXPECT_GT(PullPeak(2000), 15000);
}
