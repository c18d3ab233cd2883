// The scrolling background layers with their speed profiles, the star field
// and the first stage's home base.
#include "game/backgrounds.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"

BackgroundTile baseLayer[kLayerTileCount];
BackgroundTile stage1MidLayer[kLayerTileCount];
BackgroundTile stage1TopLayer[kLayerTileCount];
BackgroundTile stage2MidLayer[kLayerTileCount];
BackgroundTile stage2TopLayer[kLayerTileCount];
Star stars[kStarCount];
HomeBase homeBase;

namespace {

constexpr int kTileWidth = 360;
constexpr float kAbove = 1e30f;  // "and above"

// A band of a layer's speed profile: while lo <= stageClock <= hi the layer
// moves at speed px/s.  Both ends are inclusive, so on a value where two bands
// meet (such as exactly 500) both apply in that frame.
struct SpeedBand {
    float lo, hi;
    float speed;
};

constexpr SpeedBand kBaseLayerBands[] = {
    {0, 500, 150},    {500, 530, 200},  {530, 560, 300},    {560, 590, 400},   {590, 620, 300},
    {620, 650, 400},  {650, 1000, 250}, {1000, 1150, 200},  {1150, kAbove, 150},
};

constexpr SpeedBand kStage1MidLayerBands[] = {
    {0, 500, 140},    {500, 530, 150},  {530, 560, 250},    {560, 590, 350},   {590, 620, 450},
    {620, 650, 550},  {650, 1000, 650}, {1000, 1150, 300},  {1150, kAbove, 150},
};

constexpr SpeedBand kStage2MidLayerBands[] = {
    {0, 400, 180},    {400, 450, 200},  {450, 500, 250},    {500, 550, 320},   {550, 600, 390},
    {600, 650, 450},  {650, 1000, 400}, {1000, 1150, 360},  {1150, kAbove, 240},
};

constexpr SpeedBand kStage1TopLayerBands[] = {{-kAbove, kAbove, 130}};
constexpr SpeedBand kStage2TopLayerBands[] = {{-kAbove, kAbove, 100}};

constexpr int kMaxBandsAtOnce = 4;

// Blits every tile, puts it on the field's left edge and scrolls it once by
// every band that holds the clock, one band after the other.
template <int N>
void DrawLayer(BackgroundTile (&layer)[kLayerTileCount], int picture, const SpeedBand (&bands)[N],
               bool additive) {
    float steps[kMaxBandsAtOnce];
    int stepCount = 0;
    for (const SpeedBand& b : bands) {
        if (stageClock >= b.lo && stageClock <= b.hi && stepCount < kMaxBandsAtOnce) {
            steps[stepCount++] = b.speed * frameTime;
        }
    }
    for (BackgroundTile& t : layer) {
        const int x = static_cast<int>(t.x);
        const int y = static_cast<int>(t.y);
        if (additive) {
            elDraw::BlitAdd(x, y, picture, 0, 0, kTileWidth, kTileHeight);
        } else {
            elDraw::Blit(x, y, picture, 0, 0, kTileWidth, kTileHeight);
        }
        t.x = fieldLeft;
        for (int k = 0; k < stepCount; ++k) t.y += steps[k];
    }
}

// The star strip in MYMY: cell k is 3 x 10 pixels at (139 + 3k, 70).
constexpr int kStarLeft = 139;
constexpr int kStarTop = 70;
constexpr int kStarWidth = 3;
constexpr int kStarHeight = 10;

constexpr int kHomeBaseSize = 360;
constexpr float kHomeBaseSpeed = 150;
constexpr float kHomeBaseStart = 140;
constexpr float kHomeBaseStop = 1000;
constexpr float kHomeBaseGone = 650;  // the same in every display profile

}  // namespace

void DrawBaseLayer() { DrawLayer(baseLayer, BBACK8S, kBaseLayerBands, additiveBackground == 1); }
void DrawStage1MidLayer() { DrawLayer(stage1MidLayer, BBACK3S, kStage1MidLayerBands, false); }
void DrawStage1TopLayer() { DrawLayer(stage1TopLayer, BBACK1S, kStage1TopLayerBands, false); }
void DrawStage2MidLayer() { DrawLayer(stage2MidLayer, BBACK4S, kStage2MidLayerBands, false); }
void DrawStage2TopLayer() { DrawLayer(stage2TopLayer, BBACK2S, kStage2TopLayerBands, false); }

void UpdateStarfield(int range, int base) {
    for (Star& s : stars) {
        const int left = kStarLeft + kStarWidth * s.kind;
        elDraw::Blit(static_cast<int>(s.x), static_cast<int>(s.y), MYMY, left, kStarTop, left + kStarWidth,
                     kStarTop + kStarHeight);
        s.y += s.fallSpeed * frameTime;
        if (s.y > screenHeight) {
            s.kind = Random() % 7;
            s.x = static_cast<float>(Random() % 640);
            s.y = static_cast<float>(-(Random() % 50));
            s.fallSpeed = static_cast<float>(Random() % range + base);
        }
    }
}

void DrawHomeBase() {
    elDraw::Blit(static_cast<int>(homeBase.x), static_cast<int>(homeBase.y), Kiti01, 0, 0, kHomeBaseSize,
                 kHomeBaseSize);
    homeBase.x = fieldLeft;
    if (stageClock >= kHomeBaseStart && stageClock <= kHomeBaseStop) homeBase.y += kHomeBaseSpeed * frameTime;
    if (homeBase.y > kHomeBaseGone) {
        homeBase.x = -100;
        homeBase.y = kRecordParkY;
    }
}

void StackBackgroundLayers() {
    for (int i = 0; i < kLayerTileCount; ++i) {
        const float y = static_cast<float>((screenHeight - kTileHeight) - kTileHeight * i);
        const float x = static_cast<float>(fieldLeft - 40);
        stage1TopLayer[i] = {x, y};
        stage2TopLayer[i] = {x, y};
        stage1MidLayer[i] = {x, y};
        stage2MidLayer[i] = {x, y};
        baseLayer[i] = {-500.0f, y};
    }
}

void PlaceHomeBase() {
    homeBase.x = static_cast<float>(fieldLeft - 40);
    homeBase.y = static_cast<float>(screenHeight - 360);
}

void ScatterStars() {
    for (Star& s : stars) {
        s.kind = Random() % 7;
        s.x = static_cast<float>(Random() % 1240 - 400);
        s.y = static_cast<float>(Random() % 480);
        s.fallSpeed = static_cast<float>(Random() % 100 + 100);
    }
}
