// GDI-style text onto the back buffer.
#pragma once

#include "engine/el_draw.h"

namespace pf {
struct FontDesc;
struct Font;
struct DeviceContext;
}  // namespace pf

// The font description that BeginText fills; it keeps its values between text
// blocks (a field a call does not set keeps the previous call's value).
// Allocated zeroed by InitText, freed by ReleaseText.
extern pf::FontDesc* logFont;
// Held between BeginText and EndText.
extern pf::DeviceContext textDC;
extern pf::Font* textFont;
extern pf::Font* previousFont;

namespace elDraw {
void InitText();
void BeginText(int face, int height, int angle, int weight, int italic, int underline);
void SetTextColors(COLORREF text, COLORREF background, int transparent);
int TextOutAt(int x, int y, const char* text);
void EndText();
void DrawTextLine(int x, int y, const char* text);
void ReleaseText();
}  // namespace elDraw
