// The globals the runner dumps, one row each.  Add a row here when a new piece
// of game state is worth watching; nothing else needs to change.
#include "tools/runner/runner.h"

#include <cstddef>
#include <cstring>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/items.h"
#include "game/game.h"
#include "shots/beams.h"
#include "shots/chains.h"
#include "shots/drops.h"
#include "shots/enemy_fire.h"
#include "shots/fans_rings.h"
#include "shots/line_volleys.h"
#include "shots/pairs_triples.h"
#include "shots/spirals_angled.h"
#include "shots/spreads_rows.h"

// One row for each watched global: the name used as its JSON key and by ReadDumpField, its
// address, and how to read it. The FieldType must match the variable's real type, because the
// address is cast to that type and read. Names are printed without escaping, so a name must not
// contain a quote or backslash. If two rows share a name, ReadDumpField only ever returns the
// first.
const DumpField dumpFields[] = {
    {"scene", &scene, FieldType::Int},
    {"prevScene", &prevScene, FieldType::Int},
    {"sceneChanged", &sceneChanged, FieldType::Int},
    {"frameTime", &frameTime, FieldType::Float},
    {"lastFrameTime", &lastFrameTime, FieldType::UInt32},
    {"appActive", &appActive, FieldType::Int},
    {"currentKey", &currentKey, FieldType::Int},
    {"mouseX", &mouseX, FieldType::Int},
    {"mouseY", &mouseY, FieldType::Int},
    {"transitionType", &transitionType, FieldType::Int},
    {"transitionSteps", &transitionSteps, FieldType::Int},
    {"transitionProgress", &transitionProgress, FieldType::Int},
    {"transitionDirection", &transitionDirection, FieldType::Int},
    {"closingState", &closingState, FieldType::Int},
    {"stageClock", &stageClock, FieldType::Float},
    {"sceneFrameCount", &sceneFrameCount, FieldType::Int},
    {"paused", &paused, FieldType::Int},
    {"continuePromptShown", &continuePromptShown, FieldType::Int},
    {"score", &score, FieldType::Int},
    {"hiScore", &hiScore, FieldType::Int},
    {"lives", &lives, FieldType::Int},
    {"gameLevel", &gameLevel, FieldType::Int},
    {"gameMode", &gameMode, FieldType::Int},
    {"playMode", &playMode, FieldType::Int},
    {"noDeath", &noDeath, FieldType::Int},
    {"playerX", &playerX, FieldType::Float},
    {"playerY", &playerY, FieldType::Float},
    {"playerAlive", &playerAlive, FieldType::Int},
    {"invulnerable", &invulnerable, FieldType::Int},
    {"extraShots", &extraShots, FieldType::Int},
    {"fastShots", &fastShots, FieldType::Int},
    {"playerVX", &playerVX, FieldType::Float},
    {"playerVY", &playerVY, FieldType::Float},
    {"invulnerableFrames", &invulnerableFrames, FieldType::Int},
    {"gameOption", &gameOption, FieldType::Int},
    {"sideBeamFrame", &sideBeamFrame, FieldType::Int},
    {"boss1.x", &boss1.x, FieldType::Float},
    {"boss1.y", &boss1.y, FieldType::Float},
    {"boss1.hitPoints", &boss1.hitPoints, FieldType::Float},
    {"boss1.phaseCounter", &boss1.phaseCounter, FieldType::Int},
    {"boss2.x", &boss2.x, FieldType::Float},
    {"boss2.y", &boss2.y, FieldType::Float},
    {"boss2.hitPoints", &boss2.hitPoints, FieldType::Float},
    {"boss2.phaseCounter", &boss2.phaseCounter, FieldType::Int},
    {"boss1Spiral01Counter", &boss1Spiral01Counter, FieldType::Int},
    {"boss1Spiral02Counter", &boss1Spiral02Counter, FieldType::Int},
    {"boss1Spiral03Counter", &boss1Spiral03Counter, FieldType::Int},
    {"boss1Spiral04Counter", &boss1Spiral04Counter, FieldType::Int},
    {"boss1Spiral05Counter", &boss1Spiral05Counter, FieldType::Int},
    {"boss1Spiral06Counter", &boss1Spiral06Counter, FieldType::Int},
    {"clearAllShots", &clearAllShots, FieldType::Int},
    {"randomState", &randomState, FieldType::UInt32},
    {"boss1.entranceClock", &boss1.entranceClock, FieldType::Float},
    {"boss1.defeatTimer", &boss1.defeatTimer, FieldType::Float},
    {"boss2.entranceClock", &boss2.entranceClock, FieldType::Float},
    {"boss2.defeatTimer", &boss2.defeatTimer, FieldType::Float},
    {"powerUp.x", &powerUp.x, FieldType::Float},
    {"powerUp.y", &powerUp.y, FieldType::Float},
    {"powerUp.active", &powerUp.active, FieldType::Int},
    {"powerUp.collected", &powerUp.collected, FieldType::Int},
    {"powerUpSpawns", &powerUpSpawns, FieldType::Int},
    {"powerUpCount", &powerUpCount, FieldType::Int},
    {"enemies[0].active", &enemies[0].active, FieldType::Int},
    {"enemies[1].active", &enemies[1].active, FieldType::Int},
    {"enemies[2].active", &enemies[2].active, FieldType::Int},
    {"enemies[3].active", &enemies[3].active, FieldType::Int},
    {"enemies[4].active", &enemies[4].active, FieldType::Int},
    {"enemies[5].active", &enemies[5].active, FieldType::Int},
    {"enemies[6].active", &enemies[6].active, FieldType::Int},
    {"enemies[7].active", &enemies[7].active, FieldType::Int},
    {"enemies[8].active", &enemies[8].active, FieldType::Int},
    {"enemies[9].active", &enemies[9].active, FieldType::Int},
    {"enemies[10].active", &enemies[10].active, FieldType::Int},
    {"enemies[11].active", &enemies[11].active, FieldType::Int},
    {"enemies[12].active", &enemies[12].active, FieldType::Int},
    {"enemies[13].active", &enemies[13].active, FieldType::Int},
    {"enemies[14].active", &enemies[14].active, FieldType::Int},
    {"enemies[15].active", &enemies[15].active, FieldType::Int},
    {"enemies[16].active", &enemies[16].active, FieldType::Int},
    {"enemies[17].active", &enemies[17].active, FieldType::Int},
    {"enemies[18].active", &enemies[18].active, FieldType::Int},
    {"enemies[19].active", &enemies[19].active, FieldType::Int},
    {"enemies[20].active", &enemies[20].active, FieldType::Int},
};
// The count is worked out at compile time from the array, so a new row is picked up by the dump
// loop and the lookup loop without any other edit.
const int dumpFieldCount = sizeof dumpFields / sizeof dumpFields[0];

// Every enemy shot table, dumped as its number of active records
// ("active.NAME"), so that a script can watch a pattern fire and retire.
struct ShotTableDump {
    // The table's name as it appears after "active." in the dump, and as ReadDumpField matches it.
    const char* name;
    // The table's first byte, so that records can be reached by byte arithmetic whatever the
    // record type is.
    const unsigned char* base;
    // The number of records, N, taken from the array's own type.
    int count;
    // The distance in bytes from one record to the next, which is sizeof(Record).
    size_t stride;
    // The byte offset of the record's active member inside one record.
    size_t activeOffset;
};

// Takes the array by reference, so both Record and N are deduced from it. A pointer or a decayed
// array will not match, and a Record with no member named active fails to compile.
template <class Record, int N>
ShotTableDump ShotTable(const char* name, Record (&table)[N]) {
    // Stores everything needed to find record i's flag at base + i*stride + activeOffset. For a
    // 24-byte record with active at offset 8, record 3's flag sits at base + 80.
    return {name, reinterpret_cast<const unsigned char*>(table), N, sizeof(Record),
            offsetof(Record, active)};
}

// The entries appear as "active.NAME" keys in this order, after the dumpFields rows. Enemy tables
// come first, then the player's tables.
const ShotTableDump shotTableDumps[] = {
    ShotTable("boss1LineVolley01", boss1LineVolley01),
    ShotTable("boss1LineVolley02", boss1LineVolley02),
    ShotTable("boss1LineVolley03", boss1LineVolley03),
    ShotTable("boss1LineVolley04", boss1LineVolley04),
    ShotTable("boss1LineVolley05", boss1LineVolley05),
    ShotTable("boss1LineVolley06", boss1LineVolley06),
    ShotTable("boss1LineVolley07", boss1LineVolley07),
    ShotTable("boss1LineVolley08", boss1LineVolley08),
    ShotTable("boss1LineVolley09", boss1LineVolley09),
    ShotTable("boss1LineVolley10", boss1LineVolley10),
    ShotTable("boss2LineVolley01", boss2LineVolley01),
    ShotTable("boss2LineVolley02", boss2LineVolley02),
    ShotTable("boss2LineVolley03", boss2LineVolley03),
    ShotTable("boss2LineVolley04", boss2LineVolley04),
    ShotTable("boss2LineVolley05", boss2LineVolley05),
    ShotTable("boss2LineVolley06", boss2LineVolley06),
    ShotTable("boss2LineVolley07", boss2LineVolley07),
    ShotTable("boss2LineVolley08", boss2LineVolley08),
    ShotTable("boss2LineVolley09", boss2LineVolley09),
    ShotTable("boss2LineVolley10", boss2LineVolley10),
    ShotTable("boss2LineVolley11", boss2LineVolley11),
    ShotTable("boss2LineVolley12", boss2LineVolley12),
    ShotTable("boss1Spread01", boss1Spread01),
    ShotTable("boss2Spread01", boss2Spread01),
    ShotTable("boss2Spread02", boss2Spread02),
    ShotTable("boss2Spread03", boss2Spread03),
    ShotTable("boss2Spread04", boss2Spread04),
    ShotTable("boss2Spread05", boss2Spread05),
    ShotTable("boss2Row01", boss2Row01),
    ShotTable("boss2Row02", boss2Row02),
    ShotTable("stage2Spread01", stage2Spread01),
    ShotTable("stage2Spread02", stage2Spread02),
    ShotTable("stage2Spread03", stage2Spread03),
    ShotTable("stage2Spread04", stage2Spread04),
    ShotTable("stage2Spread05", stage2Spread05),
    ShotTable("stage2Falling01", stage2Falling01),
    ShotTable("stage2Falling02", stage2Falling02),
    ShotTable("enemyAimedShots", enemyAimedShots),
    ShotTable("enemyLineVolleys", enemyLineVolleys),
    ShotTable("boss1Pair01", boss1Pair01),
    ShotTable("boss1Pair02", boss1Pair02),
    ShotTable("boss1Pair03", boss1Pair03),
    ShotTable("boss1Pair04", boss1Pair04),
    ShotTable("boss1Triple01", boss1Triple01),
    ShotTable("boss1Triple02", boss1Triple02),
    ShotTable("boss2Pair01", boss2Pair01),
    ShotTable("boss2Pair02", boss2Pair02),
    ShotTable("boss1Beam01", boss1Beam01),
    ShotTable("boss1Beam02", boss1Beam02),
    ShotTable("boss2Beam01", boss2Beam01),
    ShotTable("boss2Beam02", boss2Beam02),
    ShotTable("boss2Beam03", boss2Beam03),
    ShotTable("boss2Beam04", boss2Beam04),
    ShotTable("boss2Beam05", boss2Beam05),
    ShotTable("boss2Beam06", boss2Beam06),
    ShotTable("boss2Beam07", boss2Beam07),
    ShotTable("boss2Beam08", boss2Beam08),
    ShotTable("boss2Beam09", boss2Beam09),
    ShotTable("boss1AimedFan01", boss1AimedFan01),
    ShotTable("boss1AimedFan02", boss1AimedFan02),
    ShotTable("boss1AimedFan03", boss1AimedFan03),
    ShotTable("boss1AimedFan04", boss1AimedFan04),
    ShotTable("boss2AimedFan01", boss2AimedFan01),
    ShotTable("boss2AimedFan02", boss2AimedFan02),
    ShotTable("boss2AimedFan03", boss2AimedFan03),
    ShotTable("boss2AimedFan04", boss2AimedFan04),
    ShotTable("boss2AimedFan05", boss2AimedFan05),
    ShotTable("boss2AimedFan06", boss2AimedFan06),
    ShotTable("boss2AimedFan07", boss2AimedFan07),
    ShotTable("boss2Ring01", boss2Ring01),
    ShotTable("boss2Ring02", boss2Ring02),
    ShotTable("stage2Angled01", stage2Angled01),
    ShotTable("boss1Spiral01", boss1Spiral01),
    ShotTable("boss1Spiral02", boss1Spiral02),
    ShotTable("boss1Spiral03", boss1Spiral03),
    ShotTable("boss1Spiral04", boss1Spiral04),
    ShotTable("boss1Spiral05", boss1Spiral05),
    ShotTable("boss1Spiral06", boss1Spiral06),
    ShotTable("stage1Angled01", stage1Angled01),
    ShotTable("stage1Angled02", stage1Angled02),
    ShotTable("stage1Angled03", stage1Angled03),
    ShotTable("stage1Angled04", stage1Angled04),
    ShotTable("stage1Angled05", stage1Angled05),
    ShotTable("stage1Angled06", stage1Angled06),
    ShotTable("stage1Angled07", stage1Angled07),
    ShotTable("boss2Chain01", boss2Chain01),
    ShotTable("boss2Chain02", boss2Chain02),
    ShotTable("boss2Drop01", boss2Drop01),
    ShotTable("boss2Drop02", boss2Drop02),
    ShotTable("boss2Drop03", boss2Drop03),
    ShotTable("boss2Drop04", boss2Drop04),
    ShotTable("boss2Drop05", boss2Drop05),
    ShotTable("boss2Drop06", boss2Drop06),
    ShotTable("boss2Drop07", boss2Drop07),
    ShotTable("boss2Drop08", boss2Drop08),
    ShotTable("boss2Drop09", boss2Drop09),
    ShotTable("stage1Drop01", stage1Drop01),
    ShotTable("stage1Drop02", stage1Drop02),
    ShotTable("stage1Drop03", stage1Drop03),
    ShotTable("stage2Drop01", stage2Drop01),
    ShotTable("stage2Drop02", stage2Drop02),
    ShotTable("stage2Drop03", stage2Drop03),
    ShotTable("stage2Drop04", stage2Drop04),
    ShotTable("stage2Drop05", stage2Drop05),
    ShotTable("stage2Drop06", stage2Drop06),
    ShotTable("stage2Drop07", stage2Drop07),
    // The player's side: shots, curved lasers, bombs and side-beam anchors.
    ShotTable("twinShots", twinShots),
    ShotTable("mainShots", mainShots),
    ShotTable("sixWayShots", sixWayShots),
    ShotTable("curvedLasers", curvedLasers),
    ShotTable("bombs", bombs),
    ShotTable("sideBeamAnchors", sideBeamAnchors),
};

// Counts the records whose active flag is nonzero by scanning every record of the table each time
// it is called. For an empty table (count 0) it returns 0.
static int CountActiveRecords(const ShotTableDump& t) {
    int active = 0;
    for (int i = 0; i < t.count; ++i) {
        // The active member is read as four bytes into an int32_t.
        int32_t flag;
        // memcpy reads the flag through a byte pointer, so the access does not depend on the
        // record type's alignment. The index times stride is computed as size_t.
        std::memcpy(&flag, t.base + i * t.stride + t.activeOffset, sizeof flag);
        if (flag != 0) ++active;
    }
    return active;
}

// Writes one JSON object on one line: "frame" first, then each dumpFields row in table order, then
// every shot table's active count, then the music fields, and finally "}\n". An example start is
// {"frame":120,"scene":3,...}.
void WriteDumpLine(FILE* out, long frame) {
    std::fprintf(out, "{\"frame\":%ld", frame);
    for (int i = 0; i < dumpFieldCount; ++i) {
        const DumpField& f = dumpFields[i];
        switch (f.type) {
            // Signed ints are printed with %d, so a negative value keeps its sign.
            case FieldType::Int: std::fprintf(out, ",\"%s\":%d", f.name, *static_cast<const int*>(f.address)); break;
            case FieldType::UInt32:
                // UInt32 rows are printed with %u. A state of all ones therefore prints as
                // 4294967295, not -1.
                std::fprintf(out, ",\"%s\":%u", f.name, *static_cast<const uint32_t*>(f.address));
                break;
            case FieldType::Float: {
                // The value is read through a float pointer. The checks below decide whether a
                // JSON number or a string is written.
                float v = *static_cast<const float*>(f.address);
                // JSON has no infinities or NaN: write them as strings.
                if (v != v) std::fprintf(out, ",\"%s\":\"nan\"", f.name);
                else if (v > 3.4e38f || v < -3.4e38f) std::fprintf(out, ",\"%s\":\"%s\"", f.name, v > 0 ? "inf" : "-inf");
                else std::fprintf(out, ",\"%s\":%.9g", f.name, static_cast<double>(v));
                break;
            }
        }
    }
    // The counts are recomputed by scanning each table at every dump line, so they show the state
    // after the frame that just ran.
    for (const ShotTableDump& t : shotTableDumps) {
        std::fprintf(out, ",\"active.%s\":%d", t.name, CountActiveRecords(t));
    }
    // Every music field starts with its own comma, so it must follow at least the "frame" key and
    // come before the closing brace.
    WriteMusicFields(out);
    std::fprintf(out, "}\n");
}

// Finds a watched value by name and returns it as a double. dumpFields rows are tried first, then
// "active.NAME" counts, then the music fields. Every int, uint32_t and float converts to double
// exactly, so "expect" comparisons see the true value.
bool ReadDumpField(const char* name, double* value) {
    for (int i = 0; i < dumpFieldCount; ++i) {
        const DumpField& f = dumpFields[i];
        // The match is exact and case-sensitive. A name that only shares a prefix with a row does
        // not match.
        if (std::strcmp(f.name, name) != 0) continue;
        switch (f.type) {
            case FieldType::Int: *value = *static_cast<const int*>(f.address); break;
            case FieldType::UInt32: *value = *static_cast<const uint32_t*>(f.address); break;
            case FieldType::Float: *value = *static_cast<const float*>(f.address); break;
        }
        // Returns at the first matching row, so later rows with the same name are never read here.
        return true;
    }
    // The per-table counts of active enemy shots are dumped as "active.NAME".
    if (std::strncmp(name, "active.", 7) == 0) {
        for (const ShotTableDump& t : shotTableDumps) {
            if (std::strcmp(t.name, name + 7) == 0) {
                *value = CountActiveRecords(t);
                // A name like "active.none" that matches no table falls through to the music
                // lookup below.
                return true;
            }
        }
    }
    // Whatever the music lookup returns is final. On an unknown name it returns false and leaves
    // *value as it was.
    return ReadMusicField(name, value);
}
