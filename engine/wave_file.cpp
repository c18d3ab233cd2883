// Reading a RIFF WAVE file into a format block and a data block.
#include <cstdlib>
#include <cstring>

#include "engine/el.h"
#include "platform/mixer.h"
#include "platform/riff.h"

namespace {
constexpr uint32_t kPcmFormatBytes = 16;  // the part every format block starts with
constexpr uint32_t kFormatHeaderBytes = 18;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

namespace elSound {

int ReadWaveFile(const char* path, WaveFormatBlock** formatOut, uint32_t* formatSizeOut,
                 uint8_t** dataOut, uint32_t* dataSizeOut) {
    if (!formatOut || !formatSizeOut || !dataOut || !dataSizeOut) return 1;
    *formatOut = nullptr;
    *formatSizeOut = 0;
    *dataOut = nullptr;
    *dataSizeOut = 0;

    pf::RiffFile* file = pf::RiffOpen(path, 0);
    if (!file) return 1;
    WaveFormatBlock* format = nullptr;
    uint8_t* data = nullptr;
    auto fail = [&]() {
        std::free(format);
        std::free(data);
        pf::RiffClose(file);
        return 1;
    };

    pf::RiffChunk riff;
    if (!pf::RiffDescend(file, &riff, nullptr, 0)) return fail();
    if (riff.id != pf::FourCc('R', 'I', 'F', 'F') || riff.formType != pf::FourCc('W', 'A', 'V', 'E'))
        return fail();

    pf::RiffChunk fmt;
    fmt.id = pf::FourCc('f', 'm', 't', ' ');
    if (!pf::RiffDescend(file, &fmt, &riff, pf::kRiffFindChunk)) return fail();
    if (fmt.size < kPcmFormatBytes) return fail();
    uint8_t pcm[kPcmFormatBytes];
    if (pf::RiffRead(file, pcm, kPcmFormatBytes) != static_cast<int32_t>(kPcmFormatBytes)) return fail();
    const uint16_t formatTag = Le16(pcm);
    uint16_t extra = 0;
    if (formatTag != 1) {
        // The extra byte count and the extra bytes must lie inside the chunk:
        // the descent already checked the chunk against the file.
        uint8_t count[2];
        if (fmt.size < kFormatHeaderBytes || pf::RiffRead(file, count, 2) != 2) return fail();
        extra = Le16(count);
        if (extra > fmt.size - kFormatHeaderBytes) return fail();
    }
    const uint32_t formatSize = kFormatHeaderBytes + extra;
    // Never less than the record itself, so that every field can be read.
    const size_t formatAlloc = formatSize < sizeof(WaveFormatBlock) ? sizeof(WaveFormatBlock) : formatSize;
    format = static_cast<WaveFormatBlock*>(std::calloc(1, formatAlloc));
    if (!format) return fail();
    format->formatTag = formatTag;
    format->channels = Le16(pcm + 2);
    format->samplesPerSec = Le32(pcm + 4);
    format->avgBytesPerSec = Le32(pcm + 8);
    format->blockAlign = Le16(pcm + 12);
    format->bitsPerSample = Le16(pcm + 14);
    format->extraSize = extra;
    if (extra > 0 && pf::RiffRead(file, reinterpret_cast<uint8_t*>(format) + kFormatHeaderBytes, extra) != extra)
        return fail();
    if (!pf::RiffAscend(file, &fmt)) return fail();

    // Back to just after the form type, then look for the data.
    if (pf::RiffSeek(file, static_cast<int32_t>(riff.dataOffset + 4), pf::kRiffSeekSet) < 0) return fail();
    pf::RiffChunk dataChunk;
    dataChunk.id = pf::FourCc('d', 'a', 't', 'a');
    if (!pf::RiffDescend(file, &dataChunk, &riff, pf::kRiffFindChunk)) return fail();
    // No sound buffer holds more than this, so larger data is refused before a
    // byte of it is read rather than after.
    if (dataChunk.size > pf::kSoundBufferMaxBytes) return fail();

    // The chunk's size is backed by the file (checked in the descent), so the
    // block is never larger than the file itself.
    data = static_cast<uint8_t*>(std::malloc(dataChunk.size ? dataChunk.size : 1));
    if (!data) return fail();
    pf::RiffIoInfo io;
    if (!pf::RiffGetInfo(file, &io)) return fail();
    for (uint32_t i = 0; i < dataChunk.size; ++i) {
        if (io.next == io.endRead) {
            if (!pf::RiffAdvance(file, &io) || io.next == io.endRead) return fail();
        }
        data[i] = *io.next++;
    }
    if (!pf::RiffSetInfo(file, &io)) return fail();

    pf::RiffClose(file);
    *formatOut = format;
    *formatSizeOut = formatSize;
    *dataOut = data;
    *dataSizeOut = dataChunk.size;
    return 0;
}

}  // namespace elSound
