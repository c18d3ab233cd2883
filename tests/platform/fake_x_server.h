// A stand-in for whatever listens at DISPLAY, for the tests of what the
// program makes of it: it takes connections on a local socket (abstract or a
// file) or on TCP, reads an X client's connection set-up, and answers every
// client the way it was told to, on a thread of its own, until it goes.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fakex {

enum class Where { kAbstract, kFile, kTcp };

enum class Reply {
    kFailed,          // Failed, with the reason Xvfb gives a client without a cookie
    kFailedNoReason,  // Failed, with an empty reason
    kFailedHostile,   // Failed, claiming a reason of 255 bytes in 256 KiB, sending 300 bytes of escapes and high bytes
    kAuthenticate,    // Authenticate, with a reason padded with NULs
    kSuccess,         // the start of a Success reply; then it waits for the client to go
    kCookie,          // Success for the cookie given to ExpectCookie, Failed otherwise
    kCloseAtOnce,     // reads the request and closes the connection
    kReset,           // closes the connection with the request unread (the client's end is reset)
    kGarbage,         // an HTTP error, not X's
    kNotX11,          // a Failed reply for protocol version 10
    kShort,           // five bytes of a Failed reply, then closes
    kSilent,          // reads the request and never answers
};

class FakeXServer {
public:
    // Listens at `path` (abstract or a file) or, for kTcp, on the loopback
    // port `port`; Listening() says whether that could be had.
    FakeXServer(Where where, const std::string& path, int port, Reply reply);
    ~FakeXServer();
    FakeXServer(const FakeXServer&) = delete;
    FakeXServer& operator=(const FakeXServer&) = delete;

    bool Listening() const { return listenFd >= 0; }
    void ExpectCookie(const std::string& name, const std::string& data);
    // The authorisation the last client sent in its set-up request.
    std::string AuthName();
    std::string AuthData();

private:
    void Serve();
    void Answer(int client);

    int listenFd = -1;
    Reply reply;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::string expectedName, expectedData, sentName, sentData;
    std::thread thread;
};

// A display number no X server of this machine serves: its abstract socket
// and its TCP port can be had, and its socket file is not there.
int FreeDisplayNumber();

// Writes an Xauthority file holding one MIT-MAGIC-COOKIE-1 entry of `family`
// (256: this host, named by its host name) for display `number`.
bool WriteXauthority(const std::string& path, int family, const std::string& address, int number,
                     const std::string& cookie);

// This machine's host name, as an X client names this host in Xauthority.
std::string HostName();

}  // namespace fakex
