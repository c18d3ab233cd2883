// Fuzz target: the Standard MIDI File validator.
#include <cstddef>
#include <cstdint>

#include "platform/smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::SmfInfo info;
    if (pf::ValidateSmf(data, size, &info)) {
        // What a valid file reports must be usable as it stands.
        if (info.format < 0 || info.format > 2 || info.tracks < 1 || info.division <= 0) __builtin_trap();
    }
    pf::ValidateSmf(data, size, nullptr);
    return 0;
}
