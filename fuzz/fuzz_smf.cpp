// Fuzz target: the Standard MIDI File validator, and every file it accepts
// played as the game plays music: opened by the sequencer, played with a
// notice for a few audio blocks pulled from the headless output (started
// again on each end notice, as the game loops a piece), stopped and closed.
// No end may come sooner than the piece's length allows at the fastest tempo.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_file.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/sequencer.h"
#include "platform/smf.h"

namespace {

constexpr int kBlocks = 6;  // about 70 ms of music
// Frames a play may run before the pulled ones: the block the sequencer
// renders when the play starts, and the synthesiser's own steps.
constexpr uint64_t kSlackFrames = 1024;

// The synthesiser and its soundfont take far longer to make than any input
// takes to play, so they are made once for the whole run.
bool StartOnce() {
    pf::headless::ResetBackend();
    if (pf::CreateSoundDevice() == nullptr) return false;
    pf::StartSequencer();
    return true;
}

uint32_t Send(const char* command) { return pf::SendMciString(command, nullptr, 0); }

// Takes the queued messages; returns how many end notices said the piece
// reached its end.
int TakeEndNotices() {
    int ends = 0;
    pf::Message m;
    while (pf::PeekMessage(&m))
        if (m.message == pf::kMsgMciNotify && m.wParam == pf::kMciNotifySuccessful) ++ends;
    return ends;
}

// Even at the fastest tempo a file can set, one microsecond a quarter note, a
// piece cannot reach its end sooner than its length in ticks allows; an end
// notice earlier than that means the position was out of step with time.
bool EndTooSoon(const pf::SmfInfo& info, uint64_t framesPlayed) {
    const uint64_t reachable =
        (framesPlayed + kSlackFrames) * static_cast<uint64_t>(info.division) * 1000000u / pf::kMixRate;
    return info.totalTicks > reachable;
}

void Play(const char* path, const pf::SmfInfo& info) {
    char command[128];
    std::snprintf(command, sizeof command, "open \"%s\" type sequencer alias midi", path);
    // What the validator accepts, the sequencer must take.
    if (Send(command) != pf::kMciOk) __builtin_trap();
    if (Send("play midi notify") != pf::kMciOk) __builtin_trap();
    static int16_t block[2 * pf::kMixFrames];
    uint64_t framesPlayed = 0;  // since the play began
    for (int b = 0; b < kBlocks; ++b) {
        if (pf::headless::PullAudio(block, pf::kMixFrames) != pf::kMixFrames) __builtin_trap();
        framesPlayed += pf::kMixFrames;
        const int ends = TakeEndNotices();
        // One play asked for one notice.
        if (ends > 1) __builtin_trap();
        if (ends == 1) {
            if (EndTooSoon(info, framesPlayed)) __builtin_trap();
            framesPlayed = 0;
            char mode[32];
            if (pf::SendMciString("status midi mode", mode, sizeof mode) != pf::kMciOk ||
                std::strcmp(mode, "stopped") != 0)
                __builtin_trap();
            Send("seek midi to start");
            Send("play midi notify");
        }
    }
    Send("stop midi");
    if (Send("close midi") != pf::kMciOk) __builtin_trap();
    TakeEndNotices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = StartOnce();
    if (!ready) __builtin_trap();
    pf::SmfInfo info;
    const bool valid = pf::ValidateSmf(data, size, &info);
    if (pf::ValidateSmf(data, size, nullptr) != valid) __builtin_trap();
    if (!valid) return 0;
    // What a valid file reports must be usable as it stands.
    if (info.format < 0 || info.format > 2 || info.tracks < 1 || info.division <= 0) __builtin_trap();
    Play(fuzz::WriteInputFile(data, size), info);
    return 0;
}
