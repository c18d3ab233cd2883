// The RIFF reader over stdio.  See riff.h.
#include "platform/riff.h"
#include "platform/data_file.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace pf {

// The buffer holds bufferLength bytes of the file from bufferOffset on, never more than
// bufferSize. Reads are served from it while position lies inside that window, and Fill moves the
// window.
struct RiffFile {
    std::FILE* file = nullptr;
    uint32_t size = 0;        // bytes in the file
    uint32_t position = 0;    // the reader's current offset
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t bufferOffset = 0;  // file offset of buffer[0]
    uint32_t bufferLength = 0;  // valid bytes in the buffer
};

namespace {
constexpr uint32_t kDefaultBuffer = 8192;
constexpr uint32_t kMaxBuffer = 1u << 20;
// Capping files at 2^31 - 1 bytes keeps every offset inside int32_t, so the positions RiffSeek and
// RiffRead return cannot come out negative.
constexpr uint32_t kMaxFile = 0x7FFFFFFF;
constexpr uint32_t kRiffId = FourCc('R', 'I', 'F', 'F');
constexpr uint32_t kListId = FourCc('L', 'I', 'S', 'T');

// Fills the buffer with the file's bytes from `offset`.
bool Fill(RiffFile* f, uint32_t offset) {
    f->bufferOffset = offset;
    f->bufferLength = 0;
    // An offset at or past the end leaves an empty buffer without touching the stream. RiffRead
    // takes that as the end of the file, and RiffAdvance hands it out as the empty buffer.
    if (offset >= f->size) return true;
    if (std::fseek(f->file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    const size_t got = std::fread(f->buffer, 1, f->bufferSize, f->file);
    f->bufferLength = static_cast<uint32_t>(got);
    return true;
}

// The top byte is widened first because shifting a byte promoted to int left by 24 could reach the
// sign bit.
uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads exactly `bytes` bytes at the current position, or fails without moving.
bool ReadExact(RiffFile* f, void* out, uint32_t bytes) {
    const uint32_t start = f->position;
    if (RiffRead(f, out, static_cast<int32_t>(bytes)) != static_cast<int32_t>(bytes)) {
        f->position = start;
        return false;
    }
    return true;
}

// Reads the header of the chunk at the current position into `chunk` and
// checks that its data lies inside `limit`.
bool ReadHeader(RiffFile* f, RiffChunk* chunk, uint32_t limit) {
    uint8_t header[8];
    // Testing position > limit first keeps limit - position from wrapping.
    if (f->position > limit || limit - f->position < 8) return false;
    if (!ReadExact(f, header, 8)) return false;
    chunk->id = ReadLe32(header);
    chunk->size = ReadLe32(header + 4);
    chunk->dataOffset = f->position;
    chunk->formType = 0;
    // Comparing against limit - dataOffset avoids an overflowing sum. For example, with limit 100
    // and a header at 80, the data starts at 88, so size 12 fits and size 13 fails.
    return chunk->size <= limit - chunk->dataOffset;
}

bool ReadFormType(RiffFile* f, RiffChunk* chunk) {
    // Only RIFF and LIST chunks carry a form type, and it counts within their size.
    if (chunk->id != kRiffId && chunk->id != kListId) return true;
    uint8_t form[4];
    if (chunk->size < 4 || !ReadExact(f, form, 4)) return false;
    chunk->formType = ReadLe32(form);
    return true;
}

// The end is rounded up to an even offset. For example, data at 20 of size 5 ends at 26, after the
// pad byte. ReadHeader's checks keep this sum from wrapping.
uint32_t ChunkEnd(const RiffChunk& c) { return c.dataOffset + c.size + (c.size & 1u); }
}  // namespace

RiffFile* RiffOpen(const char* path, uint32_t bufferSize) {
    if (!path) return nullptr;
    if (bufferSize == 0) bufferSize = kDefaultBuffer;
    if (bufferSize > kMaxBuffer) bufferSize = kMaxBuffer;
    std::FILE* file = OpenDataFile(path);
    if (!file) return nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || static_cast<unsigned long>(size) > kMaxFile) {
        std::fclose(file);
        return nullptr;
    }
    RiffFile* f = new (std::nothrow) RiffFile;
    uint8_t* buffer = new (std::nothrow) uint8_t[bufferSize];
    if (!f || !buffer) {
        delete f;
        delete[] buffer;
        std::fclose(file);
        return nullptr;
    }
    f->file = file;
    f->size = static_cast<uint32_t>(size);
    f->buffer = buffer;
    f->bufferSize = bufferSize;
    return f;
}

void RiffClose(RiffFile* f) {
    if (!f) return;
    std::fclose(f->file);
    delete[] f->buffer;
    delete f;
}

uint32_t RiffFileSize(const RiffFile* f) { return f ? f->size : 0; }

int32_t RiffRead(RiffFile* f, void* out, int32_t bytes) {
    if (!f || bytes < 0 || (!out && bytes > 0)) return -1;
    uint8_t* dst = static_cast<uint8_t*>(out);
    int32_t done = 0;
    while (done < bytes && f->position < f->size) {
        // The buffer is refilled only when the position leaves its window. An empty fill means the
        // stream gave nothing more, and the read comes back short.
        if (f->position < f->bufferOffset || f->position >= f->bufferOffset + f->bufferLength) {
            if (!Fill(f, f->position)) return -1;
            if (f->bufferLength == 0) break;
        }
        const uint32_t at = f->position - f->bufferOffset;
        uint32_t n = f->bufferLength - at;
        if (n > static_cast<uint32_t>(bytes - done)) n = static_cast<uint32_t>(bytes - done);
        std::memcpy(dst + done, f->buffer + at, n);
        done += static_cast<int32_t>(n);
        f->position += n;
    }
    return done;
}

int32_t RiffSeek(RiffFile* f, int32_t offset, RiffSeekOrigin origin) {
    if (!f) return -1;
    int64_t base = 0;
    if (origin == kRiffSeekCur) base = f->position;
    if (origin == kRiffSeekEnd) base = f->size;
    // The sum is taken in 64 bits so an offset near the int32 range cannot overflow. The file size
    // itself is an allowed target.
    const int64_t target = base + offset;
    if (target < 0 || target > f->size) return -1;
    f->position = static_cast<uint32_t>(target);
    return static_cast<int32_t>(target);
}

bool RiffDescend(RiffFile* f, RiffChunk* chunk, const RiffChunk* parent, unsigned flags) {
    if (!f || !chunk) return false;
    uint32_t limit = f->size;
    if (parent) {
        const uint64_t parentEnd = static_cast<uint64_t>(parent->dataOffset) + parent->size;
        if (parentEnd < limit) limit = static_cast<uint32_t>(parentEnd);
    }
    const uint32_t start = f->position;
    const uint32_t wantId = chunk->id;
    // The wanted id and form are saved because `chunk` is only overwritten on a match.
    const uint32_t wantForm = chunk->formType;
    RiffChunk found;
    for (;;) {
        if (!ReadHeader(f, &found, limit) || !ReadFormType(f, &found)) break;
        bool match = true;
        if (flags & kRiffFindChunk) match = found.id == wantId;
        // This test runs last, so with both flags set the RIFF form test decides. With no flags,
        // the first chunk read matches.
        if (flags & kRiffFindRiff) match = found.id == kRiffId && found.formType == wantForm;
        if (match) {
            *chunk = found;
            return true;
        }
        const uint32_t next = ChunkEnd(found);
        // A chunk whose padded end passes the limit ends the walk instead of seeking past the
        // parent.
        if (next > limit) break;
        f->position = next;
    }
    // On failure the position returns to where the search began, whatever headers were read.
    f->position = start;
    return false;
}

bool RiffAscend(RiffFile* f, const RiffChunk* chunk) {
    if (!f || !chunk) return false;
    // The sum is taken in 64 bits so that a chunk built by the caller cannot wrap the end offset.
    uint64_t end = static_cast<uint64_t>(chunk->dataOffset) + chunk->size + (chunk->size & 1u);
    if (end > f->size) end = f->size;  // a missing final pad byte
    f->position = static_cast<uint32_t>(end);
    return true;
}

bool RiffGetInfo(RiffFile* f, RiffIoInfo* info) {
    if (!f || !info) return false;
    // Unlike RiffRead, a position exactly at the window's end keeps the current buffer, handing
    // out next == endRead so the caller goes on with RiffAdvance.
    if (f->position < f->bufferOffset || f->position > f->bufferOffset + f->bufferLength) {
        if (!Fill(f, f->position)) return false;
    }
    info->buffer = f->buffer;
    info->bufferOffset = f->bufferOffset;
    info->next = f->buffer + (f->position - f->bufferOffset);
    info->endRead = f->buffer + f->bufferLength;
    return true;
}

bool RiffAdvance(RiffFile* f, RiffIoInfo* info) {
    if (!f || !info || info->buffer != f->buffer) return false;
    if (info->next < info->buffer || info->next > info->endRead) return false;
    // The file offset of `next` is where the refill starts, so bytes the caller has not consumed
    // are read again at the start of the new buffer.
    const uint32_t at = info->bufferOffset + static_cast<uint32_t>(info->next - info->buffer);
    if (!Fill(f, at)) return false;
    f->position = at;
    info->bufferOffset = f->bufferOffset;
    info->next = f->buffer;
    info->endRead = f->buffer + f->bufferLength;
    return true;
}

bool RiffSetInfo(RiffFile* f, const RiffIoInfo* info) {
    if (!f || !info || info->buffer != f->buffer) return false;
    if (info->next < info->buffer || info->next > info->buffer + f->bufferLength) return false;
    f->position = info->bufferOffset + static_cast<uint32_t>(info->next - info->buffer);
    return true;
}

}  // namespace pf
