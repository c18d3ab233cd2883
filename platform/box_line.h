// A warning box that could not be shown still reaches the user: its caption
// and text go to standard error as one line.  Both backends' boxes use it, and
// both backends' windows report a window that cannot be opened the same way.
#pragma once

#include <cstdio>

namespace pf {

// Writes "caption: text" and a newline to `out` (the caption and its colon
// are left out when it is empty); line breaks and other control characters
// become spaces so that the report stays on one line.
void WriteBoxLine(std::FILE* out, const char* caption, const char* text);

// The program cannot open its window: one line on standard error, "orvante: "
// and why, with the reason the window system gave.  `videoStarted` tells
// whether the display itself was reached; when it was not, the line says what
// DISPLAY holds, since a missing or unreachable X display is the usual cause,
// and whether an X server there took the connection and so refused the
// client itself (most often for want of the right authorisation cookie).
void WriteNoWindowLine(const char* reason, bool videoStarted);

// Whether something accepts a connection where the X display `display` (as
// DISPLAY holds it: [protocol/][host]:number[.screen]) is served: for a local
// display the socket `socketFolder`/X<number>, abstract or in the file system,
// then TCP on the local host; for a host name TCP on port 6000 + number.  False
// when nothing answers there, and for a form it does not know.  Only the
// connection is made: nothing of the X protocol is spoken.
bool XDisplayAccepts(const char* display, const char* socketFolder);

// XDisplayAccepts for the display DISPLAY names, at the X servers' usual
// socket folder; false when DISPLAY is unset or empty.
bool XServerAtDisplayAnswers();

}  // namespace pf
