// Pairs and triples: the counts at which groups are placed, the formations,
// the fall and drift, the bottom retire bound, hits, and the triples' deafness
// to clearAllShots.  Also the reset that parks every table of these families.
#include <gtest/gtest.h>

#include <vector>

#include "engine/el.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/game.h"
#include "shots/beams.h"
#include "shots/chains.h"
#include "shots/drops.h"
#include "shots/fans_rings.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "shots/spirals_angled.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "tests/shots/shot_test_support.h"

using shot_test::FrameOf;

namespace {

// Tests the falling pairs and triples. A Schedule function places a two- or three-record group
// below the boss at fixed counts, and the matching Move drops and drifts it and retires it only
// past the bottom edge. Draw picks a strip cell for each record. The fixture resets the stage and
// places both bosses, so counts start at zero and every expected position is a boss offset.
// FirstPlacings turns a run of schedule calls into the call on which each group first appears.
// Tests that set frameTime put it back to 0 so later moves leave positions alone, and the last
// tests check the reset across every shot family.
class PairsTriples : public shot_test::StageShotTest {
protected:
    void SetUp() override {
        ResetStage(7);
        PlaceBoss1();
        PlaceBoss2();
    }
};

// The scheduled calls, from a reset, on which each group is first placed
// (-1 when it is never placed within `calls`).  Nothing moves meanwhile.
std::vector<int> FirstPlacings(void (*schedule)(), const TimedShot* table, int groups,
                               int groupSize, int calls) {
    std::vector<int> at(groups, -1);
    for (int call = 1; call <= calls; ++call) {
        schedule();
        for (int g = 0; g < groups; ++g) {
            // Group g starts at record g * groupSize, and only its first activation is kept, so a
            // group placed again later keeps its earlier call number.
            if (at[g] < 0 && table[g * groupSize].active == 1) at[g] = call;
        }
    }
    return at;
}

// Ten groups over 1000 calls. The first four pairs place groups in bursts of 10 calls, and their
// last two groups are never placed. Triples place one group every 60 calls.
TEST_F(PairsTriples, GroupsArePlacedAtTheirCounts) {
    struct {
        const char* name;
        void (*schedule)();
        const TimedShot* table;
        int groupSize;
        std::vector<int> expected;
    } cases[] = {
        {"Boss1Pair01", ScheduleBoss1Pair01, boss1Pair01, 2, {10, 20, 30, 70, 80, 90, 130, 140, -1, -1}},
        {"Boss1Pair02", ScheduleBoss1Pair02, boss1Pair02, 2, {10, 20, 30, 70, 80, 90, 130, 140, -1, -1}},
        {"Boss2Pair01", ScheduleBoss2Pair01, boss2Pair01, 2, {10, 20, 30, 70, 80, 90, 130, 140, -1, -1}},
        {"Boss2Pair02", ScheduleBoss2Pair02, boss2Pair02, 2, {10, 20, 30, 70, 80, 90, 130, 140, -1, -1}},
        {"Boss1Pair03", ScheduleBoss1Pair03, boss1Pair03, 2, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120}},
        {"Boss1Pair04", ScheduleBoss1Pair04, boss1Pair04, 2, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120}},
        {"Boss1Triple01", ScheduleBoss1Triple01, boss1Triple01, 3, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}},
        {"Boss1Triple02", ScheduleBoss1Triple02, boss1Triple02, 3, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstPlacings(c.schedule, c.table, 10, c.groupSize, 1000), c.expected) << c.name;
    }
}

TEST_F(PairsTriples, APairFallenOutIsPlacedAgainInTheNextCycle) {
    for (int call = 0; call < 10; ++call) ScheduleBoss1Pair03();
    ASSERT_EQ(boss1Pair03[0].active, 1);
    // A 10-second frame drops the pair far past the bottom edge, so one move retires it.
    frameTime = 10.0f;
    MoveBoss1Pair03();
    frameTime = 0.0f;
    ASSERT_EQ(boss1Pair03[0].active, 0);
    // The count wraps at 140 and comes back to 10 on call 150.
    int again = -1;
    for (int call = 11; call <= 200 && again < 0; ++call) {
        ScheduleBoss1Pair03();
        if (boss1Pair03[0].active == 1) again = call;
    }
    // The count wraps at 140, so count 10 comes round again on call 140 + 10 = 150.
    EXPECT_EQ(again, 150);
}

TEST_F(PairsTriples, APairStillFallingIsSkippedWhenItsCountComesAgain) {
    for (int call = 0; call < 10; ++call) ScheduleBoss1Pair03();
    ASSERT_EQ(boss1Pair03[1].active, 1);
    const float leftX = boss1Pair03[0].x, rightX = boss1Pair03[1].x, y = boss1Pair03[0].y;
    // Moving the boss would shift a fresh placement; the still-falling pair must keep its old
    // position.
    boss1.x += 50.0f;
    boss1.y += 50.0f;
    for (int call = 11; call <= 150; ++call) ScheduleBoss1Pair03();
    EXPECT_FLOAT_EQ(boss1Pair03[0].x, leftX);
    EXPECT_FLOAT_EQ(boss1Pair03[1].x, rightX);
    EXPECT_FLOAT_EQ(boss1Pair03[0].y, y);
    EXPECT_FLOAT_EQ(boss1Pair03[1].y, y);
}

TEST_F(PairsTriples, PairFormationsAreTwoShotsAtOneHeight) {
    struct {
        const char* name;
        void (*schedule)();
        const TimedShot* table;
        const BossRecord* boss;
        float left, right, y;
    } cases[] = {
        {"Boss1Pair01", ScheduleBoss1Pair01, boss1Pair01, &boss1, 120.0f, 280.0f, 130.0f},
        {"Boss1Pair02", ScheduleBoss1Pair02, boss1Pair02, &boss1, 120.0f, 280.0f, 130.0f},
        {"Boss1Pair03", ScheduleBoss1Pair03, boss1Pair03, &boss1, 110.0f, 310.0f, 170.0f},
        {"Boss1Pair04", ScheduleBoss1Pair04, boss1Pair04, &boss1, 75.0f, 345.0f, 150.0f},
        {"Boss2Pair01", ScheduleBoss2Pair01, boss2Pair01, &boss2, 150.0f, 310.0f, 130.0f},
        {"Boss2Pair02", ScheduleBoss2Pair02, boss2Pair02, &boss2, 150.0f, 310.0f, 130.0f},
    };
    for (const auto& c : cases) {
        // Ten calls place only group 0, so record 2 stays parked. Both shots share one y, with x
        // given as left and right offsets from the boss.
        for (int call = 0; call < 10; ++call) c.schedule();
        EXPECT_EQ(c.table[0].active, 1) << c.name;
        EXPECT_EQ(c.table[1].active, 1) << c.name;
        EXPECT_EQ(c.table[2].active, 0) << c.name;
        EXPECT_FLOAT_EQ(c.table[0].x, c.boss->x + c.left) << c.name;
        EXPECT_FLOAT_EQ(c.table[1].x, c.boss->x + c.right) << c.name;
        EXPECT_FLOAT_EQ(c.table[0].y, c.boss->y + c.y) << c.name;
        EXPECT_FLOAT_EQ(c.table[1].y, c.boss->y + c.y) << c.name;
    }
}

TEST_F(PairsTriples, FallAndDriftRates) {
    struct {
        const char* name;
        void (*schedule)();
        void (*move)();
        TimedShot* table;
        int calls;
        float fall;
        float drift[3];
        int members;
    } cases[] = {
        {"Boss1Pair01", ScheduleBoss1Pair01, MoveBoss1Pair01, boss1Pair01, 10, 250.0f, {-120.0f, 120.0f}, 2},
        {"Boss2Pair01", ScheduleBoss2Pair01, MoveBoss2Pair01, boss2Pair01, 10, 250.0f, {-120.0f, 120.0f}, 2},
        {"Boss1Pair02", ScheduleBoss1Pair02, MoveBoss1Pair02, boss1Pair02, 10, 280.0f, {0.0f, 0.0f}, 2},
        {"Boss1Pair03", ScheduleBoss1Pair03, MoveBoss1Pair03, boss1Pair03, 10, 200.0f, {0.0f, 0.0f}, 2},
        {"Boss1Triple01", ScheduleBoss1Triple01, MoveBoss1Triple01, boss1Triple01, 60, 120.0f, {30.0f, 60.0f, 90.0f}, 3},
        {"Boss1Triple02", ScheduleBoss1Triple02, MoveBoss1Triple02, boss1Triple02, 60, 120.0f, {-30.0f, -60.0f, -90.0f}, 3},
    };
    for (const auto& c : cases) {
        for (int call = 0; call < c.calls; ++call) c.schedule();
        float x0[3], y0[3];
        for (int m = 0; m < c.members; ++m) {
            x0[m] = c.table[m].x;
            y0[m] = c.table[m].y;
        }
        // Two moves of 0.25 s give half a second, so each member must move half its fall rate down
        // and half its drift rate across.
        frameTime = 0.25f;
        c.move();
        c.move();
        frameTime = 0.0f;
        for (int m = 0; m < c.members; ++m) {
            EXPECT_NEAR(c.table[m].x - x0[m], 0.5f * c.drift[m], 1e-3f) << c.name << " member " << m;
            EXPECT_NEAR(c.table[m].y - y0[m], 0.5f * c.fall, 1e-3f) << c.name << " member " << m;
        }
    }
    // A Boss1Pair01 pair that starts 160 wide is 400 wide a second later.
    EXPECT_NEAR(boss1Pair01[1].x - boss1Pair01[0].x, 280.0f, 1e-3f);  // half a second
}

TEST_F(PairsTriples, ATripleRefiredPullsItsStillFallingMembersBackToTheColumnHeights) {
    for (int call = 0; call < 60; ++call) ScheduleBoss1Triple01();
    frameTime = 0.5f;
    MoveBoss1Triple01();
    frameTime = 0.0f;
    const float drifted1 = boss1Triple01[1].x;
    // Member 1 drifts 60 per second, so after 0.5 s it sits 30 right of its column at boss1.x +
    // 90.
    ASSERT_NEAR(drifted1, boss1.x + 90.0f + 30.0f, 1e-3f);
    boss1Triple01[0].active = 0;
    // Only record 0 is inactive, so the emitter places it at the column x. It also brings all
    // three records back to the column heights 90, 113 and 120 below the boss, while active
    // records keep their x.
    EmitBoss1Triple01(0, 0);
    const float ys[3] = {90.0f, 113.0f, 120.0f};
    EXPECT_FLOAT_EQ(boss1Triple01[0].x, boss1.x + 90.0f);
    EXPECT_FLOAT_EQ(boss1Triple01[1].x, drifted1);  // keeps its drifted x
    for (int m = 0; m < 3; ++m) EXPECT_FLOAT_EQ(boss1Triple01[m].y, 40.0f + ys[m]) << m;
    // An active record passed to the emitter writes nothing.
    boss1Triple01[1].y = 300.0f;
    EmitBoss1Triple01(1, 0);
    EXPECT_FLOAT_EQ(boss1Triple01[1].y, 300.0f);
}

TEST_F(PairsTriples, ClearAllShotsParksPairsButNotTriples) {
    for (int call = 0; call < 60; ++call) {
        ScheduleBoss1Pair02();
        ScheduleBoss1Triple01();
    }
    ASSERT_EQ(boss1Pair02[0].active, 1);
    ASSERT_EQ(boss1Triple01[0].active, 1);
    clearAllShots = 1;
    // With 0.01 s and a fall of 120, a triple that keeps falling moves 1.2 down, while the pair is
    // parked at (-500, 2550).
    frameTime = 0.01f;
    MoveBoss1Pair02();
    MoveBoss1Triple01();
    MoveBoss1Triple02();
    EXPECT_EQ(boss1Pair02[0].active, 0);
    EXPECT_FLOAT_EQ(boss1Pair02[0].x, -500.0f);
    EXPECT_FLOAT_EQ(boss1Pair02[0].y, 2550.0f);
    EXPECT_EQ(boss1Triple01[0].active, 1);
    EXPECT_NEAR(boss1Triple01[0].y, 40.0f + 90.0f + 1.2f, 1e-3f);
}

TEST_F(PairsTriples, OnlyTheBottomEdgeRetires) {
    struct {
        float x, y;
        bool stays;
    } cases[] = {
        {300.0f, static_cast<float>(screenHeight), true},
        {300.0f, screenHeight + 0.5f, false},
        {-400.0f, 300.0f, true},
        {2000.0f, -300.0f, true},
    };
    for (const auto& c : cases) {
        boss1Pair03[4].active = 1;
        boss1Pair03[4].x = c.x;
        boss1Pair03[4].y = c.y;
        MoveBoss1Pair03();
        EXPECT_EQ(boss1Pair03[4].active, c.stays ? 1 : 0) << c.x << "," << c.y;
        boss1Triple02[5].active = 1;
        boss1Triple02[5].x = c.x;
        boss1Triple02[5].y = c.y;
        MoveBoss1Triple02();
        EXPECT_EQ(boss1Triple02[5].active, c.stays ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(PairsTriples, HitBoxesIncludeBothEnds) {
    struct {
        const char* name;
        void (*move)();
        TimedShot* table;
        float ox, oy;
        bool hits;
    } cases[] = {
        {"Boss1Pair02 corner", MoveBoss1Pair02, boss1Pair02, 0.0f, 20.0f, true},
        {"Boss1Pair02 left of box", MoveBoss1Pair02, boss1Pair02, -0.5f, 20.0f, false},
        {"Boss2Pair01 far corner", MoveBoss2Pair01, boss2Pair01, 20.0f, 0.0f, true},
        {"Boss1Pair04 near corner", MoveBoss1Pair04, boss1Pair04, 10.0f, 20.0f, true},
        {"Boss1Pair04 below box", MoveBoss1Pair04, boss1Pair04, 30.0f, 30.5f, false},
        {"Boss1Triple01 far corner", MoveBoss1Triple01, boss1Triple01, 30.0f, 30.0f, true},
        {"Boss1Triple01 short of box", MoveBoss1Triple01, boss1Triple01, 9.9f, 25.0f, false},
    };
    // Drifting members are placed where the box puts them after their drift
    // of this frame time 0.
    for (const auto& c : cases) shot_test::CheckHitAt(c.name, c.move, c.table, 2, c.ox, c.oy, c.hits);
}

TEST_F(PairsTriples, TheStageResetParksEveryTableOfTheseFamilies) {
    // Filling several families before the reset gives it active records, timers and counters to
    // clear.
    for (int call = 0; call < 120; ++call) {
        ScheduleBoss1Pair01();
        ScheduleBoss1Triple01();
        ScheduleBoss2Beam01();
        ScheduleBoss2Ring01();
        ScheduleBoss1Spiral02();
    }
    ArmBoss2Chain01();
    ArmBoss2Drop09();
    ParkStageShotTables();
    EXPECT_EQ(boss1Pair01[0].active, 0);
    EXPECT_EQ(boss1Pair01[0].timer, 0);
    EXPECT_FLOAT_EQ(boss1Triple01[0].y, 2550.0f);
    EXPECT_EQ(boss2Beam01[0].timer, 0);
    EXPECT_EQ(boss2Ring01[0].active, 0);
    EXPECT_FLOAT_EQ(boss2Ring01[0].angle, -0.05235988f);
    EXPECT_EQ(boss1Spiral02Counter, 0);
    EXPECT_EQ(boss1Spiral02[0].active, 0);
    EXPECT_FLOAT_EQ(boss2Chain01[6].x, -500.0f);
    EXPECT_FLOAT_EQ(boss2Chain01[6].speed, 0.0f);
    EXPECT_EQ(boss2Drop09[3].active, 0);
    // Fan and spiral frames come from 0..6, the others from 0..9.
    for (const FanShot& s : boss2AimedFan01) {
        EXPECT_GE(s.animFrame, 0);
        EXPECT_LT(s.animFrame, 7);
    }
    for (const SpiralShot& s : stage1Angled04) EXPECT_LT(s.animFrame, 7);
    for (const RingShot& s : stage2Angled01) EXPECT_LT(s.animFrame, 10);
    bool anyNonZero = false;
    // Not every ring record's counter may be 0 after the reset, so the reset must leave varied
    // values in 0..9.
    for (const RingShot& s : stage2Angled01) anyNonZero = anyNonZero || s.animFrame != 0;
    EXPECT_TRUE(anyNonZero);
}

TEST(PairFrames, TheLeftAndRightShotsOfASplayingPairShowCellsTwoAndFour) {
    ASSERT_TRUE(pf::headless::StartProgram());
    SeedRandom(37);
    ParkStageShotTables();
    boss1Pair01[4].active = 1;
    // The fractional positions show truncation to whole pixels: 60.5 draws at 60 and 200.9 at 200.
    boss1Pair01[4].x = fieldLeft + 60.5f;
    boss1Pair01[4].y = 200.9f;
    boss1Pair01[5].active = 1;
    boss1Pair01[5].x = fieldLeft + 220.0f;
    boss1Pair01[5].y = 200.0f;
    const std::vector<uint8_t> drawn = FrameOf(DrawBoss1Pair01);
    ASSERT_FALSE(drawn.empty());
    EXPECT_NE(drawn, std::vector<uint8_t>(drawn.size(), 0));
    EXPECT_EQ(drawn, FrameOf([] {
                  // In the 40-wide strip, cell 2 spans x 80..120 and cell 4 spans x 160..200. The
                  // left shot of a splaying pair shows cell 2 and the right shot cell 4, and the
                  // NE check rules out drawing cell 3 for both.
                  elDraw::Blit(fieldLeft + 60, 200, VAL405, 80, 0, 120, 40);
                  elDraw::Blit(fieldLeft + 220, 200, VAL405, 160, 0, 200, 40);
              }));
    EXPECT_NE(drawn, FrameOf([] {
                  elDraw::Blit(fieldLeft + 60, 200, VAL405, 120, 0, 160, 40);
                  elDraw::Blit(fieldLeft + 220, 200, VAL405, 120, 0, 160, 40);
              }));
    // The straight pair shows cell 3 for both shots.
    ParkStageShotTables();
    boss1Pair02[0].active = 1;
    boss1Pair02[0].x = fieldLeft + 60.0f;
    boss1Pair02[0].y = 200.0f;
    boss1Pair02[1].active = 1;
    boss1Pair02[1].x = fieldLeft + 220.0f;
    boss1Pair02[1].y = 200.0f;
    EXPECT_EQ(FrameOf(DrawBoss1Pair02), FrameOf([] {
                  elDraw::Blit(fieldLeft + 60, 200, VAL405, 120, 0, 160, 40);
                  elDraw::Blit(fieldLeft + 220, 200, VAL405, 120, 0, 160, 40);
              }));
    // Parking again leaves the tables parked for whatever runs next.
    ParkStageShotTables();
}

}  // namespace
