// Keyboard polling, the cursor rules, the input method switch and the
// joysticks (read once at screen set-up, never used).
#include "engine/el.h"
#include "platform/platform.h"

int currentKey = 0;
int mouseX = 0, mouseY = 0;
int leftHeld = 0, rightHeld = 0;
int sysKeyMode = 0;
int cursorClipped = 0;
// Would confine the cursor on set-up, moves and activations, release it on
// deactivation and toggle it on a right double-click; no build sets it.
int confineCursor = 0;
int joystickX[2], joystickY[2];

namespace elSystem {

void PollKey(int virtualKey, KeyState* state) {
    bool down = (pf::GetKeyState(virtualKey) & 0x80) != 0;
    if (down) {
        *state = *state == 0 ? 1 : 3;
    } else {
        *state = (*state == 1 || *state == 3) ? 2 : 0;
    }
    // During a screen transition every key reads as up.
    if (transitionProgress != 0) *state = 0;
}

void ResetKeyInput() { currentKey = 0; }

void SetSysKeyMode(int mode) { sysKeyMode = mode; }

// Keys already arrive as plain key messages: the platform starts no input
// method for the window, so there is nothing to switch.
void EnableIme(int) {}

void ClipCursorRect(int left, int top, int right, int bottom) {
    const int rect[4] = {left, top, right, bottom};
    pf::ClipCursor(rect);
    cursorClipped = 1;
}

void ReleaseCursor() {
    pf::ClipCursor(nullptr);
    cursorClipped = 0;
}

void ReleaseCursorAtExit() { ReleaseCursor(); }

int IsCursorClipped() { return cursorClipped; }

void ConfineCursor() {
    if (fullScreen != 0) {
        ClipCursorRect(0, 0, screenWidth, screenHeight);
    } else {
        ClipCursorRect(windowX, windowY, windowX + screenWidth, windowY + screenHeight);
    }
}

// No joystick service exists on this platform: every read fails, which leaves
// each position at 0, as a machine without joysticks does.
void PollJoysticks() {
    for (int i = 0; i < 2; ++i) {
        joystickX[i] = 0;
        joystickY[i] = 0;
    }
}

void InitJoystick() { PollJoysticks(); }

}  // namespace elSystem
