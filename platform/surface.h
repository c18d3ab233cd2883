// Software display surfaces: the device, its pixel format, off-screen and primary
// surfaces with pitch, lock/unlock, fast blits with and without a source colour
// key, rectangle blits, colour fills, the window clipper, lost/restore, and a
// device context for pixel work and bitmap stretch-copies.  Shared by both
// backends; the backend only shows the primary surface (PresentFrame) and waits
// for the vertical blank.
//
// Results follow the classic display-driver meanings so that the engine can
// hand them back as its own result codes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/blit_spans.h"

namespace pf {

struct Bitmap;       // platform/bmp.h
struct PixelLayout;  // platform/bmp.h

using SurfaceResult = int32_t;
enum : SurfaceResult {
    kSurfaceOk = 0,
    kSurfaceLost = static_cast<int32_t>(0x887601C2u),
    kSurfaceStillDrawing = static_cast<int32_t>(0x8876021Cu),
    kSurfaceInvalidRect = static_cast<int32_t>(0x88760096u),
    kSurfaceFailed = static_cast<int32_t>(0x80004005u),
};

// The layout of one pixel.  Masks are non-zero for the RGB formats we make;
// a zero mask means a palette format.
struct PixelFormat {
    int bitsPerPixel = 16;
    uint32_t redMask = 0xF800;
    uint32_t greenMask = 0x07E0;
    uint32_t blueMask = 0x001F;
};

// Where a surface lives.  We only record the choice; every surface is in
// ordinary memory.
enum class SurfaceMemory { DriverChoice, System };

// One surface.  The text code and the engine's software blits work on the
// pixels directly between LockSurface and UnlockSurface; keep this layout.
// Pixels change only under a lock, through a device context, by WritePixel or
// as the destination of a blit or fill: each of these drops the span lists
// that keyed blits from this surface use, so a write by any other way would
// leave those blits showing the old picture.
struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
    int bitsPerPixel = 16;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    int redShift = 0, greenShift = 0, blueShift = 0;  // lowest bit of each channel
    int redBits = 0, greenBits = 0, blueBits = 0;     // width of each channel
    uint8_t* pixels = nullptr;
    bool lost = false;
    bool primary = false;
    SurfaceMemory memory = SurfaceMemory::DriverChoice;
    bool hasColorKey = false;
    uint32_t colorKey = 0;  // pixel value that keyed blits leave out
    int lockCount = 0;
    int dcCount = 0;
    struct Clipper* clipper = nullptr;
    Surface* nextLive = nullptr;  // every live surface, for a device-wide loss
    Surface* prevLive = nullptr;
    BlitSpans spans;  // runs of non-key pixels, for keyed blits from this surface
};

// A clipper bound to the window: keeps a blit onto the primary surface inside
// the window's client area.  originX/originY is the client area's position in
// desktop coordinates, in which the destination of such a blit is given.
struct Clipper {
    bool boundToWindow = false;
    int originX = 0, originY = 0;
};

// What a device reports of itself when enumerated.
struct DeviceInfo {
    const char* description;
    const char* driverName;
    bool has3D;
    bool textureSurfaces;
};

struct Device {
    PixelFormat format;
    bool exclusive = false;
    bool modeChanged = false;
    int index = -1;  // -1 the primary display driver
};

// ---- devices
int DeviceCount();
const DeviceInfo* GetDeviceInfo(int index);
// index -1 opens the primary display driver.  Null when it cannot be opened.
Device* CreateDevice(int index);
void ReleaseDevice(Device* device);
bool SetCooperativeLevel(Device* device, bool exclusive);
// The display's current pixel format, which every new surface takes.  Each
// backend defines it (sdl: 16-bit 5-6-5; headless: what the test chose).
PixelFormat DisplayPixelFormat();
// Waits for the start of the next vertical blank (PlatformWaitVerticalBlank).
void WaitForVerticalBlank(Device* device);

// ---- surfaces
Surface* CreateSurface(Device* device, int width, int height, SurfaceMemory memory);
// The same for a caller that writes every byte of every row straight away (a
// picture decoded into it): the pixels are not cleared first.
Surface* CreateSurfaceForOverwrite(Device* device, int width, int height, SurfaceMemory memory);
// The surface shown in the window, of the given size (the screen's).
Surface* CreatePrimarySurface(Device* device, int width, int height, SurfaceMemory memory);
void ReleaseSurface(Surface* surface);
// False when the format cannot be read (or a test made the query fail).
bool GetSurfacePixelFormat(const Surface* surface, PixelFormat* out);
SurfaceResult RestoreSurface(Surface* surface);
bool IsSurfaceLost(const Surface* surface);
// Marks every live surface lost, as a switch away from an exclusive display does.
void LoseAllSurfaces();
// Where the channels of the surface's pixels lie, for decoding a picture
// straight into it.
PixelLayout SurfaceLayout(const Surface* surface);
// Also lists the picture's runs of non-key pixels for keyed blits, when it is
// large enough for them to pay.
void SetSurfaceColorKey(Surface* surface, uint32_t pixelValue);
// Lock gives the pixel pointer and pitch of the whole surface.
SurfaceResult LockSurface(Surface* surface, uint8_t** pixels, int* pitch);
void UnlockSurface(Surface* surface);

// Copies src's rectangle (left, top, right, bottom) to dst at (x, y) with no
// clipping; a rectangle that leaves either surface is refused (invalid rect).
// useKey leaves out the source pixels equal to src's colour key.
SurfaceResult BlitFast(Surface* dst, int x, int y, Surface* src, int left, int top,
                       int right, int bottom, bool useKey);
// Copies src's rectangle to dst's rectangle, same size only.  A blit onto the
// primary surface goes through its clipper (if any) and is then shown.
SurfaceResult BlitRect(Surface* dst, const int* dstRect, Surface* src, const int* srcRect);
// Fills dst's rectangle (null: whole surface) with a pixel value.
SurfaceResult FillSurface(Surface* dst, const int* rect, uint32_t pixelValue);

// ---- clipper
Clipper* CreateClipper(Device* device);
bool ClipperSetWindow(Clipper* clipper);
SurfaceResult AttachClipper(Surface* surface, Clipper* clipper);
void ReleaseClipper(Clipper* clipper);

// ---- colours: 0x00BBGGRR as the engine's COLORREF
uint32_t ColorToPixelValue(const Surface* surface, uint32_t colorRef);
uint32_t PixelValueToColor(const Surface* surface, uint32_t pixelValue);
uint32_t ReadPixel(const Surface* surface, int x, int y);
void WritePixel(Surface* surface, int x, int y, uint32_t pixelValue);

// ---- device context on a surface
struct DeviceContext {
    Surface* surface = nullptr;
};
SurfaceResult GetSurfaceDC(Surface* surface, DeviceContext* dc);
void ReleaseSurfaceDC(DeviceContext* dc);
// COLORREF of a pixel; 0xFFFFFFFF outside the surface.
uint32_t DCGetPixel(const DeviceContext* dc, int x, int y);
void DCSetPixel(DeviceContext* dc, int x, int y, uint32_t colorRef);
// Stretches the bitmap's rectangle (sx, sy, sw, sh) onto (dx, dy, dw, dh).
bool DCStretchBitmap(DeviceContext* dc, int dx, int dy, int dw, int dh, const Bitmap* bitmap,
                     int sx, int sy, int sw, int sh);

// ---- fault injection (set by the headless backend for tests)
struct SurfaceFaults {
    int failSurfaceCreationAt = -1;   // fail the creation this many creations from now
    int loseOnBlits = 0;              // this many next blits find every surface lost
    bool failPixelFormatQuery = false;  // GetSurfacePixelFormat fails
    bool failDeviceCreation = false;
    int deviceCount = 1;              // devices reported by enumeration
    bool deviceHas3D = false;         // what they report of themselves
};
extern SurfaceFaults surfaceFaults;

}  // namespace pf
