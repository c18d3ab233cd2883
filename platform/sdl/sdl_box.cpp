// The blocking warning box and the beep of the sdl backend.
#include "platform/box_line.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

#include <cstdio>

namespace pf {

// SDL shows the box over the window and runs its own loop until it is closed.
// Where no box can be shown (no display, an X server without the core fonts
// its box draws with and no dialog helper), the warning goes to standard error
// as one line instead, and the program goes on as it does after the user
// closes the box.
void MessageBoxWarning(const char* caption, const char* text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption ? caption : "", text ? text : "",
                                 sdl::Window()) != 0)
        WriteBoxLine(stderr, caption, text);
}

// The desktop's simple beep has no counterpart here that would not print to
// the terminal; the box itself is the report.
void Beep() {}

}  // namespace pf
