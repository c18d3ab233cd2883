// The headless backend's control panel: what a test (or the headless runner)
// uses to drive the platform without a screen, a keyboard or a clock of its own.
//
// The backend runs the real engine and game: time stands still until the test
// (or the present's vertical-blank wait) moves it, input arrives only when the
// test posts it, message boxes are recorded instead of shown, and the program
// can be started afresh in the same process as often as a test likes.
#pragma once

#include <cstdint>

namespace pf::headless {

// ---------------------------------------------------------------- clock
// The virtual clock counts microseconds; TimeMs() is its millisecond reading
// cut to 32 bits, so SetClockMs(0xFFFFFC18) puts the wrap 1000 ms ahead.
void SetClockMs(uint32_t ms);
void AdvanceClockMs(uint32_t ms);
void AdvanceClockUs(uint64_t us);
uint64_t ClockUs();
// Whether PerfFrequency() reports a high-resolution counter (it does by default).
void SetPerfCounterAvailable(bool available);
// The high-resolution counter's ticks per second (1 MHz by default).
void SetPerfFrequency(uint64_t hz);

// The vertical-blank wait of the headless present calls this: the clock moves
// to the display's next vertical blank (at 60 Hz the tick n * 1000000 / 60 us),
// or to the frame's tick on the program's schedule where the driver does not
// wait (SetDriverWaitsForVBlank), or by the fixed step a runner chose with
// SetFrameStepUs (0 restores the ticks).
void AdvanceToNextVBlank();
void SetFrameStepUs(uint64_t stepUs);
// The virtual display's refresh rate in millihertz, 60 Hz (60000) after every
// ResetBackend.  Set before the window exists it is the rate the program
// starts with.  A change while the window exists is a change of the display's
// mode: the vertical blanks follow at once (their ticks start from the
// change), and the program learns of it when it next reads its queue, as of a
// new desktop size: its frame schedule then takes the new rate.
void SetRefreshRate(uint32_t milliHz);
// Whether the present waits for the display's vertical blank itself, as a
// driver with vsync does (yes after every ResetBackend).  Without it (a
// virtual X server, a driver with no vsync) the frames keep to the program's
// own frame schedule, as the sdl backend holds them.
void SetDriverWaitsForVBlank(bool waits);
// How many vertical-blank waits have happened since the last ResetBackend.
uint64_t VBlankCount();

// ---------------------------------------------------------------- input
// Each call queues the messages a desktop would queue for that input.  Key
// messages while Alt is down, F10 and Alt itself arrive as system keys; the
// key-state table follows a key message when the program takes it.
void PostKeyDown(int virtualKey, bool repeat = false);
void PostKeyUp(int virtualKey);
void PostMouseMove(int x, int y);  // as the program receives it (frame coordinates); a set-cursor message comes first
// The pointer moves to a desktop point: the cursor position follows, and the
// move reaches the program in frame coordinates, mapped through the window's
// place and the presenter's scale as the sdl backend's renderer maps it
// (mouse buttons are mapped so too).
void PostDesktopMouseMove(int x, int y);
enum MouseButton { kLeftButton = 0, kRightButton = 1 };
// A press within the double-click time after the previous one of the same
// button arrives as a double-click message; `doubleClick` makes it one.
void PostMouseButton(int button, bool down, bool doubleClick = false);
void PostActivate(bool active);                        // the app gains / loses focus
void PostCloseRequest();                               // the user closes the window
int QueuedMessageCount();
// Where GetCursorPos says the cursor is (desktop coordinates).
void SetCursorPos(int x, int y);
// The desktop's size, 1024 x 768 by default.  A change while the window exists
// is a change of the desktop's mode: the window learns of it when the program
// next reads its queue, and a full-screen window then covers the new desktop.
void SetDesktopSize(int width, int height);
// Whether showing the window also activates the application (yes by default).
void SetActivateOnShow(bool activate);
// While set, the window cannot be made, as on a machine with no display:
// CreateMainWindow writes the sdl backend's line on standard error and fails.
// ResetBackend clears it.
void FailWindowCreation(bool fail);

// ---------------------------------------------------------------- what the program did
struct RecordedBox {
    char caption[64];
    char text[512];
};
int BoxCount();                     // boxes shown since the last reset
const RecordedBox* Box(int index);  // the first 32 are kept; null beyond
int BeepCount();
void ClearBoxes();
// While set, no box can be shown (as where SDL finds no way to show one):
// each goes to standard error as one line instead and is not recorded.
// ResetBackend clears it.
void FailBoxes(bool fail);

int WaitMessageCount();             // WaitMessage calls (each returns at once)
int MusicNoticeCount();             // end-of-music notices the window procedure received
int MusicEndNoticeCount();          // of them, those telling that the piece reached its end
int RaiseRequestCount();            // RaiseOtherInstanceWindow calls
bool MainWindowShown();
int MinimizeCount();
bool CursorVisible();               // both the program's count and the window hide
int ShowCursorCalls();              // ShowCursor calls since the last reset
bool CursorClipped(int rect[4]);    // the confinement rectangle, false when free
// The part of the window the cursor is held in, mapped as the sdl backend
// maps the confinement: x, y, width, height in window pixels.
bool CursorClipArea(int rect[4]);
const char* WindowTitle();
int WindowX();                      // where the client area is on the desktop
int WindowY();
int WindowWidth();                  // the client area's size
int WindowHeight();

// ---------------------------------------------------------------- running the program
// Puts the whole backend back to its start: clock at `startMs`, empty queue,
// keys up, no window, no boxes, counters at zero; then calls every reset hook
// (other headless files register theirs so that their state restarts too).
void ResetBackend(uint32_t startMs = 100000);
void RegisterResetHook(void (*hook)());

// Starts the program afresh: ResetBackend, then the engine's start-up (the
// part of WinMain before its loop).  Returns true when the main loop is to run,
// false when start-up ended the program (another instance, no window).
bool StartProgram(uint32_t startMs = 100000);

// What one pass of the main loop did.  kPassHeld: a frame was due but the
// older build's frame limiter held it back.
enum PassResult { kPassQuit = 0, kPassMessage = 1, kPassWaited = 2, kPassFrame = 3, kPassHeld = 4 };
// One pass of the main loop; kPassQuit once the loop has ended (and ever after).
// A pass takes no time of its own.
int RunPass();
// Runs passes until a frame has run, as the program's loop runs them: after a
// held pass the clock moves on 1 ms (time that passes while the loop polls on
// a desktop) before the next pass.  False when the loop ended, sat idle
// (waiting for a message with none queued), or was held for a whole second
// before a frame ran.
bool RunFrame();
// Runs passes until the loop ends or `maxPasses` have run; true when it ended.
bool RunUntilQuit(int maxPasses = 100000);
bool ProgramRunning();
// Frames the main loop has run (passes that ran a scene handler) since the start.
uint64_t FramesRun();

}  // namespace pf::headless
