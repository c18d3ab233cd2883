// The heaviest stage frame: the second boss at gameLevel 3 with the patterns
// of every one of its windows armed at once, every small enemy and every
// debris point live, composed on the 800 x 600 16-bit back buffer and
// presented through the headless backend.  The target is 1 ms per frame.
//
// The frame is the real one (the main loop's pass: the stage handler, its
// movers, draws, timeline, collision pass and the present); before each
// measured frame, outside the timing, the tables are filled up again so that
// every frame is as heavy as the first.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "platform/platform.h"
#include "shots/patterns.h"

namespace {

using PatternCall = void (*)();

// The patterns of all thirty windows of the second boss's timeline.
const PatternCall kBoss2Patterns[] = {
    ScheduleBoss2Spread01, ScheduleBoss2Spread02, ScheduleBoss2Spread03, ScheduleBoss2Spread04,
    ScheduleBoss2Spread05, ArmBoss2Chain01, ArmBoss2Chain02, ArmBoss2LineVolley01, ArmBoss2LineVolley02,
    ArmBoss2LineVolley03, ArmBoss2LineVolley04, ArmBoss2LineVolley05, ArmBoss2LineVolley06,
    ArmBoss2LineVolley07, ArmBoss2LineVolley08, ArmBoss2LineVolley09, ArmBoss2LineVolley10,
    ArmBoss2LineVolley11, ArmBoss2LineVolley12, ScheduleBoss2Ring01, ScheduleBoss2Ring02,
    ScheduleBoss2Pair01, ScheduleBoss2Pair02, ScheduleBoss2Row01, ScheduleBoss2Row02,
    ScheduleBoss2AimedFan01, ScheduleBoss2AimedFan02, ScheduleBoss2AimedFan03, ScheduleBoss2AimedFan04,
    ScheduleBoss2AimedFan05, ScheduleBoss2AimedFan06, ScheduleBoss2AimedFan07, ScheduleBoss2Beam01,
    ScheduleBoss2Beam02, ScheduleBoss2Beam03, ScheduleBoss2Beam04, ScheduleBoss2Beam05, ScheduleBoss2Beam06,
    ScheduleBoss2Beam07, ScheduleBoss2Beam08, ScheduleBoss2Beam09, ArmBoss2Drop01, ArmBoss2Drop02,
    ArmBoss2Drop03, ArmBoss2Drop04, ArmBoss2Drop05, ArmBoss2Drop06, ArmBoss2Drop07, ArmBoss2Drop08,
    ArmBoss2Drop09,
};

bool Tap(int vk) {
    pf::headless::PostKeyDown(vk);
    bool ran = pf::headless::RunFrame();
    pf::headless::PostKeyUp(vk);
    return ran;
}

// Spreads `count` points over the play field, `row` apart.
void LiveDebris(DebrisPoint* points, int count, float offset) {
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<float>(fieldLeft) + std::fmod(offset + 13.0f * i, static_cast<float>(fieldWidth));
        points[i].y = std::fmod(offset + 7.0f * i, static_cast<float>(screenHeight));
        points[i].active = 1;
    }
}

// Every table as full as it gets: the boss in the middle of its attack cycle
// with hit points in the attacking range, every window's patterns armed,
// every enemy and debris point on the field.
void FillTables() {
    gameLevel = 3;
    noDeath = 1;
    invulnerable = 1;
    if (stageClock < 3000.0f || stageClock > 10000.0f) stageClock = 3000.0f;
    boss2.hitPoints = 500.0f;
    if (boss2.phaseCounter < 1700 || boss2.phaseCounter > 1900) boss2.phaseCounter = 1700;
    for (PatternCall arm : kBoss2Patterns) arm();
    for (int i = 0; i < kEnemyCount; ++i) {
        EnemyRecord& e = enemies[i];
        if (e.active && !e.destroyed && e.y > 0 && e.y < screenHeight) continue;
        e.active = 1;
        e.destroyed = 0;
        e.hitGuard = 0;
        e.x = static_cast<float>(fieldLeft + 10 + (i * 17) % (fieldWidth - 40));
        e.y = static_cast<float>(40 + (i * 23) % 300);
    }
    LiveDebris(boss2DebrisA, kDebrisTablePoints, 0.0f);
    LiveDebris(boss2DebrisB, kDebrisTablePoints, 5.0f);
    LiveDebris(&boss2WreckRows[0][0], kWreckRowCount * kWreckRowPoints, 9.0f);
}

// Other benchmarks start the program afresh (the backend's reset hook says
// so); the second stage is then set up again.
bool started = false;
bool ok = false;  // the last set-up reached the second stage
void ForgetSecondStage() { started = false; }

bool StartSecondStage() {
    static bool hooked = false;
    if (!hooked) {
        pf::headless::RegisterResetHook(ForgetSecondStage);
        hooked = true;
    }
    if (started) return ok;
    std::string probe = std::string(pf::ProgramDir()) + "IMAGE/TITLEC.BMP";
    if (std::FILE* f = std::fopen(probe.c_str(), "rb")) {
        std::fclose(f);
    } else {
        return false;
    }
    randomSeedOverride = 99;
    const bool startedUp = pf::headless::StartProgram();
    started = true;  // after the reset that the start-up ran
    ok = false;
    if (!startedUp) return false;
    pf::headless::SetFrameStepUs(16667);
    if (!pf::headless::RunFrame() || !Tap('O') || !Tap(13) || scene != 2) return false;
    // Straight into the second stage, as a boss defeat switches, then on
    // until its boss has come in (without firing, so that it stays).
    scene = 3;
    prevScene = 0;
    transitionProgress = 0;
    pf::headless::SetFrameStepUs(100000);
    for (int i = 0; i < 3000 && stageClock < 1500.0f; ++i)
        if (!pf::headless::RunFrame()) return false;
    pf::headless::SetFrameStepUs(16667);
    pf::headless::PostKeyDown(16);  // fire from now on: the player's shots are live too
    // Let the armed patterns fill their tables before measuring.
    for (int i = 0; i < 300; ++i) {
        FillTables();
        if (!pf::headless::RunFrame()) return false;

    }
    ok = scene == 3;
    return ok;
}

int CountActive() {
    int n = 0;
    for (const EnemyRecord& e : enemies) n += e.active;
    for (const DebrisPoint& p : boss2DebrisA) n += p.active;
    return n;
}

void BM_HeaviestStageFrame(benchmark::State& state) {
    if (!StartSecondStage()) {
        state.SkipWithError("the game did not reach its second stage (no data folder beside the program?)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        FillTables();
        state.ResumeTiming();
        if (!pf::headless::RunFrame()) {
            state.SkipWithError("the frame did not run");
            break;
        }
    }
    state.counters["scene"] = scene;
    state.counters["liveRecords"] = CountActive();
}
BENCHMARK(BM_HeaviestStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
