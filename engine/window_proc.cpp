// The window procedure of the one window: input into the engine's globals,
// activation, the close road, and the end-of-music notice.
#include "engine/el.h"
#include "platform/platform.h"
#include "platform/sequencer.h"

#include <cstring>


namespace elSystem {

namespace {

// A 16-bit coordinate of a message, taken as signed (above 32768 is negative).
int SignedWord(uint32_t word) {
    int value = static_cast<int>(word & 0xFFFF);
    // The low 16 bits are taken as a count and shifted down past 32768: 0xFFF6 is 65526 and comes
    // back as -10, but 32768 itself stays positive.
    return value > 32768 ? value - 65536 : value;
}

intptr_t OnMidiNotice(uintptr_t wParam, intptr_t lParam) {
    // Only a successful notice while midiOpen is 1 asks for the mode. The zeroed reply leaves an
    // empty string if nothing comes back, which fails the "st" test. Every notice then still goes
    // on to the default procedure.
    if (wParam == pf::kMciNotifySuccessful && midiOpen == 1) {
        char reply[32] = {0};
        pf::SendMciString("status midi mode", reply, sizeof reply);
        if (std::strncmp(reply, "st", 2) == 0) elSound::OnMidiNotify();
    }
    return pf::DefWindowProc(pf::kMsgMciNotify, wParam, lParam);
}

}  // namespace

intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    uint32_t lp = static_cast<uint32_t>(lParam);
    // Cases that return end here; cases that break fall through to the default procedure at the
    // end.
    switch (message) {
        case pf::kMsgDestroy:
            pf::PostQuitMessage(0);
            return 0;

        case pf::kMsgMove:
            windowX = SignedWord(lp);
            windowY = SignedWord(lp >> 16);
            // The present rectangle follows the window: a move to (100, 50) on an 800 by 600
            // screen gives {100, 50, 900, 650}.
            presentDstRect = Rect{windowX, windowY, windowX + screenWidth, windowY + screenHeight};
            if (confineCursor != 0) ConfineCursor();
            break;

        case pf::kMsgClose:
            // Unless closingState is already 2, it becomes 1 and Shutdown runs before the window
            // is destroyed and mainWindow cleared.
            if (closingState != 2) {
                closingState = 1;
                Shutdown();
            }
            pf::DestroyMainWindow();
            mainWindow = 0;
            return 0;

        case pf::kMsgActivateApp:
            // A wParam of 0 means the app is losing activation: the cursor is shown once and any
            // confinement released. Regaining it resets the frame clock and confines again.
            if (wParam == 0) {
                SetAppActive(0);
                if (cursorShown == 0) {
                    pf::ShowCursor(true);
                    cursorShown = 1;
                }
                if (confineCursor != 0) ReleaseCursor();
            } else {
                SetAppActive(1);
                ResetFrameClock();
                if (confineCursor != 0) ConfineCursor();
            }
            return 0;

        case pf::kMsgSetCursor:
            if (fullScreen != 0) {
                // Returning 1 keeps the default procedure from setting a cursor over the full
                // screen.
                pf::SetCursorHidden(true);
                return 1;
            }
            break;

        case pf::kMsgKeyDown:
            OnKeyDown(static_cast<int>(wParam));
            break;

        case pf::kMsgSysKeyDown:
            // Mode 0 (the only one set-up uses) swallows every system key;
            // mode 2 passes all but Alt itself to the game; others pass all.
            if (sysKeyMode == 0) return 0;
            if (sysKeyMode == 2 && wParam == static_cast<uintptr_t>(pf::kVkMenu)) return 0;
            OnKeyDown(static_cast<int>(wParam));
            return 0;

        case pf::kMsgKeyUp:
            // Only a release of the key now held clears currentKey, so letting go of an earlier
            // key keeps the later one.
            if (currentKey == static_cast<int>(wParam)) currentKey = 0;
            break;

        case pf::kMsgSysCommand:
            // The low four bits are masked off before the test, and a screen-saver command is
            // swallowed.
            if ((wParam & 0xFFF0) == pf::kSysCommandScreenSave) return 0;
            break;

        case pf::kMsgMouseMove:
            // Unlike a move, mouse coordinates are taken unsigned.
            mouseX = static_cast<int>(lp & 0xFFFF);
            mouseY = static_cast<int>((lp >> 16) & 0xFFFF);
            break;

        case pf::kMsgLButtonDown: leftHeld = 1; break;
        case pf::kMsgLButtonUp: leftHeld = 0; break;
        case pf::kMsgRButtonDown: rightHeld = 1; break;
        case pf::kMsgRButtonUp: rightHeld = 0; break;

        case pf::kMsgRButtonDblClk:
            // With confineCursor set, a right double-click toggles the confinement.
            if (confineCursor != 0) {
                if (IsCursorClipped()) ReleaseCursor();
                else ConfineCursor();
            }
            return 0;
        case pf::kMsgLButtonDblClk:
            return 0;

        case pf::kMsgMciNotify:
            return OnMidiNotice(wParam, lParam);

        default:
            break;
    }
    return pf::DefWindowProc(message, wParam, lParam);
}

}  // namespace elSystem
