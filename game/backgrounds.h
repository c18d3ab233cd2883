// The scenery under the action: five scrolling background layers, the star
// field and the first stage's home base.
#pragma once

struct BackgroundTile {
    float x, y;  // top-left corner of one 360 x 480 picture
};

inline constexpr int kLayerTileCount = 5000;
inline constexpr int kTileHeight = 480;
extern BackgroundTile baseLayer[kLayerTileCount];
extern BackgroundTile stage1MidLayer[kLayerTileCount];
extern BackgroundTile stage1TopLayer[kLayerTileCount];
extern BackgroundTile stage2MidLayer[kLayerTileCount];
extern BackgroundTile stage2TopLayer[kLayerTileCount];

struct Star {
    int kind;         // 0..6, cell of the star strip
    float x, y;       // top-left corner
    float fallSpeed;  // pixels per second
};

inline constexpr int kStarCount = 100;
extern Star stars[kStarCount];

struct HomeBase {
    float x, y;
};
extern HomeBase homeBase;

void DrawBaseLayer();
void DrawStage1MidLayer();
void DrawStage1TopLayer();
void DrawStage2MidLayer();
void DrawStage2TopLayer();
void UpdateStarfield(int range, int base);
void DrawHomeBase();

// Reset helpers: stack every layer from the bottom of the screen and put the
// home base under the start position (the game reset); scatter the stars with
// four draws each, kind, x, y, fall speed (the play-state reset).
void StackBackgroundLayers();
void PlaceHomeBase();
void ScatterStars();
