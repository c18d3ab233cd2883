// Weak placeholders for display operations that have not landed yet; each real
// definition replaces its placeholder at link time.  This file is deleted once
// every operation below has its real body.
#include "engine/el.h"

#define PENDING __attribute__((weak))

PENDING Rect clipRect;
PENDING int transitionType;
PENDING int transitionSteps;
PENDING int transitionProgress;
PENDING int transitionDirection;
PENDING int vsyncWait;

namespace elDraw {
PENDING int Screen(int, int, int) { return 1; }
PENDING void SetClip(int l, int t, int r, int b) { clipRect = {l, t, r, b}; }
PENDING int LoadObject(const char*, int) { return 0; }
PENDING HRESULT Blit(int, int, int, int, int, int, int) { return 0; }
PENDING HRESULT BlitOpaque(int, int, int, int, int, int, int) { return 0; }
PENDING int BlitAdd(int, int, int, int, int, int, int) { return 1; }
PENDING HRESULT ClearBackBuffer() { return 0; }
PENDING HRESULT CaptureScreen(int, int, int, int, int) { return 0; }
PENDING void SetVSync(int on) { vsyncWait = on; }
PENDING HRESULT Flip() { return 0; }
PENDING int SwapPack(const char*, int slot, int) { return slot; }
PENDING void Release() {}
}  // namespace elDraw
