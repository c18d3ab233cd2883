// Software surfaces: every surface is a block of ordinary memory in the display's
// pixel format; blits are row copies, keyed blits either copies of the runs of
// non-key pixels (for pictures large enough to pay, platform/blit_spans.h) or
// a tight per-pixel loop.
#include "platform/surface.h"

#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bmp.h"
#include "platform/first_present.h"
#include "platform/platform.h"

namespace pf {

SurfaceFaults surfaceFaults;

namespace {

const DeviceInfo kSoftwareDevice = {"Software display", "display", false, false};
DeviceInfo reportedDevice = kSoftwareDevice;

Surface* liveSurfaces = nullptr;

int LowestBit(uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int BitCount(uint32_t mask) {
    int n = 0;
    for (; mask != 0; mask >>= 1) n += static_cast<int>(mask & 1u);
    return n;
}

bool ConsumeCreationFault() {
    if (surfaceFaults.failSurfaceCreationAt < 0) return false;
    if (surfaceFaults.failSurfaceCreationAt == 0) {
        surfaceFaults.failSurfaceCreationAt = -1;
        return true;
    }
    --surfaceFaults.failSurfaceCreationAt;
    return false;
}

// The blit that a test chose to meet a lost display.
bool ConsumeBlitFault() {
    if (surfaceFaults.loseOnBlits <= 0) return false;
    --surfaceFaults.loseOnBlits;
    LoseAllSurfaces();
    return true;
}

Surface* MakeSurface(int width, int height, SurfaceMemory memory, bool primary, bool clear = true) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    if (ConsumeCreationFault()) return nullptr;
    PixelFormat format = DisplayPixelFormat();
    int bytes = format.bitsPerPixel / 8;
    if (bytes != 2 && bytes != 4) return nullptr;
    Surface* s = new (std::nothrow) Surface;
    if (s == nullptr) return nullptr;
    // Rows padded to 8 bytes, as display memory often is; code must use pitch.
    s->pitch = (width * bytes + 7) & ~7;
    const size_t size = static_cast<size_t>(s->pitch) * height;
    s->pixels = static_cast<uint8_t*>(clear ? std::calloc(size, 1) : std::malloc(size));
    if (s->pixels == nullptr) {
        delete s;
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->bitsPerPixel = format.bitsPerPixel;
    s->redMask = format.redMask;
    s->greenMask = format.greenMask;
    s->blueMask = format.blueMask;
    s->redShift = LowestBit(format.redMask);
    s->greenShift = LowestBit(format.greenMask);
    s->blueShift = LowestBit(format.blueMask);
    s->redBits = BitCount(format.redMask);
    s->greenBits = BitCount(format.greenMask);
    s->blueBits = BitCount(format.blueMask);
    s->memory = memory;
    s->primary = primary;
    s->nextLive = liveSurfaces;
    if (liveSurfaces != nullptr) liveSurfaces->prevLive = s;
    liveSurfaces = s;
    return s;
}

bool RectInside(const Surface* s, int left, int top, int right, int bottom) {
    return left >= 0 && top >= 0 && left <= right && top <= bottom && right <= s->width &&
           bottom <= s->height;
}

uint8_t Channel8(uint32_t value, int bits) {
    // Widen a channel to 8 bits by repeating its top bits, so white stays 255.
    if (bits <= 0) return 0;
    if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
    uint32_t v = value << (8 - bits);
    v |= v >> bits;
    if (bits < 4) v |= v >> (2 * bits);
    return static_cast<uint8_t>(v);
}

uint32_t ChannelFrom8(uint32_t value8, int bits) {
    if (bits <= 0) return 0;
    if (bits >= 8) return value8 << (bits - 8);
    return value8 >> (8 - bits);
}

template <typename Pixel>
void CopyRows(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h) {
    size_t rowBytes = static_cast<size_t>(w) * sizeof(Pixel);
    for (int row = 0; row < h; ++row) {
        std::memcpy(dst, src, rowBytes);
        dst += dstPitch;
        src += srcPitch;
    }
}

#if defined(__SSE2__)
// Key pixels keep the destination, all others take the source.
inline __m128i SelectKeyed(__m128i src, __m128i dst, __m128i keys) {
    __m128i keep = _mm_cmpeq_epi16(src, keys);
    return _mm_or_si128(_mm_and_si128(keep, dst), _mm_andnot_si128(keep, src));
}

// Eight 16-bit pixels at a time: compare with the key, keep the destination
// where they match.  Sprites are mostly narrow (14 or 16 pixels) and drawn by
// the thousand, so the tail of a row matters as much as its body: when source
// and destination are different surfaces, the last eight (or four) pixels of
// the row are done as one more vector that overlaps the body.
// Doing a pixel twice gives the same result (a key pixel keeps what is there,
// any other pixel is the source again), so the copy stays exact.  A blit
// within one surface may read what it just wrote and keeps the plain
// left-to-right order instead.
void CopyRowsKeyed16(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h,
                     uint16_t key, bool sameSurface) {
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    // The overlapping tail is read before the body is written (a load that
    // overlaps a store just made waits for it), and stored last: the pixels
    // both cover get the same value either way.
    bool overlapTail = !sameSurface && w % 8 != 0 && w >= 4;
    int tailAt = w >= 8 ? w - 8 : w - 4;
    for (int row = 0; row < h; ++row) {
        uint16_t* d = reinterpret_cast<uint16_t*>(dst);
        const uint16_t* s = reinterpret_cast<const uint16_t*>(src);
        if (overlapTail && w < 8) {
            __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
            __m128i q0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
            __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + tailAt));
            __m128i q1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + tailAt));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), SelectKeyed(p0, q0, keys));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + tailAt), SelectKeyed(p1, q1, keys));
        } else {
            __m128i tail = keys;
            if (overlapTail) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + tailAt));
                __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + tailAt));
                tail = SelectKeyed(p, q, keys);
            }
            int col = 0;
            for (; col + 8 <= w; col += 8) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + col));
                __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + col));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + col), SelectKeyed(p, q, keys));
            }
            if (overlapTail) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + tailAt), tail);
            } else {
                for (; col < w; ++col)
                    if (s[col] != key) d[col] = s[col];
            }
        }
        dst += dstPitch;
        src += srcPitch;
    }
}
#endif

template <typename Pixel>
void CopyRowsKeyed(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h,
                   Pixel key) {
    for (int row = 0; row < h; ++row) {
        Pixel* d = reinterpret_cast<Pixel*>(dst);
        const Pixel* s = reinterpret_cast<const Pixel*>(src);
        // Branch-free select, which the compiler turns into vector code: the
        // key pixels keep the destination, all others take the source.
        for (int col = 0; col < w; ++col) {
            Pixel p = s[col];
            Pixel keep = static_cast<Pixel>(-static_cast<Pixel>(p == key));
            d[col] = static_cast<Pixel>((d[col] & keep) | (p & ~keep));
        }
        dst += dstPitch;
        src += srcPitch;
    }
}

// Whether a keyed blit from s copies runs, making the lists first if the
// pixels or the key changed since they were made.  A locked surface may be
// written while the blit runs, so it is copied pixel by pixel.
// Out of line: the small sprites drawn by the thousand pass it by and keep
// their keyed loop tight.
__attribute__((noinline)) bool UseSpans(Surface* s) {
    KeyedCopy choice = keyedBlitChoice.copy;
    if (choice == KeyedCopy::Plain || s->lockCount > 0) return false;
    BlitSpans& spans = s->spans;
    if (!spans.ready || spans.key != s->colorKey || (choice == KeyedCopy::Spans && !spans.listed))
        MakeSpans(&spans, s->pixels, s->pitch, s->width, s->height, s->bitsPerPixel / 8, s->colorKey,
                  choice == KeyedCopy::Spans);
    return spans.ready && (choice == KeyedCopy::Spans ? spans.listed : spans.worthIt);
}

// The pixels may change from here on: the lists no longer describe them.
inline void DropSpans(Surface* s) { s->spans.ready = false; }

void ShowPrimary(const Surface* s) {
    PresentFrame(s->pixels, s->pitch, s->width, s->height, s->bitsPerPixel,
                 s->greenBits == 6);
    NoteFramePresented();
}

}  // namespace

// ---------------------------------------------------------------- devices
int DeviceCount() { return surfaceFaults.deviceCount; }

const DeviceInfo* GetDeviceInfo(int index) {
    if (index < 0 || index >= surfaceFaults.deviceCount) return nullptr;
    reportedDevice = kSoftwareDevice;
    reportedDevice.has3D = surfaceFaults.deviceHas3D;
    reportedDevice.textureSurfaces = surfaceFaults.deviceHas3D;
    return &reportedDevice;
}

Device* CreateDevice(int index) {
    if (surfaceFaults.failDeviceCreation) return nullptr;
    if (index >= surfaceFaults.deviceCount) return nullptr;
    Device* d = new (std::nothrow) Device;
    if (d == nullptr) return nullptr;
    d->format = DisplayPixelFormat();
    d->index = index < 0 ? -1 : index;
    return d;
}

void ReleaseDevice(Device* device) { delete device; }

bool SetCooperativeLevel(Device* device, bool exclusive) {
    if (device == nullptr) return false;
    device->exclusive = exclusive;
    return true;
}

void WaitForVerticalBlank(Device* device) {
    if (device != nullptr) WaitVerticalBlank();
}

// ---------------------------------------------------------------- surfaces
Surface* CreateSurface(Device* device, int width, int height, SurfaceMemory memory) {
    if (device == nullptr) return nullptr;
    return MakeSurface(width, height, memory, false);
}

Surface* CreateSurfaceForOverwrite(Device* device, int width, int height, SurfaceMemory memory) {
    if (device == nullptr) return nullptr;
    return MakeSurface(width, height, memory, false, false);
}

Surface* CreatePrimarySurface(Device* device, int width, int height, SurfaceMemory memory) {
    if (device == nullptr) return nullptr;
    return MakeSurface(width, height, memory, true);
}

void ReleaseSurface(Surface* s) {
    if (s == nullptr) return;
    if (s->prevLive != nullptr) s->prevLive->nextLive = s->nextLive;
    else if (liveSurfaces == s) liveSurfaces = s->nextLive;
    if (s->nextLive != nullptr) s->nextLive->prevLive = s->prevLive;
    FreeSpans(&s->spans);
    std::free(s->pixels);
    delete s;
}

bool GetSurfacePixelFormat(const Surface* s, PixelFormat* out) {
    if (s == nullptr || out == nullptr) return false;
    if (surfaceFaults.failPixelFormatQuery) {
        surfaceFaults.failPixelFormatQuery = false;
        return false;
    }
    out->bitsPerPixel = s->bitsPerPixel;
    out->redMask = s->redMask;
    out->greenMask = s->greenMask;
    out->blueMask = s->blueMask;
    return true;
}

PixelLayout SurfaceLayout(const Surface* s) {
    PixelLayout layout;
    layout.bytesPerPixel = s->bitsPerPixel / 8;
    layout.redShift = s->redShift;
    layout.redBits = s->redBits;
    layout.greenShift = s->greenShift;
    layout.greenBits = s->greenBits;
    layout.blueShift = s->blueShift;
    layout.blueBits = s->blueBits;
    return layout;
}

SurfaceResult RestoreSurface(Surface* s) {
    if (s == nullptr) return kSurfaceFailed;
    s->lost = false;
    // A restored surface is the caller's to fill again.
    DropSpans(s);
    return kSurfaceOk;
}

bool IsSurfaceLost(const Surface* s) { return s != nullptr && s->lost; }

void LoseAllSurfaces() {
    for (Surface* s = liveSurfaces; s != nullptr; s = s->nextLive) s->lost = true;
}

void SetSurfaceColorKey(Surface* s, uint32_t pixelValue) {
    if (s == nullptr) return;
    s->hasColorKey = true;
    s->colorKey = pixelValue;
    DropSpans(s);
    // Pictures get their key when loaded: list them now rather than in the
    // first frame that draws them.  Not while someone may still be writing.
    if (s->lockCount == 0 && s->dcCount == 0 && keyedBlitChoice.copy == KeyedCopy::Auto &&
        s->width * s->height >= kSpanMinPixels)
        MakeSpans(&s->spans, s->pixels, s->pitch, s->width, s->height, s->bitsPerPixel / 8, pixelValue,
                  false);
}

SurfaceResult LockSurface(Surface* s, uint8_t** pixels, int* pitch) {
    if (s == nullptr) return kSurfaceFailed;
    if (s->lost) return kSurfaceLost;
    if (s->dcCount > 0) return kSurfaceStillDrawing;
    ++s->lockCount;
    DropSpans(s);
    if (pixels != nullptr) *pixels = s->pixels;
    if (pitch != nullptr) *pitch = s->pitch;
    return kSurfaceOk;
}

void UnlockSurface(Surface* s) {
    if (s != nullptr && s->lockCount > 0) --s->lockCount;
}

SurfaceResult BlitFast(Surface* dst, int x, int y, Surface* src, int left, int top, int right,
                       int bottom, bool useKey) {
    if (dst == nullptr || src == nullptr) return kSurfaceFailed;
    if (ConsumeBlitFault() || dst->lost || src->lost) return kSurfaceLost;
    if (dst->dcCount > 0 || src->dcCount > 0) return kSurfaceStillDrawing;
    if (dst->bitsPerPixel != src->bitsPerPixel) return kSurfaceFailed;
    if (!RectInside(src, left, top, right, bottom)) return kSurfaceInvalidRect;
    int w = right - left;
    int h = bottom - top;
    if (x < 0 || y < 0 || x + w > dst->width || y + h > dst->height) return kSurfaceInvalidRect;
    if (w == 0 || h == 0) return kSurfaceOk;
    DropSpans(dst);
    int bytes = src->bitsPerPixel / 8;
    uint8_t* d = dst->pixels + static_cast<ptrdiff_t>(y) * dst->pitch + x * bytes;
    const uint8_t* s = src->pixels + static_cast<ptrdiff_t>(top) * src->pitch + left * bytes;
    if (useKey && src->hasColorKey && dst != src &&
        (src->width * src->height >= kSpanMinPixels || keyedBlitChoice.copy == KeyedCopy::Spans) &&
        UseSpans(src)) {
        CopySpans(d, dst->pitch, src->pixels, src->pitch, src->spans, left, top, right, bottom, bytes);
    } else if (bytes == 2) {
        if (useKey && src->hasColorKey)
#if defined(__SSE2__)
            CopyRowsKeyed16(d, dst->pitch, s, src->pitch, w, h,
                            static_cast<uint16_t>(src->colorKey), dst == src);
#else
            CopyRowsKeyed<uint16_t>(d, dst->pitch, s, src->pitch, w, h,
                                    static_cast<uint16_t>(src->colorKey));
#endif
        else
            CopyRows<uint16_t>(d, dst->pitch, s, src->pitch, w, h);
    } else {
        if (useKey && src->hasColorKey)
            CopyRowsKeyed<uint32_t>(d, dst->pitch, s, src->pitch, w, h, src->colorKey);
        else
            CopyRows<uint32_t>(d, dst->pitch, s, src->pitch, w, h);
    }
    if (dst->primary) ShowPrimary(dst);
    return kSurfaceOk;
}

SurfaceResult BlitRect(Surface* dst, const int* dstRect, Surface* src, const int* srcRect) {
    if (dst == nullptr || src == nullptr) return kSurfaceFailed;
    int sl = 0, st = 0, sr = src->width, sb = src->height;
    if (srcRect != nullptr) {
        sl = srcRect[0];
        st = srcRect[1];
        sr = srcRect[2];
        sb = srcRect[3];
    }
    int dl = 0, dt = 0, dr = dst->width, db = dst->height;
    if (dstRect != nullptr) {
        dl = dstRect[0];
        dt = dstRect[1];
        dr = dstRect[2];
        db = dstRect[3];
    }
    if (ConsumeBlitFault() || dst->lost || src->lost) return kSurfaceLost;
    if (!RectInside(src, sl, st, sr, sb)) return kSurfaceInvalidRect;
    // Only one-to-one copies are asked of us; a stretching blit is refused.
    if (dr - dl != sr - sl || db - dt != sb - st) return kSurfaceFailed;
    if (dst->clipper != nullptr) {
        // Desktop coordinates to the window's client area, then keep the part
        // that lies inside it.
        dl -= dst->clipper->originX;
        dr -= dst->clipper->originX;
        dt -= dst->clipper->originY;
        db -= dst->clipper->originY;
        if (dl < 0) { sl -= dl; dl = 0; }
        if (dt < 0) { st -= dt; dt = 0; }
        if (dr > dst->width) { sr -= dr - dst->width; dr = dst->width; }
        if (db > dst->height) { sb -= db - dst->height; db = dst->height; }
        if (dr <= dl || db <= dt) {
            if (dst->primary) ShowPrimary(dst);
            return kSurfaceOk;
        }
    } else if (!RectInside(dst, dl, dt, dr, db)) {
        return kSurfaceInvalidRect;
    }
    bool primary = dst->primary;
    dst->primary = false;  // one show per blit, after the copy
    SurfaceResult r = BlitFast(dst, dl, dt, src, sl, st, sr, sb, false);
    dst->primary = primary;
    if (r == kSurfaceOk && primary) ShowPrimary(dst);
    return r;
}

SurfaceResult FillSurface(Surface* dst, const int* rect, uint32_t pixelValue) {
    if (dst == nullptr) return kSurfaceFailed;
    if (dst->lost) return kSurfaceLost;
    if (dst->dcCount > 0) return kSurfaceStillDrawing;
    int l = 0, t = 0, r = dst->width, b = dst->height;
    if (rect != nullptr) {
        l = rect[0];
        t = rect[1];
        r = rect[2];
        b = rect[3];
    }
    if (!RectInside(dst, l, t, r, b)) return kSurfaceInvalidRect;
    DropSpans(dst);
    int bytes = dst->bitsPerPixel / 8;
    for (int y = t; y < b; ++y) {
        uint8_t* row = dst->pixels + static_cast<ptrdiff_t>(y) * dst->pitch + l * bytes;
        if (bytes == 2) {
            uint16_t v = static_cast<uint16_t>(pixelValue);
            uint16_t* p = reinterpret_cast<uint16_t*>(row);
            if (v == 0) std::memset(p, 0, static_cast<size_t>(r - l) * 2);
            else for (int x = 0; x < r - l; ++x) p[x] = v;
        } else {
            uint32_t* p = reinterpret_cast<uint32_t*>(row);
            if (pixelValue == 0) std::memset(p, 0, static_cast<size_t>(r - l) * 4);
            else for (int x = 0; x < r - l; ++x) p[x] = pixelValue;
        }
    }
    if (dst->primary) ShowPrimary(dst);
    return kSurfaceOk;
}

// ---------------------------------------------------------------- clipper
Clipper* CreateClipper(Device* device) {
    if (device == nullptr) return nullptr;
    return new (std::nothrow) Clipper;
}

bool ClipperSetWindow(Clipper* clipper) {
    if (clipper == nullptr) return false;
    clipper->boundToWindow = true;
    return true;
}

SurfaceResult AttachClipper(Surface* surface, Clipper* clipper) {
    if (surface == nullptr) return kSurfaceFailed;
    surface->clipper = clipper;
    return kSurfaceOk;
}

void ReleaseClipper(Clipper* clipper) {
    if (clipper == nullptr) return;
    for (Surface* s = liveSurfaces; s != nullptr; s = s->nextLive)
        if (s->clipper == clipper) s->clipper = nullptr;
    delete clipper;
}

// ---------------------------------------------------------------- colours
uint32_t ColorToPixelValue(const Surface* s, uint32_t colorRef) {
    uint32_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
    return (ChannelFrom8(r, s->redBits) << s->redShift) |
           (ChannelFrom8(g, s->greenBits) << s->greenShift) |
           (ChannelFrom8(b, s->blueBits) << s->blueShift);
}

uint32_t PixelValueToColor(const Surface* s, uint32_t v) {
    uint32_t r = Channel8((v & s->redMask) >> s->redShift, s->redBits);
    uint32_t g = Channel8((v & s->greenMask) >> s->greenShift, s->greenBits);
    uint32_t b = Channel8((v & s->blueMask) >> s->blueShift, s->blueBits);
    return r | (g << 8) | (b << 16);
}

uint32_t ReadPixel(const Surface* s, int x, int y) {
    const uint8_t* row = s->pixels + static_cast<ptrdiff_t>(y) * s->pitch;
    if (s->bitsPerPixel == 16) return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
}

void WritePixel(Surface* s, int x, int y, uint32_t v) {
    DropSpans(s);
    uint8_t* row = s->pixels + static_cast<ptrdiff_t>(y) * s->pitch;
    if (s->bitsPerPixel == 16) reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
    else reinterpret_cast<uint32_t*>(row)[x] = v;
}

// ---------------------------------------------------------------- device context
SurfaceResult GetSurfaceDC(Surface* s, DeviceContext* dc) {
    if (s == nullptr || dc == nullptr) return kSurfaceFailed;
    if (s->lost) return kSurfaceLost;
    if (s->lockCount > 0) return kSurfaceStillDrawing;
    ++s->dcCount;
    DropSpans(s);
    dc->surface = s;
    return kSurfaceOk;
}

void ReleaseSurfaceDC(DeviceContext* dc) {
    if (dc == nullptr || dc->surface == nullptr) return;
    if (dc->surface->dcCount > 0) --dc->surface->dcCount;
    dc->surface = nullptr;
}

uint32_t DCGetPixel(const DeviceContext* dc, int x, int y) {
    const Surface* s = dc != nullptr ? dc->surface : nullptr;
    if (s == nullptr || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0xFFFFFFFFu;
    return PixelValueToColor(s, ReadPixel(s, x, y));
}

void DCSetPixel(DeviceContext* dc, int x, int y, uint32_t colorRef) {
    Surface* s = dc != nullptr ? dc->surface : nullptr;
    if (s == nullptr || x < 0 || y < 0 || x >= s->width || y >= s->height) return;
    WritePixel(s, x, y, ColorToPixelValue(s, colorRef));
}

bool DCStretchBitmap(DeviceContext* dc, int dx, int dy, int dw, int dh, const Bitmap* bitmap,
                     int sx, int sy, int sw, int sh) {
    Surface* s = dc != nullptr ? dc->surface : nullptr;
    if (s == nullptr || bitmap == nullptr || bitmap->pixels == nullptr) return false;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    // Every picture goes through here at start-up, so the per-pixel work is
    // kept to a table lookup: each channel's 8-bit value is turned into its
    // bits of the surface's pixel once per call.
    uint32_t redPart[256], greenPart[256], bluePart[256];
    for (uint32_t v = 0; v < 256; ++v) {
        redPart[v] = ChannelFrom8(v, s->redBits) << s->redShift;
        greenPart[v] = ChannelFrom8(v, s->greenBits) << s->greenShift;
        bluePart[v] = ChannelFrom8(v, s->blueBits) << s->blueShift;
    }
    // Destination columns inside the surface whose source column is inside
    // the bitmap; the rest are left alone.
    int colFirst = dx < 0 ? -dx : 0;
    int colEnd = dw < s->width - dx ? dw : s->width - dx;
    if (colEnd <= colFirst) return true;
    for (int row = 0; row < dh; ++row) {
        int ty = dy + row;
        if (ty < 0 || ty >= s->height) continue;
        int by = sy + static_cast<int>(static_cast<int64_t>(row) * sh / dh);
        if (by < 0 || by >= bitmap->height) continue;
        const uint32_t* src = bitmap->pixels + static_cast<ptrdiff_t>(by) * bitmap->width;
        uint8_t* line = s->pixels + static_cast<ptrdiff_t>(ty) * s->pitch;
        // The source column sx + col * sw / dw (rounded down), stepped
        // along the row without a division per pixel.
        int64_t step = static_cast<int64_t>(colFirst) * sw;
        int64_t whole = step / dw;
        int64_t rest = step % dw;
        for (int col = colFirst; col < colEnd; ++col) {
            int64_t bx = sx + whole;
            rest += sw;
            if (rest >= dw) {
                if (rest < 2 * static_cast<int64_t>(dw)) {
                    rest -= dw;
                    ++whole;
                } else {
                    whole += rest / dw;
                    rest %= dw;
                }
            }
            if (bx < 0 || bx >= bitmap->width) continue;
            uint32_t rgb = src[bx];  // 0x00RRGGBB
            uint32_t v = redPart[(rgb >> 16) & 0xFF] | greenPart[(rgb >> 8) & 0xFF] | bluePart[rgb & 0xFF];
            int tx = dx + col;
            if (s->bitsPerPixel == 16) reinterpret_cast<uint16_t*>(line)[tx] = static_cast<uint16_t>(v);
            else reinterpret_cast<uint32_t*>(line)[tx] = v;
        }
    }
    return true;
}

}  // namespace pf
