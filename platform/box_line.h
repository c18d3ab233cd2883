// A warning box that could not be shown still reaches the user: its caption
// and text go to standard error as one line.  Both backends' boxes use it.
#pragma once

#include <cstdio>

namespace pf {

// Writes "caption: text" and a newline to `out` (the caption and its colon
// are left out when it is empty); line breaks and other control characters
// become spaces so that the report stays on one line.
void WriteBoxLine(std::FILE* out, const char* caption, const char* text);

}  // namespace pf
