// The message queue of the sdl backend.  SDL's events are turned into the
// window messages the engine handles when the queue is read; messages posted by
// the program (from any thread: the music sequencer posts its end notice from
// the audio thread) wait in the same first-in first-out queue.
#include "platform/message_queue.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace pf::sdl {

namespace {

using queue::EnqueueMessage;

uint32_t wakeEvent;  // an SDL user event that only wakes WaitMessage

// lParam of the set-cursor message: over the client area, asked by a mouse move.
constexpr intptr_t kSetCursorClientArea = 1 | (intptr_t{0x0200} << 16);

struct KeyMapping {
    SDL_Keycode sym;
    int virtualKey;
};

// SDL key codes to the virtual-key codes the game knows.  Letters and digits
// are ranges and handled apart (see VirtualKeyOf).
const KeyMapping kKeyMap[] = {
    {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},        {SDLK_RETURN, 13},    {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},    {SDLK_LCTRL, 17},     {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},      {SDLK_RALT, 18},      {SDLK_PAUSE, 19},     {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},     {SDLK_PAGEUP, 33},    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},       {SDLK_HOME, 36},      {SDLK_LEFT, 37},      {SDLK_UP, 38},
    {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},      {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},    {SDLK_LGUI, 91},      {SDLK_RGUI, 92},      {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},      {SDLK_KP_1, 97},      {SDLK_KP_2, 98},      {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},     {SDLK_KP_5, 101},     {SDLK_KP_6, 102},     {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},     {SDLK_KP_9, 105},     {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
    {SDLK_F1, 112},       {SDLK_F2, 113},       {SDLK_F3, 114},       {SDLK_F4, 115},
    {SDLK_F5, 116},       {SDLK_F6, 117},       {SDLK_F7, 118},       {SDLK_F8, 119},
    {SDLK_F9, 120},       {SDLK_F10, 121},      {SDLK_F11, 122},      {SDLK_F12, 123},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},  {SDLK_COMMA, 188},    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},   {SDLK_SLASH, 191},    {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

int VirtualKeyOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    for (const KeyMapping& m : kKeyMap) {
        if (m.sym == sym) return m.virtualKey;
    }
    return 0;
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    int vk = VirtualKeyOf(key.keysym.sym);
    if (vk == 0) return;
    bool down = key.type == SDL_KEYDOWN;
    // F10, Alt itself and every key while Alt is down are system keys.
    bool system = vk == 18 || vk == 121 || (key.keysym.mod & KMOD_ALT) != 0;
    intptr_t lParam = 1 | (static_cast<intptr_t>(key.keysym.scancode & 0xFF) << 16);
    if ((key.keysym.mod & KMOD_ALT) != 0) lParam |= intptr_t{1} << 29;
    if (!down || key.repeat) lParam |= intptr_t{1} << 30;  // was down before
    if (!down) lParam |= intptr_t{1} << 31;
    uint32_t message = down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
    EnqueueMessage(message, static_cast<uintptr_t>(vk), lParam);
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
    bool left = button.button == SDL_BUTTON_LEFT;
    if (!left && button.button != SDL_BUTTON_RIGHT) return;
    uint32_t message;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // SDL counts quick presses 1, 2, 3...; every second one of a run is the
        // double-click, and the press after it starts a new pair.
        bool isDouble = button.clicks >= 2 && button.clicks % 2 == 0;
        if (left) message = isDouble ? kMsgLButtonDblClk : kMsgLButtonDown;
        else message = isDouble ? kMsgRButtonDblClk : kMsgRButtonDown;
    } else {
        message = left ? kMsgLButtonUp : kMsgRButtonUp;
    }
    EnqueueMessage(message, 0, PackPoint(button.x, button.y));
}

void TranslateWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_MOVED:
            EnqueueMessage(kMsgMove, 0, PackPoint(w.data1, w.data2));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!AppActive()) {
                SetAppActiveSeen(true);
                EnqueueMessage(kMsgActivateApp, 1, 0);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (AppActive()) {
                SetAppActiveSeen(false);
                EnqueueMessage(kMsgActivateApp, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ReapplyCursorClip();
            break;
        case SDL_WINDOWEVENT_ENTER:
            EnqueueMessage(kMsgSetCursor, 0, kSetCursorClientArea);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            EnqueueMessage(kMsgClose, 0, 0);
            break;
        default:
            break;
    }
}

// Moves SDL's waiting events into the queue as messages.
void PumpEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: TranslateKey(event.key); break;
            case SDL_MOUSEMOTION:
                // A desktop asks the window for its cursor whenever the mouse
                // moves over it, before the move itself.
                EnqueueMessage(kMsgSetCursor, 0, kSetCursorClientArea);
                EnqueueMessage(kMsgMouseMove, 0, PackPoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
            case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
            // A change of the desktop's mode is the window's own business: no
            // message reaches the program for it.
            case SDL_DISPLAYEVENT: OnDisplayModeChange(); break;
            case SDL_SYSWMEVENT: OnWindowSystemEvent(event.syswm.msg); break;
            default: break;  // the wake-up event and everything the engine does not use
        }
    }
}

}  // namespace

}  // namespace pf::sdl

namespace pf {

using namespace pf::sdl;

bool PeekMessage(Message* out) {
    PumpEvents();
    return queue::TakeMessage(out);
}

void WaitMessage() {
    for (;;) {
        PumpEvents();
        if (queue::QueuedCount() > 0) return;
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            // Blocks until SDL has an event; PostMessage pushes a wake-up event.
            SDL_WaitEvent(nullptr);
        } else {
            SleepMs(5);
        }
    }
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    EnqueueMessage(message, wParam, lParam);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        static std::once_flag registered;
        std::call_once(registered, [] { wakeEvent = SDL_RegisterEvents(1); });
        if (wakeEvent != 0 && wakeEvent != static_cast<uint32_t>(-1)) {
            SDL_Event event;
            std::memset(&event, 0, sizeof event);
            event.type = wakeEvent;
            SDL_PushEvent(&event);
        }
    }
}

intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowProc p = Proc();
    if (p == nullptr) return DefWindowProc(message, wParam, lParam);
    return p(message, wParam, lParam);
}

}  // namespace pf
