// Text onto a surface's device context: fonts described by face name, height,
// weight, italic, underline, escapement and character set, found through
// fontconfig and drawn with FreeType; the text is in the Shift-JIS code page
// (CP932) and is drawn with its top-left cell corner at the given point, in
// the text colour over the background colour (opaque) or over what is there.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace pf {

inline constexpr uint8_t kCharSetShiftJis = 128;
inline constexpr int kFaceNameSize = 32;

// A font description.  Height > 0 is the cell height in pixels, < 0 the
// character (em) height, 0 a default of 12; weight 0 lets the mapper choose,
// 700 and more is bold; escapement is in tenths of a degree, counter-clockwise.
struct FontDesc {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t charSet;
    char faceName[kFaceNameSize];  // in the code page of the character set
};

struct Font;

// Opens the faces of these names (in the code page of the character set) on
// a thread of their own, so that setting up the font libraries and matching
// the faces (milliseconds, mostly fontconfig reading its configuration) is
// done before the first text is drawn rather than in that frame.  The first
// MakeFont waits for it.  A second call, once faces are open, does nothing.
void PrepareFaces(const char* const* faceNames, int count, uint8_t charSet);
// Waits until the faces PrepareFaces began to open are open.
void FinishPreparingFaces();

// Null when no face can be found or every font record is in use (32 at once).
// A face no font could be found for (here or while preparing) is named on
// standard error, once per process (pf::ReportMissingPiece).  So is one of
// the game's two faces drawn by another family (they are not installed),
// with the family drawn instead; a stand-in whose line metrics would leave
// its letters too small to read gives way to the sans-serif face.
Font* MakeFont(const FontDesc& desc);
void DeleteFont(Font* font);
// The font file the font was matched to ("" for null).
const char* FontFilePath(const Font* font);
// The family name of the face the font was matched to ("" for null).
const char* FontFamilyName(const Font* font);

struct TextStyle {
    const Font* font = nullptr;
    uint32_t textColor = 0;        // 0x00BBGGRR
    uint32_t backgroundColor = 0xFFFFFF;
    bool transparent = false;
};

// Draws `length` bytes of CP932 text with the top-left corner of its first
// cell at (x, y), clipped to the surface.  False when nothing could be drawn
// (no font, no surface).
bool WriteText(DeviceContext* dc, const TextStyle& style, int x, int y, const char* text, int length);
// The size of the text's cells before any rotation: the sum of the advances
// and the cell height.
bool MeasureText(const Font* font, const char* text, int length, int* width, int* height);

}  // namespace pf
