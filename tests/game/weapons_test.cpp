// The ship's weapons: schedules, volleys and the order of arming and moving.
#include "tests/game/frame_harness.h"

using namespace frame_test;

namespace {
int ActiveCount(const PlayerShot* shots, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += shots[i].active;
    return n;
}

class WeaponsTest : public StageFrameTest {};
}  // namespace

TEST_F(WeaponsTest, FirstTwinVolleyComesOnTheFourthHeldFrameAndMovesOnce) {
    Press(kVkShift);
    Frame();  // pressed: the scheduler does not run yet
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    for (int held = 1; held <= 3; ++held) {
        Frame();
        EXPECT_EQ(ActiveCount(twinShots, kTwinShotCount), 0) << held;
    }
    Frame();  // the fourth held frame: volley 1 is armed after the present
    EXPECT_EQ(twinShots[0].active, 0);  // record 0 of a band is never armed
    ASSERT_EQ(twinShots[1].active, 1);
    EXPECT_EQ(twinShots[1].x, px);
    // Armed at py - 38 by the key reader, then moved once by the collision
    // pass of the same frame, which runs after it.
    EXPECT_EQ(twinShots[1].y, py - 38 - 10);
    EXPECT_EQ(ActiveCount(twinShots, kTwinShotCount), 1);
    Frames(3);
    EXPECT_EQ(ActiveCount(twinShots, kTwinShotCount), 1);
    Frame();
    EXPECT_EQ(twinShots[2].active, 1);
    Release(kVkShift);
}

TEST_F(WeaponsTest, ShiftAndCTogetherFireTwiceAsOften) {
    Press(kVkShift);
    Press(kVkC);
    Frame();
    Frames(8);  // 16 scheduler calls: volleys 1 to 4
    EXPECT_EQ(ActiveCount(twinShots, kTwinShotCount), 4);
    Release(kVkShift);
    Release(kVkC);
}

TEST_F(WeaponsTest, SchedulersKeepTheirPhaseBetweenPresses) {
    for (int i = 0; i < 3; ++i) ScheduleMainShotVolleys();
    EXPECT_EQ(ActiveCount(mainShots, kMainShotCount), 0);
    ScheduleMainShotVolleys();
    EXPECT_EQ(mainShots[1].active, 1);
    for (int i = 0; i < 96; ++i) ScheduleMainShotVolleys();
    EXPECT_EQ(mainShotCounter, 0);  // a 100-call cycle
    EXPECT_EQ(ActiveCount(mainShots, kMainShotCount), 25);
}

TEST_F(WeaponsTest, CurvedLasersEveryThirdCallWithTheLongArcsOnlyWithExtraShots) {
    const int px = static_cast<int>(playerX), py = static_cast<int>(playerY);
    specialAttack = 1;
    clearAllShots = 1;
    ScheduleCurvedLaserVolleys();
    ScheduleCurvedLaserVolleys();
    for (const CurvedLaserShot& l : curvedLasers) EXPECT_EQ(l.active, 0);
    ScheduleCurvedLaserVolleys();
    EXPECT_EQ(curvedLasers[101].active, 1);
    EXPECT_EQ(curvedLasers[151].active, 1);
    EXPECT_EQ(curvedLasers[1].active, 0);
    EXPECT_EQ(curvedLasers[51].active, 0);
    EXPECT_EQ(curvedLasers[101].x, px + 12);
    EXPECT_EQ(curvedLasers[151].x, px + 28);
    EXPECT_EQ(curvedLasers[151].y, py + 10);

    extraShots = fastShots = 1;
    for (int i = 0; i < 3; ++i) ScheduleCurvedLaserVolleys();
    EXPECT_EQ(curvedLasers[2].active, 1);
    EXPECT_EQ(curvedLasers[52].active, 1);
    for (int i = 6; i < 147; ++i) ScheduleCurvedLaserVolleys();
    EXPECT_EQ(curvedLaserCounter, 0);  // a 147-call cycle
    EXPECT_EQ(specialAttack, 0);
    EXPECT_EQ(clearAllShots, 0);
}

TEST_F(WeaponsTest, VolleyFormationsSlowAndFast) {
    struct Case {
        int extra;
        int step, twinDx, mainDx, sixWide, sixNarrow;
    };
    const Case cases[] = {{0, 10, 2, 3, 2, 1}, {1, 20, 4, 6, 4, 2}};
    for (const Case& c : cases) {
        ResetPlayState();
        extraShots = fastShots = c.extra;
        playerX = 300.7f;
        playerY = 400.2f;
        FireTwinShotVolley(5, 31, 57);
        FireMainShotVolley(5, 31, 57);
        FireSixWayVolley(5, 31, 57, 83, 109, 135);
        EXPECT_EQ(twinShots[5].y, 362);
        EXPECT_EQ(twinShots[5].dy, c.step);
        EXPECT_EQ(twinShots[31].active, c.extra);
        EXPECT_EQ(mainShots[57].active, c.extra);
        if (c.extra) {
            EXPECT_EQ(twinShots[31].x, 285);
            EXPECT_EQ(twinShots[57].x, 315);
            EXPECT_EQ(twinShots[31].dx, c.twinDx);
            EXPECT_EQ(mainShots[31].x, 270);
            EXPECT_EQ(mainShots[57].dx, c.mainDx);
            for (const SideBeamAnchor& a : sideBeamAnchors) EXPECT_EQ(a.active, 1);
        } else {
            for (const SideBeamAnchor& a : sideBeamAnchors) EXPECT_EQ(a.active, 0);
        }
        // The six-way always fires its five rear shots.
        const int rear[5] = {31, 57, 83, 109, 135};
        const int rearX[5] = {285, 285, 300, 315, 315};
        const int rearDx[5] = {c.sixWide, c.sixNarrow, sixWayShots[83].dx, c.sixNarrow, c.sixWide};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(sixWayShots[rear[k]].active, 1);
            EXPECT_EQ(sixWayShots[rear[k]].x, rearX[k]);
            EXPECT_EQ(sixWayShots[rear[k]].y, 428);
            EXPECT_EQ(sixWayShots[rear[k]].dx, rearDx[k]);
            EXPECT_EQ(sixWayShots[rear[k]].dy, c.step);
        }
        EXPECT_EQ(sixWayShots[5].y, 362);
    }
}

TEST_F(WeaponsTest, AVolleyNeverReArmsAFlyingRecordAndThenRequestsNoFlash) {
    twinShots[1].active = 1;
    twinShots[1].y = 123;
    twinFlash = 0;
    FireTwinShotVolley(1, 27, 53);
    EXPECT_EQ(twinShots[1].y, 123);
    EXPECT_EQ(twinFlash, 0);
    FireTwinShotVolley(2, 28, 54);
    EXPECT_EQ(twinFlash, 1);
}

#include "game/bosses.h"
#include "game/enemies.h"

TEST_F(WeaponsTest, BombFansFollowTheirScheduleAndFlyOutward) {
    int firstFrameOfFan[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int call = 1; call <= 48; ++call) {
        ScheduleBombFans();
        for (int fan = 0; fan < 8; ++fan) {
            if (firstFrameOfFan[fan] == 0 && bombs[5 * fan].active) firstFrameOfFan[fan] = call;
        }
    }
    const int want[8] = {24, 3, 6, 9, 12, 15, 18, 21};
    for (int fan = 0; fan < 8; ++fan) EXPECT_EQ(firstFrameOfFan[fan], want[fan]) << fan;
    EXPECT_EQ(bombFanCounter, 0);
    for (int i = 40; i < 80; ++i) EXPECT_EQ(bombs[i].active, 0);

    // Bomb 0 flies down and to the right at 20 degrees, 30 pixels a frame.
    ResetPlayState();
    playerX = 100.0f;
    playerY = 100.0f;
    LaunchBomb(0);
    EXPECT_EQ(bombs[0].x, 90);
    EXPECT_EQ(bombs[0].y, 90);
    MoveBombs();
    EXPECT_EQ(bombs[0].x, 90 + 28);  // truncated 30 cos 20
    EXPECT_EQ(bombs[0].y, 90 + 10);  // truncated 30 sin 20
}

TEST_F(WeaponsTest, BombsRetireBeyondTheirBoxAndFlyOnThroughHits) {
    // Bomb 16 flies left at 180 degrees; its float angle is a hair off, so the
    // truncated step is 29 pixels.  From x = -51 it ends at -80 and flies on;
    // from -52 it ends at -81 and is retired.
    struct Case {
        int startX;
        int active;
    };
    const Case cases[] = {{-51, 1}, {-52, 0}};
    for (const Case& c : cases) {
        ResetPlayState();
        BombRecord& b = bombs[16];
        playerX = 0.0f;
        playerY = 310.0f;
        LaunchBomb(16);
        b.x = c.startX;
        MoveBombs();
        EXPECT_EQ(b.active, c.active) << c.startX;
        if (c.active) { EXPECT_EQ(b.x, -80); }
    }

    // Through a small enemy and a boss: both are hit, the bomb flies on.
    ResetPlayState();
    ResetStageEntities();
    frameTime = 0.01f;
    score = 0;
    enemies[3].x = 300.0f;
    enemies[3].y = 200.0f;
    boss2.x = 100.0f;
    boss2.y = 100.0f;
    BombRecord& b = bombs[7];
    b = BombRecord{300 + 28, 200, -30, 1, 0.0f};  // the negative speed flies it left, 30 per frame
    MoveBombs();
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(enemies[3].destroyed, 1);
    EXPECT_EQ(boss2.hitFlag, 1);
    EXPECT_EQ(score, 100 + 250);
    EXPECT_FLOAT_EQ(boss2.hitPoints, 999.0f);
    MoveBombs();  // still inside the boss box: hit again, the enemy's guard holds
    EXPECT_EQ(score, 100 + 250 + 250);
    frameTime = kFrameTime;
}

TEST_F(WeaponsTest, SideBeamsSweepOnlyWithThePowerUpAndKillAtTheirTips) {
    sideBeamFrame = 10;
    UpdateSideBeams();
    EXPECT_EQ(sideBeamFrame, 10);  // without extraShots the cycle stands still

    extraShots = fastShots = 1;
    playerX = 300.0f;
    playerY = 400.0f;
    for (SideBeamAnchor& a : sideBeamAnchors) a.active = 1;
    enemies[6].x = 300.0f - 90 + 120 - 80;  // the left tip at the enemy's right edge
    enemies[6].y = 400.0f - 170 + 4;
    score = 0;
    for (int f = 11; f <= 14; ++f) UpdateSideBeams();
    EXPECT_EQ(enemies[6].destroyed, 0);  // no kill test before frame 15
    UpdateSideBeams();                   // frame 15
    EXPECT_EQ(sideBeamFrame, 15);
    EXPECT_EQ(enemies[6].destroyed, 1);
    EXPECT_EQ(score, 500);  // the guard raised by the first anchor's hit holds
    EXPECT_EQ(sideBeamAnchors[0].x, 210);
    EXPECT_EQ(sideBeamAnchors[16].x, 330);
    for (int f = 16; f <= 81; ++f) UpdateSideBeams();
    EXPECT_EQ(sideBeamFrame, 0);  // an 81-frame cycle
}
