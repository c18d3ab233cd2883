// The ten numbered wait timers, and the input set-up of the screen set-up.
#include "engine/el.h"
#include "platform/platform.h"

namespace elSystem {

namespace {
struct WaitTimer {
    int armed;
    uint32_t deadline;
};
WaitTimer waitTimers[10];
}  // namespace

void ResetWaitTimers() {
    for (WaitTimer& t : waitTimers) t = WaitTimer{0, 0};
}

int InitWaitsAndInput() {
    ResetWaitTimers();
    ResetKeyInput();
    SetSysKeyMode(0);
    if (fullScreen != 0) ConfineCursor();
    return 1;
}

int SetWait(unsigned number, unsigned milliseconds) {
    if (number < 1 || number > 10) {
        ShowErrorBox("elSystem::SetWait", "ウェイトNoが範囲外です", 0);
        return 0;
    }
    waitTimers[number - 1].deadline = pf::TimeMs() + milliseconds;  // wraps like the clock
    waitTimers[number - 1].armed = 1;
    return 1;
}

// A number outside 1..10 is a timer that was never armed: it answers 0 and
// shows no box (no caller passes one).
int CheckWait(unsigned number) {
    if (number < 1 || number > 10) return 0;
    const WaitTimer& t = waitTimers[number - 1];
    if (t.armed == 0) return 0;
    return static_cast<int32_t>(pf::TimeMs() - t.deadline) >= 0 ? 1 : 0;
}

}  // namespace elSystem
