// Shared by the shot tests: the state a shot family is tested from (player,
// frame time, bosses, a seeded generator and parked tables), and the picture
// one draw routine presents on a cleared screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_display.h"
#include "shots/pairs_triples.h"
#include "shots/patterns.h"
#include "tests/game/frame_harness.h"

namespace shot_test {

// The boss-stage families: every stage table parked, the ship where a new
// game puts it, not alive (most cases are about placing and flight, not hits),
// no time passing and no clear-all request.
class StageShotTest : public ::testing::Test {
protected:
    static void ResetStage(uint32_t seed) {
        SeedRandom(seed);
        ParkStageShotTables();
        playerX = fieldLeft + 150.0f;  // where a new game puts the ship
        playerY = screenHeight - 80.0f;
        playerAlive = 0;
        frameTime = 0.0f;
        clearAllShots = 0;
    }
    // The muzzles of the two bosses at places that keep every shot family's
    // start inside the screen.
    static void PlaceBoss1() {
        boss1.x = fieldLeft - 20.0f;
        boss1.y = 40.0f;
    }
    static void PlaceBoss2() {
        boss2.x = fieldLeft - 40.0f;
        boss2.y = 30.0f;
    }
};

// Places record `slot` of `table` at (ox, oy) from a live ship, with every
// other stage table parked, runs `move` and checks whether the ship was hit;
// a hit does not end the shot.
template <class Shot>
void CheckHitAt(const char* name, void (*move)(), Shot* table, int slot, float ox, float oy,
                bool hits) {
    ParkStageShotTables();
    playerAlive = 1;
    table[slot].active = 1;
    table[slot].x = playerX + ox;
    table[slot].y = playerY + oy;
    move();
    EXPECT_EQ(playerAlive, hits ? 0 : 1) << name;
    EXPECT_EQ(table[slot].active, 1) << name;
}

// The player and the clock the line volley, spread and enemy-fire tests start
// from, after their own tables were parked.
inline void PlacePlayer(int alive, float time) {
    playerX = 150.0f;
    playerY = 400.0f;
    playerAlive = alive;
    frameTime = time;
    clearAllShots = 0;
}

// The presented picture of one frame drawn by `draw` on a cleared screen
// (empty when no frame was presented).
inline std::vector<uint8_t> FrameOf(void (*draw)()) {
    elDraw::ClearBackBuffer();
    draw();
    elDraw::Flip();
    return frame_test::PresentedPicture();
}

}  // namespace shot_test
