// Showing frames in the SDL window: a renderer on the one window, a streaming
// texture of the frame's size and format, scaled to the window with its aspect
// kept.  The vertical-blank wait uses the renderer's vsync where presents block
// on it, and a 60 Hz deadline of our own where they return early (the dummy
// driver, a virtual X server without a real refresh).
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/surface.h"

namespace pf {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRefreshPeriod = std::chrono::nanoseconds(1000000000LL / 60);
// A present that takes at least this long is taken to have waited for the
// refresh itself.
constexpr auto kBlockingPresent = std::chrono::milliseconds(8);

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureWidth = 0, textureHeight = 0;
Uint32 textureFormat = 0;
// Presents seen to block on the refresh, out of the last few: the count moves
// by one per present so one slow frame does not switch the pacing.
int blockingScore = 0;
Clock::time_point nextDeadline{};

void DestroyPresenter() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    textureWidth = textureHeight = 0;
    textureFormat = 0;
    blockingScore = 0;
}

bool EnsureRenderer() {
    if (renderer != nullptr) return true;
    SDL_Window* window = sdl::Window();
    if (window == nullptr) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return false;
    // Some drivers report vsync without doing it unless asked again.
    SDL_RenderSetVSync(renderer, 1);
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
    Clock::time_point before = Clock::now();
    SDL_RenderPresent(renderer);
    bool blocked = Clock::now() - before >= kBlockingPresent;
    if (blocked && blockingScore < 8) ++blockingScore;
    if (!blocked && blockingScore > 0) --blockingScore;
}

void WaitVerticalBlank() {
    // A renderer whose presents wait for the refresh paces the frames itself.
    if (blockingScore >= 4) {
        nextDeadline = Clock::time_point{};
        return;
    }
    Clock::time_point now = Clock::now();
    if (nextDeadline == Clock::time_point{} || now > nextDeadline + kRefreshPeriod) {
        // First frame, or a frame that ran long: start the ticks from now.
        nextDeadline = now + kRefreshPeriod;
    }
    std::this_thread::sleep_until(nextDeadline);
    nextDeadline += kRefreshPeriod;
}

}  // namespace pf
