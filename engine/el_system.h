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

// ---- input
extern int currentKey;
extern int mouseX, mouseY;
extern int leftHeld, rightHeld;

// ---- shutdown
extern int shutdownDone;
extern int closingState;

// The program's entry point: start-up, then the main loop until the quit message.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

namespace elSystem {
void InitGlobals();
int EnsureSingleInstance(const char* title);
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

int ShowErrorBox(const char* operation, const char* message, int code);
void Beep();
int Shutdown();

const char* GetProgramDir();
}  // namespace elSystem

// Entry points of the game that the engine calls.
void LoadAllAssets();
void RunTitleScene();
void RunStage1Scene();
void RunStage2Scene();
void RunEndingScene();
void OnKeyDown(int virtualKey);
