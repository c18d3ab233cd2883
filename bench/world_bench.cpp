// The scenery, small enemies and boss debris that every stage frame draws and
// moves whatever is on the field, and one whole stage frame during the boss
// fight, on the headless backend with the generated data folder.
#include <benchmark/benchmark.h>

#include "engine/el.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/items.h"
#include "game/timelines.h"
#include "platform/headless/headless.h"

namespace {

// A started program in the first stage, its boss holding on the field.  Other
// benchmarks start the program afresh (the backend's reset hook says so), so
// the stage is set up again after any of them.
bool stageReady = false;
void ForgetStage() { stageReady = false; }

void SetUpStage() {
    static bool hooked = false;
    if (!hooked) {
        pf::headless::RegisterResetHook(ForgetStage);
        hooked = true;
    }
    if (stageReady) return;
    pf::headless::StartProgram();
    stageReady = true;  // after the reset the start-up ran
    pf::headless::RunFrame();
    StartNewGame();
    playMode = 1;
    noDeath = 1;
    scene = 2;
    prevScene = 0;
    pf::headless::RunFrame();
}

void HoldTheStage() {
    frameTime = 1.0f / 60;
    stageClock = 1800;
    boss1.entranceClock = 150;
    boss1.x = fieldLeft - 40.0f;
    boss1.y = 0;
    boss1.hitPoints = 1015;  // on the field, attacks not started
}

void BM_Stage1Backgrounds(benchmark::State& state) {
    SetUpStage();
    HoldTheStage();
    for (auto _ : state) {
        DrawBaseLayer();
        UpdateStarfield(80, 80);
        DrawStage1MidLayer();
        DrawStage1TopLayer();
        DrawHomeBase();
    }
}
BENCHMARK(BM_Stage1Backgrounds)->Unit(benchmark::kMicrosecond);

void BM_Boss1DebrisAndWreck(benchmark::State& state) {
    SetUpStage();
    HoldTheStage();
    for (auto _ : state) {
        DrawBoss1DebrisA();
        MoveBoss1DebrisA();
        DrawBoss1DebrisB();
        MoveBoss1DebrisB();
        DrawBoss1WreckFragments();
        MoveBoss1WreckFragments();
    }
}
BENCHMARK(BM_Boss1DebrisAndWreck)->Unit(benchmark::kMicrosecond);

void BM_Stage1EnemiesAndCoins(benchmark::State& state) {
    SetUpStage();
    HoldTheStage();
    for (auto _ : state) {
        for (int i = 0; i < 15; ++i) {
            if (!enemies[i].active) SpawnEnemy(i, 80);
        }
        MoveAndDrawStage1Enemies();
        for (int i = 0; i < 15; ++i) {
            DrawEnemyCoin(i);
            MoveEnemyCoin(i);
        }
        DrawStage1Coins();
        MoveStage1Coins();
    }
}
BENCHMARK(BM_Stage1EnemiesAndCoins)->Unit(benchmark::kMicrosecond);

void BM_Stage1BossFrame(benchmark::State& state) {
    SetUpStage();
    for (auto _ : state) {
        HoldTheStage();
        pf::headless::RunFrame();
    }
}
BENCHMARK(BM_Stage1BossFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
