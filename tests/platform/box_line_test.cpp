// A warning box that cannot be shown goes to standard error as one line.
#include "fake_x_server.h"
#include "platform/box_line.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace hl = pf::headless;
using fakex::FakeXServer;
using fakex::Reply;
using fakex::Where;

namespace {

// Puts an environment variable back as it was when the test ends.
class EnvironmentKept {
public:
    explicit EnvironmentKept(const char* name) : name(name) {
        const char* value = std::getenv(name);
        had = value != nullptr;
        if (had) kept = value;
    }
    ~EnvironmentKept() {
        if (had) setenv(name, kept.c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    bool had = false;
    std::string kept;
};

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

std::string WithNumber(const char* text, int number) {
    std::string s = text;
    for (size_t at = s.find("{N}"); at != std::string::npos; at = s.find("{N}"))
        s.replace(at, 3, std::to_string(number));
    return s;
}

// A window that cannot be opened is named in one line.  Where the display
// itself could not be reached it says what stood in the way: the video
// drivers SDL_VIDEODRIVER chose where x11 is not among them (whatever
// answers at DISPLAY), DISPLAY unset, nothing answering there, or what the X
// server there made of a client: a refusal with its reason, a lost
// connection, or a welcome.
TEST(NoWindowLine, SaysWhatStoodInTheWay) {
    enum class Listen { kNone, kAbstract, kTcp };
    struct Case {
        const char* display;  // null: unset; {N} a display number nothing else serves
        const char* drivers;  // SDL_VIDEODRIVER; null: unset
        Listen listen;        // where a stand-in X server takes connections meanwhile
        Reply reply;          // and how it answers
        bool videoStarted;
        const char* line;
    };
    const char* const kRefusal = "Authorization required, but no authorization protocol specified";
    const std::string refused =
        std::string("orvante: no window can be opened: the X server at DISPLAY={D} refused the connection: ") +
        kRefusal + " (x11 not available)\n";
    const Case cases[] = {
        {nullptr, nullptr, Listen::kNone, Reply::kFailed, false,
         "orvante: no window can be opened: DISPLAY is not set (x11 not available)\n"},
        {"", nullptr, Listen::kNone, Reply::kFailed, false,
         "orvante: no window can be opened: DISPLAY is not set (x11 not available)\n"},
        {":{N}", nullptr, Listen::kNone, Reply::kFailed, false,
         "orvante: no window can be opened: no display answers at DISPLAY=:{N} (x11 not available)\n"},
        {":{N}", nullptr, Listen::kAbstract, Reply::kFailed, false, refused.c_str()},
        {":{N}.0", "x11", Listen::kAbstract, Reply::kFailed, false, refused.c_str()},
        {"unix:{N}", "", Listen::kAbstract, Reply::kFailed, false, refused.c_str()},
        {"localhost:{N}", "wayland,X11", Listen::kTcp, Reply::kFailed, false, refused.c_str()},
        {":{N}", nullptr, Listen::kAbstract, Reply::kFailedNoReason, false,
         "orvante: no window can be opened: the X server at DISPLAY=:{N} refused the connection (x11 not available)\n"},
        {":{N}", nullptr, Listen::kAbstract, Reply::kReset, false,
         "orvante: no window can be opened: the connection to the X server at DISPLAY=:{N} was lost before it was "
         "set up (x11 not available)\n"},
        {":{N}", nullptr, Listen::kAbstract, Reply::kSuccess, false,
         "orvante: no window can be opened: the X server at DISPLAY=:{N} lets clients in, yet the video could not "
         "start (x11 not available)\n"},
        {"localhost:{N}", nullptr, Listen::kAbstract, Reply::kFailed, false,  // a host name means TCP
         "orvante: no window can be opened: no display answers at DISPLAY=localhost:{N} (x11 not available)\n"},
        {":{N}", "wayland", Listen::kAbstract, Reply::kFailed, false,
         "orvante: no window can be opened: SDL's video driver \"wayland\" could not start (x11 not available)\n"},
        {nullptr, "wayland,KMSDRM", Listen::kNone, Reply::kFailed, false,
         "orvante: no window can be opened: SDL's video drivers \"wayland,KMSDRM\" could not start "
         "(x11 not available)\n"},
        {":{N}", nullptr, Listen::kAbstract, Reply::kFailed, true,
         "orvante: the game window cannot be opened (x11 not available)\n"},
        {":0", "wayland", Listen::kNone, Reply::kFailed, true,
         "orvante: the game window cannot be opened (x11 not available)\n"},
    };
    const int number = fakex::FreeDisplayNumber();
    ASSERT_GE(number, 0);
    const EnvironmentKept keptDisplay("DISPLAY"), keptDrivers("SDL_VIDEODRIVER"), keptAuthority("XAUTHORITY");
    setenv("XAUTHORITY", "/nonexistent/orvante-test-Xauthority", 1);  // no cookie of the machine's own
    for (const Case& c : cases) {
        const std::string display = c.display ? WithNumber(c.display, number) : "(unset)";
        SCOPED_TRACE(display + " SDL_VIDEODRIVER=" + (c.drivers ? c.drivers : "(unset)"));
        std::unique_ptr<FakeXServer> server;
        if (c.listen == Listen::kAbstract)
            server = std::make_unique<FakeXServer>(Where::kAbstract, "/tmp/.X11-unix/X" + std::to_string(number), 0,
                                                   c.reply);
        else if (c.listen == Listen::kTcp)
            server = std::make_unique<FakeXServer>(Where::kTcp, "", 6000 + number, c.reply);
        if (server) {
            ASSERT_TRUE(server->Listening());
        }
        if (c.display) setenv("DISPLAY", display.c_str(), 1);
        else unsetenv("DISPLAY");
        if (c.drivers) setenv("SDL_VIDEODRIVER", c.drivers, 1);
        else unsetenv("SDL_VIDEODRIVER");
        testing::internal::CaptureStderr();
        pf::WriteNoWindowLine("x11 not available", c.videoStarted);
        std::string line = WithNumber(c.line, number);
        const size_t at = line.find("{D}");
        if (at != std::string::npos) line.replace(at, 3, display);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    }
}

}  // namespace
