// The platform layer: the services the engine stands on (window and messages,
// clocks, presenting a frame, an audio output, message boxes, the single-instance
// lock, the program folder).  Two backends implement this header: sdl/ (a real
// window and sound card) and headless/ (virtual clock, scripted input, frames and
// audio kept in memory for tests).  Backend-independent services (software
// surfaces, the BMP and RIFF readers, the mixer, the MIDI sequencer, text) live in
// their own headers beside this one and are shared by both backends.
//
// Only engine/ includes platform headers.  Message numbers, virtual-key codes and
// result meanings follow the classic desktop conventions the engine was written
// against, so the engine's window procedure reads as a table of known numbers.
#pragma once

#include <cstdint>

namespace pf {

// ---------------------------------------------------------------- messages
enum : uint32_t {
    kMsgDestroy = 0x0002,
    kMsgMove = 0x0003,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012,
    kMsgActivateApp = 0x001C,
    kMsgSetCursor = 0x0020,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
    kMsgSysKeyDown = 0x0104,
    kMsgSysKeyUp = 0x0105,
    kMsgSysCommand = 0x0112,
    kMsgMouseMove = 0x0200,
    kMsgLButtonDown = 0x0201,
    kMsgLButtonUp = 0x0202,
    kMsgLButtonDblClk = 0x0203,
    kMsgRButtonDown = 0x0204,
    kMsgRButtonUp = 0x0205,
    kMsgRButtonDblClk = 0x0206,
    kMsgMciNotify = 0x03B9,  // end-of-music notice; wParam = kMciNotify*
};

enum : uintptr_t {
    kMciNotifySuccessful = 1,
    kMciNotifySuperseded = 2,
    kMciNotifyAborted = 4,
    kMciNotifyFailure = 8,
};

enum : uintptr_t { kSysCommandScreenSave = 0xF140 };

struct Message {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Virtual-key codes delivered in kMsgKeyDown / kMsgKeyUp and asked of GetKeyState.
enum : int {
    kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkShift = 16, kVkControl = 17,
    kVkMenu = 18, kVkPause = 19, kVkEscape = 27, kVkSpace = 32,
    kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36,
    kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40,
    kVkInsert = 45, kVkDelete = 46,
    // '0'..'9' are 48..57, 'A'..'Z' are 65..90
    kVkF1 = 112, kVkF10 = 121, kVkF12 = 123,
};

struct WindowDesc {
    const char* className = "DEFAULT";
    const char* title = "";
    const char* iconName = "MAIN";
    bool fullScreen = true;    // borderless window covering the desktop
    int clientWidth = 0;       // windowed: size of the client area
    int clientHeight = 0;
    bool topmost = false;
    bool startHidden = false;
    WindowProc proc = nullptr;
};

// Creates the one window.  Messages produced while creating and showing it are
// sent to the window procedure synchronously, as a desktop would.
bool CreateMainWindow(const WindowDesc& desc);
void ShowMainWindow(bool show);
void MinimizeMainWindow();
void DestroyMainWindow();  // sends kMsgDestroy to the procedure synchronously
bool MainWindowExists();
void DesktopSize(int* width, int* height);

// The message queue of the program's one thread.  Backend events (keys, mouse,
// focus, close) are turned into messages when the queue is read.
bool PeekMessage(Message* out);          // takes the next message, false when none
void WaitMessage();                      // blocks until a message is waiting
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int code);
intptr_t DispatchMessage(const Message& msg);  // calls the window procedure
intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Key state as seen by the messages taken from the queue so far: bit 0x80 set
// while the key is down (0x8000 in the returned short, as the classic call).
int16_t GetKeyState(int virtualKey);

// ---------------------------------------------------------------- cursor
void ShowCursor(bool show);               // the program's own show/hide
void SetCursorHidden(bool hidden);        // no cursor over the window (full-screen)
bool GetCursorPos(int* x, int* y);        // desktop coordinates
void ClipCursor(const int* rect /* left, top, right, bottom or null */);

// ---------------------------------------------------------------- clocks
uint32_t TimeMs();              // 32-bit millisecond clock, wraps every 2^32 ms
uint64_t PerfCounter();         // high-resolution counter
uint64_t PerfFrequency();       // its ticks per second, 0 when there is none
void SleepMs(uint32_t ms);
// The coarse tick count (milliseconds, wraps like TimeMs).
uint32_t TickCountMs();
// The finest period the timer services offer, in ms; false when unknown.
bool TimerMinPeriodMs(uint32_t* minPeriod);
// Ask for / give back a timer resolution for the whole run.
void BeginTimerPeriod(uint32_t ms);
void EndTimerPeriod(uint32_t ms);

// ---------------------------------------------------------------- single instance
// A lock every process of the same user sees, whatever its environment: kept
// in /run/user/UID when that is a private folder of the user's own, else in
// /tmp/orvante-UID.  Its file is removed when the holder lets go or ends
// normally (only while the name still refers to the file it holds); a forked
// child of the holder does not keep it.  Returns 1 when this process now holds
// it, 0 when another process holds it, -1 when it cannot be made (no fit
// folder, or something not of the user's own lies in its place: that is never
// taken for a running copy); standard error then names what was tried and why,
// once per process.
int AcquireInstanceLock(const char* name);
void ReleaseInstanceLock();
// Best effort: bring a window of another process with this class and title to the front.
bool RaiseOtherInstanceWindow(const char* className, const char* title);
// Keeps the lock apart from other users of the same name: the headless backend
// gives every test process its own scope.  Empty or null: the normal scope.
void SetInstanceLockScope(const char* scope);
// For tests: folders of their own in place of /run/user/UID (userFolder) and
// /tmp/orvante-UID (fallbackFolder), checked the same way.  Null restores each.
void SetInstanceLockFolders(const char* userFolder, const char* fallbackFolder);

// ---------------------------------------------------------------- boxes
void MessageBoxWarning(const char* caption, const char* text);  // blocks until dismissed
void Beep();

// ---------------------------------------------------------------- files
// Folder of the executable with a trailing slash.
const char* ProgramDir();

// ---------------------------------------------------------------- resources
// The program's own resources: a table compiled into the binary (the icon MAIN),
// to which tests may add entries.  Names compare without regard to case.
enum class ResourceType { Bitmap, Wave, RawData, Icon };
bool FindResource(ResourceType type, const char* name, const uint8_t** data, uint32_t* size);
void RegisterResource(ResourceType type, const char* name, const uint8_t* data, uint32_t size);
void ClearRegisteredResources();

// ---------------------------------------------------------------- present
// Display depth of the desktop in bits per pixel (16 unless a test chose another).
int DisplayDepth();
// Full-screen profiles change the display mode; false when the change fails.
bool SetDisplayMode(int width, int height, int bitsPerPixel);
void RestoreDisplayMode();
// Shows a frame of width x height pixels of the given format in the window.
// bitsPerPixel 16 is 5-6-5 or 5-5-5 (green565 tells), 32 is x8-8-8.
void PresentFrame(const void* pixels, int pitch, int width, int height, int bitsPerPixel,
                  bool green565);
// Waits for the start of the next vertical blank (one frame per refresh).
void WaitVerticalBlank();

// ---------------------------------------------------------------- audio output
// The mixer callback fills interleaved signed 16-bit stereo frames.  It runs on
// the backend's audio thread (sdl) or when a test pulls audio (headless).
using AudioCallback = void (*)(int16_t* out, int frames, void* user);
bool OpenAudio(int sampleRate, AudioCallback cb, void* user);
void CloseAudio();
void LockAudio();
void UnlockAudio();

}  // namespace pf
