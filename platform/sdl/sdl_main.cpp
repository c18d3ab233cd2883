// The executable's entry point: prepares SDL's environment and hands over to
// the engine's start-up.
#include <SDL.h>

#include <cstdlib>

#include "platform/loader_thread.h"
#include "platform/std_streams.h"

int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

int main() {
    // Before anything opens a file: closed standard streams become /dev/null,
    // and a standard error nobody reads no longer ends the program.
    pf::OpenClosedStandardStreams();
    pf::IgnoreBrokenPipes();
    // The X11 window class of the one window reads "DEFAULT" (a second copy
    // looks for it by that class); SDL reads this only from the environment and
    // only when its video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", "DEFAULT", 1);
    // Ctrl+C and kill keep their usual meaning instead of becoming a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int result = WinMain(nullptr, nullptr, "", 1);
    // A loader may still be setting up (the shutdown awaits them only when a
    // sound device was open), and the synthesiser's asks SDL for the audio
    // devices: SDL's memory must outlive it.
    pf::AwaitLoaders();
    SDL_Quit();
    return result;
}
