// What the X server at a display makes of a client: asked over a socket of
// the program's own, against stand-ins that answer every way a server (or
// something else listening there) might.
#include "platform/x_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "fake_x_server.h"

namespace pf {
// The answers by name in a failure's report.
void PrintTo(XAnswer answer, std::ostream* out) {
    static const char* const kNames[] = {"kNothing", "kRefused", "kAccepted", "kLost"};
    *out << kNames[static_cast<int>(answer)];
}
}  // namespace pf

using fakex::FakeXServer;
using fakex::Reply;
using fakex::Where;

namespace {

// A scratch folder for the sockets and the Xauthority file, and XAUTHORITY
// pointed into it (a cookie of the machine's own must not answer for a test).
class XProbeTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvante-xprobe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* saved = std::getenv("XAUTHORITY");
        hadAuthority = saved != nullptr;
        if (saved) savedAuthority = saved;
        setenv("XAUTHORITY", (folder + "/none").c_str(), 1);
        number = fakex::FreeDisplayNumber();
        ASSERT_GE(number, 0);
    }
    void TearDown() override {
        unlink((folder + "/X" + std::to_string(number)).c_str());
        unlink((folder + "/auth").c_str());
        rmdir(folder.c_str());
        if (hadAuthority)
            setenv("XAUTHORITY", savedAuthority.c_str(), 1);
        else
            unsetenv("XAUTHORITY");
    }
    std::string Socket() const { return folder + "/X" + std::to_string(number); }
    std::string Display(const char* form) const {
        std::string s = form;
        const size_t at = s.find("{N}");
        if (at != std::string::npos) s.replace(at, 3, std::to_string(number));
        return s;
    }

    std::string folder;
    int number = -1;
    bool hadAuthority = false;
    std::string savedAuthority;
};

bool AllPrintable(const char* s) {
    for (; *s != '\0'; ++s)
        if (static_cast<unsigned char>(*s) < 0x20 || static_cast<unsigned char>(*s) >= 0x7F) return false;
    return true;
}

// Each way of answering the set-up, and what it counts as: a refusal only
// where the server said Failed or Authenticate; everything else that took
// the connection counts as lost, but Success.  A server that never answers
// is given up on after the wait.
TEST_F(XProbeTest, EachAnswerToTheSetUpCountsAsItShould) {
    struct Case {
        const char* name;
        Reply reply;
        pf::XAnswer answer;
        const char* reason;  // null: only checked to be printable and bounded
    };
    const Case cases[] = {
        {"failed", Reply::kFailed, pf::XAnswer::kRefused,
         "Authorization required, but no authorization protocol specified"},
        {"failed, no reason", Reply::kFailedNoReason, pf::XAnswer::kRefused, ""},
        {"failed, hostile reason", Reply::kFailedHostile, pf::XAnswer::kRefused, nullptr},
        {"authenticate", Reply::kAuthenticate, pf::XAnswer::kRefused, "XDM-AUTHORIZATION-1 needed"},
        {"success", Reply::kSuccess, pf::XAnswer::kAccepted, ""},
        {"closes at once", Reply::kCloseAtOnce, pf::XAnswer::kLost, ""},
        {"resets", Reply::kReset, pf::XAnswer::kLost, ""},
        {"garbage", Reply::kGarbage, pf::XAnswer::kLost, ""},
        {"another protocol version", Reply::kNotX11, pf::XAnswer::kLost, ""},
        {"short reply", Reply::kShort, pf::XAnswer::kLost, ""},
        {"never answers", Reply::kSilent, pf::XAnswer::kLost, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeXServer server(Where::kFile, Socket(), 0, c.reply);
        ASSERT_TRUE(server.Listening());
        const pf::XServerAnswer got = pf::AskXServer(Display(":{N}").c_str(), folder.c_str(), 300);
        EXPECT_EQ(got.answer, c.answer);
        EXPECT_LT(std::strlen(got.reason), sizeof got.reason);
        EXPECT_TRUE(AllPrintable(got.reason)) << got.reason;
        if (c.reason != nullptr) {
            EXPECT_STREQ(got.reason, c.reason);
        } else {
            EXPECT_GT(std::strlen(got.reason), 0u);
        }
        // With no cookie for the display, none is sent.
        EXPECT_EQ(server.AuthName(), "");
        unlink(Socket().c_str());
    }
}

// The cookie an X client would send is found in XAUTHORITY by the display's
// address and number, so a desktop with a cookie is not taken for one that
// refuses; a cookie for another display or another host is not sent.
TEST_F(XProbeTest, SendsTheCookieAnXClientWouldSend) {
    const std::string cookie("\x01\x23\x45\x67\x89\xab\xcd\xef\x00\x11\x22\x33\x44\x55\x66\x77", 16);
    struct Case {
        const char* name;
        Where where;
        const char* display;
        int family;           // 256: this host by its name
        const char* address;  // null: the host name
        int numberOffset;     // the entry's display number, from the one served
        pf::XAnswer answer;
    };
    const Case cases[] = {
        {"local socket, this host's entry", Where::kFile, ":{N}", 256, nullptr, 0, pf::XAnswer::kAccepted},
        {"abstract socket, screen named", Where::kAbstract, ":{N}.0", 256, nullptr, 0, pf::XAnswer::kAccepted},
        {"TCP to the loopback counts as this host", Where::kTcp, "localhost:{N}", 256, nullptr, 0,
         pf::XAnswer::kAccepted},
        {"an entry of another display", Where::kFile, ":{N}", 256, nullptr, 1, pf::XAnswer::kRefused},
        {"an entry of another host", Where::kFile, ":{N}", 256, "elsewhere.invalid", 0, pf::XAnswer::kRefused},
        {"an entry for any address", Where::kFile, ":{N}", 65535, "", 0, pf::XAnswer::kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeXServer server(c.where, Socket(), 6000 + number, Reply::kCookie);
        ASSERT_TRUE(server.Listening());
        server.ExpectCookie("MIT-MAGIC-COOKIE-1", cookie);
        ASSERT_TRUE(fakex::WriteXauthority(folder + "/auth", c.family, c.address ? c.address : fakex::HostName(),
                                           number + c.numberOffset, cookie));
        setenv("XAUTHORITY", (folder + "/auth").c_str(), 1);
        const pf::XServerAnswer got = pf::AskXServer(Display(c.display).c_str(), folder.c_str(), 2000);
        EXPECT_EQ(got.answer, c.answer);
        if (c.answer == pf::XAnswer::kRefused) {
            EXPECT_STREQ(got.reason, "Invalid MIT-MAGIC-COOKIE-1 key");
            EXPECT_EQ(server.AuthName(), "");
        } else {
            EXPECT_EQ(server.AuthName(), "MIT-MAGIC-COOKIE-1");
            EXPECT_EQ(server.AuthData(), cookie);
        }
        setenv("XAUTHORITY", (folder + "/none").c_str(), 1);
        unlink(Socket().c_str());
    }
}

// Where each form of DISPLAY is served, and that only a socket that takes the
// connection counts: a socket file left by a server that is gone does not.
TEST_F(XProbeTest, AsksWhereEachFormOfDisplayIsServed) {
    enum class Listen { kNone, kAbstract, kFile, kTcp, kStaleFile };
    struct Case {
        const char* display;  // {N}: a display number nothing else serves
        Listen listen;
        bool answered;
    };
    const Case cases[] = {
        {":{N}", Listen::kFile, true},
        {":{N}", Listen::kAbstract, true},
        {":{N}", Listen::kStaleFile, false},
        {":{N}", Listen::kNone, false},
        {":{N}", Listen::kTcp, true},  // no local socket: TCP on this host
        {":{N}.1", Listen::kFile, true},
        {"unix:{N}", Listen::kFile, true},
        {"unix/:{N}", Listen::kFile, true},
        {"unix/:{N}", Listen::kTcp, false},
        {"tcp/:{N}", Listen::kFile, false},
        {"tcp/localhost:{N}", Listen::kTcp, true},
        {"127.0.0.1:{N}", Listen::kTcp, true},
        {"127.0.0.1:{N}", Listen::kFile, false},
        {"localhost:{N}", Listen::kFile, false},  // a host name means TCP, not the local socket
        {"host::{N}", Listen::kFile, false},      // DECnet
        {"{N}", Listen::kFile, false},
        {":", Listen::kFile, false},
        {":x{N}", Listen::kFile, false},
        {":{N}x", Listen::kFile, false},
        {"", Listen::kFile, false},
        {"nosuch/:{N}", Listen::kFile, false},
    };
    for (const Case& c : cases) {
        const std::string display = Display(c.display);
        SCOPED_TRACE(display);
        std::unique_ptr<FakeXServer> server;
        switch (c.listen) {
            case Listen::kNone: break;
            case Listen::kAbstract:
                server = std::make_unique<FakeXServer>(Where::kAbstract, Socket(), 0, Reply::kSuccess);
                break;
            case Listen::kFile:
                server = std::make_unique<FakeXServer>(Where::kFile, Socket(), 0, Reply::kSuccess);
                break;
            case Listen::kTcp:
                server = std::make_unique<FakeXServer>(Where::kTcp, "", 6000 + number, Reply::kSuccess);
                break;
            case Listen::kStaleFile: FakeXServer(Where::kFile, Socket(), 0, Reply::kSuccess); break;  // the file stays
        }
        if (server) {
            ASSERT_TRUE(server->Listening());
        }
        const pf::XServerAnswer got = pf::AskXServer(display.c_str(), folder.c_str(), 2000);
        EXPECT_EQ(got.answer, c.answered ? pf::XAnswer::kAccepted : pf::XAnswer::kNothing);
        server.reset();
        unlink(Socket().c_str());
    }
    EXPECT_EQ(pf::AskXServer(nullptr, folder.c_str(), 300).answer, pf::XAnswer::kNothing);
}

// SDL_VIDEODRIVER as SDL reads it: a comma-separated list, names compared
// without regard to case and nothing trimmed; unset or empty leaves the
// choice to the program.
TEST(VideoDriverChoice, NamesOnlyNonX11DriversWhereX11IsNotAmongThem) {
    struct Case {
        const char* named;
        bool onlyOthers;
    };
    const Case cases[] = {
        {nullptr, false},
        {"", false},
        {"x11", false},
        {"X11", false},
        {"wayland,x11", false},
        {"x11,wayland", false},
        {"kmsdrm,X11,dummy", false},
        {"wayland", true},
        {"wayland,KMSDRM", true},
        {"x11x", true},
        {"x1", true},
        {" x11", true},
        {",", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::NamesOnlyNonX11Drivers(c.named), c.onlyOthers) << (c.named ? c.named : "(unset)");
}

}  // namespace
