// A buffered reader of RIFF files (WAVE and the like): open with an I/O buffer,
// descend into and ascend out of chunks, find a chunk by id, read, seek, and
// byte access straight through the I/O buffer.  Every chunk header is checked
// against the file and its parent: a chunk that claims more bytes than there
// are makes the descent fail, so no caller sizes an allocation or a read from a
// length the file does not back.
#pragma once

#include <cstdint>

namespace pf {

inline constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;        // bytes of data after the 8-byte header
    uint32_t formType = 0;    // RIFF and LIST chunks: the 4 bytes after the header
    uint32_t dataOffset = 0;  // file offset of the chunk's data (after the header)
};

// The I/O buffer as the caller sees it for byte access: bytes from `next` up to
// `endRead` are the file's, starting at file offset `bufferOffset` + (next - buffer).
struct RiffIoInfo {
    uint8_t* buffer = nullptr;
    uint8_t* next = nullptr;
    uint8_t* endRead = nullptr;
    uint32_t bufferOffset = 0;
};

enum : unsigned {
    kRiffFindChunk = 0x10,  // descend to the chunk with the given id
    kRiffFindRiff = 0x20,   // descend to a RIFF chunk with the given form type
};

enum RiffSeekOrigin { kRiffSeekSet, kRiffSeekCur, kRiffSeekEnd };

struct RiffFile;

// Opens a file for reading with an I/O buffer of `bufferSize` bytes (0: 8 KB).
// Null when the file cannot be opened, is not a regular file (a pipe, a
// folder, a device) or is larger than 2 GB.
RiffFile* RiffOpen(const char* path, uint32_t bufferSize);
void RiffClose(RiffFile* file);
uint32_t RiffFileSize(const RiffFile* file);

// Reads the chunk header at the current position (flags 0), or walks forward
// to the chunk asked for (kRiffFindChunk: `chunk->id`; kRiffFindRiff: a RIFF
// chunk of form type `chunk->formType`), staying inside `parent` when one is
// given.  On success the position is at the chunk's data (after the form type
// for RIFF and LIST chunks).  False when the chunk is not there or its size
// runs past the end of its parent or of the file.
bool RiffDescend(RiffFile* file, RiffChunk* chunk, const RiffChunk* parent, unsigned flags);
// Moves past the end of the chunk (and its pad byte).
bool RiffAscend(RiffFile* file, const RiffChunk* chunk);

// Reads up to `bytes` bytes; returns the number read (short at the end of the
// file), -1 on error.
int32_t RiffRead(RiffFile* file, void* out, int32_t bytes);
// Returns the new position, or -1 when it would lie outside 0..file size.
int32_t RiffSeek(RiffFile* file, int32_t offset, RiffSeekOrigin origin);

// Byte access: GetInfo hands out the buffer at the current position; Advance
// refills it from where `info->next` stands (an empty buffer at the end of the
// file); SetInfo takes `info->next` back as the current position.
bool RiffGetInfo(RiffFile* file, RiffIoInfo* info);
bool RiffAdvance(RiffFile* file, RiffIoInfo* info);
bool RiffSetInfo(RiffFile* file, const RiffIoInfo* info);

}  // namespace pf
