// A system piece the game would use and could not find (the synthesiser's
// library, a soundfont, a font, the game's own faces, a sound device, a
// usable single-instance lock) leaves the game running on without it, silent,
// with blank or stand-in text, or unguarded against a second copy; standard error then names what was looked for, once per
// kind of piece and process, so that the user can tell why.
#pragma once

namespace pf {

enum class MissingPiece {
    kSynthLibrary,
    kSoundFont,
    kFont,
    kStandInFont,     // a face asked for is drawn by another family
    kSoundDevice,     // no sound output could be opened
    kInstanceLock,    // the single-instance lock could not be used
};

// The first time it is called for a kind of piece, writes on standard error
//   orvante: WHAT (tried A, B, ...); CONSEQUENCE
// (without the parentheses when nothing was tried) and flushes it; later
// calls for the same kind write nothing.  Control characters become spaces,
// so the report stays one line.  Safe from any thread.
void ReportMissingPiece(MissingPiece piece, const char* what, const char* const* tried, int count,
                        const char* consequence);

}  // namespace pf
