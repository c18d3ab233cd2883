// The two sound effects, synthesised: a short falling "pew" for a shot and
// a rumbling noise burst for an explosion.  Both are 16-bit mono PCM at
// 22050 Hz in a WAVE file with the canonical 44-byte header (the "fmt "
// chunk of 16 bytes followed at once by the "data" chunk), which is also the
// layout that a sound stored as a raw resource must have.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/assetgen.h"

namespace ag {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;
// Each effect peaks at half of full scale (-6 dBFS): the mixer adds the two
// effects and the music with a saturating sum, and this headroom keeps an
// explosion over a shot over the music from being cut off.
constexpr float kEffectPeak = 0.5f;

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}

// Scales the whole effect so that its loudest sample stands at kEffectPeak.
void Normalize(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    if (peak <= 0.0f) return;
    const float scale = kEffectPeak / peak;
    for (float& x : samples) x *= scale;
}

std::vector<uint8_t> EncodeWave(const std::vector<float>& samples) {
    const uint32_t dataSize = uint32_t(samples.size()) * 2u;
    std::vector<uint8_t> v;
    v.reserve(44 + dataSize);
    PutTag(v, "RIFF");
    Put32(v, 36 + dataSize);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, 1);  // PCM
    Put16(v, 1);  // mono
    Put32(v, kRate);
    Put32(v, kRate * 2);  // bytes per second
    Put16(v, 2);          // bytes per frame
    Put16(v, 16);         // bits per sample
    PutTag(v, "data");
    Put32(v, dataSize);
    for (float s : samples) {
        int q = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(v, uint32_t(uint16_t(int16_t(q))));
    }
    return v;
}

}  // namespace

std::vector<uint8_t> MakeShotWave() {
    // 0.12 s: a pulse wave sweeping down from 1500 Hz to 350 Hz, with a
    // little noise on the attack, dying away quickly.
    const int n = kRate * 12 / 100;
    std::vector<float> s(size_t(n), 0.0f);
    Rng rng(7u);
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n);
        float freq = 350.0f + 1150.0f * (1.0f - t) * (1.0f - t);
        phase += freq / float(kRate);
        phase -= std::floor(phase);
        float pulse = phase < 0.35f ? 1.0f : -1.0f;
        float noise = (rng.Unit() * 2.0f - 1.0f) * std::max(0.0f, 1.0f - t * 8.0f);
        float env = std::exp(-t * 4.0f) * std::min(1.0f, float(i) / 40.0f);
        s[size_t(i)] = env * (0.8f * pulse + 0.3f * noise);
    }
    Normalize(s);
    return EncodeWave(s);
}

std::vector<uint8_t> MakeBombWave() {
    // 0.7 s: filtered noise whose brightness falls as it fades, over a low
    // thump that drops in pitch.
    const int n = kRate * 70 / 100;
    std::vector<float> s(size_t(n), 0.0f);
    Rng rng(11u);
    float low = 0.0f, phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n);
        float cutoff = 0.5f * std::exp(-t * 3.0f) + 0.03f;  // one-pole coefficient
        low += cutoff * ((rng.Unit() * 2.0f - 1.0f) - low);
        phase += (75.0f - 40.0f * t) / float(kRate);
        float thump = std::sin(kTwoPi * phase) * std::exp(-t * 6.0f);
        float env = std::exp(-t * 3.5f) * std::min(1.0f, float(i) / 60.0f);
        s[size_t(i)] = env * (1.3f * low + 0.55f * thump);
    }
    Normalize(s);
    return EncodeWave(s);
}

}  // namespace ag
