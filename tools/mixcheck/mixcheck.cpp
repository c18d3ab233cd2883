// orvante_mixcheck: how often the mix clips in heavy play.  The real engine and
// game run on the headless backend: the first stage with the ship undying and
// fire (Shift) and bombs (M) held, every frame 1/60 s, the mixed audio of
// each frame pulled as a sound card would take it.  A sample that reached the
// end of the 16-bit range is one the mixer's saturating sum cut off.
//
//   orvante_mixcheck [--seconds S] [--max-clipped-ppm P] [--wav FILE]
//
// Counts from the moment the keys go down, for S seconds (60 by default), and
// prints the samples, the clipped ones and the peak of the mix.  --wav writes
// the measured audio as a 16-bit stereo WAVE file to listen to.  Exit code 0
// when at most P in a million samples clipped (100 by default: 0.01 %), 1 on
// a bad argument, 2 when the game did not reach the stage, 3 when more clipped.
#include "engine/el.h"
#include "game/game.h"
#include "game/keys.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/mixer.h"
#include "tools/parse_long.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace hl = pf::headless;

namespace {

constexpr int kBlock = 1024;
int16_t block[2 * kBlock];

struct Counts {
    uint64_t samples = 0;
    uint64_t clipped = 0;
    int peak = 0;
};

void Put32(std::FILE* f, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

// The canonical 44-byte header of 16-bit stereo PCM at the mixer's rate.
void WriteWaveHeader(std::FILE* f, uint32_t dataBytes) {
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 2);
    Put32(f, pf::kMixRate);
    Put32(f, pf::kMixRate * 4);
    Put16(f, 4);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
}

// Pulls the audio the clock has moved past; counts it when `measure`.
void Pull(uint64_t startUs, uint64_t* pulled, bool measure, Counts* c, std::FILE* wav) {
    const uint64_t due = (hl::ClockUs() - startUs) * pf::kMixRate / 1000000;
    while (*pulled < due) {
        const int n = static_cast<int>(due - *pulled < kBlock ? due - *pulled : kBlock);
        hl::PullAudio(block, n);
        *pulled += static_cast<uint64_t>(n);
        if (!measure) continue;
        for (int i = 0; i < 2 * n; ++i) {
            const int s = block[i];
            if (s == 32767 || s == -32768) ++c->clipped;
            const int a = s < 0 ? -s : s;
            if (a > c->peak) c->peak = a;
        }
        c->samples += static_cast<uint64_t>(2 * n);
        if (wav) std::fwrite(block, sizeof(int16_t), static_cast<size_t>(2 * n), wav);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: orvante_mixcheck [--seconds S] [--max-clipped-ppm P] [--wav FILE]\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    long seconds = 60;
    long maxPpm = 100;
    const char* wavPath = nullptr;
    for (int i = 1; i < argc; i += 2) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argv[i], "--seconds") == 0) {
            if (!ParseLong(value, 1, 3600, &seconds)) return Usage();
        } else if (std::strcmp(argv[i], "--max-clipped-ppm") == 0) {
            if (!ParseLong(value, 0, 1000000, &maxPpm)) return Usage();
        } else if (std::strcmp(argv[i], "--wav") == 0) {
            if (value == nullptr) return Usage();
            wavPath = value;
        } else {
            return Usage();
        }
    }
    std::FILE* wav = nullptr;
    if (wavPath != nullptr) {
        wav = std::fopen(wavPath, "wb");
        if (wav == nullptr) {
            std::fprintf(stderr, "orvante_mixcheck: cannot write %s\n", wavPath);
            return 1;
        }
        WriteWaveHeader(wav, 0);
    }

    randomSeedOverride = 1;
    if (!hl::StartProgram() || !hl::AudioIsOpen()) {
        std::fprintf(stderr, "orvante_mixcheck: the game did not start with sound\n");
        return 2;
    }
    const uint64_t startUs = hl::ClockUs();
    uint64_t pulled = 0;
    Counts counts;
    // O makes the ship undying, Enter starts the first stage; the keys go down
    // once the stage runs.
    constexpr long kKeysDown = 20;
    const long lastFrame = kKeysDown + seconds * 60;
    for (long frame = 1; frame <= lastFrame && hl::ProgramRunning(); ++frame) {
        if (frame == 2) hl::PostKeyDown(kKeyO);
        if (frame == 3) hl::PostKeyUp(kKeyO);
        if (frame == 5) hl::PostKeyDown(kKeyReturn);
        if (frame == 6) hl::PostKeyUp(kKeyReturn);
        if (frame == kKeysDown) {
            if (scene != 2) {
                std::fprintf(stderr, "orvante_mixcheck: the first stage did not start\n");
                return 2;
            }
            hl::PostKeyDown(kKeyShift);
            hl::PostKeyDown(kKeyM);
        }
        const uint64_t vblanks = hl::VBlankCount();
        hl::RunFrame();
        if (hl::VBlankCount() == vblanks) hl::AdvanceToNextVBlank();
        Pull(startUs, &pulled, frame > kKeysDown, &counts, wav);
    }
    if (wav != nullptr) {
        std::fseek(wav, 0, SEEK_SET);
        WriteWaveHeader(wav, static_cast<uint32_t>(counts.samples * 2));
        std::fclose(wav);
    }

    const double share = counts.samples ? 100.0 * double(counts.clipped) / double(counts.samples) : 0.0;
    const double peakDb = counts.peak > 0 ? 20.0 * std::log10(counts.peak / 32768.0) : -1e9;
    std::printf("%ld s of play with fire and bombs held: %llu samples, %llu clipped (%.4f %%), peak %.2f dBFS\n",
                seconds, static_cast<unsigned long long>(counts.samples),
                static_cast<unsigned long long>(counts.clipped), share, peakDb);
    return counts.clipped * 1000000 <= counts.samples * static_cast<uint64_t>(maxPpm) ? 0 : 3;
}
