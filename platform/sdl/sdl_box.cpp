// The blocking warning box and the beep of the sdl backend.
#include "platform/box_line.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace pf {

namespace {

// On X11, SDL draws its box in a forked child of the program.  That child
// holds copies of everything the program had open, the X connection of the
// game's window among them, and a child whose parent was killed while its box
// was up would keep the window and the box on the screen with nobody behind
// them.  So a child forked while a box is being shown ends with the program.
std::atomic<bool> showingBox{false};
std::atomic<pid_t> boxOwner{0};

void EndBoxChildWithProgram() {
    if (!showingBox.load()) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have died between the fork and the line above, which
    // the kernel then never reports to this child.
    if (getppid() != boxOwner.load()) _exit(1);
}

void WatchForBoxChildren() {
    static const bool watching = pthread_atfork(nullptr, nullptr, EndBoxChildWithProgram) == 0;
    (void)watching;
}

}  // namespace

// SDL shows the box over the window and runs its own loop until it is closed.
// Where no box can be shown (no display, an X server without the core fonts
// its box draws with and no dialog helper), the warning goes to standard error
// as one line instead, and the program goes on as it does after the user
// closes the box.
void MessageBoxWarning(const char* caption, const char* text) {
    WatchForBoxChildren();
    boxOwner.store(getpid());
    showingBox.store(true);
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption ? caption : "", text ? text : "",
                                               sdl::Window());
    showingBox.store(false);
    if (shown != 0) WriteBoxLine(stderr, caption, text);
}

// The desktop's simple beep has no counterpart here that would not print to
// the terminal; the box itself is the report.
void Beep() {}

}  // namespace pf
