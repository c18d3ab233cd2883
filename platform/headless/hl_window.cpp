// The headless window and its message queue.  The queue behaves as the sdl
// backend's does (first in, first out; safe to post from another thread), and
// the key-state table follows the key messages as the program takes them.
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace pf::headless {

WindowState windowState;

namespace {

constexpr int kQueueCapacity = 4096;
constexpr uint32_t kDoubleClickMs = 500;

std::mutex queueLock;
Message queue[kQueueCapacity];
int queueHead;
int queueCount;

// Keys as the program has seen them (taken messages) and as the keyboard is
// now (posted messages); the second decides which keys arrive as system keys.
uint8_t keyTable[256];
bool keyboardDown[256];

struct ClickState {
    bool pressed;
    uint32_t lastPressMs;
    bool lastWasDouble;
};
ClickState clicks[2];

int waitMessageCount;

void Enqueue(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> hold(queueLock);
    if (queueCount == kQueueCapacity) return;  // a full queue drops, as a desktop's does
    queue[(queueHead + queueCount) % kQueueCapacity] = Message{message, wParam, lParam};
    ++queueCount;
}

void NoteKeyTaken(const Message& msg) {
    bool down;
    switch (msg.message) {
        case kMsgKeyDown: case kMsgSysKeyDown: down = true; break;
        case kMsgKeyUp: case kMsgSysKeyUp: down = false; break;
        default: return;
    }
    uint8_t& entry = keyTable[msg.wParam & 0xFF];
    if (down && (entry & 0x80) == 0) entry ^= 0x01;  // the toggle flips on each new press
    entry = static_cast<uint8_t>(down ? (entry | 0x80) : (entry & ~0x80));
}

intptr_t PackPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                                 (static_cast<uint32_t>(x) & 0xFFFF));
}

}  // namespace

void ResetMessages() {
    std::lock_guard<std::mutex> hold(queueLock);
    queueHead = 0;
    queueCount = 0;
    std::memset(keyTable, 0, sizeof keyTable);
    std::memset(keyboardDown, 0, sizeof keyboardDown);
    std::memset(clicks, 0, sizeof clicks);
    waitMessageCount = 0;
}

void ResetWindow() {
    windowState = WindowState{};
    windowState.activateOnShow = true;
    windowState.desktopWidth = 1024;
    windowState.desktopHeight = 768;
}

void PostKeyDown(int virtualKey, bool repeat) {
    int vk = virtualKey & 0xFF;
    keyboardDown[vk] = true;
    bool system = vk == kVkMenu || vk == kVkF10 || keyboardDown[kVkMenu];
    intptr_t lParam = 1 | (repeat ? (intptr_t{1} << 30) : 0) | (keyboardDown[kVkMenu] ? (intptr_t{1} << 29) : 0);
    Enqueue(system ? kMsgSysKeyDown : kMsgKeyDown, static_cast<uintptr_t>(vk), lParam);
}

void PostKeyUp(int virtualKey) {
    int vk = virtualKey & 0xFF;
    bool system = vk == kVkMenu || vk == kVkF10 || keyboardDown[kVkMenu];
    keyboardDown[vk] = false;
    Enqueue(system ? kMsgSysKeyUp : kMsgKeyUp, static_cast<uintptr_t>(vk),
            1 | (intptr_t{3} << 30));
}

// As a desktop does, the window is asked for its cursor before each move.
void PostMouseMove(int x, int y) {
    Enqueue(kMsgSetCursor, 0, 1 | (intptr_t{0x0200} << 16));
    Enqueue(kMsgMouseMove, 0, PackPoint(x, y));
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
    Enqueue(message, 0, PackPoint(cursorState.x - windowState.x, cursorState.y - windowState.y));
}

void PostActivate(bool active) {
    windowState.active = active;
    Enqueue(kMsgActivateApp, active ? 1 : 0, 0);
}

void PostCloseRequest() { Enqueue(kMsgClose, 0, 0); }

int QueuedMessageCount() {
    std::lock_guard<std::mutex> hold(queueLock);
    return queueCount;
}

void SetDesktopSize(int width, int height) {
    windowState.desktopWidth = width;
    windowState.desktopHeight = height;
}

void SetActivateOnShow(bool activate) { windowState.activateOnShow = activate; }
int WaitMessageCount() { return waitMessageCount; }
bool MainWindowShown() { return windowState.exists && windowState.shown; }
int MinimizeCount() { return windowState.minimizeCount; }
const char* WindowTitle() { return windowState.title; }
int WindowX() { return windowState.x; }
int WindowY() { return windowState.y; }

}  // namespace pf::headless

namespace pf {

using headless::windowState;

bool CreateMainWindow(const WindowDesc& desc) {
    windowState.desc = desc;
    windowState.proc = desc.proc;
    std::snprintf(windowState.title, sizeof windowState.title, "%s", desc.title ? desc.title : "");
    windowState.exists = true;
    windowState.shown = false;
    if (desc.fullScreen) {
        windowState.x = 0;
        windowState.y = 0;
    } else {
        windowState.x = (windowState.desktopWidth - desc.clientWidth) / 2;
        windowState.y = (windowState.desktopHeight - desc.clientHeight) / 2;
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
    Message msg;
    {
        std::lock_guard<std::mutex> hold(headless::queueLock);
        if (headless::queueCount == 0) return false;
        msg = headless::queue[headless::queueHead];
        headless::queueHead = (headless::queueHead + 1) % headless::kQueueCapacity;
        --headless::queueCount;
    }
    headless::NoteKeyTaken(msg);
    if (out) *out = msg;
    return true;
}

// Nothing else can post while the test's thread is here, so waiting cannot
// block: the call is counted and returns, and the runner sees an idle pass.
void WaitMessage() { ++headless::waitMessageCount; }

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    headless::Enqueue(message, wParam, lParam);
}

void PostQuitMessage(int code) { headless::Enqueue(kMsgQuit, static_cast<uintptr_t>(code), 0); }

intptr_t DispatchMessage(const Message& msg) { return SendMessage(msg.message, msg.wParam, msg.lParam); }

intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (windowState.proc == nullptr) return DefWindowProc(message, wParam, lParam);
    return windowState.proc(message, wParam, lParam);
}

intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case kMsgClose: DestroyMainWindow(); return 0;
        case kMsgSysCommand:
            if ((wParam & 0xFFF0) == 0xF060) SendMessage(kMsgClose, 0, 0);  // the close command
            return 0;
        default: return 0;
    }
}

int16_t GetKeyState(int virtualKey) {
    uint8_t entry = headless::keyTable[virtualKey & 0xFF];
    int16_t result = (entry & 0x80) ? static_cast<int16_t>(0xFF80) : 0;
    return static_cast<int16_t>(result | (entry & 0x01));
}

}  // namespace pf
