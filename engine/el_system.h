// Start-up, the main loop, the window procedure, input, wait timers, the error
// box and the shutdown.
#pragma once

#include <cstdint>

using KeyState = int;  // 0 up, 1 pressed, 3 held, 2 released

// ---- globals of the main loop and window
extern int fullScreen;
extern int optionFlags;
extern int appActive;
extern float frameTime;
extern uint32_t lastFrameTime;
extern int scene;
extern int prevScene;
extern int sceneChanged;
extern int windowX, windowY;
extern int cursorShown;
extern int mainWindow;     // 1 while the one window exists (the platform has one window)
extern void* appInstance;
extern int instanceMutex;  // 1 while the single-instance lock is held

// ---- input
extern int currentKey;
extern int mouseX, mouseY;
extern int leftHeld, rightHeld;
extern int sysKeyMode;
extern int cursorClipped;
extern int confineCursor;  // 0 in every build; see input.cpp
extern int joystickX[2], joystickY[2];

// ---- shutdown
extern int shutdownDone;
extern int closingState;

// The handler of each scene, by scene number (entry 0 and numbers outside the
// table run nothing).
using SceneHandler = void (*)();
inline constexpr int kSceneCount = 5;
extern SceneHandler sceneHandlers[kSceneCount];

// The program's entry point: start-up, then the main loop until the quit message.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

namespace elSystem {
// WinMain in two halves, so that a headless test can start the program and
// then run its loop one pass at a time.  StartUp returns 1 when the loop is to
// run, 0 when start-up ended the program because another copy runs, -1 when
// no window could be opened (the program then ends with exit code 1).  RunLoopPass returns what the pass
// did: 0 the loop has ended (quit message), 1 a message was dispatched, 2 it
// waited for a message, 3 a frame ran, 4 the older build's frame limiter held
// the frame back (its period had not passed, or no scene 1 to 4 is current).
int StartUp(void* instance, int showCommand);
int RunLoopPass();
enum : int { kLoopQuit = 0, kLoopMessage = 1, kLoopWaited = 2, kLoopFrame = 3, kLoopHeld = 4 };

void InitGlobals();
int EnsureSingleInstance(const char* title);
// Lets go of the single-instance lock when it is held (the shutdown, and a
// start-up that could not open its window).
void ReleaseSingleInstance();
intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void ResetFrameClock();
void SetAppActive(int active);

void PollKey(int virtualKey, KeyState* state);
void ResetKeyInput();
void SetSysKeyMode(int mode);
void EnableIme(int on);
void ClipCursorRect(int left, int top, int right, int bottom);
void ReleaseCursor();
void ReleaseCursorAtExit();
int IsCursorClipped();
void ConfineCursor();
int InitWaitsAndInput();
int SetWait(unsigned number, unsigned milliseconds);
int CheckWait(unsigned number);
void InitJoystick();
void PollJoysticks();

// Ends the main loop once the messages before it are taken (the key handler's
// Esc uses it after the shutdown).
void PostQuitMessage(int exitCode);

int ShowErrorBox(const char* operation, const char* message, int code);
void Beep();
int Shutdown();
// Gives the processor back for a number of milliseconds.
void SleepMs(unsigned milliseconds);

const char* GetProgramDir();
// Every loader of a data file (pictures, sounds, music) builds its path here:
// the program's folder followed by `name`, in a buffer of kAssetPathSize
// bytes.  False, with an empty path, when the two do not fit (a folder that
// deep is not one the game can be installed in); the loader then does not
// look for the file and goes on as it does when the file is missing.
inline constexpr int kAssetPathSize = 256;
bool AssetPath(const char* name, char* path);

// The older build's frame limiter (engine/frame_limiter.cpp, built only in
// that configuration), which the main loop asks before each scene frame.
void InitFrameLimiterAtStartup();
int WaitFrame();
}  // namespace elSystem

// Entry points of the game that the engine calls.
void LoadAllAssets();
void RunTitleScene();
void RunStage1Scene();
void RunStage2Scene();
void RunEndingScene();
void OnKeyDown(int virtualKey);
// The program's one random generator, which the game keeps and the screen
// transitions share; start-up seeds it from the time.
int Random();
void SeedRandomFromTime();
