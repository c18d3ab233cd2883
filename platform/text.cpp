// Text with FreeType and fontconfig.  See text.h.
#include "platform/text.h"

#include "platform/glyph_cache.h"
#include "platform/loader_thread.h"
#include "platform/missing_piece.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <iconv.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace pf {

struct Font {
    bool inUse = false;
    FontDesc desc{};
    int face = -1;  // index into the face table
};

namespace {

constexpr int kFaceCount = 8;
constexpr int kFontCount = 32;
constexpr int kMaxChars = 1024;  // code points drawn from one text
constexpr int kDefaultHeight = 12;
constexpr int kBoldWeight = 600;

// An opened font file, kept for the whole run: opening one costs milliseconds
// and a credit line makes a font every frame.
struct FaceEntry {
    bool used = false;
    char key[96] = {};  // the face name as asked (UTF-8) and the character set
    char path[256] = {};
    FT_Face face = nullptr;
};

FT_Library library = nullptr;
bool libraryTried = false;
bool closeRegistered = false;
// The face preparation started at display set-up; nothing else touches the
// tables below until it has been joined.
LoaderThread preparer;
constexpr int kPreparedMax = 4;
FontDesc preparedFaces[kPreparedMax];
int preparedCount = 0;
FaceEntry faces[kFaceCount];
Font fonts[kFontCount];
iconv_t toUtf32 = reinterpret_cast<iconv_t>(-1);
iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
uint32_t codePoints[kMaxChars];
FT_Face sizedFace = nullptr;  // the face last sized, and the height it was sized for
int32_t sizedHeight = 0;

// The two faces the game names are the Japanese system fonts; here they are
// the IPA faces, asked for by name with the Japanese language so that
// fontconfig never falls back to a face without kana and kanji.
struct FaceAlias {
    const char* name;    // UTF-8
    const char* family;  // fontconfig family
};
const FaceAlias kFaceAliases[] = {
    {"標準明朝", "IPAMincho"},
    {"標準ゴシック", "IPAGothic"},
};

// The opened faces live until the program ends; closing them and the font
// libraries then leaves nothing behind for a leak checker to report.
void CloseTextSystem() {
    FinishPreparingFaces();
    // Two names may share one opened face: close each face once, by the first
    // entry that holds it, before any entry is cleared.
    for (int i = 0; i < kFaceCount; ++i) {
        bool sharedEarlier = false;
        for (int j = 0; j < i; ++j)
            if (faces[j].used && faces[j].face == faces[i].face) sharedEarlier = true;
        if (faces[i].used && !sharedEarlier) FT_Done_Face(faces[i].face);
    }
    for (FaceEntry& e : faces) e = FaceEntry{};
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    if (toUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(toUtf32);
    if (toUtf8 != reinterpret_cast<iconv_t>(-1)) iconv_close(toUtf8);
    toUtf32 = toUtf8 = reinterpret_cast<iconv_t>(-1);
    sizedFace = nullptr;
    ClearGlyphCache();
    FcFini();
}

void RegisterCloseAtExit() {
    if (closeRegistered) return;
    closeRegistered = true;
    std::atexit(CloseTextSystem);
}

bool EnsureLibrary() {
    if (library) return true;
    if (libraryTried) return false;
    libraryTried = true;
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
    if (library) RegisterCloseAtExit();
    return library != nullptr;
}

// CP932 to UTF-8 for face names; bytes that do not convert end the name.
void FaceNameToUtf8(const char* name, char* out, size_t outSize) {
    out[0] = 0;
    if (toUtf8 == reinterpret_cast<iconv_t>(-1)) toUtf8 = iconv_open("UTF-8", "CP932");
    if (toUtf8 == reinterpret_cast<iconv_t>(-1)) return;
    size_t inLeft = strnlen(name, kFaceNameSize);
    char* in = const_cast<char*>(name);
    char* o = out;
    size_t outLeft = outSize - 1;
    iconv(toUtf8, nullptr, nullptr, nullptr, nullptr);
    iconv(toUtf8, &in, &inLeft, &o, &outLeft);
    *o = 0;
}

// The fontconfig family a face name is asked for as; the game's own faces
// are asked for with the Japanese language too.
const char* FamilyFor(const char* familyUtf8, bool* japanese) {
    for (const FaceAlias& a : kFaceAliases)
        if (std::strcmp(a.name, familyUtf8) == 0) {
            *japanese = true;
            return a.family;
        }
    return familyUtf8[0] ? familyUtf8 : "sans-serif";
}

// Whether one of the match's family names is the family asked for, compared
// as fontconfig compares them: without regard to case or blanks.
bool SameFamily(const char* a, const char* b) {
    for (;; ++a, ++b) {
        while (*a == ' ') ++a;
        while (*b == ' ') ++b;
        if (!*a || !*b) return *a == *b;
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
}

bool HasFamily(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameFamily(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

// `standIn` tells whether fontconfig's best match is a family other than the
// one asked for: fontconfig always answers with some installed face.
bool MatchFontFile(const char* familyUtf8, bool japanese, char* path, size_t pathSize, int* index,
                   bool* standIn) {
    const char* family = FamilyFor(familyUtf8, &japanese);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        std::snprintf(path, pathSize, "%s", reinterpret_cast<const char*>(file));
        int i = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
        *index = i;
        *standIn = !HasFamily(match, family);
    }
    FcPatternDestroy(match);
    return ok;
}

// The faces no font was found for since the last report, each as "NAME as
// FAMILY" (UTF-8): the preparer's faces are named together on one line.
constexpr int kMissingMax = 4;
char missingFaces[kMissingMax][kFaceNameSize * 4 + 64];
int missingCount = 0;

void NoteMissingFace(const char* nameUtf8) {
    bool japanese = false;
    const char* family = FamilyFor(nameUtf8, &japanese);
    char item[sizeof missingFaces[0]];
    if (nameUtf8[0] && std::strcmp(nameUtf8, family) != 0)
        std::snprintf(item, sizeof item, "%s as %s", nameUtf8, family);
    else
        std::snprintf(item, sizeof item, "%s", family);
    for (int i = 0; i < missingCount; ++i)
        if (std::strcmp(missingFaces[i], item) == 0) return;
    if (missingCount == kMissingMax) return;
    std::memcpy(missingFaces[missingCount++], item, sizeof item);
}

// Without a font the text is left blank and nothing else tells the user why.
void ReportMissingFaces() {
    if (missingCount == 0) return;
    const char* items[kMissingMax];
    for (int i = 0; i < missingCount; ++i) items[i] = missingFaces[i];
    ReportMissingPiece(MissingPiece::kFont, "no font could be found", items, missingCount,
                       "the text is left blank");
    missingCount = 0;
}

// The line metrics the cell is sized from, in font units: the Windows ascent
// and descent of the OS/2 table where the face has them (as the classic text
// API sizes its cells), else FreeType's ascender and descender; the em where
// neither gives a height.
int32_t CellUnits(FT_Face face, int32_t* ascentUnits, int32_t* descentUnits) {
    *ascentUnits = face->ascender;
    *descentUnits = -face->descender;
    if (const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            *ascentUnits = os2->usWinAscent;
            *descentUnits = os2->usWinDescent;
        }
    }
    return *ascentUnits + *descentUnits > 0 ? *ascentUnits + *descentUnits : face->units_per_EM;
}

// The cell is fitted to the height asked for, so the em (and every letter)
// shrinks as the cell grows against it.  Text faces measure 1.0 to 1.6 em
// (IPAGothic 1.08, IPAMincho 1.10, DejaVu Sans 1.16, the URW faces at most
// 1.54); a mathematical face keeps room for stacked formulas in its line
// metrics and measures about 4 (DejaVu Math TeX Gyre 4.27), which leaves the
// credits' 12-pixel cell an em under 3 pixels: specks.  More than two ems,
// an em under 6 pixels in that cell, is taken as too small to read.
constexpr double kReadableCellEms = 2.0;

bool Readable(FT_Face face) {
    int32_t ascent = 0, descent = 0;
    return face->units_per_EM > 0 && CellUnits(face, &ascent, &descent) <= kReadableCellEms * face->units_per_EM;
}

// Two names may lead to one file: an opened face is shared.  `fresh` tells
// whether the face was opened here (and so is not yet in the table).
FT_Face OpenFace(const char* path, int index, bool* fresh) {
    *fresh = false;
    for (const FaceEntry& e : faces)
        if (e.used && std::strcmp(e.path, path) == 0) return e.face;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, index, &face) != 0) return nullptr;
    *fresh = true;
    return face;
}

const char* FamilyOf(FT_Face face) { return face->family_name ? face->family_name : "an unnamed face"; }

// The game's faces that other families stood in for since the last report:
// the preparer's two faces are named together on one line.
struct StandIn {
    char asked[kFaceNameSize * 4 + 64];  // "NAME as FAMILY", UTF-8
    char drawn[64];                      // the family the text is drawn in
    char unreadable[64];                 // the closest match it replaced, "" when none
    bool tooSmall;                       // no readable face was found instead
};
constexpr int kStandInMax = 4;
StandIn standIns[kStandInMax];
int standInCount = 0;

void NoteStandIn(const char* nameUtf8, FT_Face drawn, FT_Face unreadable) {
    if (standInCount == kStandInMax) return;
    bool japanese = false;
    StandIn& n = standIns[standInCount];
    std::snprintf(n.asked, sizeof n.asked, "%s as %s", nameUtf8, FamilyFor(nameUtf8, &japanese));
    for (int i = 0; i < standInCount; ++i)
        if (std::strcmp(standIns[i].asked, n.asked) == 0) return;
    std::snprintf(n.drawn, sizeof n.drawn, "%s", FamilyOf(drawn));
    std::snprintf(n.unreadable, sizeof n.unreadable, "%s", unreadable ? FamilyOf(unreadable) : "");
    n.tooSmall = !unreadable && !Readable(drawn);
    ++standInCount;
}

// The family the stand-in's text is drawn in, as the report names it.
void DrawnItem(const StandIn& n, char* out, size_t size) {
    std::snprintf(out, size, "%s%s", n.unreadable[0] ? "the sans-serif face " : "", n.drawn);
}

// Appends `item` to a list joined by " and ".
void Append(char* list, size_t size, const char* item) {
    const size_t length = std::strlen(list);
    std::snprintf(list + length, size - length, "%s%s", length ? " and " : "", item);
}

// Without a word the credits would come out in some other face, or as specks,
// and nothing would tell the user that the game's own faces are missing.
void ReportStandIns() {
    if (standInCount == 0) return;
    const char* asked[kStandInMax];
    char drawn[320] = {}, unreadable[160] = {};
    bool tooSmall = false;
    for (int i = 0; i < standInCount; ++i) {
        const StandIn& n = standIns[i];
        asked[i] = n.asked;
        char item[96], earlier[96];
        DrawnItem(n, item, sizeof item);
        bool drawnBefore = false, unreadableBefore = !n.unreadable[0];
        for (int j = 0; j < i; ++j) {
            DrawnItem(standIns[j], earlier, sizeof earlier);
            drawnBefore = drawnBefore || std::strcmp(earlier, item) == 0;
            unreadableBefore = unreadableBefore || std::strcmp(standIns[j].unreadable, n.unreadable) == 0;
        }
        if (!drawnBefore) Append(drawn, sizeof drawn, item);
        if (!unreadableBefore) Append(unreadable, sizeof unreadable, n.unreadable);
        tooSmall = tooSmall || n.tooSmall;
    }
    char consequence[512];
    int used = std::snprintf(consequence, sizeof consequence, "the text is drawn in %s instead", drawn);
    if (unreadable[0] && used >= 0 && static_cast<size_t>(used) < sizeof consequence)
        used += std::snprintf(consequence + used, sizeof consequence - used, ", as %s would draw it too small to read",
                              unreadable);
    if (tooSmall && used >= 0 && static_cast<size_t>(used) < sizeof consequence)
        std::snprintf(consequence + used, sizeof consequence - used, ", too small to read");
    ReportMissingPiece(MissingPiece::kStandInFont, "the game's own faces are not installed", asked, standInCount,
                       consequence);
    standInCount = 0;
}

// The face fontconfig ranks first for "sans-serif" among those with a
// readable cell, asked for with the Japanese language as the game's faces
// are.  Where the configuration leaves out the rules that say which family
// "sans-serif" means, every face ranks alike on the family and the first can
// be the very face being replaced (`skip`), so the ranking is walked past the
// faces too small to read.  Null when none of the first few is readable.
FT_Face ReadableSansFace(const char* skip, char* path, size_t pathSize, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* ranked = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!ranked) return nullptr;
    // Each face opened costs a millisecond or so of the start-up.
    constexpr int kCandidates = 8;
    FT_Face found = nullptr;
    for (int i = 0, opened = 0; i < ranked->nfont && opened < kCandidates && !found; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(ranked->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        if (std::strcmp(reinterpret_cast<const char*>(file), skip) == 0) continue;
        int at = 0;
        if (FcPatternGetInteger(ranked->fonts[i], FC_INDEX, 0, &at) != FcResultMatch) at = 0;
        ++opened;
        bool fresh = false;
        FT_Face face = OpenFace(reinterpret_cast<const char*>(file), at, &fresh);
        if (!face) continue;
        if (Readable(face)) {
            found = face;
            std::snprintf(path, pathSize, "%s", reinterpret_cast<const char*>(file));
            *index = at;
        } else if (fresh) {
            FT_Done_Face(face);
        }
    }
    FcFontSetDestroy(ranked);
    return found;
}

int FindFace(const FontDesc& desc) {
    char name[96];
    FaceNameToUtf8(desc.faceName, name, sizeof name);
    const bool japanese = desc.charSet == kCharSetShiftJis;
    char key[96];
    std::snprintf(key, sizeof key, "%.80s|%d", name, desc.charSet);
    for (int i = 0; i < kFaceCount; ++i)
        if (faces[i].used && std::strcmp(faces[i].key, key) == 0) return i;
    if (!EnsureLibrary()) return -1;
    int slot = -1;
    for (int i = 0; i < kFaceCount && slot < 0; ++i)
        if (!faces[i].used) slot = i;
    if (slot < 0) return -1;
    char path[256];
    int index = 0;
    bool standIn = false;
    if (!MatchFontFile(name, japanese, path, sizeof path, &index, &standIn)) {
        NoteMissingFace(name);
        return -1;
    }
    bool fresh = false;
    FT_Face face = OpenFace(path, index, &fresh);
    if (!face) {
        NoteMissingFace(name);
        return -1;
    }
    // Only the game's own faces are held to their family: any other name
    // (none is asked for by the game) takes fontconfig's choice as it is.
    bool gameFace = false;
    FamilyFor(name, &gameFace);
    if (gameFace && standIn) {
        FT_Face unreadable = nullptr;
        if (!Readable(face)) {
            char sansPath[sizeof path];
            int sansIndex = 0;
            if (FT_Face sans = ReadableSansFace(path, sansPath, sizeof sansPath, &sansIndex)) {
                unreadable = face;
                NoteStandIn(name, sans, unreadable);
                if (fresh) FT_Done_Face(face);
                face = sans;
                std::snprintf(path, sizeof path, "%s", sansPath);
            }
        }
        if (!unreadable) NoteStandIn(name, face, nullptr);
    }
    FaceEntry& e = faces[slot];
    e.used = true;
    std::snprintf(e.key, sizeof e.key, "%s", key);
    std::snprintf(e.path, sizeof e.path, "%s", path);
    e.face = face;
    return slot;
}

// Cell metrics as the classic text API has them: the cell height is the
// ascent plus the descent of the font's own line metrics, and the face is
// scaled so that the cell is exactly the height asked for.  The face keeps
// the last size set, and setting it again throws away the hinting state of
// that size, so a face is sized only when it last had another height.
CellMetrics SizeFace(FT_Face face, int32_t height) {
    int32_t ascentUnits = 0;
    int32_t descentUnits = 0;
    const int32_t cellUnits = CellUnits(face, &ascentUnits, &descentUnits);
    int cell;
    double em;
    if (height > 0) {
        cell = height;
        em = static_cast<double>(height) * face->units_per_EM / cellUnits;
    } else {
        em = height < 0 ? -static_cast<double>(height) : kDefaultHeight;
        cell = static_cast<int>(std::lround(em * cellUnits / face->units_per_EM));
    }
    if (face != sizedFace || height != sizedHeight) {
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
        sizedFace = face;
        sizedHeight = height;
    }
    CellMetrics m;
    m.cellHeight = cell;
    m.ascent = static_cast<int>(std::lround(static_cast<double>(cell) * ascentUnits / cellUnits));
    // The underline: at least a pixel below the baseline, at least a pixel thick.
    const FT_Fixed scale = face->size->metrics.y_scale;
    const int position = static_cast<int>(-FT_MulFix(face->underline_position, scale) >> 6);
    const int thickness = static_cast<int>(FT_MulFix(face->underline_thickness, scale) >> 6);
    m.underlineTop = m.ascent + (position < 1 ? 1 : position);
    m.underlineThickness = thickness < 1 ? 1 : thickness;
    return m;
}

CellMetrics MetricsOf(const Font& font) {
    CellMetrics m;
    if (FindCachedMetrics(font.face, font.desc.height, &m)) return m;
    m = SizeFace(faces[font.face].face, font.desc.height);
    CacheMetrics(font.face, font.desc.height, m);
    return m;
}

// CP932 bytes to code points; a byte that does not convert (a lone 0x80, a
// dangling lead byte) is drawn as the font's missing-glyph box.
int Decode(const char* text, int length) {
    if (toUtf32 == reinterpret_cast<iconv_t>(-1)) toUtf32 = iconv_open("UTF-32LE", "CP932");
    int count = 0;
    if (toUtf32 == reinterpret_cast<iconv_t>(-1)) {
        for (int i = 0; i < length && count < kMaxChars; ++i) codePoints[count++] = static_cast<uint8_t>(text[i]);
        return count;
    }
    iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t inLeft = static_cast<size_t>(length);
    while (inLeft > 0 && count < kMaxChars) {
        char* out = reinterpret_cast<char*>(codePoints + count);
        size_t outLeft = static_cast<size_t>(kMaxChars - count) * 4;
        const size_t r = iconv(toUtf32, &in, &inLeft, &out, &outLeft);
        count = static_cast<int>((out - reinterpret_cast<char*>(codePoints)) / 4);
        if (r != static_cast<size_t>(-1)) break;
        if (outLeft < 4) break;  // the output is full
        codePoints[count++] = 0xFFFD;
        ++in;
        --inLeft;
        iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
    }
    return count;
}

// Loads one glyph as an outline with the synthetic styles applied.
bool LoadGlyph(FT_Face face, uint32_t codePoint, const FontDesc& desc) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (desc.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(face->glyph);
    if (desc.weight >= kBoldWeight && !(face->style_flags & FT_STYLE_FLAG_BOLD))
        FT_GlyphSlot_Embolden(face->glyph);
    return true;
}

int AdvanceOf(FT_GlyphSlot slot) { return static_cast<int>((slot->advance.x + 32) >> 6); }

GlyphStyle StyleOf(const Font& font) {
    return GlyphStyle{font.face, font.desc.height, font.desc.escapement, font.desc.weight >= kBoldWeight,
                      font.desc.italic != 0};
}

// Renders one glyph of the font, turned by its escapement; the picture is the
// face's own and lasts until the face loads another glyph.
GlyphImage RenderGlyph(const Font& font, uint32_t codePoint) {
    FT_Face face = faces[font.face].face;
    const FontDesc& desc = font.desc;
    SizeFace(face, desc.height);
    GlyphImage image;
    if (!LoadGlyph(face, codePoint, desc)) return image;
    image.drawable = true;
    image.advance = AdvanceOf(face->glyph);
    if (desc.escapement != 0) {
        const double angle = desc.escapement / 10.0 * M_PI / 180.0;
        const double c = std::cos(angle), sn = std::sin(angle);
        FT_Matrix rotation;
        rotation.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
        rotation.xy = static_cast<FT_Fixed>(std::lround(-sn * 65536.0));
        rotation.yx = static_cast<FT_Fixed>(std::lround(sn * 65536.0));
        rotation.yy = rotation.xx;
        FT_Outline_Transform(&face->glyph->outline, &rotation);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return image;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // The renderer writes rows top down; anything else is not drawn.
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.pitch < static_cast<int>((bm.width + 7) / 8)) return image;
    image.left = face->glyph->bitmap_left;
    image.top = face->glyph->bitmap_top;
    image.width = static_cast<int>(bm.width);
    image.rows = static_cast<int>(bm.rows);
    image.pitch = bm.pitch;
    image.bits = bm.buffer;
    return image;
}

// The glyph from the cache, rendered and kept there on its first use.  The
// image lasts until the next glyph is asked for.
GlyphImage GlyphOf(const Font& font, uint32_t codePoint) {
    const GlyphStyle style = StyleOf(font);
    GlyphImage image;
    if (FindCachedGlyph(style, codePoint, &image)) return image;
    const GlyphImage fresh = RenderGlyph(font, codePoint);
    if (!CacheGlyph(style, codePoint, fresh, &image)) return fresh;
    return image;
}

// Fills the part of a rectangle given in text space (x along the baseline
// direction, y downwards, from the text's origin) that lies on the surface.
void FillTextRect(Surface* s, int ox, int oy, double c, double sn, int x0, int y0, int x1, int y1,
                  uint32_t pixel) {
    if (x1 <= x0 || y1 <= y0) return;
    if (sn == 0.0 && c == 1.0) {
        const int left = ox + x0 < 0 ? 0 : ox + x0;
        const int top = oy + y0 < 0 ? 0 : oy + y0;
        const int right = ox + x1 > s->width ? s->width : ox + x1;
        const int bottom = oy + y1 > s->height ? s->height : oy + y1;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) WritePixel(s, x, y, pixel);
        return;
    }
    // Rotated: test every pixel of the bounding box against the rectangle.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    const int cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        const double sx = ox + cx[i] * c + cy[i] * sn;
        const double sy = oy - cx[i] * sn + cy[i] * c;
        if (sx < minX) minX = sx;
        if (sx > maxX) maxX = sx;
        if (sy < minY) minY = sy;
        if (sy > maxY) maxY = sy;
    }
    const int left = std::max(0, static_cast<int>(std::floor(minX)));
    const int top = std::max(0, static_cast<int>(std::floor(minY)));
    const int right = std::min(s->width, static_cast<int>(std::ceil(maxX)) + 1);
    const int bottom = std::min(s->height, static_cast<int>(std::ceil(maxY)) + 1);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
            const double tx = dx * c - dy * sn;
            const double ty = dx * sn + dy * c;
            if (tx >= x0 && tx < x1 && ty >= y0 && ty < y1) WritePixel(s, x, y, pixel);
        }
}

void BlitMono(Surface* s, const GlyphImage& g, int left, int top, uint32_t pixel) {
    for (int row = 0; row < g.rows; ++row) {
        const int y = top + row;
        if (y < 0 || y >= s->height) continue;
        const uint8_t* bits = g.bits + static_cast<ptrdiff_t>(row) * g.pitch;
        for (int col = 0; col < g.width; ++col) {
            const int x = left + col;
            if (x < 0 || x >= s->width) continue;
            if (bits[col >> 3] & (0x80 >> (col & 7))) WritePixel(s, x, y, pixel);
        }
    }
}

}  // namespace

namespace {
// The preparer's job: the libraries set up and the asked-for faces opened.
void OpenPreparedFaces() {
    for (int i = 0; i < preparedCount; ++i) FindFace(preparedFaces[i]);
    ReportMissingFaces();
    ReportStandIns();
}
}  // namespace

void PrepareFaces(const char* const* faceNames, int count, uint8_t charSet) {
    FinishPreparingFaces();
    if (library || libraryTried || !faceNames) return;
    preparedCount = 0;
    for (int i = 0; i < count && preparedCount < kPreparedMax; ++i) {
        if (!faceNames[i]) continue;
        FontDesc& d = preparedFaces[preparedCount++];
        d = FontDesc{};
        std::snprintf(d.faceName, sizeof d.faceName, "%s", faceNames[i]);
        d.charSet = charSet;
    }
    // Registered here, on the program's own thread, before the preparer can
    // make the libraries: the clean-up at exit joins it first.
    RegisterCloseAtExit();
    StartLoader(&preparer, OpenPreparedFaces);
}

void FinishPreparingFaces() { AwaitLoader(&preparer); }

Font* MakeFont(const FontDesc& desc) {
    FinishPreparingFaces();
    Font* font = nullptr;
    for (Font& f : fonts)
        if (!f.inUse) {
            font = &f;
            break;
        }
    if (!font) return nullptr;
    const int face = FindFace(desc);
    ReportMissingFaces();
    ReportStandIns();
    if (face < 0) return nullptr;
    font->inUse = true;
    font->desc = desc;
    font->face = face;
    return font;
}

void DeleteFont(Font* font) {
    if (font) *font = Font{};
}

const char* FontFilePath(const Font* font) {
    return font && font->inUse ? faces[font->face].path : "";
}

const char* FontFamilyName(const Font* font) {
    if (!font || !font->inUse || !faces[font->face].face->family_name) return "";
    return faces[font->face].face->family_name;
}

bool MeasureText(const Font* font, const char* text, int length, int* width, int* height) {
    if (!font || !font->inUse || !text || length < 0) return false;
    const CellMetrics m = MetricsOf(*font);
    const int count = Decode(text, length);
    int w = 0;
    for (int i = 0; i < count; ++i) {
        const GlyphImage g = GlyphOf(*font, codePoints[i]);
        if (g.drawable) w += g.advance;
    }
    if (width) *width = w;
    if (height) *height = m.cellHeight;
    return true;
}

bool WriteText(DeviceContext* dc, const TextStyle& style, int x, int y, const char* text, int length) {
    const Font* font = style.font;
    if (!dc || !dc->surface || !dc->surface->pixels || !font || !font->inUse || !text || length < 0)
        return false;
    Surface* s = dc->surface;
    const FontDesc& desc = font->desc;
    const CellMetrics m = MetricsOf(*font);
    const int count = Decode(text, length);
    const double angle = desc.escapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(angle), sn = std::sin(angle);
    const uint32_t ink = ColorToPixelValue(s, style.textColor);

    // The cells first, so that the glyphs are drawn over the background.
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const GlyphImage g = GlyphOf(*font, codePoints[i]);
        if (g.drawable) total += g.advance;
    }
    if (!style.transparent)
        FillTextRect(s, x, y, c, sn, 0, 0, total, m.cellHeight, ColorToPixelValue(s, style.backgroundColor));

    int pen = 0;  // along the baseline, in whole pixels
    for (int i = 0; i < count; ++i) {
        const GlyphImage g = GlyphOf(*font, codePoints[i]);
        if (!g.drawable) continue;
        // The glyph's origin: `pen` along the baseline, `ascent` below the top.
        const double gx = x + pen * c + m.ascent * sn;
        const double gy = y - pen * sn + m.ascent * c;
        const int ox = static_cast<int>(std::lround(gx));
        const int oy = static_cast<int>(std::lround(gy));
        BlitMono(s, g, ox + g.left, oy - g.top, ink);
        pen += g.advance;
    }

    if (desc.underline)
        FillTextRect(s, x, y, c, sn, 0, m.underlineTop, total, m.underlineTop + m.underlineThickness, ink);
    return true;
}

}  // namespace pf
