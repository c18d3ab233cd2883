// Headless audio: OpenAudio keeps the callback, and the test runs it by pulling.
#include "platform/headless/hl_audio.h"

#include <mutex>

#include "platform/headless/headless.h"
#include "platform/missing_piece.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/sequencer.h"

namespace pf {
namespace {
// Recursive, like a sound card's device lock: a command made while the lock is
// held may take it again.
std::recursive_mutex audioMutex;
AudioCallback audioCallback = nullptr;
void* audioUser = nullptr;
bool deviceMissing = false;

// A program started afresh finds no piece open and no sound device; whether
// the next open finds a device is the test's choice and is left alone.
void ResetAudio() {
    CloseMusic();
    ShutDownSound();
}
[[maybe_unused]] const bool registered = (headless::RegisterResetHook(&ResetAudio), true);
}  // namespace

bool OpenAudio(int sampleRate, AudioCallback cb, void* user) {
    if (!cb || sampleRate <= 0) return false;
    if (deviceMissing) {
        // As the sdl backend says it when the machine has no sound device.
        ReportMissingPiece(MissingPiece::kSoundDevice,
                           "no sound device could be opened: the test took the sound device away", nullptr, 0,
                           "the game is silent");
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    audioCallback = cb;
    audioUser = user;
    return true;
}

void CloseAudio() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    audioCallback = nullptr;
    audioUser = nullptr;
}

void LockAudio() { audioMutex.lock(); }
void UnlockAudio() { audioMutex.unlock(); }

namespace headless {
void SetAudioDeviceMissing(bool missing) { deviceMissing = missing; }

bool AudioIsOpen() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    return audioCallback != nullptr;
}

int PullAudio(int16_t* out, int frames) {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    if (!audioCallback || !out || frames <= 0) return 0;
    audioCallback(out, frames, audioUser);
    return frames;
}
}  // namespace headless
}  // namespace pf
