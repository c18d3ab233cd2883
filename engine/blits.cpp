// Drawing onto the back buffer: every blit is clipped here against clipRect
// with a few integer comparisons, so that the surface copy itself never needs
// a clipper.
#include "engine/el.h"
#include "platform/surface.h"

Rect clipRect = {0, 0, 0, 0};

namespace {

// Cuts the source rectangle so that the drawing stays inside clipRect and
// moves the corner into it.  False when nothing is left to draw.
inline bool ClipBlit(int& x, int& y, int& left, int& top, int& right, int& bottom) {
    if (x + (right - left) > clipRect.right) right = clipRect.right - x + left;
    if (y + (bottom - top) > clipRect.bottom) bottom = clipRect.bottom - y + top;
    if (x < clipRect.left) {
        left += clipRect.left - x;
        x = clipRect.left;
    }
    if (y < clipRect.top) {
        top += clipRect.top - y;
        y = clipRect.top;
    }
    return !(right < left || bottom < top);
}

HRESULT BlitSlot(int x, int y, int slot, int left, int top, int right, int bottom, bool useKey) {
    // A blit clipped away before the copy reports success; nobody reads it.
    if (!ClipBlit(x, y, left, top, right, bottom)) return kDrawOk;
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kSpriteSlotCount)) return kDrawFailed;
    pf::Surface* source = spriteSlots[slot].surface;
    if (source == nullptr || backBuffer == nullptr) return kDrawFailed;
    HRESULT result = pf::BlitFast(backBuffer, x, y, source, left, top, right, bottom, useKey);
    if (result == kDrawSurfaceLost) return elDraw::RestoreSurfaces();
    return result;
}

}  // namespace

namespace elDraw {

void SetClip(int left, int top, int right, int bottom) { clipRect = {left, top, right, bottom}; }

HRESULT Blit(int x, int y, int slot, int left, int top, int right, int bottom) {
    return BlitSlot(x, y, slot, left, top, right, bottom, true);
}

HRESULT BlitOpaque(int x, int y, int slot, int left, int top, int right, int bottom) {
    return BlitSlot(x, y, slot, left, top, right, bottom, false);
}

int BlitAdd(int x, int y, int slot, int left, int top, int right, int bottom) {
    int w = right - left;
    int h = bottom - top;
    if (x + w > clipRect.right) w = clipRect.right - x;
    if (y + h > clipRect.bottom) h = clipRect.bottom - y;
    if (x < clipRect.left) {
        left += clipRect.left - x;
        w -= clipRect.left - x;
        x = clipRect.left;
    }
    if (y < clipRect.top) {
        top += clipRect.top - y;
        h -= clipRect.top - y;
        y = clipRect.top;
    }
    if (w < 0 || h < 0) return 1;
    // The blend tables exist only on 16-bit displays; at other depths the
    // additive layer draws nothing.
    if (blendTablesBuilt == 0) return 1;
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kSpriteSlotCount)) return 0;
    pf::Surface* source = spriteSlots[slot].surface;
    if (source == nullptr || backBuffer == nullptr) return 0;
    // The copy reads and writes the memory directly, so a rectangle that leaves
    // either surface is not drawn rather than read or written out of bounds.
    if (left < 0 || top < 0 || left + w > source->width || top + h > source->height || x < 0 ||
        y < 0 || x + w > backBuffer->width || y + h > backBuffer->height)
        return 1;
    uint8_t* src = nullptr;
    uint8_t* dst = nullptr;
    int srcPitch = 0, dstPitch = 0;
    if (pf::LockSurface(source, &src, &srcPitch) != pf::kSurfaceOk) return 0;
    if (pf::LockSurface(backBuffer, &dst, &dstPitch) != pf::kSurfaceOk) {
        pf::UnlockSurface(source);
        return 0;
    }
    srcPitch &= ~1;
    dstPitch &= ~1;
    const uint8_t* srcRow = src + static_cast<ptrdiff_t>(top) * srcPitch + left * 2;
    uint8_t* dstRow = dst + static_cast<ptrdiff_t>(y) * dstPitch + x * 2;
    for (int row = 0; row < h; ++row, srcRow += srcPitch, dstRow += dstPitch) {
        const uint16_t* s = reinterpret_cast<const uint16_t*>(srcRow);
        uint16_t* d = reinterpret_cast<uint16_t*>(dstRow);
        for (int col = 0; col < w; ++col) {
            uint16_t sp = s[col];
            if (sp == 0) continue;
            const PixelSplit& a = pixelSplitTable[sp];
            const PixelSplit& b = pixelSplitTable[d[col]];
            d[col] = static_cast<uint16_t>(addBlendTable[0][a.red][b.red] |
                                           addBlendTable[1][a.green][b.green] |
                                           addBlendTable[2][a.blue][b.blue]);
        }
    }
    pf::UnlockSurface(source);
    pf::UnlockSurface(backBuffer);
    return 1;
}

HRESULT ClearBackBuffer() {
    if (backBuffer == nullptr) return kDrawFailed;
    const int rect[4] = {0, 0, displayWidth, displayHeight};
    return pf::FillSurface(backBuffer, rect, 0);
}

HRESULT CaptureScreen(int slot, int left, int top, int right, int bottom) {
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kSpriteSlotCount)) return kDrawFailed;
    pf::Surface* target = spriteSlots[slot].surface;
    if (target == nullptr || backBuffer == nullptr) return kDrawFailed;
    HRESULT result = pf::BlitFast(target, 0, 0, backBuffer, left, top, right, bottom, false);
    if (result == kDrawSurfaceLost) return RestoreSurfaces();
    return result;
}

}  // namespace elDraw
