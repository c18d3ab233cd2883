// The yardstick of the start-up measurement: a bare SDL program that opens the
// window and renderer the game opens (a hidden borderless OpenGL window over
// the desktop, shown and raised; an accelerated renderer with vsync; an
// 800 x 600 streaming 5-6-5 texture scaled into it), presents one black frame,
// appends the monotonic time of that present to the file named by
// ORVANTE_FIRST_PRESENT_STAMP (through the game's own stamp), and ends.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "platform/first_present.h"

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
uint16_t frame[kFrameWidth * kFrameHeight];

}  // namespace

int main(int, char**) {
    setenv("SDL_VIDEO_X11_WMCLASS", "DEFAULT", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_StopTextInput();
    SDL_DisplayMode mode;
    int w = kFrameWidth, h = kFrameHeight;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    SDL_Window* window = SDL_CreateWindow("Orvante", 0, 0, w, h, flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) window = SDL_CreateWindow("Orvante", 0, 0, w, h, flags);
    if (window == nullptr) return 1;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return 1;
    SDL_RenderSetVSync(renderer, 1);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                             SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
    if (texture == nullptr) return 1;
    SDL_RenderSetLogicalSize(renderer, kFrameWidth, kFrameHeight);
    SDL_UpdateTexture(texture, nullptr, frame, kFrameWidth * 2);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    pf::NoteFramePresented();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
