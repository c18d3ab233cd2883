// Asking the X server at DISPLAY what it makes of a client (see x_probe.h).
//
// Everything that comes back is somebody else's bytes: whatever listens at
// DISPLAY may answer anything, slowly, or not at all.  So every wait has the
// one deadline, only the reply's fixed part and a bounded piece of its reason
// are read, and the reason keeps printable characters only.
#include "platform/x_probe.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(ORVANTE_HAVE_XAU)
#include <X11/X.h>
#include <X11/Xauth.h>
#endif

namespace pf {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd wait{fd, events, 0};
        const int ready = poll(&wait, 1, MsLeft(deadline));
        if (ready == 1) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// A new non-blocking socket of `family` connected to `address`, or -1.
int ConnectSocket(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, address, length) == 0) return fd;
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
    }
    close(fd);
    return -1;
}

// The local socket `path`, first in the abstract namespace (where X servers
// on Linux listen too, and a client looks first), then in the file system.
int ConnectUnix(const char* path, Clock::time_point deadline) {
    sockaddr_un address{};
    const size_t length = std::strlen(path);
    if (length + 1 > sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path, length);  // sun_path[0] == 0: abstract
    const auto abstractSize = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    const int fd = ConnectSocket(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), abstractSize, deadline);
    if (fd >= 0) return fd;
    std::memcpy(address.sun_path, path, length);
    address.sun_path[length] = '\0';
    return ConnectSocket(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, deadline);
}

// TCP to `host` (a name or an address, IPv6 in brackets or not) on `port`.
int ConnectTcp(const char* host, int port, Clock::time_point deadline) {
    char name[256];
    size_t length = std::strlen(host);
    if (length >= 2 && host[0] == '[' && host[length - 1] == ']') {
        ++host;
        length -= 2;
    }
    if (length == 0 || length >= sizeof name) return -1;
    std::memcpy(name, host, length);
    name[length] = '\0';
    char service[16];
    std::snprintf(service, sizeof service, "%d", port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, service, &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next)
        fd = ConnectSocket(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
    freeaddrinfo(found);
    return fd;
}

// Connects where `display` is served, as an X client would; -1 when nothing
// takes the connection or the form is not one a client here speaks.
// `number` receives the display number (the Xauthority entry is found by it).
int ConnectToDisplay(const char* display, const char* socketFolder, Clock::time_point deadline, long* number) {
    if (display == nullptr || display[0] == '\0' || display[0] == '/' || socketFolder == nullptr) return -1;
    // [protocol/][host]:number[.screen]; "host::number" is DECnet, which no
    // client here speaks.
    char protocol[16] = "";
    const char* name = display;
    if (const char* slash = std::strrchr(display, '/')) {
        const size_t length = static_cast<size_t>(slash - display);
        if (length >= sizeof protocol) return -1;
        std::memcpy(protocol, display, length);
        protocol[length] = '\0';
        name = slash + 1;
    }
    const char* colon = std::strrchr(name, ':');
    if (colon == nullptr || (colon > name && colon[-1] == ':')) return -1;
    const char* digits = colon + 1;
    char* end = nullptr;
    if (*digits < '0' || *digits > '9') return -1;
    *number = std::strtol(digits, &end, 10);
    if ((*end != '\0' && *end != '.') || *number > 65535 - 6000) return -1;
    char host[256];
    const size_t hostLength = static_cast<size_t>(colon - name);
    if (hostLength >= sizeof host) return -1;
    std::memcpy(host, name, hostLength);
    host[hostLength] = '\0';
    const int port = 6000 + static_cast<int>(*number);

    const bool unixProtocol = std::strcmp(protocol, "unix") == 0;
    const bool tcpProtocol =
        std::strcmp(protocol, "tcp") == 0 || std::strcmp(protocol, "inet") == 0 || std::strcmp(protocol, "inet6") == 0;
    if (protocol[0] != '\0' && !unixProtocol && !tcpProtocol) return -1;
    const bool local = host[0] == '\0' || std::strcmp(host, "unix") == 0;
    if (tcpProtocol || (!local && !unixProtocol)) return ConnectTcp(local ? "localhost" : host, port, deadline);
    char path[sizeof(sockaddr_un::sun_path)];
    const int written = std::snprintf(path, sizeof path, "%s/X%ld", socketFolder, *number);
    if (written > 0 && static_cast<size_t>(written) < sizeof path) {
        const int fd = ConnectUnix(path, deadline);
        if (fd >= 0) return fd;
    }
    // With no protocol named, a client that finds no local socket tries TCP
    // on this host.
    return protocol[0] == '\0' && host[0] == '\0' ? ConnectTcp("localhost", port, deadline) : -1;
}

#if defined(ORVANTE_HAVE_XAU)
// The Xauthority entry an X client (xcb) would send over `fd`: looked up by
// the address of the server's end and the display number, the local socket
// and the IPv4 or IPv6 loopback counting as this host, named by its host
// name.  Only MIT-MAGIC-COOKIE-1 is sent, the cookie a desktop's session
// holds; an entry of XDM's encrypted kind alone would need its clock-stamped
// exchange, and such a server is then taken for a refusing one.
Xauth* FindAuth(int fd, long number) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return nullptr;
    unsigned short family = FamilyLocal;
    const char* address = nullptr;
    size_t addressLength = 0;
    const auto v4Loopback = [](const unsigned char* a) { return a[0] == 127 && a[1] == 0 && a[2] == 0 && a[3] == 1; };
    if (peer.ss_family == AF_INET6) {
        const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        const unsigned char* bytes = a6->sin6_addr.s6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr)) {
            if (!v4Loopback(bytes + 12)) {
                family = FamilyInternet;
                address = reinterpret_cast<const char*>(bytes + 12);
                addressLength = 4;
            }
        } else if (!IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr)) {
            family = FamilyInternet6;
            address = reinterpret_cast<const char*>(bytes);
            addressLength = 16;
        }
    } else if (peer.ss_family == AF_INET) {
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr);
        if (!v4Loopback(bytes)) {
            family = FamilyInternet;
            address = reinterpret_cast<const char*>(bytes);
            addressLength = 4;
        }
    } else if (peer.ss_family != AF_UNIX) {
        return nullptr;
    }
    char host[256];
    if (family == FamilyLocal) {
        if (gethostname(host, sizeof host) != 0) return nullptr;
        host[sizeof host - 1] = '\0';
        address = host;
        addressLength = std::strlen(host);
    }
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", number);
    char cookieName[] = "MIT-MAGIC-COOKIE-1";
    char* types[] = {cookieName};
    int typeLengths[] = {static_cast<int>(sizeof cookieName - 1)};
    return XauGetBestAuthByAddr(family, static_cast<unsigned short>(addressLength), address,
                                static_cast<unsigned short>(std::strlen(digits)), digits, 1, types, typeLengths);
}
#endif

void Put16(std::vector<unsigned char>& out, size_t at, size_t value) {
    out[at] = static_cast<unsigned char>(value & 0xFF);
    out[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// The connection set-up request, little-endian: byte order, protocol 11.0,
// the authorisation's name and data, each padded to four bytes.
std::vector<unsigned char> SetupRequest(int fd, long number) {
    std::vector<unsigned char> request(12, 0);
    request[0] = 'l';
    Put16(request, 2, 11);
#if defined(ORVANTE_HAVE_XAU)
    if (Xauth* auth = FindAuth(fd, number)) {
        Put16(request, 6, auth->name_length);
        Put16(request, 8, auth->data_length);
        request.insert(request.end(), auth->name, auth->name + auth->name_length);
        request.resize((request.size() + 3) & ~size_t{3}, 0);
        request.insert(request.end(), auth->data, auth->data + auth->data_length);
        request.resize((request.size() + 3) & ~size_t{3}, 0);
        XauDisposeAuth(auth);
    }
#else
    (void)fd;
    (void)number;
#endif
    return request;
}

bool SendAll(int fd, const unsigned char* data, size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads up to `size` bytes; fewer when the peer closes or resets the
// connection or the deadline passes.
size_t ReadUpTo(int fd, unsigned char* data, size_t size, Clock::time_point deadline) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = recv(fd, data + got, size - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLIN, deadline)) break;
        } else {
            break;  // closed or reset
        }
    }
    return got;
}

// The reason as the line can carry it: up to the first NUL, printable ASCII
// only (a terminal takes anything else for a command), trailing blanks gone.
void KeepPrintable(const unsigned char* text, size_t size, char* out, size_t outSize) {
    size_t used = 0;
    for (size_t i = 0; i < size && text[i] != 0 && used + 1 < outSize; ++i)
        out[used++] = text[i] >= 0x20 && text[i] < 0x7F ? static_cast<char>(text[i]) : ' ';
    while (used > 0 && out[used - 1] == ' ') --used;
    out[used] = '\0';
}

}  // namespace

XServerAnswer AskXServer(const char* display, const char* socketFolder, int waitMs) {
    XServerAnswer result;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
    long number = 0;
    const int fd = ConnectToDisplay(display, socketFolder, deadline, &number);
    if (fd < 0) return result;
    result.answer = XAnswer::kLost;
    const std::vector<unsigned char> request = SetupRequest(fd, number);
    // Every reply starts with eight bytes: the answer, then (in the byte
    // order asked for) the protocol version of Failed and Success, and the
    // length of what follows in four-byte units.
    unsigned char head[8];
    if (SendAll(fd, request.data(), request.size(), deadline) &&
        ReadUpTo(fd, head, sizeof head, deadline) == sizeof head) {
        const size_t major = head[2] | head[3] << 8;
        const size_t following = 4 * (head[6] | size_t{head[7]} << 8);
        size_t reasonLength = 0;
        if (head[0] == 1 && major == 11) {
            result.answer = XAnswer::kAccepted;
        } else if (head[0] == 0 && major == 11) {
            result.answer = XAnswer::kRefused;
            reasonLength = head[1] < following ? head[1] : following;
        } else if (head[0] == 2) {
            result.answer = XAnswer::kRefused;
            reasonLength = following;
        }
        unsigned char reason[sizeof result.reason];
        if (reasonLength > sizeof reason - 1) reasonLength = sizeof reason - 1;
        const size_t got = ReadUpTo(fd, reason, reasonLength, deadline);
        KeepPrintable(reason, got, result.reason, sizeof result.reason);
    }
    close(fd);
    return result;
}

XServerAnswer AskXServerAtDisplay() {
    // The window system has given up on this display already; the answer is
    // wanted for the report and for whether to try again, so a second is
    // plenty for a server that answers at all.
    constexpr int kWaitMs = 1000;
    const char* display = std::getenv("DISPLAY");
    return AskXServer(display, "/tmp/.X11-unix", kWaitMs);
}

bool NamesOnlyNonX11Drivers(const char* named) {
    if (named == nullptr || named[0] == '\0') return false;
    for (const char* name = named;;) {
        const char* comma = std::strchr(name, ',');
        const size_t length = comma != nullptr ? static_cast<size_t>(comma - name) : std::strlen(name);
        if (length == 3 && strncasecmp(name, "x11", 3) == 0) return false;
        if (comma == nullptr) return true;
        name = comma + 1;
    }
}

}  // namespace pf
