// The two stage bosses: the fly-by and entrance windows, the movement windows,
// the damage blasts, the pictures by hit points, the smoke, the defeat with its
// scene switch, and the wreck fragments and debris tables.
#include "game/bosses.h"

#include "engine/el.h"
#include "game/assets.h"
#include "game/game.h"

BossRecord boss1, boss2, boss3, boss4, boss5;
FlyByPicture boss1FlyBy, boss2FlyBy;
BossBlast bigBlasts[kBigBlastCount];
BossBlast boss1SmallBlasts[kSmallBlastCount];
BossBlast boss2BigBlasts[kBigBlastCount];
BossBlast boss2SmallBlasts[kSmallBlastCount];
DebrisPoint boss1WreckRows[kWreckRowCount][kWreckRowPoints];
DebrisPoint boss2WreckRows[kWreckRowCount][kWreckRowPoints];
DebrisPoint boss3WreckRows[kWreckRowCount][kWreckRowPoints];
DebrisPoint boss4WreckRows[kWreckRowCount][kWreckRowPoints];
DebrisPoint boss5WreckRows[kWreckRowCount][kWreckRowPoints];
DebrisPoint boss1DebrisA[kDebrisTablePoints];
DebrisPoint boss1DebrisB[kDebrisTablePoints];
DebrisPoint boss2DebrisA[kDebrisTablePoints];
DebrisPoint boss2DebrisB[kDebrisTablePoints];

namespace {

// ---------------------------------------------------------------- entrance and movement

enum class Step {
    FlyByStart,  // blit the fly-by, then put it at (fieldLeft + a, screenHeight) rising at b px/s
    FlyByRise,   // blit the fly-by, then x = fieldLeft + a and let it rise; park it above -480
    Place,       // boss at (fieldLeft + a, b)
    Move,        // x += a, y += b pixels per second
};

// One window of the entrance clock: applied while lo <= c <= hi (lo itself
// excluded where loOpen is set).  A gap between two windows does nothing.
struct EntranceWindow {
    float lo;
    int loOpen;
    float hi;
    Step step;
    float a, b;
};

constexpr EntranceWindow kBoss1Windows[] = {
    {0, 0, 20, Step::FlyByStart, -60, 400},
    {21, 1, 59, Step::FlyByRise, -60, 0},
    {60, 1, 90, Step::Place, -40, -360},
    {91, 0, 135, Step::Move, 0, 80},
    {135, 0, 162, Step::Place, -40, 0},
    {162, 0, 171, Step::Move, 80, 0},
    {172, 0, 190, Step::Move, -80, 0},
    {191, 0, 200, Step::Move, 80, 0},
    {201, 0, 210, Step::Move, 100, 50},
    {211, 0, 220, Step::Move, -100, -50},
    {221, 0, 230, Step::Move, -100, 50},
    {231, 0, 240, Step::Move, 100, -50},
};

constexpr EntranceWindow kBoss2Windows[] = {
    {0, 0, 13, Step::FlyByStart, -70, 500},
    {14, 1, 59, Step::FlyByRise, -70, 0},
    {60, 1, 90, Step::Place, -70, -400},
    {91, 0, 135, Step::Move, 0, 93},
    {135, 0, 162, Step::Place, -70, 0},
    {162, 0, 171, Step::Move, 80, 0},
    {172, 0, 190, Step::Move, -80, 0},
    {191, 0, 200, Step::Move, 80, 0},
    {201, 0, 210, Step::Move, 100, 0},
    {211, 0, 220, Step::Move, -100, 0},
    {221, 0, 230, Step::Move, -100, 0},
    {231, 0, 240, Step::Move, 100, 0},
    {241, 0, 250, Step::Place, -70, 0},
    {251, 0, 270, Step::Move, 100, 0},
    {271, 0, 290, Step::Move, -100, 0},
    {291, 0, 310, Step::Move, -100, 0},
    {311, 0, 330, Step::Move, 100, 0},
};

constexpr float kFlyByGone = -480;

struct BossEntrance {
    BossRecord* boss;
    FlyByPicture* flyBy;
    int* flyByPicture;
    int flyByWidth, flyByHeight;
    const EntranceWindow* windows;
    int windowCount;
    float wrapAt, wrapTo;  // once the clock reaches wrapAt it goes back to wrapTo
};

const BossEntrance kBoss1Entrance = {&boss1, &boss1FlyBy, &BOS111, 480, 480, kBoss1Windows,
                                     static_cast<int>(sizeof(kBoss1Windows) / sizeof(kBoss1Windows[0])),
                                     160, 138};
const BossEntrance kBoss2Entrance = {&boss2, &boss2FlyBy, &BOSS71, 500, 400, kBoss2Windows,
                                     static_cast<int>(sizeof(kBoss2Windows) / sizeof(kBoss2Windows[0])),
                                     331, 145};

void ApplyEntranceStep(const BossEntrance& e, const EntranceWindow& w) {
    BossRecord& boss = *e.boss;
    FlyByPicture& fly = *e.flyBy;
    switch (w.step) {
    case Step::FlyByStart:
        elDraw::Blit(static_cast<int>(fly.x), static_cast<int>(fly.y), *e.flyByPicture, 0, 0, e.flyByWidth,
                     e.flyByHeight);
        fly.x = fieldLeft + w.a;
        fly.y = static_cast<float>(screenHeight);
        fly.riseSpeed = w.b;
        break;
    case Step::FlyByRise:
        elDraw::Blit(static_cast<int>(fly.x), static_cast<int>(fly.y), *e.flyByPicture, 0, 0, e.flyByWidth,
                     e.flyByHeight);
        fly.x = fieldLeft + w.a;
        fly.y -= fly.riseSpeed * frameTime;
        if (fly.y < kFlyByGone) {
            fly.x = kRecordParkX;
            fly.y = kRecordParkY;
            fly.riseSpeed = 0;
        }
        break;
    case Step::Place:
        boss.x = fieldLeft + w.a;
        boss.y = w.b;
        break;
    case Step::Move:
        boss.x += w.a * frameTime;
        boss.y += w.b * frameTime;
        break;
    }
}

void MoveBoss(const BossEntrance& e) {
    BossRecord& boss = *e.boss;
    boss.entranceClock += 10 * frameTime;
    const float c = boss.entranceClock;
    for (int k = 0; k < e.windowCount; ++k) {
        const EntranceWindow& w = e.windows[k];
        const bool aboveLo = w.loOpen ? c > w.lo : c >= w.lo;
        if (aboveLo && c <= w.hi) ApplyEntranceStep(e, w);
    }
    if (boss.entranceClock >= e.wrapAt) boss.entranceClock = e.wrapTo;
}

// ---------------------------------------------------------------- drawing

constexpr int kBigBlastCell = 160;
constexpr int kSmallBlastCell = 60;
constexpr int kSmokeCell = 80;
constexpr int kSmokeDrift = 28;  // pixels per smoke frame

// A band of hit points (lo, hi]: lo excluded, hi included.
struct HitPointBand {
    float lo, hi;
};

constexpr HitPointBand kDamageBlastBands[] = {{470, 530}, {270, 330}, {120, 180}};

bool InBand(float hp, const HitPointBand& b) { return hp > b.lo && hp <= b.hi; }

void DrawBigBlastCell(BossBlast& b) {
    const int left = kBigBlastCell * b.frame;
    elDraw::Blit(static_cast<int>(b.x), static_cast<int>(b.y), BBAK1B, left, 0, left + kBigBlastCell,
                 kBigBlastCell);
    ++b.frame;
    if (b.frame > 3) b.frame = 0;
}

void DrawSmallBlastCell(BossBlast& b) {
    const int left = kSmallBlastCell * b.frame;
    elDraw::Blit(static_cast<int>(b.x), static_cast<int>(b.y), ZBAK1B, left, 0, left + kSmallBlastCell,
                 kSmallBlastCell);
    ++b.frame;
    if (b.frame > 9) b.frame = 0;
}

// The blasts that flicker over random places of a damaged boss on every frame
// of a damage band; both bosses share the first boss's table and offsets.
void DrawDamageBlasts(const BossRecord& boss) {
    bool damaged = false;
    for (const HitPointBand& b : kDamageBlastBands) damaged = damaged || InBand(boss.hitPoints, b);
    if (!damaged) return;
    for (BossBlast& b : bigBlasts) {
        DrawBigBlastCell(b);
        b.x = boss.x + Random() % 440 - 100;
        b.y = boss.y + Random() % 360 - 100;
        elSound::Play(BOM, -1);
    }
}

// Smoke puffs: the first pair while the hit points lie in (0, 90], the second
// pair also in (0, 70]; they drift down 28 pixels a frame through ten cells.
struct SmokeLayout {
    int x1, x2, y12;  // the (0, 90] pair
    int x3, x4, y34;  // the (0, 70] pair
};

constexpr SmokeLayout kBoss1Smoke = {140, 220, 50, 60, 300, 100};
constexpr SmokeLayout kBoss2Smoke = {150, 270, 70, 90, 330, 0};

void DrawSmoke(BossRecord& boss, const SmokeLayout& s) {
    const int x = static_cast<int>(boss.x);
    const int y = static_cast<int>(boss.y);
    const int f = boss.smokeFrame;
    const int left = kSmokeCell * f;
    if (InBand(boss.hitPoints, {0, 90})) {
        elDraw::Blit(x + s.x1, y + s.y12 + kSmokeDrift * f, ZBAK3B, left, 0, left + kSmokeCell, kSmokeCell);
        elDraw::Blit(x + s.x2, y + s.y12 + kSmokeDrift * f, ZBAK3B, left, 0, left + kSmokeCell, kSmokeCell);
    }
    if (InBand(boss.hitPoints, {0, 70})) {
        elDraw::Blit(x + s.x3, y + s.y34 + kSmokeDrift * f, ZBAK3B, left, 0, left + kSmokeCell, kSmokeCell);
        elDraw::Blit(x + s.x4, y + s.y34 + kSmokeDrift * f, ZBAK3B, left, 0, left + kSmokeCell, kSmokeCell);
    }
    ++boss.smokeFrame;
    if (boss.smokeFrame > 9) boss.smokeFrame = 0;
}

// The second boss's picture by hit points, (lo, hi]; none outside (-100, 1000].
struct DamagePicture {
    HitPointBand band;
    int* picture;
};

const DamagePicture kBoss2Pictures[] = {
    {{500, 1000}, &BOSS71},
    {{300, 500}, &BOSS71_1},
    {{150, 300}, &BOSS71_2},
    {{-100, 150}, &BOSS71_3},
};
constexpr int kBoss2PictureCount = sizeof(kBoss2Pictures) / sizeof(kBoss2Pictures[0]);

// ---------------------------------------------------------------- defeat

struct BossDefeat {
    BossRecord* boss;
    BossBlast* big;
    BossBlast* small;
    int across;  // random range of the blasts across the boss
    int down;    // random range down the boss
    int nextScene;
    int transitionSteps;
};

const BossDefeat kBoss1Defeat = {&boss1, bigBlasts, boss1SmallBlasts, 440, 360, 3, 30};
const BossDefeat kBoss2Defeat = {&boss2, boss2BigBlasts, boss2SmallBlasts, 500, 350, 4, 60};

constexpr float kDefeatLength = 70;  // 7 s at 10 per second

void RunDefeat(const BossDefeat& d) {
    BossRecord& boss = *d.boss;
    if (boss.hitPoints > 0) return;
    for (int k = 0; k < kBigBlastCount; ++k) {
        BossBlast& b = d.big[k];
        DrawBigBlastCell(b);
        b.x = boss.x + Random() % d.across - 100;
        b.y = boss.y + Random() % d.down;
    }
    for (int k = 0; k < kSmallBlastCount; ++k) {
        BossBlast& b = d.small[k];
        DrawSmallBlastCell(b);
        b.x = boss.x + Random() % d.across - 40;
        b.y = boss.y + Random() % d.down;
    }
    elSound::Play(BOM, -1);
    boss.defeatTimer += 10 * frameTime;
    if (boss.defeatTimer > kDefeatLength) {
        // Lives, score and the ship's position carry over: only the play state
        // and the stage entities start afresh.
        ResetPlayState();
        ResetStageEntities();
        SwitchScene(d.nextScene, d.transitionSteps);
    }
}

// ---------------------------------------------------------------- wreck fragments and debris

constexpr int kFragmentSize = 14;
constexpr int kLaserMuzzleX = 23;
constexpr int kWreckMargin = 40;
constexpr int kDebrisMargin = 80;
constexpr float kFallDepth = 320;

void FreePoint(DebrisPoint& p) {
    p.x = kFreeDebrisX;
    p.y = kFreeDebrisY;
    p.active = 0;
}

// Jitter with a downward drift of 4 pixels a frame on average; a point is freed
// once it has fallen past the boss's y + 320 + a random margin.  Every visit
// costs the margin's draw, free or not.
void MovePoints(DebrisPoint* points, int count, const BossRecord& boss, int margin) {
    for (int k = 0; k < count; ++k) {
        DebrisPoint& p = points[k];
        if (p.active) {
            const int right = Random() % 5;
            const int left = Random() % 5;
            p.x += static_cast<float>(right - left);
            const int down = Random() % 20;
            const int up = Random() % 12;
            p.y += static_cast<float>(down - up);
        }
        if (p.y >= boss.y + kFallDepth + Random() % margin) FreePoint(p);
    }
}

// Every point is drawn, active or not: a free one lies outside the clip.
void DrawPoints(const DebrisPoint* points, int count) {
    for (int k = 0; k < count; ++k) {
        elDraw::Blit(static_cast<int>(points[k].x), static_cast<int>(points[k].y), HAHEN2, 0, 0,
                     kFragmentSize, kFragmentSize);
    }
}

// On a curved-laser hit every row whose points are free takes the position of
// its own laser, whatever laser hit; a row still in flight keeps its points.
void PlaceWreck(DebrisPoint (&rows)[kWreckRowCount][kWreckRowPoints]) {
    for (int k = 0; k < kWreckRowCount; ++k) {
        for (DebrisPoint& p : rows[k]) {
            if (p.active) continue;
            p.active = 1;
            p.x = static_cast<float>(curvedLasers[k].x + kLaserMuzzleX);
            p.y = static_cast<float>(curvedLasers[k].y);
        }
    }
}

constexpr int kWreckPointCount = kWreckRowCount * kWreckRowPoints;

void ParkBlasts(BossBlast* blasts, int count) {
    for (int k = 0; k < count; ++k) blasts[k] = {0, kRecordParkX, kRecordParkY};
}

void ParkBoss(BossRecord& boss, float hitPoints) {
    boss = BossRecord{};
    boss.x = kRecordParkX;
    boss.y = kRecordParkY;
    boss.hitPoints = hitPoints;
}

void FreePoints(DebrisPoint* points, int count) {
    for (int k = 0; k < count; ++k) FreePoint(points[k]);
}

}  // namespace

void MoveBoss1() { MoveBoss(kBoss1Entrance); }
void MoveBoss2() { MoveBoss(kBoss2Entrance); }

void DrawBoss1() {
    DrawDamageBlasts(boss1);
    elDraw::Blit(static_cast<int>(boss1.x), static_cast<int>(boss1.y), BOSS11, 0, 0, 440, 360);
    boss1.hitFlag = 0;
    DrawSmoke(boss1, kBoss1Smoke);
    RunBoss1Defeat();
}

int Boss2DamageState(float hitPoints) {
    for (int k = 0; k < kBoss2PictureCount; ++k) {
        if (InBand(hitPoints, kBoss2Pictures[k].band)) return k;
    }
    return -1;
}

void DrawBoss2() {
    DrawDamageBlasts(boss2);
    const int state = Boss2DamageState(boss2.hitPoints);
    if (state >= 0) {
        elDraw::Blit(static_cast<int>(boss2.x), static_cast<int>(boss2.y), *kBoss2Pictures[state].picture, 0,
                     0, 500, 400);
    }
    DrawSmoke(boss2, kBoss2Smoke);
    RunBoss2Defeat();
}

void RunBoss1Defeat() { RunDefeat(kBoss1Defeat); }
void RunBoss2Defeat() { RunDefeat(kBoss2Defeat); }

void DrawBoss1DebrisA() { DrawPoints(boss1DebrisA, kDebrisTablePoints); }
void MoveBoss1DebrisA() { MovePoints(boss1DebrisA, kDebrisTablePoints, boss1, kDebrisMargin); }
void DrawBoss1DebrisB() { DrawPoints(boss1DebrisB, kDebrisTablePoints); }
void MoveBoss1DebrisB() { MovePoints(boss1DebrisB, kDebrisTablePoints, boss1, kDebrisMargin); }
void DrawBoss1WreckFragments() { DrawPoints(&boss1WreckRows[0][0], kWreckPointCount); }
void MoveBoss1WreckFragments() { MovePoints(&boss1WreckRows[0][0], kWreckPointCount, boss1, kWreckMargin); }

void DrawBoss2DebrisA() { DrawPoints(boss2DebrisA, kDebrisTablePoints); }
void MoveBoss2DebrisA() { MovePoints(boss2DebrisA, kDebrisTablePoints, boss2, kDebrisMargin); }
void DrawBoss2DebrisB() { DrawPoints(boss2DebrisB, kDebrisTablePoints); }
void MoveBoss2DebrisB() { MovePoints(boss2DebrisB, kDebrisTablePoints, boss2, kDebrisMargin); }
void DrawBoss2WreckFragments() { DrawPoints(&boss2WreckRows[0][0], kWreckPointCount); }
void MoveBoss2WreckFragments() { MovePoints(&boss2WreckRows[0][0], kWreckPointCount, boss2, kWreckMargin); }

void PlaceBoss1WreckFragments() { PlaceWreck(boss1WreckRows); }
void PlaceBoss2WreckFragments() { PlaceWreck(boss2WreckRows); }
void PlaceBoss3WreckFragments() { PlaceWreck(boss3WreckRows); }
void PlaceBoss4WreckFragments() { PlaceWreck(boss4WreckRows); }
void PlaceBoss5WreckFragments() { PlaceWreck(boss5WreckRows); }

void ParkBossesAndBlasts() {
    boss1FlyBy = {kRecordParkX, kRecordParkY, 0};
    boss2FlyBy = {kRecordParkX, kRecordParkY, 0};
    ParkBoss(boss1, 1020);
    ParkBoss(boss2, 1000);
    ParkBoss(boss3, 1500);
    ParkBoss(boss4, 1000);
    ParkBoss(boss5, 1000);
    ParkBlasts(bigBlasts, kBigBlastCount);
    ParkBlasts(boss1SmallBlasts, kSmallBlastCount);
    ParkBlasts(boss2BigBlasts, kBigBlastCount);
    ParkBlasts(boss2SmallBlasts, kSmallBlastCount);
}

void FreeBossDebris() {
    FreePoints(boss1DebrisA, kDebrisTablePoints);
    FreePoints(boss1DebrisB, kDebrisTablePoints);
    FreePoints(&boss1WreckRows[0][0], kWreckPointCount);
    FreePoints(boss2DebrisA, kDebrisTablePoints);
    FreePoints(boss2DebrisB, kDebrisTablePoints);
    FreePoints(&boss2WreckRows[0][0], kWreckPointCount);
}
