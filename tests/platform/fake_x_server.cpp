// The stand-in for an X server (see fake_x_server.h).
#include "fake_x_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>

namespace fakex {

namespace {

// Waits for `fd` to be readable, at most `ms` (a test must end even when the
// program under test misbehaves).
bool Readable(int fd, int ms) {
    // poll also reports a hang-up or an error as ready, so Readable is true then, and the recv
    // that follows returns 0 or fails.
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, ms) == 1;
}

// Collects exactly `size` bytes, asking recv for no more than remains so later bytes stay queued;
// fails on five seconds of silence, on the peer closing, or on an error.
bool ReadExactly(int fd, std::string* out, size_t size) {
    out->clear();
    while (out->size() < size) {
        if (!Readable(fd, 5000)) return false;
        char buffer[4096];
        const size_t want = size - out->size() < sizeof buffer ? size - out->size() : sizeof buffer;
        const ssize_t n = recv(fd, buffer, want, 0);
        if (n <= 0) return false;
        out->append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a SIGPIPE that
// ends the test process; the result is ignored.
void Send(int fd, const std::string& bytes) { (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// Holds the connection until the client closes it (or a while has passed).
void AwaitClientEnd(int fd) {
    char buffer[256];
    while (Readable(fd, 5000) && recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
}

std::string Le16(size_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

std::string Padded(std::string s, char pad) {
    // Pads to a multiple of four: 5 bytes gain 3, and 8 bytes gain none.
    s.append((4 - s.size() % 4) % 4, pad);
    return s;
}

// A Failed reply with `reason`, for protocol `major`.0.
std::string Failed(const std::string& reason, int major = 11) {
    // Code 0, the reason's length, the version, then the padded body's length in four-byte units:
    // for "old" the body is 4 bytes, a length of 1.
    const std::string body = Padded(reason, '\0');
    return std::string(1, '\0') + static_cast<char>(reason.size()) + Le16(major) + Le16(0) + Le16(body.size() / 4) +
           body;
}

}  // namespace

FakeXServer::FakeXServer(Where where, const std::string& path, int port, Reply r) : reply(r) {
    // Any failure below returns with listenFd at -1 and no thread, so Listening() is false and the
    // destructor joins nothing.
    sockaddr_storage address{};
    socklen_t size = 0;
    int family = AF_UNIX;
    if (where == Where::kTcp) {
        auto* in = reinterpret_cast<sockaddr_in*>(&address);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<uint16_t>(port));
        in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof *in;
        family = AF_INET;
    } else {
        auto* un = reinterpret_cast<sockaddr_un*>(&address);
        // An abstract name starts with a NUL, left there by zeroing `address`; the length counts
        // that byte and the path, with no terminating NUL.
        const size_t skip = where == Where::kAbstract ? 1 : 0;
        if (path.size() + 1 > sizeof un->sun_path) return;
        un->sun_family = AF_UNIX;
        std::memcpy(un->sun_path + skip, path.data(), path.size());
        size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + skip + path.size());
    }
    listenFd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) return;
    const int one = 1;
    // Lets a TCP port just freed by an earlier server be bound again.
    if (family == AF_INET) setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listenFd, 8) != 0) {
        close(listenFd);
        listenFd = -1;
        return;
    }
    thread = std::thread([this] { Serve(); });
}

FakeXServer::~FakeXServer() {
    // Serve checks `stop` between polls of 20 ms, but an Answer under way holds the join through
    // its own waits of up to five seconds.
    stop = true;
    if (thread.joinable()) thread.join();
    if (listenFd >= 0) close(listenFd);
}

void FakeXServer::ExpectCookie(const std::string& name, const std::string& data) {
    std::lock_guard<std::mutex> hold(lock);
    expectedName = name;
    expectedData = data;
}

std::string FakeXServer::AuthName() {
    std::lock_guard<std::mutex> hold(lock);
    return sentName;
}

std::string FakeXServer::AuthData() {
    std::lock_guard<std::mutex> hold(lock);
    return sentData;
}

void FakeXServer::Serve() {
    while (!stop) {
        // One client at a time: the others wait in the listen backlog of 8 until Answer returns.
        if (!Readable(listenFd, 20)) continue;
        const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

void FakeXServer::Answer(int client) {
    if (reply == Reply::kReset) {
        // The request arrives and stays unread: closing now resets the
        // client's end.
        Readable(client, 5000);
        return;
    }
    // The set-up request: byte order, pad, major, minor, name length, data
    // length, pad; then the name and the data, each padded to four bytes.
    std::string head, name, data;
    if (!ReadExactly(client, &head, 12)) return;
    // 'l' marks a little-endian request, and anything else is read as big-endian.
    const bool little = head[0] == 'l';
    const auto get16 = [&](size_t at) {
        const auto b0 = static_cast<unsigned char>(head[at]), b1 = static_cast<unsigned char>(head[at + 1]);
        return little ? size_t{b0} | size_t{b1} << 8 : size_t{b1} | size_t{b0} << 8;
    };
    const size_t nameLength = get16(6), dataLength = get16(8);
    // Each part arrives padded to four bytes, so a name of 18 bytes takes 20.
    if (!ReadExactly(client, &name, (nameLength + 3) & ~size_t{3}) ||
        !ReadExactly(client, &data, (dataLength + 3) & ~size_t{3}))
        return;
    name.resize(nameLength);
    data.resize(dataLength);
    bool cookieFits;
    {
        // The test thread reads the sent fields and sets the expected ones, so both sides take the
        // lock.
        std::lock_guard<std::mutex> hold(lock);
        sentName = name;
        sentData = data;
        cookieFits = name == expectedName && data == expectedData;
    }
    // Only the first eight bytes of a Success reply: code 1, an unused byte, version 11.0 and an
    // additional length of 0.
    const std::string success = std::string(1, '\1') + '\0' + Le16(11) + Le16(0) + Le16(0);
    switch (reply) {
        case Reply::kFailed:
            Send(client, Failed("Authorization required, but no authorization protocol specified\n"));
            break;
        case Reply::kFailedNoReason: Send(client, Failed("")); break;
        case Reply::kFailedHostile: {
            std::string reason;
            for (int i = 0; i < 300; ++i)
                reason += i % 3 == 0 ? '\x1b' : i % 3 == 1 ? '[' : static_cast<char>(0x80 + i % 100);
            // The header claims a 255-byte reason and 0xFFFF four-byte units, yet only 300 bytes
            // follow; the connection then stays open until the client leaves.
            Send(client, std::string(1, '\0') + '\xff' + Le16(11) + Le16(0) + Le16(0xFFFF) + reason);
            AwaitClientEnd(client);
            break;
        }
        case Reply::kAuthenticate: {
            const std::string reason = Padded("XDM-AUTHORIZATION-1 needed", '\0');
            // Code 2, five unused bytes, then the length in four-byte units and the padded reason.
            Send(client, std::string(1, '\2') + std::string(5, '\0') + Le16(reason.size() / 4) + reason);
            break;
        }
        case Reply::kSuccess:
            Send(client, success);
            AwaitClientEnd(client);
            break;
        case Reply::kCookie:
            Send(client, cookieFits ? success : Failed("Invalid MIT-MAGIC-COOKIE-1 key"));
            if (cookieFits) AwaitClientEnd(client);
            break;
        case Reply::kCloseAtOnce: break;
        case Reply::kGarbage: Send(client, "HTTP/1.1 400 Bad Request\r\n\r\n"); break;
        case Reply::kNotX11: Send(client, Failed("old", 10)); break;
        case Reply::kShort: Send(client, Failed("Authorization required").substr(0, 5)); break;
        case Reply::kSilent: AwaitClientEnd(client); break;
        case Reply::kReset: break;
    }
}

int FreeDisplayNumber() {
    // Starting at 700 + pid % 200 spreads concurrent test processes over different numbers. A
    // number qualifies when it has no socket file and both its abstract socket and TCP port 6000 +
    // n can be bound; the two temporary servers close at once. The result is -1 when no number
    // below 1000 qualifies.
    for (int n = 700 + getpid() % 200; n < 1000; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        struct stat info;
        if (lstat(socket.c_str(), &info) == 0) continue;
        if (FakeXServer(Where::kAbstract, socket, 0, Reply::kFailed).Listening() &&
            FakeXServer(Where::kTcp, "", 6000 + n, Reply::kFailed).Listening())
            return n;
    }
    return -1;
}

bool WriteXauthority(const std::string& path, int family, const std::string& address, int number,
                     const std::string& cookie) {
    // Xauthority fields are big-endian: the family as two bytes, then each string after its
    // two-byte length.
    const auto be16 = [](size_t v) {
        return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
    };
    const auto field = [&](const std::string& s) { return be16(s.size()) + s; };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << be16(static_cast<size_t>(family)) << field(address) << field(std::to_string(number))
        << field("MIT-MAGIC-COOKIE-1") << field(cookie);
    return static_cast<bool>(out);
}

std::string HostName() {
    char name[256] = "";
    // Passing one byte less than the buffer keeps the last byte NUL even when the name is cut
    // short.
    gethostname(name, sizeof name - 1);
    return name;
}

}  // namespace fakex
