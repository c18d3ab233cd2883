// What the sdl backend's files share among themselves.  Nothing outside
// platform/sdl/ includes this.
#pragma once

struct SDL_Window;

namespace pf::sdl {
// The one window, or null before CreateMainWindow / after DestroyMainWindow.
SDL_Window* Window();
// Called by the window code when the window goes away, so the presenter can
// release its renderer first.
void OnWindowDestroying();
}  // namespace pf::sdl
