// A validator for Standard MIDI Files.  The synthesiser plays whatever it is
// given and only logs what it cannot parse, so a file is checked here before it
// is handed over: header, track chunks inside the file, a usable division, and
// every event of every track (lengths, data bytes, running status) inside its
// track, and tempos that are not zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pf {

inline constexpr size_t kSmfMaxBytes = 16u << 20;  // far beyond any piece of music

struct SmfInfo {
    int format = 0;          // 0, 1 or 2
    int tracks = 0;          // track chunks in the header's count
    int division = 0;        // ticks per quarter note
    uint32_t totalTicks = 0; // the end of the longest track, in ticks
};

// True when `data` is a playable Standard MIDI File; fills `info` (may be null).
bool ValidateSmf(const uint8_t* data, size_t size, SmfInfo* info);

}  // namespace pf
