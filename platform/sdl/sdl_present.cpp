// Showing frames in the SDL window: a renderer on the one window, a streaming
// texture of the frame's size and format, scaled to the window with its aspect
// kept.  The vertical-blank wait holds the frames to the display's refresh
// rate on a schedule of our own: a present that came back before the refresh
// (the dummy driver, a virtual X server, a driver without vsync) waits for its
// tick, and one that waited for the vertical blank itself is already past it.
#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/frame_schedule.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/surface.h"

namespace pf {

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureWidth = 0, textureHeight = 0;
Uint32 textureFormat = 0;
FrameSchedule schedule;

// Sleeps to an absolute time of the monotonic clock: no whole-millisecond
// rounding, and a signal does not move the deadline.
void SleepUntilNs(uint64_t deadline) {
    timespec at{static_cast<time_t>(deadline / 1000000000u),
                static_cast<long>(deadline % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// The rate the frames are held to, in millihertz: the display's refresh
// rate (0 when none is known: the schedule's default).  ORVANTE_REFRESH_HZ
// overrides it, to measure the pacing at rates the screen at hand does not
// have, and then a new display mode does not change it either.
uint32_t ScheduleMilliHz() {
    const uint32_t wanted = ParseRefreshMilliHz(std::getenv("ORVANTE_REFRESH_HZ"));
    return wanted != 0 ? wanted : sdl::DisplayRefreshMilliHz();
}

void DestroyPresenter() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    textureWidth = textureHeight = 0;
    textureFormat = 0;
}

// The driver's own vsync where it has one: on a GL renderer the swap interval
// is asked of the context itself.  SDL is never asked for vsync, because where
// the driver has none SDL makes up for it with sleeps of whole milliseconds
// (16 ms at 60 Hz, 62.5 frames a second) that the schedule cannot correct.
void AskDriverVsync(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || info.name == nullptr) return;
    if (SDL_strncmp(info.name, "opengl", 6) == 0 && SDL_GL_GetCurrentContext() != nullptr)
        SDL_GL_SetSwapInterval(1);
}

bool EnsureRenderer() {
    if (renderer != nullptr) return true;
    SDL_Window* window = sdl::Window();
    if (window == nullptr) return false;
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return false;
    AskDriverVsync(renderer);
    StartSchedule(&schedule, ScheduleMilliHz());
    return true;
}

bool EnsureTexture(int width, int height, Uint32 format) {
    if (texture != nullptr && textureWidth == width && textureHeight == height &&
        textureFormat == format)
        return true;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return false;
    textureWidth = width;
    textureHeight = height;
    textureFormat = format;
    SDL_RenderSetLogicalSize(renderer, width, height);
    return true;
}

}  // namespace

namespace sdl {
void OnWindowDestroying() { DestroyPresenter(); }

// Until the renderer exists there is no schedule yet: it starts with the rate
// the display has then.
void OnRefreshRateChange() {
    if (renderer != nullptr) SetScheduleRate(&schedule, ScheduleMilliHz());
}
}  // namespace sdl

PixelFormat DisplayPixelFormat() { return PixelFormat{16, 0xF800, 0x07E0, 0x001F}; }

int DisplayDepth() { return 16; }

// The window already covers the desktop in the full-screen profiles and the
// frame is scaled into it, so a mode change only has to be accepted.
bool SetDisplayMode(int width, int height, int bitsPerPixel) {
    return width > 0 && height > 0 && (bitsPerPixel == 16 || bitsPerPixel == 32);
}

void RestoreDisplayMode() {}

void PresentFrame(const void* pixels, int pitch, int width, int height, int bitsPerPixel,
                  bool green565) {
    if (pixels == nullptr || !EnsureRenderer()) return;
    Uint32 format = bitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888
                    : green565         ? SDL_PIXELFORMAT_RGB565
                                       : SDL_PIXELFORMAT_RGB555;
    if (!EnsureTexture(width, height, format)) return;
    SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// Where the previous present waited for the vertical blank, this frame comes
// to the wait a whole refresh after the previous one came and is due at once;
// where it came back early, the wait sleeps to the frame's tick.
void WaitVerticalBlank() {
    uint64_t now = sdl::MonotonicNs();
    uint64_t due = ScheduleFrame(&schedule, now);
    if (due > now) SleepUntilNs(due);
}

}  // namespace pf
