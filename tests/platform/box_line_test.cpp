// A warning box that cannot be shown goes to standard error as one line.
#include "platform/box_line.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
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

// Sockets that take connections where an X server would: the kernel queues
// what comes, nothing is read or answered, as a server that turns a client
// away after the connection.
enum class Listen { kNone, kLocal, kTcp, kLocalFile, kStaleFile };

struct Listener {
    int fd = -1;
    Listener() = default;
    Listener(Listener&& other) noexcept : fd(other.fd) { other.fd = -1; }
    ~Listener() {
        if (fd >= 0) close(fd);
    }
};

// `path` in the abstract namespace, or in the file system when `inFiles`.
Listener ListenUnix(const std::string& path, bool inFiles) {
    Listener l;
    sockaddr_un address{};
    if (path.size() + 1 > sizeof address.sun_path) return l;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (inFiles ? 0 : 1), path.data(), path.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (inFiles ? 0 : 1) + path.size());
    l.fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (l.fd >= 0 && (bind(l.fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(l.fd, 4) != 0)) {
        close(l.fd);
        l.fd = -1;
    }
    return l;
}

Listener ListenTcp(int port) {
    Listener l;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    l.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (l.fd >= 0 && (bind(l.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(l.fd, 4) != 0)) {
        close(l.fd);
        l.fd = -1;
    }
    return l;
}

// A display number no X server of this machine serves: its abstract socket
// and its TCP port can be had, and its socket file is not there.
int FreeDisplayNumber() {
    for (int n = 700 + getpid() % 200; n < 1000; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        struct stat info;
        if (lstat(socket.c_str(), &info) == 0) continue;
        if (ListenUnix(socket, false).fd >= 0 && ListenTcp(6000 + n).fd >= 0) return n;
    }
    return -1;
}

// Sets up what the case asks for at display `number`, the local sockets in
// `folder`.
Listener ListenFor(Listen what, const std::string& folder, int number) {
    const std::string socket = folder + "/X" + std::to_string(number);
    switch (what) {
        case Listen::kNone: break;
        case Listen::kLocal: return ListenUnix(socket, false);
        case Listen::kTcp: return ListenTcp(6000 + number);
        case Listen::kLocalFile: return ListenUnix(socket, true);
        case Listen::kStaleFile: ListenUnix(socket, true); break;  // closed at once: the file stays
    }
    return Listener();
}

std::string WithNumber(const char* text, int number) {
    std::string s = text;
    const size_t at = s.find("{N}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(number));
    return s;
}

// A window that cannot be opened is named in one line that says what DISPLAY
// held when the display itself could not be reached, and whether an X server
// there took the connection (and so refused the client) or nothing answered.
TEST(NoWindowLine, SaysWhatDisplayHeld) {
    struct Case {
        const char* display;  // null: unset; {N} a display number nothing serves
        Listen listen;        // what takes connections there meanwhile
        bool videoStarted;
        const char* line;
    };
    const Case cases[] = {
        {nullptr, Listen::kNone, false, "orvante: no window can be opened: DISPLAY is not set (x11 not available)\n"},
        {"", Listen::kNone, false, "orvante: no window can be opened: DISPLAY is not set (x11 not available)\n"},
        {":987", Listen::kNone, false,
         "orvante: no window can be opened: no display answers at DISPLAY=:987 (x11 not available)\n"},
        {":{N}", Listen::kNone, false,
         "orvante: no window can be opened: no display answers at DISPLAY=:{N} (x11 not available)\n"},
        {":{N}", Listen::kLocal, false,
         "orvante: no window can be opened: the X server at DISPLAY=:{N} refused the connection (authorisation?) "
         "(x11 not available)\n"},
        {":{N}.0", Listen::kLocal, false,
         "orvante: no window can be opened: the X server at DISPLAY=:{N}.0 refused the connection (authorisation?) "
         "(x11 not available)\n"},
        {"unix:{N}", Listen::kLocal, false,
         "orvante: no window can be opened: the X server at DISPLAY=unix:{N} refused the connection (authorisation?) "
         "(x11 not available)\n"},
        {"localhost:{N}", Listen::kTcp, false,
         "orvante: no window can be opened: the X server at DISPLAY=localhost:{N} refused the connection "
         "(authorisation?) (x11 not available)\n"},
        {"localhost:{N}", Listen::kLocal, false,  // a host name means TCP, not the local socket
         "orvante: no window can be opened: no display answers at DISPLAY=localhost:{N} (x11 not available)\n"},
        {":{N}", Listen::kLocal, true, "orvante: the game window cannot be opened (x11 not available)\n"},
        {":0", Listen::kNone, true, "orvante: the game window cannot be opened (x11 not available)\n"},
    };
    const int number = FreeDisplayNumber();
    ASSERT_GE(number, 0);
    const char* saved = std::getenv("DISPLAY");
    const std::string kept = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "(unset)");
        const Listener listener = ListenFor(c.listen, "/tmp/.X11-unix", number);
        if (c.listen != Listen::kNone) {
            ASSERT_GE(listener.fd, 0);
        }
        if (c.display) setenv("DISPLAY", WithNumber(c.display, number).c_str(), 1);
        else unsetenv("DISPLAY");
        testing::internal::CaptureStderr();
        pf::WriteNoWindowLine("x11 not available", c.videoStarted);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), WithNumber(c.line, number));
    }
    if (saved) setenv("DISPLAY", kept.c_str(), 1);
    else unsetenv("DISPLAY");
}

// Where each form of DISPLAY is served, and that only a socket that takes the
// connection counts: a socket file left by a server that is gone does not.
TEST(XDisplayAccepts, ConnectsWhereEachFormOfDisplayIsServed) {
    struct Case {
        const char* display;  // {N}: a display number nothing else serves
        Listen listen;
        bool accepts;
    };
    const Case cases[] = {
        {":{N}", Listen::kLocalFile, true},
        {":{N}", Listen::kLocal, true},
        {":{N}", Listen::kStaleFile, false},
        {":{N}", Listen::kNone, false},
        {":{N}", Listen::kTcp, true},  // no local socket: TCP on this host
        {":{N}.1", Listen::kLocalFile, true},
        {"unix:{N}", Listen::kLocalFile, true},
        {"unix/:{N}", Listen::kLocalFile, true},
        {"unix/:{N}", Listen::kTcp, false},
        {"tcp/:{N}", Listen::kLocalFile, false},
        {"tcp/localhost:{N}", Listen::kTcp, true},
        {"127.0.0.1:{N}", Listen::kTcp, true},
        {"127.0.0.1:{N}", Listen::kLocalFile, false},
        {"host::{N}", Listen::kLocalFile, false},  // DECnet
        {"{N}", Listen::kLocalFile, false},
        {":", Listen::kLocalFile, false},
        {":x{N}", Listen::kLocalFile, false},
        {":{N}x", Listen::kLocalFile, false},
        {"", Listen::kLocalFile, false},
        {"nosuch/:{N}", Listen::kLocalFile, false},
    };
    const int number = FreeDisplayNumber();
    ASSERT_GE(number, 0);
    char pattern[] = "/tmp/orvante-xsock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    for (const Case& c : cases) {
        const std::string display = WithNumber(c.display, number);
        SCOPED_TRACE(display);
        const Listener listener = ListenFor(c.listen, folder, number);
        if (c.listen != Listen::kNone && c.listen != Listen::kStaleFile) {
            ASSERT_GE(listener.fd, 0);
        }
        EXPECT_EQ(pf::XDisplayAccepts(display.c_str(), folder.c_str()), c.accepts);
        unlink((folder + "/X" + std::to_string(number)).c_str());
    }
    EXPECT_FALSE(pf::XDisplayAccepts(nullptr, folder.c_str()));
    rmdir(folder.c_str());
}

}  // namespace
