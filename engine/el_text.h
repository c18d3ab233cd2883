// GDI-style text onto the back buffer.
#pragma once

#include "engine/el_draw.h"

namespace elDraw {
void InitText();
void BeginText(int face, int height, int angle, int weight, int italic, int underline);
void SetTextColors(COLORREF text, COLORREF background, int transparent);
int TextOutAt(int x, int y, const char* text);
void EndText();
void DrawTextLine(int x, int y, const char* text);
void ReleaseText();
}  // namespace elDraw
