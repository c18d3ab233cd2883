// Sound effects: the 70 sound slots, each holding one effect in one to ten
// static buffers so that an effect can overlap itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/el.h"
#include "platform/mixer.h"
#include "platform/platform.h"

pf::SoundDevice* directSound = nullptr;
pf::SoundBuffer* primarySoundBuffer = nullptr;
int soundEnabled = 0;

pf::SoundBuffer* soundCopies[kSoundSlotCount * kSoundCopyMax];
int soundUsed[kSoundSlotCount];
int soundCopyCount[kSoundSlotCount];
int soundNextCopy[kSoundSlotCount];
int32_t soundVolume[kSoundSlotCount * kSoundCopyMax];
int32_t soundFrequency[kSoundSlotCount * kSoundCopyMax];
int32_t soundBaseFrequency[kSoundSlotCount];
int32_t soundPan[kSoundSlotCount * kSoundCopyMax];
char soundName[kSoundSlotCount][kSoundNameSize];
int soundMode[kSoundSlotCount];

namespace {
const char kLoadObject[] = "elSound::LoadObject";

// A resource holds a whole WAVE file image with the canonical 44-byte header:
// the format block from byte 20, the data size at byte 40, the data from 44.
constexpr uint32_t kCanonicalFormatAt = 20;
constexpr uint32_t kCanonicalSizeAt = 40;
constexpr uint32_t kCanonicalDataAt = 44;

uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int Fail(const char* message) {
    elSystem::ShowErrorBox(kLoadObject, message, 0);
    return -1;
}

bool SlotPlayable(int slot) {
    return slot >= 0 && slot < kSoundSlotCount && soundUsed[slot] && soundCopyCount[slot] > 0;
}

// Stop, rewind and start one copy, once.
void Restart(int index) {
    pf::SoundBuffer* b = soundCopies[index];
    pf::StopSoundBuffer(b);
    pf::SetSoundPosition(b, 0);
    pf::PlaySoundBuffer(b, false);
}

// The copies a reset applies to: 0..9 that copy, -2 the next copy, any other
// negative value all copies of the slot.
template <typename Apply>
void ForSelectedCopies(int slot, int copy, Apply apply) {
    if (!soundEnabled || slot < 0 || slot >= kSoundSlotCount) return;
    if (copy >= 0) {
        if (copy < kSoundCopyMax) apply(slot * kSoundCopyMax + copy);
        return;
    }
    if (copy == -2) {
        apply(slot * kSoundCopyMax + soundNextCopy[slot]);
        return;
    }
    for (int c = 0; c < soundCopyCount[slot]; ++c) apply(slot * kSoundCopyMax + c);
}

// Frees what a failed load made so far; the slot stays free.
void DropCopies(int slot) {
    for (int c = 0; c < kSoundCopyMax; ++c) {
        pf::SoundBuffer*& b = soundCopies[slot * kSoundCopyMax + c];
        if (b) pf::ReleaseSoundBuffer(b);
        b = nullptr;
    }
}
}  // namespace

namespace elSound {

int Init() {
    directSound = nullptr;
    primarySoundBuffer = nullptr;
    directSound = pf::CreateSoundDevice();
    if (!directSound) {
        soundEnabled = 0;
        EmptySlots();
        return 0;
    }
    primarySoundBuffer = pf::CreatePrimaryBuffer(directSound);  // not tested: nothing plays it
    for (pf::SoundBuffer*& b : soundCopies) b = nullptr;
    soundEnabled = 1;
    EmptySlots();
    return 1;
}

void EmptySlots() {
    for (int s = 0; s < kSoundSlotCount; ++s) {
        soundUsed[s] = 0;
        soundCopyCount[s] = 1;
        soundNextCopy[s] = 0;
        soundBaseFrequency[s] = 0;
        soundName[s][0] = 0;
        soundMode[s] = -1;
        for (int c = 0; c < kSoundCopyMax; ++c) {
            const int i = s * kSoundCopyMax + c;
            soundVolume[i] = 0;
            soundFrequency[i] = 0;
            soundPan[i] = 0;
        }
    }
}

int LoadObject(const char* name, int count) {
    if (!soundEnabled) return -1;
    // A count of 0 is taken as asked: the slot is used but holds no copy, and
    // playing it does nothing (refusing it would be the other choice).
    const int n = count < 0 ? -count : count;
    if (n > kSoundCopyMax) return Fail("ミックス数が多過ぎます");
    if (!name || std::strlen(name) > kSoundNameSize - 1) return Fail("ファイル名またはリソース名が長すぎます");
    int slot = 0;
    while (slot < kSoundSlotCount && soundUsed[slot]) ++slot;
    if (slot == kSoundSlotCount) return Fail("オブジェクト数が多過ぎます");

    char path[elSystem::kAssetPathSize];
    WaveFormatBlock* fileFormat = nullptr;
    uint32_t formatSize = 0;
    uint8_t* fileData = nullptr;
    uint32_t dataSize = 0;
    pf::WaveFormat format;
    const uint8_t* data = nullptr;
    if (elSystem::AssetPath(name, path) &&
        ReadWaveFile(path, &fileFormat, &formatSize, &fileData, &dataSize) == 0) {
        format = {fileFormat->formatTag,      fileFormat->channels,   fileFormat->samplesPerSec,
                  fileFormat->avgBytesPerSec, fileFormat->blockAlign, fileFormat->bitsPerSample,
                  fileFormat->extraSize};
        data = fileData;
    } else {
        const uint8_t* image = nullptr;
        uint32_t imageSize = 0;
        if (!pf::FindResource(pf::ResourceType::Wave, name, &image, &imageSize) &&
            !pf::FindResource(pf::ResourceType::RawData, name, &image, &imageSize))
            return Fail("WAVEリソースが見つかりません");
        // The resource is trusted to be a canonical image only as far as its
        // own size goes: a header or data that runs past it makes no buffer.
        if (imageSize < kCanonicalDataAt) return Fail("サウンドバッファが生成できません");
        const uint8_t* f = image + kCanonicalFormatAt;
        format = {Le16(f), Le16(f + 2), Le32(f + 4), Le32(f + 8), Le16(f + 12), Le16(f + 14), 0};
        dataSize = Le32(image + kCanonicalSizeAt);
        if (dataSize > imageSize - kCanonicalDataAt) return Fail("サウンドバッファが生成できません");
        data = image + kCanonicalDataAt;
    }

    soundCopyCount[slot] = n;
    soundMode[slot] = count > 1 ? 0 : -1;
    soundNextCopy[slot] = 0;
    for (int c = 0; c < n; ++c) {
        const int i = slot * kSoundCopyMax + c;
        pf::SoundBuffer* b = pf::CreateSoundBuffer(directSound, format, dataSize);
        if (!b) {
            DropCopies(slot);
            std::free(fileFormat);
            std::free(fileData);
            return Fail("サウンドバッファが生成できません");
        }
        soundCopies[i] = b;
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t bytes1 = 0, bytes2 = 0;
        if (pf::LockSoundBuffer(b, 0, dataSize, &part1, &bytes1, &part2, &bytes2)) {
            std::memcpy(part1, data, bytes1);
            if (part2) std::memcpy(part2, data + bytes1, bytes2);
            pf::UnlockSoundBuffer(b);
        }
        uint32_t hz = 0;
        pf::GetSoundFrequency(b, &hz);
        soundFrequency[i] = static_cast<int32_t>(hz);
        soundBaseFrequency[slot] = static_cast<int32_t>(hz);
        soundVolume[i] = 0;
        soundPan[i] = 0;
    }
    soundUsed[slot] = 1;
    std::free(fileFormat);
    std::free(fileData);
    std::snprintf(soundName[slot], kSoundNameSize, "%s", name);
    return slot;
}

void Play(int slot, int copy) {
    if (!soundEnabled || !SlotPlayable(slot)) return;
    if (copy >= 0) {
        // A copy beyond the slot's count has no buffer and plays nothing.
        if (copy < soundCopyCount[slot]) Restart(slot * kSoundCopyMax + copy);
        return;
    }
    if (copy == -2 && soundMode[slot] != -1) {
        ResetFrequency(slot, -1);
        ResetPan(slot, -1);
        ResetVolume(slot, -1);
        soundMode[slot] = 1;
    }
    Restart(slot * kSoundCopyMax + soundNextCopy[slot]);
    if (++soundNextCopy[slot] >= soundCopyCount[slot]) soundNextCopy[slot] = 0;
}

void ResetPan(int slot, int copy) {
    ForSelectedCopies(slot, copy, [](int i) {
        soundPan[i] = 0;
        pf::SetSoundPan(soundCopies[i], 0);
    });
}

void ResetFrequency(int slot, int copy) {
    ForSelectedCopies(slot, copy, [slot](int i) {
        soundFrequency[i] = soundBaseFrequency[slot];
        pf::SetSoundFrequency(soundCopies[i], static_cast<uint32_t>(soundBaseFrequency[slot]));
    });
}

void ResetVolume(int slot, int copy) {
    ForSelectedCopies(slot, copy, [](int i) {
        soundVolume[i] = 0;
        pf::SetSoundVolume(soundCopies[i], 0);
    });
}

void Release() {
    if (!soundEnabled) return;
    for (int s = 0; s < kSoundSlotCount; ++s) {
        if (!soundUsed[s]) continue;
        for (int c = 0; c < soundCopyCount[s]; ++c) {
            pf::SoundBuffer*& b = soundCopies[s * kSoundCopyMax + c];
            if (!b) continue;
            pf::StopSoundBuffer(b);
            pf::ReleaseSoundBuffer(b);
            b = nullptr;
        }
    }
    if (primarySoundBuffer) pf::ReleaseSoundBuffer(primarySoundBuffer);
    primarySoundBuffer = nullptr;
    if (directSound) pf::ReleaseSoundDevice(directSound);
    directSound = nullptr;
    // The device is gone: later loads and plays take the silent road of a
    // program without one, not the failure of a buffer on a missing device.
    soundEnabled = 0;
}

}  // namespace elSound
