// The present: the running screen transition drawn over the frame, the wait for
// the vertical blank, and one copy of the back buffer onto the primary surface.
#include "engine/el.h"
#include "platform/surface.h"

int transitionType = 0;
int transitionSteps = 0;
int transitionProgress = 0;
int transitionDirection = 0;
int transitionTileSlot = 0;
int vsyncWait = 1;

namespace {

constexpr int kSnapshotSlot = 1;

// One step of a transition kind: T steps in all, s the current one, r = T - s + 1.
struct TransitionStep {
    int T, s, r, W, H;
};
using TransitionDraw = void (*)(const TransitionStep& t);

void Snapshot(int x, int y, int left, int top, int right, int bottom) {
    elDraw::BlitOpaque(x, y, kSnapshotSlot, left, top, right, bottom);
}

// The sideways shake of kinds 3 and 4: between -(T - s + 1) and T - s.
int ShakeX(const TransitionStep& t) {
    int range = 2 * (t.T - t.s) + 2;
    return Random() % range + t.s - 1 - t.T;
}

void DrawTiles(const TransitionStep& t) {
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j)
            elDraw::Blit(64 * i, 48 * j, transitionTileSlot, 64 * (t.s - 1), 0, 64 * t.s, 48);
}

void DrawRows(const TransitionStep& t) {
    for (int y = 0; y < t.H; ++y)
        if (y % t.s != 0) Snapshot(0, y, 0, y, t.W, y + 1);
}

void DrawBands(const TransitionStep& t) {
    for (int y = 0; y < t.H; y += t.T) Snapshot(0, y, 0, y, t.W, y + t.s + 1);
}

void DrawShakenRows(const TransitionStep& t) {
    if (2 * (t.T - t.s) + 2 <= 0) return;
    for (int y = 0; y < t.H; ++y)
        if (y % t.s != 0) Snapshot(ShakeX(t), y, 0, y, t.W, y + 1);
}

void DrawShakenBands(const TransitionStep& t) {
    if (2 * (t.T - t.s) + 2 <= 0) return;
    for (int y = 0; y < t.H; y += t.T) Snapshot(ShakeX(t), y, 0, y, t.W, y + t.s + 1);
}

void DrawSlideUp(const TransitionStep& t) { Snapshot(0, -(t.H / t.T) * t.r, 0, 0, t.W, t.H); }
void DrawSlideDown(const TransitionStep& t) { Snapshot(0, (t.H / t.T) * t.r, 0, 0, t.W, t.H); }
void DrawSlideLeft(const TransitionStep& t) { Snapshot(-(t.W / t.T) * t.r, 0, 0, 0, t.W, t.H); }
void DrawSlideRight(const TransitionStep& t) { Snapshot((t.W / t.T) * t.r, 0, 0, 0, t.W, t.H); }

void DrawSplitVertical(const TransitionStep& t) {
    int half = t.H / 2;
    Snapshot(0, -(half / t.T) * t.r, 0, 0, t.W, half);
    Snapshot(0, half + (half / t.T) * t.r, 0, half, t.W, t.H);
}

void DrawSplitHorizontal(const TransitionStep& t) {
    int half = t.W / 2;
    Snapshot(-(half / t.T) * t.r, 0, 0, 0, half, t.H);
    Snapshot(half + (half / t.T) * t.r, 0, half, 0, t.W, t.H);
}

void DrawWipeFromRight(const TransitionStep& t) { Snapshot(0, 0, 0, 0, (t.W / t.T) * t.s, t.H); }

void DrawWipeFromLeft(const TransitionStep& t) {
    int x = (t.W / t.T) * t.r;
    Snapshot(x, 0, x, 0, t.W, t.H);
}

// The thirteen kinds, by transitionType.
const TransitionDraw kTransitionKinds[13] = {
    DrawTiles,         DrawRows,          DrawBands,          DrawShakenRows,      DrawShakenBands,
    DrawSlideUp,       DrawSlideDown,     DrawSlideLeft,      DrawSlideRight,      DrawSplitVertical,
    DrawSplitHorizontal, DrawWipeFromRight, DrawWipeFromLeft,
};

void DrawTransitionStep() {
    int kind = transitionType;
    TransitionStep t = {transitionSteps, transitionProgress, transitionSteps - transitionProgress + 1,
                        displayWidth, displayHeight};
    // Every kind divides by T and the row kinds by s: a caller that set a
    // length below 1 or a negative step gets no drawing, only the advance.
    if (kind < 0 || kind > 12 || t.T < 1 || t.s < 1) return;
    kTransitionKinds[kind](t);
}

}  // namespace

namespace elDraw {

void SetVSync(int on) { vsyncWait = on; }

HRESULT Flip() {
    if (transitionProgress != 0) {
        DrawTransitionStep();
        transitionProgress += transitionDirection;
        if (transitionDirection == -1 && transitionProgress < 1) {
            transitionProgress = 0;
            transitionDirection = 0;
        }
    }
    if (primarySurface == nullptr || backBuffer == nullptr) return kDrawFailed;
    if (vsyncWait != 0) pf::WaitForVerticalBlank(directDraw);
    if (windowClipper != nullptr) {
        // The clipper follows the window: the destination is in desktop
        // coordinates, the primary surface is the window's client area.
        windowClipper->originX = windowX;
        windowClipper->originY = windowY;
    }
    const int src[4] = {presentSrcRect.left, presentSrcRect.top, presentSrcRect.right,
                        presentSrcRect.bottom};
    int dst[4] = {presentDstRect.left, presentDstRect.top, presentDstRect.right,
                  presentDstRect.bottom};
    if (windowClipper == nullptr) {
        // The exclusive display is the window itself: desktop coordinates and
        // the primary surface's agree once the window's corner is taken out.
        dst[0] -= windowX;
        dst[2] -= windowX;
        dst[1] -= windowY;
        dst[3] -= windowY;
    }
    HRESULT result = pf::BlitRect(primarySurface, dst, backBuffer, src);
    if (result == kDrawSurfaceLost) return RestoreSurfaces();
    return result;
}

}  // namespace elDraw
