// A warning box that cannot be shown goes to standard error as one line.
#include "platform/box_line.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace hl = pf::headless;

namespace {

std::string UnshownBox(const char* caption, const char* text) {
    testing::internal::CaptureStderr();
    pf::MessageBoxWarning(caption, text);
    return testing::internal::GetCapturedStderr();
}

TEST(UnshownBox, CaptionAndTextMakeOneLineOnStandardError) {
    struct Case {
        const char* caption;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"エラー発生", "IMAGE/MYMY.BMP : file not found", "エラー発生: IMAGE/MYMY.BMP : file not found\n"},
        {"Title", "first line\nsecond\r\nthird\tend", "Title: first line second  third end\n"},
        {"two\nlines", "text", "two lines: text\n"},
        {"", "no caption", "no caption\n"},
        {nullptr, "no caption", "no caption\n"},
        {"Caption", "", "Caption: \n"},
        {"Caption", nullptr, "Caption: \n"},
    };
    for (const Case& c : cases) {
        hl::ResetBackend();
        hl::FailBoxes(true);
        EXPECT_EQ(UnshownBox(c.caption, c.text), c.line) << c.line;
        EXPECT_EQ(hl::BoxCount(), 0);
    }
}

TEST(UnshownBox, LongTextStaysWholeOnOneLine) {
    hl::ResetBackend();
    hl::FailBoxes(true);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += static_cast<char>(i % 7 == 6 ? '\n' : 'a' + i % 26);
    std::string line = UnshownBox("C", text.c_str());
    ASSERT_EQ(line.size(), 3 + text.size() + 1);
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    for (size_t i = 0; i < text.size(); ++i)
        ASSERT_EQ(line[3 + i], text[i] == '\n' ? ' ' : text[i]) << i;
}

// The program goes on after an unshown box as after a shown one: the next box
// shows once boxes can be shown again, and a reset brings them back.
TEST(UnshownBox, ShownBoxesPrintNothingAndTheFaultEndsWithAReset) {
    hl::ResetBackend();
    hl::FailBoxes(true);
    EXPECT_FALSE(UnshownBox("A", "a").empty());
    hl::FailBoxes(false);
    EXPECT_EQ(UnshownBox("B", "b"), "");
    ASSERT_EQ(hl::BoxCount(), 1);
    EXPECT_STREQ(hl::Box(0)->caption, "B");
    hl::FailBoxes(true);
    hl::ResetBackend();
    EXPECT_EQ(UnshownBox("C", "c"), "");
    EXPECT_EQ(hl::BoxCount(), 1);
}

// A window that cannot be opened is named in one line that says what DISPLAY
// held when the display itself could not be reached.
TEST(NoWindowLine, SaysWhatDisplayHeld) {
    struct Case {
        const char* display;  // null: unset
        bool videoStarted;
        const char* line;
    };
    const Case cases[] = {
        {nullptr, false, "orvante: no window can be opened: DISPLAY is not set (x11 not available)\n"},
        {"", false, "orvante: no window can be opened: DISPLAY is not set (x11 not available)\n"},
        {":987", false, "orvante: no window can be opened: no display answers at DISPLAY=:987 (x11 not available)\n"},
        {":0", true, "orvante: the game window cannot be opened (x11 not available)\n"},
    };
    const char* saved = std::getenv("DISPLAY");
    const std::string kept = saved ? saved : "";
    for (const Case& c : cases) {
        if (c.display) setenv("DISPLAY", c.display, 1);
        else unsetenv("DISPLAY");
        testing::internal::CaptureStderr();
        pf::WriteNoWindowLine("x11 not available", c.videoStarted);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    if (saved) setenv("DISPLAY", kept.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
