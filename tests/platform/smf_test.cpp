// The Standard MIDI File validator: a good file and a table of broken ones.
#include "platform/smf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds an MThd chunk: the tag, a big-endian 32-bit length whose upper three bytes are zero and
// whose low byte is `length`, then format, track count and division as big-endian 16-bit fields.
// The six field bytes are always written, so a length of 5 or 200 makes the header claim a size
// that disagrees with what follows; format must fit in one byte.
Bytes Header(int format, int tracks, int division, uint32_t length = 6) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, static_cast<uint8_t>(length),
            0, static_cast<uint8_t>(format), static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
            static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
}

// Builds an MTrk chunk with a big-endian 32-bit length followed by `events`. A negative `claimed`
// (the default -1) takes the length from events.size(); any other value is written as is while
// only the given events follow, so Track(kGoodEvents, 1000) claims 1000 bytes but carries 22.
Bytes Track(const Bytes& events, int64_t claimed = -1) {
    const uint32_t n = claimed < 0 ? static_cast<uint32_t>(events.size()) : static_cast<uint32_t>(claimed);
    Bytes b = {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

// Joins the chunks in the order given into one file image.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Tempo, a note of 96 ticks with running status for its note-off, and the end
// 0x81 0x00 (128) ticks later.
const Bytes kGoodEvents = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo
                           0x00, 0xC0, 0x00,                          // program
                           0x00, 0x90, 0x3C, 0x64,                    // note on
                           0x60, 0x3C, 0x00,                          // running status, 96 ticks
                           0x81, 0x00, 0xFF, 0x2F, 0x00};             // end at 224

}  // namespace

TEST(Smf, AcceptsAGoodFileAndCountsItsTicks) {
    // Format 1 with two tracks at 96 ticks a quarter note; the second track sets a controller and
    // ends 0x10 = 16 ticks in.
    Bytes file = Cat({Header(1, 2, 96), Track(kGoodEvents), Track({0x00, 0xB0, 0x07, 0x64, 0x10, 0xFF, 0x2F, 0x00})});
    pf::SmfInfo info;
    ASSERT_TRUE(pf::ValidateSmf(file.data(), file.size(), &info));
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.tracks, 2);
    EXPECT_EQ(info.division, 96);
    // 224 is the first track's end, 96 + 128; with the second ending at 16, the expected count is
    // the longest track rather than the sum, 240.
    EXPECT_EQ(info.totalTicks, 224u);
    // Foreign chunks between tracks are skipped.
    Bytes withJunk = Cat({Header(0, 1, 96), Bytes{'J', 'U', 'N', 'K', 0, 0, 0, 2, 1, 2}, Track(kGoodEvents)});
    // The JUNK chunk declares two bytes and carries exactly two, so the track starts right after
    // it; a null info pointer is passed.
    EXPECT_TRUE(pf::ValidateSmf(withJunk.data(), withJunk.size(), nullptr));
    // The shortest tempo there is, one microsecond a quarter note, is a tempo.
    Bytes fastest = Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01, 0x00, 0xFF, 0x2F, 0x00})});
    EXPECT_TRUE(pf::ValidateSmf(fastest.data(), fastest.size(), nullptr));
}

// Each case breaks one rule of an otherwise valid file, and its `what` names it in the failure
// message.
TEST(Smf, RefusesBrokenFiles) {
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not MThd", Cat({Bytes{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, Track(kGoodEvents)})},
        {"header length 5", Cat({Header(0, 1, 96, 5), Track(kGoodEvents)})},
        {"header length past the file", Cat({Header(0, 1, 96, 200)})},
        {"no tracks", Cat({Header(1, 0, 96), Track(kGoodEvents)})},
        {"format 3", Cat({Header(3, 1, 96), Track(kGoodEvents)})},
        {"format 0 with two tracks", Cat({Header(0, 2, 96), Track(kGoodEvents), Track(kGoodEvents)})},
        {"division 0", Cat({Header(0, 1, 0), Track(kGoodEvents)})},
        {"time-code division", Cat({Header(0, 1, 0xE728), Track(kGoodEvents)})},
        {"fewer tracks than counted", Cat({Header(1, 3, 96), Track(kGoodEvents), Track(kGoodEvents)})},
        {"65535 tracks counted", Cat({Header(1, 65535, 96), Track(kGoodEvents)})},
        {"track length past the file", Cat({Header(0, 1, 96), Track(kGoodEvents, 1000)})},
        {"track cut in an event", Cat({Header(0, 1, 96), Track({0x00, 0x90, 0x3C})})},
        {"delta of five bytes", Cat({Header(0, 1, 96), Track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40})})},
        {"delta cut short", Cat({Header(0, 1, 96), Track({0x81})})},
        {"data byte with no status", Cat({Header(0, 1, 96), Track({0x00, 0x3C, 0x40})})},
        {"status byte where data belongs", Cat({Header(0, 1, 96), Track({0x00, 0x90, 0x3C, 0x90})})},
        {"meta length past the track", Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'a'})})},
        {"sysex length past the track", Cat({Header(0, 1, 96), Track({0x00, 0xF0, 0x05, 0x7E, 0xF7})})},
        {"system common byte", Cat({Header(0, 1, 96), Track({0x00, 0xF2, 0x00, 0x00})})},
        {"tempo of two bytes", Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})})},
        {"tempo of zero", Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x2F, 0x00})})},
        {"tempo of zero later in a second track",
         Cat({Header(1, 2, 96), Track(kGoodEvents), Track({0x60, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x2F, 0x00})})},
        {"events after the end", Cat({Header(0, 1, 96), Track({0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x3C, 0x40})})},
        {"running status after a meta event", Cat({Header(0, 1, 96), Track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00})})},
    };
    for (const Case& c : cases) EXPECT_FALSE(pf::ValidateSmf(c.file.data(), c.file.size(), nullptr)) << c.what;
}

// Every prefix shorter than the full file, from the empty one up to one byte short, is refused,
// including cuts that fall exactly after the header or after the first track.
TEST(Smf, EveryCutOfAGoodFileIsRefused) {
    const Bytes file = Cat({Header(1, 2, 96), Track(kGoodEvents), Track({0x00, 0xB0, 0x07, 0x64, 0x10, 0xFF, 0x2F, 0x00})});
    for (size_t n = 0; n < file.size(); ++n) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(pf::ValidateSmf(cut.data(), cut.size(), nullptr)) << n;
    }
}
