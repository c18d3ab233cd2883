// Fuzz target: the RIFF reader and the engine's WAVE reading on top of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/el.h"
#include "fuzz/fuzz_file.h"
#include "platform/riff.h"

namespace {

// Walks the chunks of the file the way a generic RIFF reader would: into the
// outer chunk, then every chunk inside it with a small buffer so that the
// byte-access refills run often.
void WalkChunks(const char* path) {
    pf::RiffFile* file = pf::RiffOpen(path, 16);
    if (file == nullptr) return;
    pf::RiffChunk outer;
    if (pf::RiffDescend(file, &outer, nullptr, 0)) {
        for (int i = 0; i < 64; ++i) {
            pf::RiffChunk inner;
            if (!pf::RiffDescend(file, &inner, &outer, 0)) break;
            pf::RiffIoInfo io;
            if (pf::RiffGetInfo(file, &io)) {
                uint32_t sum = 0;
                for (uint32_t k = 0; k < inner.size && k < 256; ++k) {
                    if (io.next == io.endRead && (!pf::RiffAdvance(file, &io) || io.next == io.endRead)) break;
                    sum += *io.next++;
                }
                pf::RiffSetInfo(file, &io);
                volatile uint32_t sink = sum;
                (void)sink;
            }
            if (!pf::RiffAscend(file, &inner)) break;
        }
    }
    uint8_t scratch[32];
    pf::RiffSeek(file, 0, pf::kRiffSeekSet);
    pf::RiffRead(file, scratch, sizeof scratch);
    pf::RiffClose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzz::WriteInputFile(data, size);
    WaveFormatBlock* format = nullptr;
    uint32_t formatSize = 0;
    uint8_t* samples = nullptr;
    uint32_t dataSize = 0;
    if (elSound::ReadWaveFile(path, &format, &formatSize, &samples, &dataSize) == 0) {
        // Every byte handed out must be readable: the whole format block and
        // the whole data block.
        if (format == nullptr || samples == nullptr || formatSize < 18 || dataSize > size) __builtin_trap();
        const uint8_t* f = reinterpret_cast<const uint8_t*>(format);
        volatile uint8_t sink = f[formatSize - 1];
        if (dataSize > 0) sink = samples[dataSize - 1];
        (void)sink;
    }
    std::free(format);
    std::free(samples);
    WalkChunks(path);
    return 0;
}
