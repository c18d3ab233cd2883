// Sound effects in sound slots, and the MIDI music.
#pragma once

#include <cstdint>

namespace pf {
struct SoundDevice;
struct SoundBuffer;
}  // namespace pf

inline constexpr int kSoundSlotCount = 70;
inline constexpr int kSoundCopyMax = 10;
inline constexpr int kSoundNameSize = 31;  // names of at most 30 characters

// ---- the sound device (null when there is none)
extern pf::SoundDevice* directSound;
extern pf::SoundBuffer* primarySoundBuffer;
extern int soundEnabled;

// ---- the 70 sound slots, as parallel arrays; per-copy fields are indexed by
// slot * 10 + copy.
extern pf::SoundBuffer* soundCopies[kSoundSlotCount * kSoundCopyMax];
extern int soundUsed[kSoundSlotCount];
extern int soundCopyCount[kSoundSlotCount];
extern int soundNextCopy[kSoundSlotCount];
extern int32_t soundVolume[kSoundSlotCount * kSoundCopyMax];
extern int32_t soundFrequency[kSoundSlotCount * kSoundCopyMax];
extern int32_t soundBaseFrequency[kSoundSlotCount];
extern int32_t soundPan[kSoundSlotCount * kSoundCopyMax];
extern char soundName[kSoundSlotCount][kSoundNameSize];
extern int soundMode[kSoundSlotCount];

// ---- the music
extern int midiOpen;
extern int midiLoop;

// The format block that elSound::ReadWaveFile hands out: the 18-byte wave
// format header, followed by `extraSize` bytes of the format's own.
struct WaveFormatBlock {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

namespace elSound {
int Init();
// Puts every sound slot into its empty state (the display set-up does this
// right after Init; Init does it too, so the order cannot be missed).
void EmptySlots();
int LoadObject(const char* name, int count);
void Play(int slot, int copy);
void ResetPan(int slot, int copy);
void ResetFrequency(int slot, int copy);
void ResetVolume(int slot, int copy);
// 0 when read; the blocks are malloc'ed and belong to the caller (free()).
// 1 for a file that is not a usable WAVE file, one whose data no sound buffer
// could hold (more than pf::kSoundBufferMaxBytes) included.
int ReadWaveFile(const char* path, WaveFormatBlock** format, uint32_t* formatSize,
                 uint8_t** data, uint32_t* dataSize);
void Release();

int InitMidi();
void PlayMidi(const char* name, int loop);
void StopMidi();
void OnMidiNotify();
// Sends one command string to the music sequencer ("status midi mode" and the
// like); 0 on success.  `reply` (may be null) receives a status answer.  The
// window procedure uses it for the end-of-music check.
uint32_t MciCommand(const char* command, char* reply, int replySize);
}  // namespace elSound
