// See synth_library.h.
#include "platform/synth_library.h"

#include <dlfcn.h>

#include <iterator>

#include "platform/missing_piece.h"

namespace pf {

namespace {

// The library's name with its interface version, as the program was built
// against; the unversioned name is the development link, tried after it.
const char* const kLibraryNames[] = {"libfluidsynth.so.3", "libfluidsynth.so"};
// Points at the built-in names until a test passes others to SetSynthLibraryNames.
// OpenSynthLibrary tries them in this order, and names them all in its report when none works.
const char* const* libraryNames = kLibraryNames;
int libraryNameCount = static_cast<int>(std::size(kLibraryNames));

SynthLibrary table;
// tried makes the search run only once. found then decides whether each later call gets the table
// or null.
bool tried = false;
bool found = false;

template <typename Function>
bool Find(void* library, const char* name, Function* out) {
    // A missing symbol still stores a null pointer in the table before false is returned.
    void* symbol = dlsym(library, name);
    *out = reinterpret_cast<Function>(symbol);
    return symbol != nullptr;
}

// The && chain stops at the first function that is missing. This can leave the table partly filled
// with pointers into a library that is then closed.
bool FindAll(void* library) {
    return Find(library, "fluid_set_log_function", &table.setLogFunction) &&
           Find(library, "new_fluid_settings", &table.newSettings) &&
           Find(library, "delete_fluid_settings", &table.deleteSettings) &&
           Find(library, "fluid_settings_setnum", &table.settingsSetNum) &&
           Find(library, "fluid_settings_setstr", &table.settingsSetStr) &&
           Find(library, "new_fluid_synth", &table.newSynth) &&
           Find(library, "delete_fluid_synth", &table.deleteSynth) &&
           Find(library, "fluid_synth_sfload", &table.sfload) &&
           Find(library, "fluid_synth_write_float", &table.writeFloat) &&
           Find(library, "fluid_synth_all_notes_off", &table.allNotesOff) &&
           Find(library, "fluid_synth_all_sounds_off", &table.allSoundsOff) &&
           Find(library, "new_fluid_player", &table.newPlayer) &&
           Find(library, "delete_fluid_player", &table.deletePlayer) &&
           Find(library, "fluid_player_add_mem", &table.playerAddMem) &&
           Find(library, "fluid_player_play", &table.playerPlay) &&
           Find(library, "fluid_player_stop", &table.playerStop) &&
           Find(library, "fluid_player_seek", &table.playerSeek) &&
           Find(library, "fluid_player_get_current_tick", &table.playerGetCurrentTick);
}

}  // namespace

const SynthLibrary* OpenSynthLibrary() {
    // A repeat call returns the same answer without touching dlopen again, even after a failure.
    if (tried) return found ? &table : nullptr;
    tried = true;
    for (int i = 0; i < libraryNameCount; ++i) {
        const char* name = libraryNames[i];
        // Kept open for the rest of the program: the synthesiser lives as long.
        void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) continue;
        if (FindAll(library)) {
            found = true;
            return &table;
        }
        // A library that lacks any of the functions is closed, and the next name is tried. For
        // example, a libfluidsynth.so.3 missing one symbol falls through to libfluidsynth.so.
        dlclose(library);
    }
    // Clears whatever a partial FindAll left behind, so no stale pointer survives a failure.
    table = SynthLibrary{};
    ReportMissingPiece(MissingPiece::kSynthLibrary, "the synthesiser's library could not be opened",
                       libraryNames, libraryNameCount, "the music is silent");
    return nullptr;
}

void SetSynthLibraryNames(const char* const* names, int count) {
    // A null list, or a count of zero or less, restores the built-in names.
    const bool own = names == nullptr || count <= 0;
    libraryNames = own ? kLibraryNames : names;
    libraryNameCount = own ? static_cast<int>(std::size(kLibraryNames)) : count;
    tried = found = false;
    table = SynthLibrary{};
}

}  // namespace pf
