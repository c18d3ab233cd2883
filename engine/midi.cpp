// The music: one Standard MIDI File at a time under the sequencer alias
// "midi", looped by the end-of-play notice that the window procedure passes on.
#include <cstdio>

#include "engine/el.h"
#include "platform/sequencer.h"

int midiOpen = 0;
int midiLoop = 1;

namespace elSound {

uint32_t MciCommand(const char* command, char* reply, int replySize) {
    return pf::SendMciString(command, reply, replySize);
}

int InitMidi() {
    midiOpen = 0;
    midiLoop = 1;
    // The synthesiser and its soundfont are started here, at display set-up,
    // and read beside the rest of the start-up, so that the first piece
    // starts without a pause.
    pf::StartSequencer();
    return 1;
}

void PlayMidi(const char* name, int loop) {
    // The path follows the rule of every data file, and the whole command must
    // fit its 256-character buffer.  A program folder too deep for either
    // sends no open at all, so the piece fails as a missing file does (the
    // game runs on silent); a command cut short could name another file or
    // another alias.
    char path[elSystem::kAssetPathSize];
    char command[256];
    bool fits = elSystem::AssetPath(name, path);
    if (fits) {
        const int n = std::snprintf(command, sizeof command, "open \"%s\" type sequencer alias midi", path);
        fits = n >= 0 && n < static_cast<int>(sizeof command);
    }
    if (midiOpen == 1) StopMidi();
    if (fits) MciCommand(command, nullptr, 0);
    MciCommand("seek midi to start", nullptr, 0);
    MciCommand("play midi notify", nullptr, 0);
    midiOpen = 1;
    midiLoop = loop;
}

void StopMidi() {
    if (midiOpen != 1) return;
    MciCommand("stop midi", nullptr, 0);
    MciCommand("close midi", nullptr, 0);
    midiOpen = 0;
}

void OnMidiNotify() {
    if (midiLoop == 1) {
        MciCommand("seek midi to start", nullptr, 0);
        MciCommand("play midi notify", nullptr, 0);
    } else {
        StopMidi();
    }
}

}  // namespace elSound
