// The software mixer behind the sound buffers.  See mixer.h.
#include "platform/mixer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/loader_thread.h"
#include "platform/platform.h"

namespace pf {

struct SoundBuffer {
    bool inUse = false;
    bool primary = false;
    bool playing = false;
    bool looping = false;
    uint8_t* data = nullptr;
    uint32_t bytes = 0;
    uint32_t frames = 0;        // whole sample frames in the data
    WaveFormat format{};
    uint32_t frequency = 0;     // playback rate in hertz
    int32_t volume = 0;         // hundredths of a decibel
    int32_t pan = 0;
    float gainLeft = 1.0f;      // volume and pan folded into two gains
    float gainRight = 1.0f;
    uint64_t position = 0;      // in 1/65536 frames
    uint64_t step = 0;          // position increment per output frame
};

struct SoundDevice {
    bool open = false;
};

namespace {

// 70 slots of 10 copies each, the primary buffer and room to spare.
constexpr int kBufferPool = 1024;
constexpr int kChunk = 256;  // frames mixed at a time into the float accumulators

SoundBuffer pool[kBufferPool];
SoundDevice device;
MusicRenderer musicRenderer = nullptr;
void* musicUser = nullptr;

// Accumulators live outside the callback's stack frame and are never resized.
float mixLeft[kChunk];
float mixRight[kChunk];

struct AudioLock {
    AudioLock() { LockAudio(); }
    ~AudioLock() { UnlockAudio(); }
};

float DecibelGain(int32_t hundredths) {
    if (hundredths <= kVolumeMin) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Pan attenuates the far side only, as the volume does: at +10000 the left
// channel is silent, at -10000 the right one.
void UpdateGains(SoundBuffer& b) {
    float base = DecibelGain(b.volume);
    float left = base, right = base;
    if (b.pan > 0) left *= DecibelGain(-b.pan);
    if (b.pan < 0) right *= DecibelGain(b.pan);
    b.gainLeft = left;
    b.gainRight = right;
}

void UpdateStep(SoundBuffer& b) {
    b.step = (static_cast<uint64_t>(b.frequency) << 16) / kMixRate;
}

bool Mixable(const SoundBuffer* b) { return b && b->inUse && !b->primary; }

float SampleAt(const SoundBuffer& b, uint32_t frame, int channel) {
    const uint32_t index = frame * b.format.channels + static_cast<uint32_t>(channel);
    if (b.format.bitsPerSample == 8) return (static_cast<int>(b.data[index]) - 128) * (1.0f / 128.0f);
    int16_t s;
    std::memcpy(&s, b.data + index * 2, 2);
    return s * (1.0f / 32768.0f);
}

// Adds one buffer into the accumulators, linearly interpolated between source
// frames so that any rate plays at its pitch.
void MixBuffer(SoundBuffer& b, int frames) {
    if (b.frames == 0) {  // less than one whole frame of data: nothing to play
        b.playing = false;
        return;
    }
    const bool stereo = b.format.channels == 2;
    const uint64_t end = static_cast<uint64_t>(b.frames) << 16;
    for (int i = 0; i < frames; ++i) {
        if (b.position >= end) {
            if (!b.looping) {
                b.playing = false;
                b.position = 0;
                return;
            }
            b.position %= end;
        }
        const uint32_t frame = static_cast<uint32_t>(b.position >> 16);
        const float frac = (b.position & 0xFFFF) * (1.0f / 65536.0f);
        uint32_t nextFrame = frame + 1;
        if (nextFrame >= b.frames) nextFrame = b.looping ? 0 : frame;
        float l0 = SampleAt(b, frame, 0), l1 = SampleAt(b, nextFrame, 0);
        float r0 = stereo ? SampleAt(b, frame, 1) : l0;
        float r1 = stereo ? SampleAt(b, nextFrame, 1) : l1;
        mixLeft[i] += (l0 + (l1 - l0) * frac) * b.gainLeft;
        mixRight[i] += (r0 + (r1 - r0) * frac) * b.gainRight;
        b.position += b.step;
    }
}

int16_t ToSample(float v) {
    float s = v * 32767.0f;
    if (s > 32767.0f) s = 32767.0f;
    if (s < -32768.0f) s = -32768.0f;
    return static_cast<int16_t>(std::lrintf(s));
}

}  // namespace

void MixAudio(int16_t* out, int frames, void*) {
    while (frames > 0) {
        const int n = frames < kChunk ? frames : kChunk;
        std::memset(mixLeft, 0, sizeof(float) * n);
        std::memset(mixRight, 0, sizeof(float) * n);
        if (musicRenderer) musicRenderer(mixLeft, mixRight, n, musicUser);
        for (SoundBuffer& b : pool)
            if (b.inUse && b.playing && !b.primary) MixBuffer(b, n);
        for (int i = 0; i < n; ++i) {
            out[2 * i] = ToSample(mixLeft[i]);
            out[2 * i + 1] = ToSample(mixRight[i]);
        }
        out += 2 * n;
        frames -= n;
    }
}

SoundDevice* CreateSoundDevice() {
    if (device.open) return &device;
    if (!OpenAudio(kMixRate, MixAudio, nullptr)) return nullptr;
    device.open = true;
    return &device;
}

void ReleaseSoundDevice(SoundDevice* d) {
    if (!d || !d->open) return;
    // The synthesiser's loader asks the audio system for its devices while it
    // sets up; closing the output takes SDL's audio down under it.
    AwaitLoaders();
    CloseAudio();  // the callback no longer runs after this
    d->open = false;
    for (SoundBuffer& b : pool) {
        delete[] b.data;
        b = SoundBuffer{};
    }
    musicRenderer = nullptr;
    musicUser = nullptr;
}

bool SoundDeviceOpen() { return device.open; }

void ShutDownSound() { ReleaseSoundDevice(&device); }

static SoundBuffer* TakeFreeBuffer() {
    for (SoundBuffer& b : pool)
        if (!b.inUse) return &b;
    return nullptr;
}

SoundBuffer* CreatePrimaryBuffer(SoundDevice* d) {
    if (!d || !d->open) return nullptr;
    AudioLock lock;
    SoundBuffer* b = TakeFreeBuffer();
    if (!b) return nullptr;
    *b = SoundBuffer{};
    b->inUse = true;
    b->primary = true;
    b->format = {1, 2, kMixRate, kMixRate * 4, 4, 16, 0};
    b->frequency = kMixRate;
    return b;
}

SoundBuffer* CreateSoundBuffer(SoundDevice* d, const WaveFormat& f, uint32_t bytes) {
    if (!d || !d->open) return nullptr;
    if (f.formatTag != 1) return nullptr;
    if (f.channels != 1 && f.channels != 2) return nullptr;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return nullptr;
    if (f.samplesPerSec < kFrequencyMin || f.samplesPerSec > kFrequencyMax) return nullptr;
    const uint32_t frameBytes = f.channels * f.bitsPerSample / 8u;
    if (f.blockAlign != frameBytes) return nullptr;
    if (bytes == 0 || bytes > kSoundBufferMaxBytes) return nullptr;
    uint8_t* data = new (std::nothrow) uint8_t[bytes];
    if (!data) return nullptr;
    // An 8-bit buffer starts at its silence value, a 16-bit one at zero.
    std::memset(data, f.bitsPerSample == 8 ? 0x80 : 0, bytes);
    AudioLock lock;
    SoundBuffer* b = TakeFreeBuffer();
    if (!b) {
        delete[] data;
        return nullptr;
    }
    *b = SoundBuffer{};
    b->inUse = true;
    b->data = data;
    b->bytes = bytes;
    b->frames = bytes / frameBytes;
    b->format = f;
    b->frequency = f.samplesPerSec;
    UpdateGains(*b);
    UpdateStep(*b);
    return b;
}

void ReleaseSoundBuffer(SoundBuffer* b) {
    if (!b || !b->inUse) return;
    uint8_t* data;
    {
        AudioLock lock;
        data = b->data;
        *b = SoundBuffer{};
    }
    delete[] data;
}

bool LockSoundBuffer(SoundBuffer* b, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                     void** part2, uint32_t* bytes2) {
    if (part1) *part1 = nullptr;
    if (bytes1) *bytes1 = 0;
    if (part2) *part2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (!Mixable(b) || !part1 || !bytes1) return false;
    if (offset >= b->bytes || bytes > b->bytes) return false;
    const uint32_t first = bytes <= b->bytes - offset ? bytes : b->bytes - offset;
    *part1 = b->data + offset;
    *bytes1 = first;
    if (first < bytes) {
        if (!part2 || !bytes2) return false;
        *part2 = b->data;
        *bytes2 = bytes - first;
    }
    return true;
}

// The data is written in place; unlocking has nothing left to do.
void UnlockSoundBuffer(SoundBuffer*) {}

bool PlaySoundBuffer(SoundBuffer* b, bool looping) {
    if (!Mixable(b)) return false;
    AudioLock lock;
    b->playing = true;
    b->looping = looping;
    return true;
}

bool StopSoundBuffer(SoundBuffer* b) {
    if (!Mixable(b)) return false;
    AudioLock lock;
    b->playing = false;
    return true;
}

bool SetSoundPosition(SoundBuffer* b, uint32_t byteOffset) {
    if (!Mixable(b) || byteOffset >= b->bytes) return false;
    AudioLock lock;
    b->position = static_cast<uint64_t>(byteOffset / b->format.blockAlign) << 16;
    return true;
}

uint32_t GetSoundPosition(SoundBuffer* b) {
    if (!Mixable(b)) return 0;
    AudioLock lock;
    return static_cast<uint32_t>(b->position >> 16) * b->format.blockAlign;
}

bool SetSoundVolume(SoundBuffer* b, int32_t volume) {
    if (!Mixable(b) || volume < kVolumeMin || volume > kVolumeMax) return false;
    AudioLock lock;
    b->volume = volume;
    UpdateGains(*b);
    return true;
}

bool SetSoundPan(SoundBuffer* b, int32_t pan) {
    if (!Mixable(b) || pan < kPanLeft || pan > kPanRight) return false;
    AudioLock lock;
    b->pan = pan;
    UpdateGains(*b);
    return true;
}

bool SetSoundFrequency(SoundBuffer* b, uint32_t hertz) {
    if (!Mixable(b)) return false;
    if (hertz == 0) hertz = b->format.samplesPerSec;
    if (hertz < kFrequencyMin || hertz > kFrequencyMax) return false;
    AudioLock lock;
    b->frequency = hertz;
    UpdateStep(*b);
    return true;
}

bool GetSoundFrequency(SoundBuffer* b, uint32_t* hertz) {
    if (!b || !b->inUse || !hertz) return false;
    *hertz = b->frequency;
    return true;
}

bool IsSoundPlaying(SoundBuffer* b) {
    if (!Mixable(b)) return false;
    AudioLock lock;
    return b->playing;
}

void SetMusicRenderer(MusicRenderer renderer, void* user) {
    AudioLock lock;
    musicRenderer = renderer;
    musicUser = user;
}

}  // namespace pf
