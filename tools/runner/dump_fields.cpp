// The globals the runner dumps, one row each.  Add a row here when a new piece
// of game state is worth watching; nothing else needs to change.
#include "tools/runner/runner.h"

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"

const DumpField dumpFields[] = {
    {"scene", &scene, FieldType::Int},
    {"prevScene", &prevScene, FieldType::Int},
    {"sceneChanged", &sceneChanged, FieldType::Int},
    {"frameTime", &frameTime, FieldType::Float},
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
    {"playerX", &playerX, FieldType::Float},
    {"playerY", &playerY, FieldType::Float},
    {"playerAlive", &playerAlive, FieldType::Int},
    {"invulnerable", &invulnerable, FieldType::Int},
    {"extraShots", &extraShots, FieldType::Int},
    {"boss1.x", &boss1.x, FieldType::Float},
    {"boss1.y", &boss1.y, FieldType::Float},
    {"boss1.hitPoints", &boss1.hitPoints, FieldType::Float},
    {"boss1.phaseCounter", &boss1.phaseCounter, FieldType::Int},
    {"boss2.x", &boss2.x, FieldType::Float},
    {"boss2.y", &boss2.y, FieldType::Float},
    {"boss2.hitPoints", &boss2.hitPoints, FieldType::Float},
    {"boss2.phaseCounter", &boss2.phaseCounter, FieldType::Int},
    {"randomState", &randomState, FieldType::UInt32},
};
const int dumpFieldCount = sizeof dumpFields / sizeof dumpFields[0];

void WriteDumpLine(FILE* out, long frame) {
    std::fprintf(out, "{\"frame\":%ld", frame);
    for (int i = 0; i < dumpFieldCount; ++i) {
        const DumpField& f = dumpFields[i];
        switch (f.type) {
            case FieldType::Int: std::fprintf(out, ",\"%s\":%d", f.name, *static_cast<const int*>(f.address)); break;
            case FieldType::UInt32:
                std::fprintf(out, ",\"%s\":%u", f.name, *static_cast<const uint32_t*>(f.address));
                break;
            case FieldType::Float: {
                float v = *static_cast<const float*>(f.address);
                // JSON has no infinities or NaN: write them as strings.
                if (v != v) std::fprintf(out, ",\"%s\":\"nan\"", f.name);
                else if (v > 3.4e38f || v < -3.4e38f) std::fprintf(out, ",\"%s\":\"%s\"", f.name, v > 0 ? "inf" : "-inf");
                else std::fprintf(out, ",\"%s\":%.9g", f.name, static_cast<double>(v));
                break;
            }
        }
    }
    std::fprintf(out, "}\n");
}
