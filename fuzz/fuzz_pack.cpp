// Fuzz target: the pack loader, elDraw::SwapPack, on a display set up once on
// the headless backend.  The input is one byte n, then n bytes of the wanted
// name, then the pack file itself, so that the fuzzer can aim at any entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/el.h"
#include "fuzz/fuzz_file.h"
#include "platform/headless/headless.h"
#include "platform/text.h"

namespace {

bool SetUpDisplay() {
    pf::headless::ResetBackend();
    const bool ok = elDraw::Screen(800, 600, 1) == 1;
    // The display set-up opens the font faces on a thread of their own; let
    // it finish here, so that no input runs beside it.
    pf::FinishPreparingFaces();
    return ok;
}

}  // namespace

// The system's font library keeps its configuration for the whole process
// and frees part of it only at exit; that is not the pack loader's to answer
// for (the same rule as the sanitizer runs of the tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUpDisplay();
    if (!ready) __builtin_trap();
    if (size < 1) return 0;
    size_t nameLength = data[0] % 40;  // past 30 characters: never found
    if (nameLength > size - 1) nameLength = size - 1;
    char name[48];
    std::memcpy(name, data + 1, nameLength);
    name[nameLength] = '\0';
    const size_t packAt = 1 + nameLength;
    const char* path = fuzz::WriteInputFile(data + packAt, size - packAt);
    std::snprintf(packFileName, sizeof packFileName, "%s", path);

    int slot = elDraw::SwapPack(name, 0, 2);
    if (slot != 0) {
        if (slot < 4 || slot >= kSpriteSlotCount || spriteSlots[slot].surface == nullptr) __builtin_trap();
        elDraw::ReleaseObject(slot);
    }
    // Free every slot the run took, also those a failed load leaves taken,
    // so that thousands of runs never fill the table.
    for (int i = 4; i < kSpriteSlotCount; ++i) {
        if (spriteSlots[i].surface != nullptr) elDraw::ReleaseObject(i);
        spriteSlots[i].name[0] = '\0';
    }
    pf::headless::ClearBoxes();
    return 0;
}
