// The display: screen set-up, sprite slots, blits, the present with its screen
// transitions, pack files.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR
using HRESULT = int32_t;    // 0 ok; see engine/el_draw.cpp for the failure codes

inline constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct Rect {
    int left, top, right, bottom;
};

inline constexpr int kSpriteSlotCount = 500;

extern Rect clipRect;
extern int transitionType;
extern int transitionSteps;
extern int transitionProgress;
extern int transitionDirection;
extern int vsyncWait;

namespace elDraw {
int Screen(int width, int height, int memoryMode);
void SetClip(int left, int top, int right, int bottom);
int LoadObject(const char* name, int memoryMode);
HRESULT Blit(int x, int y, int slot, int left, int top, int right, int bottom);
HRESULT BlitOpaque(int x, int y, int slot, int left, int top, int right, int bottom);
int BlitAdd(int x, int y, int slot, int left, int top, int right, int bottom);
HRESULT ClearBackBuffer();
HRESULT CaptureScreen(int slot, int left, int top, int right, int bottom);
void SetVSync(int on);
HRESULT Flip();
int SwapPack(const char* name, int slot, int memoryMode);
void Release();
}  // namespace elDraw
