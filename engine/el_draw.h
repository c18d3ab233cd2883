// The display: screen set-up, sprite slots, blits, the present with its screen
// transitions, pack files.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR
using HRESULT = int32_t;    // 0 ok; the failure codes are below

inline constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Results of the drawing operations, with the classic display-driver meanings.
inline constexpr HRESULT kDrawOk = 0;
inline constexpr HRESULT kDrawSurfaceLost = static_cast<HRESULT>(0x887601C2u);
inline constexpr HRESULT kDrawStillDrawing = static_cast<HRESULT>(0x8876021Cu);
inline constexpr HRESULT kDrawInvalidRect = static_cast<HRESULT>(0x88760096u);
inline constexpr HRESULT kDrawFailed = static_cast<HRESULT>(0x80004005u);

struct Rect {
    int left, top, right, bottom;
};

inline constexpr int kSpriteSlotCount = 500;
inline constexpr int kSpriteNameSize = 32;  // names of at most 30 characters

namespace pf {
struct Device;
struct Surface;
struct Clipper;
struct Bitmap;
}  // namespace pf

// One sprite slot: a picture's surface and where it came from.
struct SpriteSlot {
    pf::Surface* surface;
    char name[kSpriteNameSize];  // empty: free; "*": an empty surface of CreateObject
    int32_t sourceKind;          // 0 bitmap file or resource, 1 pack-file entry
    int32_t memoryKind;          // the memory mode the restore reloads with
    int32_t colorKey;            // COLORREF of the transparent colour, -1 top-left pixel
    uint16_t width;
    uint16_t height;
};

// Makes a slot free: no surface (not released here), no name, the defaults.
inline void EmptySlot(SpriteSlot& slot) {
    slot.surface = nullptr;
    slot.name[0] = '\0';
    slot.sourceKind = 0;
    slot.memoryKind = 2;
    slot.colorKey = 0;
    slot.width = 0;
    slot.height = 0;
}

extern SpriteSlot spriteSlots[kSpriteSlotCount];
extern COLORREF loadColorKey;
extern int keyFromCorner;

// ---- the display (set up by elDraw::Screen)
extern pf::Device* directDraw;
extern pf::Surface* primarySurface;
extern pf::Surface* backBuffer;
extern pf::Clipper* windowClipper;
extern int displayWidth, displayHeight;  // the screen size given to elDraw::Screen
extern uint16_t redShift, greenShift, blueShift;
extern int32_t redMax, greenMax, blueMax;
extern uint16_t redShift5, greenShift5, blueShift5;
struct PixelSplit {
    uint8_t red, green, blue;
};
extern PixelSplit pixelSplitTable[65536];
extern uint16_t addBlendTable[3][32][32];
extern int blendTablesBuilt;
extern Rect presentSrcRect;
extern Rect presentDstRect;

// ---- blits and present
extern Rect clipRect;
extern int transitionType;
extern int transitionSteps;
extern int transitionProgress;
extern int transitionDirection;
extern int transitionTileSlot;
extern int vsyncWait;

// ---- pack files
extern char packFileName[256];

namespace elDraw {
int Screen(int width, int height, int memoryMode);
int GetDisplayDepth();
int EnumDeviceCallback(int deviceIndex, const char* description, const char* driverName,
                       void* context);
HRESULT RestoreSurfaces();

int LoadObject(const char* name, int memoryMode);
int SwapObject(const char* name, int slot, int memoryMode);
int CreateObject(int width, int height, int memoryMode);
void ReleaseObject(int slot);
void SetLoadColorKey(COLORREF color);
void SetColorKey(pf::Surface* surface, COLORREF color);
int32_t ColorToPixel(pf::Surface* surface, COLORREF color);
pf::Surface* LoadBitmapSurface(pf::Device* device, const char* path, uint16_t* width,
                               uint16_t* height, int memoryMode);
HRESULT CopyBitmap(pf::Surface* surface, const pf::Bitmap* bitmap, int x, int y, int width,
                   int height);

void SetClip(int left, int top, int right, int bottom);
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
