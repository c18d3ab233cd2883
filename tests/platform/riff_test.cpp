// The RIFF reader: descending into chunks, finding them, sizes checked against
// the file and the parent, and byte access through a small I/O buffer.
#include "platform/riff.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v little-endian: 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters, with no terminator.
void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// Writes id, size and body, plus a zero pad byte when the body is odd; a 5-byte body gives 8 + 5 +
// 1 = 14 bytes. The claimed argument writes a size that differs from the body. 0xFFFFFFFF means
// "use the real size", so that value itself can never be claimed.
Bytes Chunk(const char* id, const Bytes& body, uint32_t claimed = 0xFFFFFFFF) {
    Bytes b;
    PutId(b, id);
    Put32(b, claimed == 0xFFFFFFFF ? static_cast<uint32_t>(body.size()) : claimed);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

// The RIFF size counts the form type too, so Riff("WAVE", {}) claims 4.
Bytes Riff(const char* form, const std::vector<Bytes>& chunks) {
    Bytes body;
    PutId(body, form);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("RIFF", body);
}

// mkstemp rewrites the XXXXXX in place, so the path is taken after the call. The destructor
// unlinks the file. If mkstemp fails, nothing is written and path_ keeps the template.
class TempFile {
public:
    explicit TempFile(const Bytes& bytes) {
        char name[] = "/tmp/orv_riff_XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        if (fd >= 0) {
            if (!bytes.empty()) {
                EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            }
            close(fd);
        }
    }
    ~TempFile() { unlink(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

}  // namespace

TEST(Riff, DescendsFindsReadsAndAscends) {
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    TempFile file(Riff("WAVE", {Chunk("junk", Bytes(5, 1)), Chunk("fmt ", Bytes(16, 2)), Chunk("data", data)}));
    pf::RiffFile* f = pf::RiffOpen(file.path(), 0);
    ASSERT_NE(f, nullptr);
    pf::RiffChunk riff;
    ASSERT_TRUE(pf::RiffDescend(f, &riff, nullptr, 0));
    EXPECT_EQ(riff.id, pf::FourCc('R', 'I', 'F', 'F'));
    EXPECT_EQ(riff.formType, pf::FourCc('W', 'A', 'V', 'E'));
    // The RIFF's data starts after its 8-byte header, at the form type.
    EXPECT_EQ(riff.dataOffset, 8u);

    pf::RiffChunk fmt;
    fmt.id = pf::FourCc('f', 'm', 't', ' ');
    ASSERT_TRUE(pf::RiffDescend(f, &fmt, &riff, pf::kRiffFindChunk));  // past the odd-sized junk
    EXPECT_EQ(fmt.size, 16u);
    uint8_t buf[16];
    EXPECT_EQ(pf::RiffRead(f, buf, 16), 16);
    EXPECT_EQ(buf[15], 2);
    ASSERT_TRUE(pf::RiffAscend(f, &fmt));

    pf::RiffChunk d;
    d.id = pf::FourCc('d', 'a', 't', 'a');
    ASSERT_TRUE(pf::RiffDescend(f, &d, &riff, pf::kRiffFindChunk));
    EXPECT_EQ(d.size, 300u);
    Bytes got(300);
    EXPECT_EQ(pf::RiffRead(f, got.data(), 300), 300);
    EXPECT_EQ(got, data);
    // Nothing more to find after the last chunk.
    ASSERT_EQ(pf::RiffSeek(f, static_cast<int32_t>(riff.dataOffset + 4), pf::kRiffSeekSet),
              static_cast<int32_t>(riff.dataOffset + 4));
    // The seek just before lands right after the form type, at the first child. The failed search
    // for "cue " has therefore scanned every chunk, not only those after the data.
    pf::RiffChunk none;
    none.id = pf::FourCc('c', 'u', 'e', ' ');
    EXPECT_FALSE(pf::RiffDescend(f, &none, &riff, pf::kRiffFindChunk));
    pf::RiffClose(f);
}

TEST(Riff, ALyingSizeIsAFailedDescent) {
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"data claims more than the file", Riff("WAVE", {Chunk("data", Bytes(10, 0), 0x7FFFFFF0)})},
        {"data one byte past the file", Riff("WAVE", {Chunk("data", Bytes(10, 0), 11)})},
        {"skipped chunk runs past the RIFF", Riff("WAVE", {Chunk("junk", Bytes(4, 0), 1000), Chunk("data", Bytes(4, 0))})},
    };
    for (const Case& c : cases) {
        TempFile file(c.file);
        pf::RiffFile* f = pf::RiffOpen(file.path(), 0);
        ASSERT_NE(f, nullptr);
        pf::RiffChunk riff;
        ASSERT_TRUE(pf::RiffDescend(f, &riff, nullptr, 0)) << c.what;
        pf::RiffChunk d;
        d.id = pf::FourCc('d', 'a', 't', 'a');
        EXPECT_FALSE(pf::RiffDescend(f, &d, &riff, pf::kRiffFindChunk)) << c.what;
        pf::RiffClose(f);
    }
    // The outer chunk itself claiming more than the file.
    Bytes lying = Riff("WAVE", {Chunk("data", Bytes(4, 0))});
    // Byte 4 is the low byte of the RIFF size. The real size is 4 + 8 + 4 = 16, and 0xFF makes it
    // claim 255 in a 24-byte file.
    lying[4] = 0xFF;
    TempFile file(lying);
    pf::RiffFile* f = pf::RiffOpen(file.path(), 0);
    pf::RiffChunk riff;
    EXPECT_FALSE(pf::RiffDescend(f, &riff, nullptr, 0));
    pf::RiffClose(f);
}

TEST(Riff, AChildCannotReachBeyondItsParent) {
    // A LIST of 12 bytes whose inner chunk claims 8 bytes of data: only 4 remain.
    Bytes list;
    PutId(list, "INFO");
    Bytes inner = Chunk("INAM", Bytes(4, 'x'), 8);
    list.insert(list.end(), inner.begin(), inner.end());
    // Eight raw bytes follow the LIST, so INAM's claimed 8 bytes still fit within the file. Only
    // the parent's bound can catch the lie.
    TempFile file(Riff("WAVE", {Chunk("LIST", list), Bytes(8, 0)}));
    pf::RiffFile* f = pf::RiffOpen(file.path(), 0);
    pf::RiffChunk riff, l, name;
    ASSERT_TRUE(pf::RiffDescend(f, &riff, nullptr, 0));
    // Flags 0 descend into whatever chunk comes next. Like RIFF, a LIST gets its form type read.
    ASSERT_TRUE(pf::RiffDescend(f, &l, &riff, 0));
    EXPECT_EQ(l.formType, pf::FourCc('I', 'N', 'F', 'O'));
    EXPECT_FALSE(pf::RiffDescend(f, &name, &l, 0));
    pf::RiffClose(f);
}

TEST(Riff, ShortFilesAndNoFile) {
    EXPECT_EQ(pf::RiffOpen("/nonexistent/x.wav", 0), nullptr);
    TempFile empty(Bytes{});
    pf::RiffFile* f = pf::RiffOpen(empty.path(), 0);
    ASSERT_NE(f, nullptr);
    pf::RiffChunk c;
    EXPECT_FALSE(pf::RiffDescend(f, &c, nullptr, 0));
    EXPECT_EQ(pf::RiffSeek(f, 1, pf::kRiffSeekSet), -1);
    pf::RiffClose(f);
    // The header is cut off two bytes into the size field.
    TempFile half(Bytes{'R', 'I', 'F', 'F', 4, 0});
    f = pf::RiffOpen(half.path(), 0);
    EXPECT_FALSE(pf::RiffDescend(f, &c, nullptr, 0));
    pf::RiffClose(f);
}

TEST(Riff, ByteAccessAdvancesThroughASmallBuffer) {
    Bytes data(100);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(200 - i);
    TempFile file(Riff("WAVE", {Chunk("data", data)}));
    // A 16-byte I/O buffer means 100 data bytes need at least 7 refills; the test asks for 5 or
    // more. The values 200 - i differ at every offset, so any misordering shows.
    pf::RiffFile* f = pf::RiffOpen(file.path(), 16);
    pf::RiffChunk riff, d;
    ASSERT_TRUE(pf::RiffDescend(f, &riff, nullptr, 0));
    d.id = pf::FourCc('d', 'a', 't', 'a');
    ASSERT_TRUE(pf::RiffDescend(f, &d, &riff, pf::kRiffFindChunk));
    pf::RiffIoInfo io;
    ASSERT_TRUE(pf::RiffGetInfo(f, &io));
    Bytes got;
    int advances = 0;
    while (got.size() < 100) {
        if (io.next == io.endRead) {
            ASSERT_TRUE(pf::RiffAdvance(f, &io));
            ASSERT_NE(io.next, io.endRead);
            ++advances;
        }
        got.push_back(*io.next++);
    }
    EXPECT_EQ(got, data);
    EXPECT_GE(advances, 5);
    // Handing the window back tells the file how far reading got, so the current position is the
    // data start plus 100.
    ASSERT_TRUE(pf::RiffSetInfo(f, &io));
    EXPECT_EQ(pf::RiffSeek(f, 0, pf::kRiffSeekCur), static_cast<int32_t>(d.dataOffset + 100));
    // At the end of the file the buffer stays empty.
    ASSERT_TRUE(pf::RiffAdvance(f, &io));
    EXPECT_EQ(io.next, io.endRead);
    pf::RiffClose(f);
}
