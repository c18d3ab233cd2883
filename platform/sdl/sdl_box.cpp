// The blocking warning box and the beep of the sdl backend.
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

namespace pf {

// SDL shows the box over the window and runs its own loop until it is closed.
// Where no box can be shown (no display), the call returns at once: the
// program goes on, as it does after the user closes the box.
void MessageBoxWarning(const char* caption, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption ? caption : "", text ? text : "", sdl::Window());
}

// The desktop's simple beep has no counterpart here that would not print to
// the terminal; the box itself is the report.
void Beep() {}

}  // namespace pf
