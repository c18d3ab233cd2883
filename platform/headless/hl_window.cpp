// The headless window and what a test posts to it.  Messages wait in the queue
// the sdl backend uses too (platform/message_queue.h), so that both deliver
// them and keep the key-state table in the same way.
#include "platform/box_line.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"
#include "platform/message_queue.h"

#include <cstdio>
#include <cstring>

namespace pf::headless {

WindowState windowState;

namespace {

constexpr uint32_t kDoubleClickMs = 500;

using queue::EnqueueMessage;

// Keys as the keyboard is now (posted messages), which decides which keys
// arrive as system keys; the shared key table has them as the program took them.
bool keyboardDown[256];

struct ClickState {
    bool pressed;
    uint32_t lastPressMs;
    bool lastWasDouble;
};
ClickState clicks[2];

int waitMessageCount;
int musicNotices;     // end-of-music notices the window procedure received
int musicEndNotices;  // of them, those of a piece that played to its end

intptr_t PackPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                                 (static_cast<uint32_t>(x) & 0xFFFF));
}

}  // namespace

void ResetMessages() {
    queue::ClearMessagesAndKeys();
    std::memset(keyboardDown, 0, sizeof keyboardDown);
    std::memset(clicks, 0, sizeof clicks);
    waitMessageCount = 0;
}

void ResetWindow() {
    windowState = WindowState{};
    windowState.activateOnShow = true;
    windowState.desktopWidth = 1024;
    windowState.desktopHeight = 768;
    musicNotices = 0;
    musicEndNotices = 0;
}

int MusicNoticeCount() { return musicNotices; }
int MusicEndNoticeCount() { return musicEndNotices; }

void PostKeyDown(int virtualKey, bool repeat) {
    int vk = virtualKey & 0xFF;
    keyboardDown[vk] = true;
    bool system = vk == kVkMenu || vk == kVkF10 || keyboardDown[kVkMenu];
    intptr_t lParam = 1 | (repeat ? (intptr_t{1} << 30) : 0) | (keyboardDown[kVkMenu] ? (intptr_t{1} << 29) : 0);
    EnqueueMessage(system ? kMsgSysKeyDown : kMsgKeyDown, static_cast<uintptr_t>(vk), lParam);
}

void PostKeyUp(int virtualKey) {
    int vk = virtualKey & 0xFF;
    bool system = vk == kVkMenu || vk == kVkF10 || keyboardDown[kVkMenu];
    keyboardDown[vk] = false;
    EnqueueMessage(system ? kMsgSysKeyUp : kMsgKeyUp, static_cast<uintptr_t>(vk),
            1 | (intptr_t{3} << 30));
}

// As a desktop does, the window is asked for its cursor before each move.
void PostMouseMove(int x, int y) {
    EnqueueMessage(kMsgSetCursor, 0, 1 | (intptr_t{0x0200} << 16));
    EnqueueMessage(kMsgMouseMove, 0, PackPoint(x, y));
}

void PostDesktopMouseMove(int x, int y) {
    cursorState.x = x;
    cursorState.y = y;
    int fx = x - windowState.x, fy = y - windowState.y;
    WindowPointToFrame(&fx, &fy);
    PostMouseMove(fx, fy);
}

void PostMouseButton(int button, bool down, bool doubleClick) {
    if (button != kLeftButton && button != kRightButton) return;
    ClickState& click = clicks[button];
    uint32_t now = TimeMs();
    uint32_t message;
    if (down) {
        bool isDouble = doubleClick || (click.pressed && !click.lastWasDouble &&
                                        now - click.lastPressMs <= kDoubleClickMs);
        click.pressed = true;
        click.lastPressMs = now;
        click.lastWasDouble = isDouble;
        if (button == kLeftButton) message = isDouble ? kMsgLButtonDblClk : kMsgLButtonDown;
        else message = isDouble ? kMsgRButtonDblClk : kMsgRButtonDown;
    } else {
        message = button == kLeftButton ? kMsgLButtonUp : kMsgRButtonUp;
    }
    int fx = cursorState.x - windowState.x, fy = cursorState.y - windowState.y;
    WindowPointToFrame(&fx, &fy);
    EnqueueMessage(message, 0, PackPoint(fx, fy));
}

void PostActivate(bool active) {
    windowState.active = active;
    EnqueueMessage(kMsgActivateApp, active ? 1 : 0, 0);
}

void PostCloseRequest() { EnqueueMessage(kMsgClose, 0, 0); }

int QueuedMessageCount() { return queue::QueuedCount(); }

// The window system tells of the new size when the program next reads its
// queue (NoticeDesktopChange), as SDL's events reach the sdl backend.
void SetDesktopSize(int width, int height) {
    windowState.desktopWidth = width;
    windowState.desktopHeight = height;
    windowState.desktopChanged = true;
}

// The sdl backend's full-screen window covers the desktop again, at its
// origin; its renderer scales the frame into the new size and the cursor's
// confinement is mapped anew.  No message is posted but the move a moved
// window gets.  A windowed window stays as it is.
void NoticeDesktopChange() {
    NoticeRefreshChange();
    if (!windowState.desktopChanged) return;
    windowState.desktopChanged = false;
    if (!windowState.exists || !windowState.desc.fullScreen) return;
    if (windowState.width != windowState.desktopWidth || windowState.height != windowState.desktopHeight) {
        windowState.width = windowState.desktopWidth;
        windowState.height = windowState.desktopHeight;
        ReapplyClip();
    }
    if (windowState.x != 0 || windowState.y != 0) {
        windowState.x = 0;
        windowState.y = 0;
        EnqueueMessage(kMsgMove, 0, PackPoint(0, 0));
    }
}

void SetActivateOnShow(bool activate) { windowState.activateOnShow = activate; }
void FailWindowCreation(bool fail) { windowState.failCreation = fail; }
int WaitMessageCount() { return waitMessageCount; }
bool MainWindowShown() { return windowState.exists && windowState.shown; }
int MinimizeCount() { return windowState.minimizeCount; }
const char* WindowTitle() { return windowState.title; }
int WindowX() { return windowState.x; }
int WindowY() { return windowState.y; }
int WindowWidth() { return windowState.width; }
int WindowHeight() { return windowState.height; }

}  // namespace pf::headless

namespace pf {

using headless::windowState;

bool CreateMainWindow(const WindowDesc& desc) {
    // As on a machine with no display: the sdl backend's line, and no window.
    if (windowState.failCreation) {
        WriteNoWindowLine("the test took the display away", false);
        return false;
    }
    windowState.desc = desc;
    windowState.proc = desc.proc;
    std::snprintf(windowState.title, sizeof windowState.title, "%s", desc.title ? desc.title : "");
    windowState.exists = true;
    windowState.shown = false;
    windowState.desktopChanged = false;  // the window is made for the desktop as it is
    headless::StartFrameSchedule();
    if (desc.fullScreen) {
        windowState.x = 0;
        windowState.y = 0;
        windowState.width = windowState.desktopWidth;
        windowState.height = windowState.desktopHeight;
    } else {
        windowState.x = (windowState.desktopWidth - desc.clientWidth) / 2;
        windowState.y = (windowState.desktopHeight - desc.clientHeight) / 2;
        windowState.width = desc.clientWidth;
        windowState.height = desc.clientHeight;
    }
    SendMessage(kMsgMove, 0, headless::PackPoint(windowState.x, windowState.y));
    return true;
}

void ShowMainWindow(bool show) {
    if (!windowState.exists) return;
    windowState.shown = show;
    if (show && windowState.activateOnShow && !windowState.active) {
        windowState.active = true;
        SendMessage(kMsgActivateApp, 1, 0);
    }
}

void MinimizeMainWindow() {
    if (windowState.exists) ++windowState.minimizeCount;
}

void DestroyMainWindow() {
    if (!windowState.exists) return;
    SendMessage(kMsgDestroy, 0, 0);
    windowState.exists = false;
    windowState.shown = false;
}

bool MainWindowExists() { return windowState.exists; }

void DesktopSize(int* width, int* height) {
    if (width) *width = windowState.desktopWidth;
    if (height) *height = windowState.desktopHeight;
}

bool PeekMessage(Message* out) {
    headless::NoticeDesktopChange();
    return queue::TakeMessage(out);
}

// Nothing else can post while the test's thread is here, so waiting cannot
// block: the call is counted and returns, and the runner sees an idle pass.
void WaitMessage() {
    headless::NoticeDesktopChange();
    ++headless::waitMessageCount;
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    queue::EnqueueMessage(message, wParam, lParam);
}

intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (windowState.proc == nullptr) return DefWindowProc(message, wParam, lParam);
    if (message == kMsgMciNotify) {
        ++headless::musicNotices;
        if (wParam == kMciNotifySuccessful) ++headless::musicEndNotices;
    }
    return windowState.proc(message, wParam, lParam);
}

}  // namespace pf
