// orvante_soak: the real engine and game on the headless backend, driven by
// random keys of play for a long run, with the resident memory sampled from
// /proc/self/statm.
//
//   orvante_soak [--frames N] [--seed S] [--warmup W] [--max-growth-kb K]
//
// Defaults: 216000 frames (an hour at 60 Hz), seed 1, warm-up 3600 frames,
// growth limit 512 KB.  Every frame is 1/60 s of game time, and the mixed
// audio of that time is pulled, so that the mixer and the music run as they
// would with a sound card.  Esc is never pressed (it ends the program); the
// other keys of the title and of play are pressed and released at random,
// except T (back to the title), which is tapped only every 50000 frames so
// that the play reaches the second stage and the ending between resets.
//
// Memory is sampled after start-up, after the warm-up (once every scene and
// the music have run and their one-time allocations are made), every 36000
// frames and at the end.  Exit code 0 when the game ran every frame without a
// box and the resident memory grew by at most the limit after the warm-up;
// 1 on a bad argument; 2 when the game stopped or showed a box; 3 on growth.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/el.h"
#include "game/game.h"
#include "game/keys.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "tools/parse_long.h"

namespace hl = pf::headless;

namespace {

constexpr uint64_t kFrameUs = 16667;
constexpr int kAudioFramesPerFrame = 735;  // 44100 / 60

// Every key the game reads but Esc and T, and the space bar, which it ignores.
const int kSoakKeys[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown, kKeyShift, kKeyCtrl, kKeyReturn, ' ',
                         kKeyB, kKeyC, kKeyV, kKeyN, kKeyM, kKeyS, kKeyY, kKeyK, kKeyO};
constexpr long kResetEvery = 50000;
constexpr int kKeyCount = sizeof kSoakKeys / sizeof kSoakKeys[0];

long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long size = 0, resident = 0;
    int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (got != 2) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Usage() {
    std::fprintf(stderr, "usage: orvante_soak [--frames N] [--seed S] [--warmup W] [--max-growth-kb K]\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 216000, seed = 1, warmup = 3600, maxGrowthKb = 512;
    for (int i = 1; i < argc; i += 2) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long* target = nullptr;
        long high = 100000000;
        if (std::strcmp(argv[i], "--frames") == 0) target = &frames;
        else if (std::strcmp(argv[i], "--seed") == 0) target = &seed;
        else if (std::strcmp(argv[i], "--warmup") == 0) target = &warmup;
        else if (std::strcmp(argv[i], "--max-growth-kb") == 0) target = &maxGrowthKb;
        if (target == nullptr || !ParseLong(value, 0, high, target)) return Usage();
    }

    randomSeedOverride = seed;
    if (!hl::StartProgram()) {
        std::fprintf(stderr, "orvante_soak: the program did not start\n");
        return 2;
    }
    hl::SetFrameStepUs(kFrameUs);
    const long startKb = ResidentKb();
    long warmKb = startKb;
    std::printf("frame 0: resident %ld KB (after start-up)\n", startKb);

    std::mt19937 random(static_cast<uint32_t>(seed));
    bool down[kKeyCount] = {};
    static int16_t audio[2 * kAudioFramesPerFrame];
    long scenesSeen[5] = {};
    int status = 0;
    long frame = 0;
    for (; frame < frames; ++frame) {
        if (random() % 8 == 0) {
            const int k = static_cast<int>(random() % kKeyCount);
            if (down[k]) hl::PostKeyUp(kSoakKeys[k]);
            else hl::PostKeyDown(kSoakKeys[k]);
            down[k] = !down[k];
        }
        if (frame % kResetEvery == kResetEvery - 1) hl::PostKeyDown(kKeyT);
        if (frame % kResetEvery == 0 && frame > 0) hl::PostKeyUp(kKeyT);
        if (frame % 300 == 0) hl::PostMouseMove(static_cast<int>(random() % 800), static_cast<int>(random() % 600));
        if (!hl::RunFrame()) {
            if (!hl::ProgramRunning()) {
                std::fprintf(stderr, "orvante_soak: the program ended at frame %ld\n", frame + 1);
                status = 2;
                break;
            }
            hl::AdvanceClockUs(kFrameUs);  // a paused stage runs no frame; time passes all the same
        }
        hl::PullAudio(audio, kAudioFramesPerFrame);
        if (scene >= 1 && scene <= 4) ++scenesSeen[scene];
        if (hl::BoxCount() > 0) {
            const hl::RecordedBox* box = hl::Box(0);
            std::fprintf(stderr, "orvante_soak: a box at frame %ld: %s\n", frame + 1, box ? box->text : "?");
            status = 2;
            break;
        }
        if (frame + 1 == warmup) {
            warmKb = ResidentKb();
            std::printf("frame %ld: resident %ld KB (after the warm-up)\n", frame + 1, warmKb);
        } else if ((frame + 1) % 36000 == 0) {
            std::printf("frame %ld: resident %ld KB\n", frame + 1, ResidentKb());
            std::fflush(stdout);
        }
    }
    const long endKb = ResidentKb();
    std::printf("frame %ld: resident %ld KB (end)\n", frame, endKb);
    std::printf("frames per scene: title %ld, stage 1 %ld, stage 2 %ld, ending %ld\n", scenesSeen[1], scenesSeen[2],
                scenesSeen[3], scenesSeen[4]);
    std::printf("growth: %+ld KB since start-up, %+ld KB since the warm-up (limit %ld KB)\n", endKb - startKb,
                endKb - warmKb, maxGrowthKb);
    if (status == 0 && endKb - warmKb > maxGrowthKb) status = 3;
    for (int k = 0; k < kKeyCount; ++k)
        if (down[k]) hl::PostKeyUp(kSoakKeys[k]);
    if (hl::ProgramRunning()) {
        hl::PostCloseRequest();
        hl::RunUntilQuit(1000);
    }
    return status;
}
