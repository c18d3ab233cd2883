// Starting the program afresh and running its main loop pass by pass.
//
// The engine's start-up and loop pass are reached through weak references so
// that the platform tests, which link no engine, still link; a program that
// links the engine always has both.
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"

#include <cstdio>
#include <unistd.h>

namespace elSystem {
__attribute__((weak)) int StartUp(void* instance, int showCommand);
__attribute__((weak)) int RunLoopPass();
}  // namespace elSystem

namespace pf::headless {

namespace {
constexpr int kMaxResetHooks = 16;
void (*resetHooks[kMaxResetHooks])();
int resetHookCount;
bool running;
uint64_t framesRun;
}  // namespace

void RegisterResetHook(void (*hook)()) {
    for (int i = 0; i < resetHookCount; ++i) {
        if (resetHooks[i] == hook) return;
    }
    if (resetHookCount < kMaxResetHooks) resetHooks[resetHookCount++] = hook;
}

void ResetBackend(uint32_t startMs) {
    // Each test process keeps its single-instance lock to itself, so tests that
    // run side by side (or beside a real copy of the game) never see each other.
    static char scope[48];
    std::snprintf(scope, sizeof scope, "headless-%ld", static_cast<long>(getpid()));
    ReleaseInstanceLock();
    SetInstanceLockScope(scope);
    ResetClock(startMs);
    ResetMessages();
    ResetBoxes();
    ResetCursor();
    ResetWindow();
    running = false;
    framesRun = 0;
    for (int i = 0; i < resetHookCount; ++i) resetHooks[i]();
}

bool StartProgram(uint32_t startMs) {
    ResetBackend(startMs);
    if (elSystem::StartUp == nullptr) return false;
    running = elSystem::StartUp(nullptr, 1) > 0;
    return running;
}

int RunPass() {
    if (!running || elSystem::RunLoopPass == nullptr) return kPassQuit;
    int result = elSystem::RunLoopPass();
    if (result == kPassQuit) running = false;
    if (result == kPassFrame) ++framesRun;
    return result;
}

bool RunFrame() {
    // A limiter grants a frame at most a period (about 17 ms) after the last
    // one, so a second of held passes means none is coming.
    constexpr int kMaxHeldPasses = 1000;
    int held = 0;
    for (;;) {
        int result = RunPass();
        if (result == kPassFrame) return true;
        if (result == kPassQuit) return false;
        if (result == kPassWaited && QueuedMessageCount() == 0) return false;
        if (result == kPassHeld) {
            if (++held >= kMaxHeldPasses) return false;
            AdvanceClockMs(1);
        }
    }
}

bool RunUntilQuit(int maxPasses) {
    for (int i = 0; i < maxPasses; ++i) {
        if (RunPass() == kPassQuit) return true;
    }
    return !running;
}

bool ProgramRunning() { return running; }
uint64_t FramesRun() { return framesRun; }

}  // namespace pf::headless
