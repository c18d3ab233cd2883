// The sound device: static sound buffers that each hold a whole PCM effect, and
// the one mixer that the backend's audio output runs.  The game thread creates,
// fills, starts and stops buffers; the audio callback only reads them.  Every
// command that touches what the callback reads takes the audio lock
// (pf::LockAudio), so the two never race.  Nothing here allocates or reads a file
// inside the callback: a buffer's memory is taken when it is created.
#pragma once

#include <cstdint>

namespace pf {

// The PCM format a buffer is created with (the fields of a wave format block).
struct WaveFormat {
    uint16_t formatTag = 0;  // 1 = PCM; nothing else can be mixed
    uint16_t channels = 0;   // 1 or 2
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    uint16_t extraSize = 0;
};

inline constexpr int kMixRate = 44100;       // the device's own rate
inline constexpr int kMixFrames = 512;       // frames per callback: ~11.6 ms, under a frame
inline constexpr int kVolumeMin = -10000;    // hundredths of a decibel: silent
inline constexpr int kVolumeMax = 0;         // full volume
inline constexpr int kPanLeft = -10000;
inline constexpr int kPanRight = 10000;
inline constexpr uint32_t kFrequencyMin = 100;
inline constexpr uint32_t kFrequencyMax = 200000;
inline constexpr uint32_t kSoundBufferMaxBytes = 0x0FFFFFFF;

struct SoundDevice;
struct SoundBuffer;

// Opens the audio output and starts mixing.  Null when there is no output
// (no sound card, or the backend refuses): the caller then runs silent.
SoundDevice* CreateSoundDevice();
// Waits for the loader jobs (pf::AwaitLoaders) before it closes the output.
void ReleaseSoundDevice(SoundDevice* device);

// The primary buffer stands for the device's own output format (44.1 kHz,
// 16-bit stereo); it holds no data and nothing plays it.
SoundBuffer* CreatePrimaryBuffer(SoundDevice* device);

// A static buffer of `bytes` bytes in the given format, silent and stopped, at
// position 0, full volume, centred, at the format's own rate.  Null when the
// format cannot be mixed (not PCM, not 8/16-bit, not mono/stereo, a rate outside
// 100..200000 Hz, a block size that does not match), the size is 0, not a whole
// number of blocks' worth of memory, or beyond kSoundBufferMaxBytes.
SoundBuffer* CreateSoundBuffer(SoundDevice* device, const WaveFormat& format, uint32_t bytes);
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Gives write access to `bytes` bytes from `offset`; a range that runs past the
// end continues at the start of the buffer as a second part.  False (and null
// parts) when the range is larger than the buffer or the offset lies outside it.
bool LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1,
                     uint32_t* bytes1, void** part2, uint32_t* bytes2);
void UnlockSoundBuffer(SoundBuffer* buffer);

// Each returns false when the buffer is null, the primary buffer, or the value
// is out of range; the buffer is then unchanged.
bool PlaySoundBuffer(SoundBuffer* buffer, bool looping);
bool StopSoundBuffer(SoundBuffer* buffer);
bool SetSoundPosition(SoundBuffer* buffer, uint32_t byteOffset);
bool SetSoundVolume(SoundBuffer* buffer, int32_t hundredthsOfDb);  // -10000..0
bool SetSoundPan(SoundBuffer* buffer, int32_t pan);                // -10000..10000
bool SetSoundFrequency(SoundBuffer* buffer, uint32_t hertz);       // 0 = the format's own
bool GetSoundFrequency(SoundBuffer* buffer, uint32_t* hertz);
bool IsSoundPlaying(SoundBuffer* buffer);
uint32_t GetSoundPosition(SoundBuffer* buffer);  // bytes from the start

// The music: a renderer that adds `frames` frames of float stereo (-1..1) to
// the two channels; called inside the callback with the audio lock held.
using MusicRenderer = void (*)(float* left, float* right, int frames, void* user);
void SetMusicRenderer(MusicRenderer renderer, void* user);

// Releases the device and every buffer, when open (a program starting afresh).
void ShutDownSound();

// True while a sound device is open.
bool SoundDeviceOpen();

// The mixer itself, as handed to pf::OpenAudio; exposed for the backends.
void MixAudio(int16_t* out, int frames, void* user);

}  // namespace pf
