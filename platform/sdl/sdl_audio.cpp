// The audio output on SDL: one device at 44.1 kHz, 16-bit stereo, in blocks
// small enough that a sound starts within a frame of being asked for.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/missing_piece.h"
#include "platform/platform.h"

namespace pf {
namespace {
SDL_AudioDeviceID audioDevice = 0;
// SDL's audio subsystem is up (started here and not yet taken down).
bool audioSubsystem = false;
AudioCallback audioCallback = nullptr;
void* audioUser = nullptr;

constexpr int kBlockFrames = 512;

void Trampoline(void*, Uint8* stream, int len) {
    const int frames = len / 4;
    if (audioCallback) audioCallback(reinterpret_cast<int16_t*>(stream), frames, audioUser);
}

// With no sound card the sound libraries under SDL print a page of complaints
// on stderr while they look for a device; the program says why in a line of
// its own afterwards, so the attempt is made with stderr pointed at /dev/null.
// When the user chose a driver through the environment the output is left
// alone; SDL_AUDIODRIVER set but empty chooses none (SDL then looks through
// its drivers as when it is unset), so it is quietened as unset.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        const char* named = std::getenv("SDL_AUDIODRIVER");
        if (named != nullptr && named[0] != '\0') return;
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        fflush(stderr);
        saved = dup(2);
        if (saved >= 0) dup2(null, 2);
        close(null);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }
};
}  // namespace

namespace {
// Opens the device with standard error quieted; false, with SDL's reason left
// in SDL_GetError, when there is none.
bool OpenDevice(int sampleRate, AudioCallback cb, void* user) {
    QuietStderr quiet;
    if (!audioSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audioSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = Trampoline;
    SDL_AudioSpec have{};
    audioCallback = cb;
    audioUser = user;
    // No allowed changes: SDL converts to whatever the card wants, so the mixer
    // always sees its own format.
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice == 0) {
        audioCallback = nullptr;
        audioUser = nullptr;
        // The subsystem is left up for SDL_Quit at the program's end: taking
        // it down here waits for its device-watching thread to wake, a tenth
        // of a second with some drivers, on the way to the first frame.
        return false;
    }
    return true;
}
}  // namespace

bool OpenAudio(int sampleRate, AudioCallback cb, void* user) {
    if (audioDevice != 0 || !cb) return false;
    if (!OpenDevice(sampleRate, cb, user)) {
        // The game plays on silent; the user learns why once, after standard
        // error is back from the quiet attempt.
        const char* reason = SDL_GetError();
        char what[320];
        std::snprintf(what, sizeof what, "no sound device could be opened: %s",
                      reason != nullptr && reason[0] != '\0' ? reason : "no reason given");
        ReportMissingPiece(MissingPiece::kSoundDevice, what, nullptr, 0, "the game is silent");
        return false;
    }
    SDL_PauseAudioDevice(audioDevice, 0);
    return true;
}

void CloseAudio() {
    if (audioDevice == 0) return;
    SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
    audioCallback = nullptr;
    audioUser = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
}

void LockAudio() {
    if (audioDevice != 0) SDL_LockAudioDevice(audioDevice);
}

void UnlockAudio() {
    if (audioDevice != 0) SDL_UnlockAudioDevice(audioDevice);
}
}  // namespace pf
