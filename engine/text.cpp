// Text on the back buffer: a text block takes the back buffer's device
// context with a font made for it, writes, and gives both back.
#include <cstdlib>
#include <cstring>

#include "engine/el.h"
#include "platform/surface.h"
#include "platform/text.h"

pf::FontDesc* logFont = nullptr;
pf::DeviceContext textDC;
pf::Font* textFont = nullptr;
pf::Font* previousFont = nullptr;

namespace {
// The two face names, in the Shift-JIS code page: "標準明朝" and "標準ゴシック".
const char kMinchoFace[] = "\x95\x57\x8F\x80\x96\xBE\x92\xA9";
const char kGothicFace[] = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E";

constexpr int kWeightBold = 700;
constexpr int kWeightNormal = 400;

// What the context holds between BeginText and EndText: its font and colours.
// A fresh context writes black on white, opaque.
pf::TextStyle textStyle;
pf::Font* selectedFont = nullptr;  // the font currently selected in textDC
}  // namespace

namespace elDraw {

void InitText() {
    // A second display set-up starts from a fresh description; the old block
    // is given back rather than lost.
    std::free(logFont);
    logFont = static_cast<pf::FontDesc*>(std::calloc(1, sizeof(pf::FontDesc)));
    // The fonts are first drawn with much later (the ending's credits); open
    // their faces now, beside the start-up, so that frame does not wait.
    const char* const faces[] = {kMinchoFace, kGothicFace};
    pf::PrepareFaces(faces, 2, pf::kCharSetShiftJis);
}

void BeginText(int face, int height, int angle, int weight, int italic, int underline) {
    if (logFont) {
        const char* name = face == 0 ? kMinchoFace : face == 1 ? kGothicFace : nullptr;
        if (name) {
            std::strncpy(logFont->faceName, name, pf::kFaceNameSize - 1);
            logFont->faceName[pf::kFaceNameSize - 1] = 0;
        }
        logFont->height = height;
        logFont->weight = weight == 1 ? kWeightBold : weight == 0 ? kWeightNormal : 0;
        logFont->escapement = angle * 10;
        logFont->width = 0;
        logFont->italic = static_cast<uint8_t>(italic);
        logFont->underline = static_cast<uint8_t>(underline);
        logFont->charSet = pf::kCharSetShiftJis;
        textFont = pf::MakeFont(*logFont);
    } else {
        textFont = nullptr;
    }
    textDC = pf::DeviceContext{};
    textStyle = pf::TextStyle{};
    selectedFont = nullptr;
    if (pf::GetSurfaceDC(backBuffer, &textDC) != pf::kSurfaceOk) textDC = pf::DeviceContext{};
    previousFont = selectedFont;
    selectedFont = textFont;
    textStyle.font = selectedFont;
}

void SetTextColors(COLORREF text, COLORREF background, int transparent) {
    textStyle.textColor = text;
    textStyle.backgroundColor = background;
    textStyle.transparent = transparent != 0;
}

int TextOutAt(int x, int y, const char* text) {
    if (!text) return 0;
    return pf::WriteText(&textDC, textStyle, x, y, text, static_cast<int>(std::strlen(text))) ? 1 : 0;
}

void EndText() {
    selectedFont = previousFont;
    textStyle.font = selectedFont;
    pf::DeleteFont(textFont);
    textFont = nullptr;
    pf::ReleaseSurfaceDC(&textDC);
    textDC = pf::DeviceContext{};
}

void DrawTextLine(int x, int y, const char* text) {
    BeginText(1, 12, 0, 0, 0, 0);
    SetTextColors(Rgb(255, 255, 255), Rgb(0, 0, 128), 0);
    TextOutAt(x, y, text);
    EndText();
}

void ReleaseText() {
    std::free(logFont);
    logFont = nullptr;
    // The program ends with no thread of its own left behind.
    pf::FinishPreparingFaces();
}

}  // namespace elDraw
