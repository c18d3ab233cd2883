// The synthesiser's shared library, opened when music is first prepared
// rather than when the program starts: it brings a dozen libraries of its own
// that the first frame has no use for.  The sequencer calls it only through
// this table.
#pragma once

#include <fluidsynth.h>

namespace pf {

struct SynthLibrary {
    decltype(&fluid_set_log_function) setLogFunction;
    decltype(&new_fluid_settings) newSettings;
    decltype(&delete_fluid_settings) deleteSettings;
    decltype(&fluid_settings_setnum) settingsSetNum;
    decltype(&fluid_settings_setstr) settingsSetStr;
    decltype(&new_fluid_synth) newSynth;
    decltype(&delete_fluid_synth) deleteSynth;
    decltype(&fluid_synth_sfload) sfload;
    decltype(&fluid_synth_write_float) writeFloat;
    decltype(&fluid_synth_all_notes_off) allNotesOff;
    decltype(&fluid_synth_all_sounds_off) allSoundsOff;
    decltype(&new_fluid_player) newPlayer;
    decltype(&delete_fluid_player) deletePlayer;
    decltype(&fluid_player_add_mem) playerAddMem;
    decltype(&fluid_player_play) playerPlay;
    decltype(&fluid_player_stop) playerStop;
    decltype(&fluid_player_seek) playerSeek;
    decltype(&fluid_player_get_current_tick) playerGetCurrentTick;
};

// Opens the library and finds every function of the table, once; later calls
// give the same answer.  Null when the library or one of its functions is
// missing: then there is no synthesiser, as when one cannot be made, and
// standard error names the library files tried (pf::ReportMissingPiece).
const SynthLibrary* OpenSynthLibrary();

// For tests: the file names OpenSynthLibrary tries, in order, instead of the
// library's own (null or none for those again).  The names must outlive their
// use.  The earlier answer is forgotten, so the next OpenSynthLibrary tries
// them; call it only while no synthesiser exists.
void SetSynthLibraryNames(const char* const* names, int count);

}  // namespace pf
