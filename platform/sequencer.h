// The MIDI sequencer driven by command strings:
//   open "PATH" type sequencer alias NAME
//   seek NAME to start
//   play NAME [notify]
//   stop NAME
//   close NAME
//   status NAME mode          (reply "playing" or "stopped")
// A play asked with notify posts kMsgMciNotify to the window's queue when it
// ends: kMciNotifySuccessful when the piece reached its end, kMciNotifyAborted
// when a stop, seek or close cut it short, kMciNotifySuperseded when a later
// play took its place.  The piece is synthesised with FluidSynth and a General
// MIDI soundfont into the sound device's mixer, so it advances only as audio is
// mixed (a headless test drives it by pulling audio).
#pragma once

#include <cstdint>

namespace pf {

enum : uint32_t {
    kMciOk = 0,
    kMciErrUnknownCommand = 1,  // not a command of the list above; nothing changed
    kMciErrBadArguments = 2,
    kMciErrNoDevice = 3,        // no device by that name is open
    kMciErrFileNotFound = 4,    // missing, unreadable or not a regular file
    kMciErrBadFile = 5,         // not a Standard MIDI File we can play
    kMciErrAliasInUse = 6,
    kMciErrNoOutput = 7,        // no sound device to play through
};

// Creates the synthesiser and loads the soundfont once; later calls do nothing.
// The work is done on a thread of its own, so this returns at once; the first
// open, StopSequencer and SequencerSoundFont wait for it to finish.
// The soundfont is /usr/share/sounds/sf2/TimGM6mb.sf2, else default-GM.sf2; with
// neither the music is silent but every command still works.  Without the
// synthesiser's library or a soundfont, standard error names what was tried
// (pf::ReportMissingPiece).
void StartSequencer();
// Closes any open piece and frees the synthesiser.
void StopSequencer();

// Closes the open piece, if any, without a command (a program starting afresh).
void CloseMusic();

// Carries out one command.  `reply` (may be null) receives the answer of a
// status query, "" otherwise.  Returns kMciOk or one of the errors above.
uint32_t SendMciString(const char* command, char* reply, int replySize);

// Called after every command with its text and result; for tests that check
// the order of the commands a caller sends.  Null to stop.
using MciObserver = void (*)(const char* command, uint32_t result);
void SetMciObserver(MciObserver observer);

// The soundfont in use, "" when none was found.
const char* SequencerSoundFont();

// For tests: the soundfont paths looked at, in order, instead of the two
// above (null or none for those again); the paths must outlive their use.
// Read by the next StartSequencer.
void SetSoundFontPaths(const char* const* paths, int count);

}  // namespace pf
