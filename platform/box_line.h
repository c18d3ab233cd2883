// A warning box that could not be shown still reaches the user: its caption
// and text go to standard error as one line.  Both backends' boxes use it, and
// both backends' windows report a window that cannot be opened the same way.
#pragma once

#include <cstdio>

#include "platform/x_probe.h"

namespace pf {

// Writes "caption: text" and a newline to `out` (the caption and its colon
// are left out when it is empty); line breaks and other control characters
// become spaces so that the report stays on one line.
void WriteBoxLine(std::FILE* out, const char* caption, const char* text);

// The program cannot open its window: one line on standard error, "orvante: "
// and why, with the reason the window system gave.  `videoStarted` tells
// whether the window system itself was reached.  When it was not, the line
// names the video drivers SDL_VIDEODRIVER chose where x11 is not among them;
// otherwise it says what DISPLAY holds and what the X server there made of a
// client (AskXServerAtDisplay): nothing answers, it refused the client (most
// often for want of the right authorisation cookie; its reason is quoted),
// the connection was lost, or it lets clients in.  `asked` is the server's
// answer where the caller has just asked it; null makes the line ask.
void WriteNoWindowLine(const char* reason, bool videoStarted, const XServerAnswer* asked = nullptr);

}  // namespace pf
