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
    // The command must fit its 256-character buffer; a program folder so deep
    // that it does not is cut short by the formatting, and the open then fails
    // on the truncated path like any missing file (the game runs on silent).
    char command[256];
    std::snprintf(command, sizeof command, "open \"%s%s\" type sequencer alias midi",
                  elSystem::GetProgramDir(), name ? name : "");
    if (midiOpen == 1) StopMidi();
    MciCommand(command, nullptr, 0);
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
