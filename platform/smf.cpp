// The Standard MIDI File validator.  See smf.h.
#include "platform/smf.h"

namespace pf {
namespace {

uint32_t Be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

bool IsChunk(const uint8_t* p, const char* id) {
    return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3];
}

// A variable-length number: at most four bytes, all inside the track.
bool ReadVlq(const uint8_t*& p, const uint8_t* end, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const uint8_t b = *p++;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *value = v;
            return true;
        }
    }
    return false;
}

// Data bytes that channel messages of each status carry.
int ChannelDataBytes(uint8_t status) {
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0:
            return 1;
        default:
            return 2;
    }
}

// Walks one track's events; returns false at the first malformed one.
bool CheckTrack(const uint8_t* p, const uint8_t* end, uint32_t* ticks) {
    uint8_t running = 0;
    uint64_t time = 0;
    bool ended = false;
    while (p < end) {
        if (ended) return false;  // events after the end-of-track meta event
        uint32_t delta;
        if (!ReadVlq(p, end, &delta)) return false;
        time += delta;
        if (time > 0x7FFFFFFF) return false;
        if (p >= end) return false;
        uint8_t status = *p;
        if (status & 0x80) {
            ++p;
        } else {
            if (!running) return false;  // data byte with no status to run on
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            const int n = ChannelDataBytes(status);
            if (end - p < n) return false;
            for (int i = 0; i < n; ++i)
                if (p[i] & 0x80) return false;
            p += n;
        } else if (status == 0xFF) {
            running = 0;
            if (p >= end) return false;
            const uint8_t type = *p++;
            if (type & 0x80) return false;
            uint32_t length;
            if (!ReadVlq(p, end, &length)) return false;
            if (static_cast<uint32_t>(end - p) < length) return false;
            if (type == 0x2F) {
                if (length != 0) return false;
                ended = true;
            }
            if (type == 0x51) {
                // A tempo is microseconds per quarter note; none at all would
                // put every later tick at the same instant.
                if (length != 3) return false;
                if ((p[0] | p[1] | p[2]) == 0) return false;
            }
            p += length;
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t length;
            if (!ReadVlq(p, end, &length)) return false;
            if (static_cast<uint32_t>(end - p) < length) return false;
            p += length;
        } else {
            return false;  // system common and real-time bytes have no place in a file
        }
    }
    *ticks = static_cast<uint32_t>(time);
    return true;
}

}  // namespace

bool ValidateSmf(const uint8_t* data, size_t size, SmfInfo* info) {
    if (!data || size < 14 || size > kSmfMaxBytes) return false;
    if (!IsChunk(data, "MThd")) return false;
    const uint32_t headerLength = Be32(data + 4);
    if (headerLength < 6 || headerLength > size - 8) return false;
    const int format = Be16(data + 8);
    const int tracks = Be16(data + 10);
    const uint16_t division = Be16(data + 12);
    if (format > 2 || tracks == 0) return false;
    if (format == 0 && tracks != 1) return false;
    // Only metrical time: ticks per quarter note, not zero.  Time-code divisions
    // (the top bit set) are refused rather than guessed at.
    if (division == 0 || (division & 0x8000)) return false;

    size_t at = 8 + static_cast<size_t>(headerLength);
    int found = 0;
    uint32_t total = 0;
    while (found < tracks) {
        if (size - at < 8) return false;  // fewer track chunks than the header counts
        const uint32_t length = Be32(data + at + 4);
        if (length > size - at - 8) return false;
        const uint8_t* body = data + at + 8;
        if (IsChunk(data + at, "MTrk")) {
            uint32_t ticks = 0;
            if (!CheckTrack(body, body + length, &ticks)) return false;
            if (ticks > total) total = ticks;
            ++found;
        }
        // Chunks of other kinds are skipped, as the file format allows.
        at += 8 + static_cast<size_t>(length);
    }
    if (info) {
        info->format = format;
        info->tracks = tracks;
        info->division = division;
        info->totalTicks = total;
    }
    return true;
}

}  // namespace pf
