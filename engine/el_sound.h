// Sound effects in sound slots, and the MIDI music.
#pragma once

namespace elSound {
int Init();
int LoadObject(const char* name, int count);
void Play(int slot, int copy);
void Release();
int InitMidi();
void PlayMidi(const char* name, int loop);
void StopMidi();
void OnMidiNotify();
}  // namespace elSound
