// The headless audio output: no speaker, the test pulls mixed audio.
#pragma once

#include <cstdint>

namespace pf::headless {
// While set, OpenAudio fails as it does on a machine with no sound card, and
// says so on standard error as the sdl backend does (once per process).
void SetAudioDeviceMissing(bool missing);
bool AudioIsOpen();
// Runs the audio callback for `frames` frames of interleaved 16-bit stereo into
// `out` (2 * frames samples); returns the frames produced, 0 when no audio is
// open (then `out` is left untouched).  Pulling is what advances the mixer and
// the music in a headless run, so a test controls time exactly.
int PullAudio(int16_t* out, int frames);
}  // namespace pf::headless
