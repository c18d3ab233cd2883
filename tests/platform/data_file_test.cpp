// Opening a data file: a regular file opens and reads from its start; a pipe,
// a folder or a device in its place, and a missing file, open nothing, and the
// open never waits for a pipe's writer.
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/platform/special_files.h"

namespace {

class DataFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvante_data_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        Remove(dir_ + "/THING");
        Remove(dir_ + "/GOOD.BIN");
        rmdir(dir_.c_str());
    }
    static void Remove(const std::string& path) { special_files::Remove(path); }
    std::string dir_;
};

TEST_F(DataFile, ARegularFileOpensForReadingFromItsStart) {
    const std::string path = dir_ + "/GOOD.BIN";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("ORV", out);
    std::fclose(out);

    std::FILE* f = pf::OpenDataFile(path.c_str());
    ASSERT_NE(f, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 3u);
    EXPECT_STREQ(text, "ORV");
    // A blocking descriptor that a program started from here would not inherit.
    const int flags = fcntl(fileno(f), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fileno(f), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(f);
}

TEST_F(DataFile, AnythingButARegularFileOpensNothingAndNeverWaits) {
    for (const special_files::KindName& k : special_files::kKinds) {
        SCOPED_TRACE(k.name);
        const std::string path = dir_ + "/THING";
        ASSERT_TRUE(special_files::Make(k.kind, path));
        std::FILE* f = reinterpret_cast<std::FILE*>(1);
        EXPECT_TRUE(special_files::ReturnsWithoutAWriter(path, [&] { f = pf::OpenDataFile(path.c_str()); }));
        EXPECT_EQ(f, nullptr);
        if (f != nullptr) std::fclose(f);
        Remove(path);
    }
    EXPECT_EQ(pf::OpenDataFile((dir_ + "/MISSING.BIN").c_str()), nullptr);
    EXPECT_EQ(pf::OpenDataFile(nullptr), nullptr);
}

}  // namespace
