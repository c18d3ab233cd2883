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
// DISPLAY holds, since a missing or unreachable X display is the usual cause.
void WriteNoWindowLine(const char* reason, bool videoStarted);

}  // namespace pf
