// The data-folder generator: the table of pictures and the routines that
// draw them, the two sound effects and the two pieces of music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace ag {

// One picture of the data folder: where it goes, its size, and the routine
// (with its variant) that draws it.
using DrawFn = void (*)(Canvas&, int);
struct PictureRow {
    const char* path;
    int w;
    int h;
    DrawFn draw;
    int variant;
};
extern const PictureRow kPictures[];
extern const int kPictureRowCount;

// ---- shots, explosions, items (art_shots.cpp)
void DrawOrbStrip(Canvas& c, int style);
void DrawOrbCells(Canvas& c, int style);
void DrawChainLink(Canvas& c, int style);
void DrawBeamPiece(Canvas& c, int style);
void DrawTwinShot(Canvas& c, int style);
void DrawMainShot(Canvas& c, int style);
void DrawSixWayStrip(Canvas& c, int style);
void DrawMuzzleFlash(Canvas& c, int style);
void DrawLaserDot(Canvas& c, int style);
void DrawBlastStrip(Canvas& c, int style);
void DrawDeathPieces(Canvas& c, int style);
void DrawCoin(Canvas& c, int style);
void DrawCoinBurst(Canvas& c, int style);
void DrawPowerUp(Canvas& c, int style);
void DrawBomb(Canvas& c, int style);
void DrawFragment(Canvas& c, int style);
void DrawEngineFlames(Canvas& c, int style);
void DrawSideBeam(Canvas& c, int style);
void DrawHomingMissile(Canvas& c, int style);

// ---- ship, enemies, bosses (art_craft.cpp)
void DrawShipStrip(Canvas& c, int style);
void DrawShipCell(Canvas& c, int style);
void DrawShipFlame(Canvas& c, int style);
void DrawOptionPod(Canvas& c, int style);
void DrawBeamPanel(Canvas& c, int style);
void DrawEnemy(Canvas& c, int style);
void DrawBoss1(Canvas& c, int style);
void DrawBoss2(Canvas& c, int style);
void DrawFlyBy(Canvas& c, int style);
void DrawShipAt(Canvas& c, float ox, float oy, float s, float bank, int palette);

// ---- text pictures, backgrounds, title and credits (art_screens.cpp)
void DrawDigitStrip(Canvas& c, int style);
void DrawPanelParts(Canvas& c, int style);
void DrawBanner(Canvas& c, int style);
void DrawLayer(Canvas& c, int style);
void DrawHomeBase(Canvas& c, int style);
void DrawTitle(Canvas& c, int style);
void DrawCredits(Canvas& c, int style);

// ---- sound and music (sounds.cpp, music.cpp)
std::vector<uint8_t> MakeShotWave();
std::vector<uint8_t> MakeBombWave();
std::vector<uint8_t> MakeStageTheme();
std::vector<uint8_t> MakeEndingTheme();

// Writes the whole data folder under `root`; false (with a message on
// stderr) when a file cannot be written.
bool WriteDataFolder(const std::string& root);

}  // namespace ag
