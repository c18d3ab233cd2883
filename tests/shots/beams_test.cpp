// Beams: one piece per 10 scheduled frames with the restart at 10, the
// muzzles, straight and diagonal motion, the bottom-only retire bound, and the
// hit test that only the straight beams make.
#include <gtest/gtest.h>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/beams.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "tests/shots/shot_test_support.h"

namespace {

// Drives each beam's schedule and move functions through the global shot tables, the bosses'
// positions, `frameTime` and `clearAllShots`, all shared across tests. A schedule call counts
// frames and, on each tenth, places the next record at the boss plus a muzzle offset. The count
// restarts at 10, and the last record is never placed. A move call advances active pieces by rate
// times `frameTime` and retires only those past the bottom, or all of them under `clearAllShots`.
// Each test sets `frameTime` only around its own move calls and puts it back to zero.
class Beams : public shot_test::StageShotTest {
protected:
    void SetUp() override {
        ResetStage(11);
        // Both bosses are placed for every test because each muzzle expectation is an offset from
        // `boss1` or `boss2`, whichever the entry names.
        PlaceBoss1();
        PlaceBoss2();
    }
};

// One beam's functions, table and boss, with the muzzle offset (`mx`, `my`) and the rates (`vx`,
// `vy`), given per unit of `frameTime`.
struct BeamEntry {
    const char* name;
    void (*schedule)();
    void (*move)();
    TimedShot* table;
    const BossRecord* boss;
    float mx, my;
    float vx, vy;
};

// Straight beams have `vx` 0, and diagonals have `vx` of ±143 with `vy` 143. For example,
// `Boss2Beam02` moved for half a unit ends at `boss2` + (190 − 71.5, 150 + 71.5).
const BeamEntry kBeams[] = {
    {"Boss1Beam01", ScheduleBoss1Beam01, MoveBoss1Beam01, boss1Beam01, &boss1, 0.0f, 100.0f, 0.0f, 150.0f},
    {"Boss1Beam02", ScheduleBoss1Beam02, MoveBoss1Beam02, boss1Beam02, &boss1, 290.0f, 100.0f, 0.0f, 150.0f},
    {"Boss2Beam01", ScheduleBoss2Beam01, MoveBoss2Beam01, boss2Beam01, &boss2, 190.0f, 126.0f, 0.0f, 143.0f},
    {"Boss2Beam02", ScheduleBoss2Beam02, MoveBoss2Beam02, boss2Beam02, &boss2, 190.0f, 150.0f, -143.0f, 143.0f},
    {"Boss2Beam03", ScheduleBoss2Beam03, MoveBoss2Beam03, boss2Beam03, &boss2, 190.0f, 150.0f, 143.0f, 143.0f},
    {"Boss2Beam04", ScheduleBoss2Beam04, MoveBoss2Beam04, boss2Beam04, &boss2, 30.0f, 66.0f, 0.0f, 143.0f},
    {"Boss2Beam05", ScheduleBoss2Beam05, MoveBoss2Beam05, boss2Beam05, &boss2, 30.0f, 90.0f, -143.0f, 143.0f},
    {"Boss2Beam06", ScheduleBoss2Beam06, MoveBoss2Beam06, boss2Beam06, &boss2, 30.0f, 90.0f, 143.0f, 143.0f},
    {"Boss2Beam07", ScheduleBoss2Beam07, MoveBoss2Beam07, boss2Beam07, &boss2, 410.0f, 66.0f, 0.0f, 143.0f},
    {"Boss2Beam08", ScheduleBoss2Beam08, MoveBoss2Beam08, boss2Beam08, &boss2, 410.0f, 90.0f, -143.0f, 143.0f},
    {"Boss2Beam09", ScheduleBoss2Beam09, MoveBoss2Beam09, boss2Beam09, &boss2, 410.0f, 90.0f, 143.0f, 143.0f},
};

TEST_F(Beams, EachBeamPlacesOnePiecePerTenFramesAtItsMuzzleAndMovesAtItsRates) {
    for (const BeamEntry& b : kBeams) {
        // Nine calls place nothing. The tenth places record 0, and calls 11 to 20 place record 1
        // at the twentieth.
        for (int call = 1; call <= 9; ++call) b.schedule();
        EXPECT_EQ(b.table[0].active, 0) << b.name;
        b.schedule();
        EXPECT_EQ(b.table[0].active, 1) << b.name;
        EXPECT_EQ(b.table[1].active, 0) << b.name;
        EXPECT_FLOAT_EQ(b.table[0].x, b.boss->x + b.mx) << b.name;
        EXPECT_FLOAT_EQ(b.table[0].y, b.boss->y + b.my) << b.name;
        for (int call = 11; call <= 20; ++call) b.schedule();
        EXPECT_EQ(b.table[1].active, 1) << b.name;
        // `frameTime` goes back to zero at once, so the next entry's schedule calls start with
        // unmoved pieces.
        frameTime = 0.5f;
        b.move();
        frameTime = 0.0f;
        EXPECT_NEAR(b.table[0].x, b.boss->x + b.mx + 0.5f * b.vx, 1e-3f) << b.name;
        EXPECT_NEAR(b.table[0].y, b.boss->y + b.my + 0.5f * b.vy, 1e-3f) << b.name;
    }
}

TEST_F(Beams, TheCycleRestartsAtTenAndNeverPlacesTheLastRecord) {
    // Records 0 to 18 are placed on calls 10, 20, …, 190. Record 19's turn would be call 200, one
    // call past this loop.
    for (int call = 1; call <= 199; ++call) ScheduleBoss2Beam04();
    for (int k = 0; k <= 18; ++k) EXPECT_EQ(boss2Beam04[k].active, 1) << k;
    EXPECT_EQ(boss2Beam04[19].active, 0);
    EXPECT_EQ(boss2Beam04[0].timer, 199);
    // Let the column fall out, then the next call wraps the count to 10 and
    // places record 0 again.
    frameTime = 20.0f;
    MoveBoss2Beam04();
    frameTime = 0.0f;
    ASSERT_EQ(boss2Beam04[0].active, 0);
    ScheduleBoss2Beam04();
    EXPECT_EQ(boss2Beam04[0].timer, 10);
    EXPECT_EQ(boss2Beam04[0].active, 1);
    // Four hundred more calls pass record 19's turn, and it still stays inactive.
    for (int call = 0; call < 400; ++call) ScheduleBoss2Beam04();
    EXPECT_EQ(boss2Beam04[19].active, 0);
}

TEST_F(Beams, APieceStillFallingWhenItsTurnComesAgainLeavesAGap) {
    for (int call = 1; call <= 10; ++call) ScheduleBoss1Beam01();
    const float placedX = boss1.x;
    boss1.x += 30.0f;
    // Record 0's turn at call 200 finds it still active, so it keeps its first place and the cycle
    // skips it.
    for (int call = 11; call <= 200; ++call) ScheduleBoss1Beam01();
    EXPECT_FLOAT_EQ(boss1Beam01[0].x, placedX);  // not placed again at the moved boss
}

TEST_F(Beams, OnlyTheBottomRetiresAndClearAllShotsParks) {
    boss2Beam02[3].active = 1;
    boss2Beam02[3].x = 100.0f;
    boss2Beam02[3].y = 100.0f;
    frameTime = 1.0f;  // 143 left: off the screen's left edge, still flying
    MoveBoss2Beam02();
    EXPECT_EQ(boss2Beam02[3].active, 1);
    EXPECT_NEAR(boss2Beam02[3].x, -43.0f, 1e-3f);
    frameTime = 0.0f;
    // A piece lying exactly on `screenHeight` stays active. Only one strictly below it, here by
    // 0.25, is retired and parked at (−500, 2550).
    boss2Beam02[3].y = static_cast<float>(screenHeight);
    MoveBoss2Beam02();
    EXPECT_EQ(boss2Beam02[3].active, 1);
    boss2Beam02[3].y = screenHeight + 0.25f;
    MoveBoss2Beam02();
    EXPECT_EQ(boss2Beam02[3].active, 0);
    EXPECT_FLOAT_EQ(boss2Beam02[3].x, -500.0f);
    EXPECT_FLOAT_EQ(boss2Beam02[3].y, 2550.0f);

    boss1Beam02[0].active = 1;
    boss1Beam02[0].x = 300.0f;
    boss1Beam02[0].y = 300.0f;
    // With `clearAllShots` set, even a piece mid-screen is retired on the next move.
    clearAllShots = 1;
    MoveBoss1Beam02();
    EXPECT_EQ(boss1Beam02[0].active, 0);
}

TEST_F(Beams, StraightBeamsHitAtTheEndsOfTheirBoxesAndDiagonalsNever) {
    struct {
        const char* name;
        void (*move)();
        TimedShot* table;
        float ox, oy;
        bool hits;
    } cases[] = {
        {"Boss1Beam01 near corner", MoveBoss1Beam01, boss1Beam01, -120.0f, -140.0f, true},
        {"Boss1Beam01 past the left", MoveBoss1Beam01, boss1Beam01, -120.5f, 0.0f, false},
        {"Boss2Beam01 far corner", MoveBoss2Beam01, boss2Beam01, 30.0f, 30.0f, true},
        {"Boss2Beam01 above", MoveBoss2Beam01, boss2Beam01, 0.0f, -80.5f, false},
        {"Boss2Beam04 corner", MoveBoss2Beam04, boss2Beam04, -30.0f, 30.0f, true},
        {"Boss2Beam07 past the left", MoveBoss2Beam07, boss2Beam07, -30.5f, 30.0f, false},
        {"Boss2Beam02 on the ship", MoveBoss2Beam02, boss2Beam02, 0.0f, 0.0f, false},
        {"Boss2Beam06 on the ship", MoveBoss2Beam06, boss2Beam06, 0.0f, 0.0f, false},
        {"Boss2Beam09 on the ship", MoveBoss2Beam09, boss2Beam09, 0.0f, 0.0f, false},
    };
    // Each case places a piece through `CheckHitAt` at an offset from the ship. `Boss1Beam01` hits
    // at −120 but not at −120.5, which puts its box's edge there. The diagonal beams miss even at
    // zero offset.
    for (const auto& c : cases) shot_test::CheckHitAt(c.name, c.move, c.table, 7, c.ox, c.oy, c.hits);
}

}  // namespace
