// Weak placeholders for text, sound and music operations that have not landed
// yet; each real definition replaces its placeholder at link time.  This file is
// deleted once every operation below has its real body.
#include "engine/el.h"

#define PENDING __attribute__((weak))

namespace elDraw {
PENDING void InitText() {}
PENDING void BeginText(int, int, int, int, int, int) {}
PENDING void SetTextColors(COLORREF, COLORREF, int) {}
PENDING int TextOutAt(int, int, const char*) { return 1; }
PENDING void EndText() {}
PENDING void DrawTextLine(int, int, const char*) {}
PENDING void ReleaseText() {}
}  // namespace elDraw

namespace elSound {
PENDING int Init() { return 0; }
PENDING int LoadObject(const char*, int) { return -1; }
PENDING void Play(int, int) {}
PENDING void Release() {}
PENDING int InitMidi() { return 1; }
PENDING void PlayMidi(const char*, int) {}
PENDING void StopMidi() {}
PENDING void OnMidiNotify() {}
}  // namespace elSound
