// What the runner's files share: the script of input events, the table of
// globals it dumps, the frame clock and the music it watches.
#pragma once

#include <cstdint>
#include <cstdio>

enum class ScriptAction { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Activate, Deactivate, Close, Shot, Expect };
enum class ExpectOp { Eq, Ne, Lt, Le, Gt, Ge };

struct ScriptEvent {
    int frame;          // applied before this frame runs (frames count from 1)
    ScriptAction action;
    int a, b;           // key code, button (0 left, 1 right), or x, y
    char path[256];     // Shot: the file to write the frame to; Expect: the global's name
    ExpectOp op;        // Expect: how the global compares with value
    double value;
};

inline constexpr int kMaxScriptEvents = 4096;
extern ScriptEvent scriptEvents[kMaxScriptEvents];
extern int scriptEventCount;

// Reads a script file; prints what is wrong to stderr and returns false on a
// bad line.  One event per line:
//   FRAME key down|up NAME-OR-CODE      (left, right, up, down, shift, ctrl,
//                                        alt, enter, esc, space, f1..f12, a..z,
//                                        0..9, or a virtual-key number)
//   FRAME mouse move X Y
//   FRAME mouse down|up left|right
//   FRAME activate | deactivate | close
//   FRAME shot FILE.bmp                 (the frame presented by FRAME)
//   FRAME expect NAME OP VALUE          (after FRAME ran, the dumped global NAME
//                                        compares so with VALUE; OP is one of
//                                        == != < <= > >=; the run then ends with
//                                        exit code 3 if any expectation failed)
// Blank lines and lines starting with '#' are skipped.
bool ReadScript(const char* path);
int KeyCodeOf(const char* name);  // -1 when unknown

// ---- the dump
enum class FieldType { Int, Float, UInt32 };
struct DumpField {
    const char* name;
    const void* address;
    FieldType type;
};
extern const DumpField dumpFields[];
extern const int dumpFieldCount;
// One JSON object on one line: {"frame":N,"name":value,...}
void WriteDumpLine(FILE* out, long frame);
// The value of the dumped global of that name; false when there is none.
bool ReadDumpField(const char* name, double* value);

// ---- the frame clock
// Each frame is given numerator / denominator microseconds, handed out in
// whole microseconds so that the time after N steps is exactly
// floor(N * numerator / denominator): no rounding error builds up over a run.
struct FrameSteps {
    uint64_t numerator;
    uint64_t denominator;
    uint64_t taken;  // steps handed out so far
};
inline uint64_t NextStepUs(FrameSteps* s) {
    const uint64_t before = s->taken * s->numerator / s->denominator;
    ++s->taken;
    return s->taken * s->numerator / s->denominator - before;
}

// ---- the music
// Starts watching the music commands the game sends (the piece it opened).
void WatchMusic();
// Writes the music state as more members of a dump line:
//   ,"music.piece":"MIDI/ST1.MID","music.playing":1,"music.notices":N,"music.endNotices":M
// (the open piece, "" when none; whether it plays; the end-of-music notices the
// game received, and how many of them said the piece reached its end).
void WriteMusicFields(FILE* out);
// "music.playing", "music.notices" and "music.endNotices" for expectations.
bool ReadMusicField(const char* name, double* value);
