// The one-line form of a warning box (see box_line.h).
#include "platform/box_line.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace pf {

namespace {

// Copies `s` into the line, control characters as spaces, and flushes the
// line through `out` whenever it is full: the text may be of any length.
void Append(std::FILE* out, char* line, size_t* used, size_t size, const char* s) {
    for (; *s != '\0'; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        line[(*used)++] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        if (*used == size) {
            std::fwrite(line, 1, *used, out);
            *used = 0;
        }
    }
}

}  // namespace

void WriteBoxLine(std::FILE* out, const char* caption, const char* text) {
    if (out == nullptr) return;
    char line[512];
    size_t used = 0;
    if (caption != nullptr && caption[0] != '\0') {
        Append(out, line, &used, sizeof line, caption);
        Append(out, line, &used, sizeof line, ": ");
    }
    Append(out, line, &used, sizeof line, text != nullptr ? text : "");
    line[used++] = '\n';  // room is left: a full line was written out above
    std::fwrite(line, 1, used, out);
    std::fflush(out);
}

namespace {

// How long a display host may take to take a TCP connection.  The window
// system has waited for it already when this asks, so a host that is slow now
// was slow then; the line only has to say which it was.
constexpr int kTcpWaitMs = 1000;

// Connects a new socket of `family` to `address`; true when the connection
// was taken.  Closed again at once.
bool Connects(int family, const sockaddr* address, socklen_t length) {
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool taken = connect(fd, address, length) == 0;
    if (!taken && errno == EINPROGRESS) {
        pollfd wait{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        taken = poll(&wait, 1, kTcpWaitMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                error == 0;
    }
    close(fd);
    return taken;
}

// The local socket `path`, first in the abstract namespace (where X servers
// on Linux listen too, and a client looks first), then in the file system.
bool UnixSocketAccepts(const char* path) {
    sockaddr_un address{};
    const size_t length = std::strlen(path);
    if (length + 1 > sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path, length);  // sun_path[0] == 0: abstract
    const auto abstractSize = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), abstractSize)) return true;
    std::memcpy(address.sun_path, path, length);
    address.sun_path[length] = '\0';
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// TCP to `host` (a name or an address, IPv6 in brackets or not) on `port`.
bool TcpAccepts(const char* host, int port) {
    char name[256];
    size_t length = std::strlen(host);
    if (length >= 2 && host[0] == '[' && host[length - 1] == ']') {
        ++host;
        length -= 2;
    }
    if (length == 0 || length >= sizeof name) return false;
    std::memcpy(name, host, length);
    name[length] = '\0';
    char service[16];
    std::snprintf(service, sizeof service, "%d", port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, service, &hints, &found) != 0) return false;
    bool taken = false;
    for (addrinfo* a = found; a != nullptr && !taken; a = a->ai_next)
        taken = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    freeaddrinfo(found);
    return taken;
}

}  // namespace

bool XDisplayAccepts(const char* display, const char* socketFolder) {
    if (display == nullptr || display[0] == '\0' || display[0] == '/' || socketFolder == nullptr) return false;
    // [protocol/][host]:number[.screen]; "host::number" is DECnet, which no
    // client here speaks.
    char protocol[16] = "";
    const char* name = display;
    if (const char* slash = std::strrchr(display, '/')) {
        const size_t length = static_cast<size_t>(slash - display);
        if (length >= sizeof protocol) return false;
        std::memcpy(protocol, display, length);
        protocol[length] = '\0';
        name = slash + 1;
    }
    const char* colon = std::strrchr(name, ':');
    if (colon == nullptr || (colon > name && colon[-1] == ':')) return false;
    const char* digits = colon + 1;
    char* end = nullptr;
    if (*digits < '0' || *digits > '9') return false;
    const long number = std::strtol(digits, &end, 10);
    if ((*end != '\0' && *end != '.') || number > 65535 - 6000) return false;
    char host[256];
    const size_t hostLength = static_cast<size_t>(colon - name);
    if (hostLength >= sizeof host) return false;
    std::memcpy(host, name, hostLength);
    host[hostLength] = '\0';
    const int port = 6000 + static_cast<int>(number);

    const bool unixProtocol = std::strcmp(protocol, "unix") == 0;
    const bool tcpProtocol = std::strcmp(protocol, "tcp") == 0 || std::strcmp(protocol, "inet") == 0 ||
                             std::strcmp(protocol, "inet6") == 0;
    if (protocol[0] != '\0' && !unixProtocol && !tcpProtocol) return false;
    const bool local = host[0] == '\0' || std::strcmp(host, "unix") == 0;
    if (tcpProtocol || (!local && !unixProtocol)) return TcpAccepts(local ? "localhost" : host, port);
    char path[sizeof(sockaddr_un::sun_path)];
    const int written = std::snprintf(path, sizeof path, "%s/X%ld", socketFolder, number);
    if (written > 0 && static_cast<size_t>(written) < sizeof path && UnixSocketAccepts(path)) return true;
    // With no protocol named, a client that finds no local socket tries TCP
    // on this host.
    return protocol[0] == '\0' && host[0] == '\0' && TcpAccepts("localhost", port);
}

bool XServerAtDisplayAnswers() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0' && XDisplayAccepts(display, "/tmp/.X11-unix");
}

void WriteNoWindowLine(const char* reason, bool videoStarted) {
    const char* why = reason != nullptr && reason[0] != '\0' ? reason : "no reason given";
    const char* display = std::getenv("DISPLAY");
    char text[512];
    if (videoStarted)
        std::snprintf(text, sizeof text, "the game window cannot be opened (%s)", why);
    else if (display == nullptr || display[0] == '\0')
        std::snprintf(text, sizeof text, "no window can be opened: DISPLAY is not set (%s)", why);
    // Something took the connection, yet the display could not be opened: the
    // X server turned this client away, which is not a missing display.
    else if (XServerAtDisplayAnswers())
        std::snprintf(text, sizeof text,
                      "no window can be opened: the X server at DISPLAY=%.64s refused the connection "
                      "(authorisation?) (%s)",
                      display, why);
    else
        std::snprintf(text, sizeof text, "no window can be opened: no display answers at DISPLAY=%.64s (%s)", display,
                      why);
    WriteBoxLine(stderr, "orvante", text);
}

}  // namespace pf
