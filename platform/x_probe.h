// What the X server at a display makes of a client, asked once over a socket
// of our own.  SDL (through Xlib and xcb) reports a server that refuses the
// client and one that resets the connection alike: the display cannot be
// opened, and the server's reason goes to standard error.  The start-up asks
// again only where the connection was lost, and the one-line report says
// which it was, so both need to know.
#pragma once

namespace pf {

enum class XAnswer {
    kNothing,   // nothing takes connections there (or DISPLAY has a form no client here speaks)
    kRefused,   // the server answered the set-up with Failed or Authenticate
    kAccepted,  // the server answered with Success: it lets a client in now
    kLost,  // the connection was reset or closed before a whole reply, no reply came in time, or what came was not X's
};

struct XServerAnswer {
    XAnswer answer = XAnswer::kNothing;
    // The server's reason for a refusal, printable ASCII only, at most this
    // long; empty when it gave none.
    char reason[128] = "";
};

// Connects to where `display` (as DISPLAY holds it: [protocol/][host]:number
// [.screen]) is served — for a local display the socket `socketFolder`/X<n>,
// abstract, then in the file system, then TCP on this host; for a host name
// TCP on port 6000 + n — and speaks the X connection set-up there once, with
// the authorisation an X client would send (the Xauthority entry for that
// address and display), waiting at most `waitMs` for the reply.
XServerAnswer AskXServer(const char* display, const char* socketFolder, int waitMs);

// AskXServer for the display DISPLAY names, at the X servers' usual socket
// folder, with a wait of a second; kNothing when DISPLAY is unset or empty.
XServerAnswer AskXServerAtDisplay();

// Whether SDL_VIDEODRIVER's value `named` (a comma-separated list of driver
// names, compared without regard to case, as SDL does) names drivers and x11
// is not among them.  Unset or empty leaves the choice to the program, which
// offers x11 where SDL has it.
bool NamesOnlyNonX11Drivers(const char* named);

}  // namespace pf
