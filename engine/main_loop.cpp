// Start-up, the main loop with the frame time and the scene dispatch.
#include "engine/el.h"
#include "platform/platform.h"
#if defined(ORVANTE_OLDER_BUILD)
#include "engine/frame_limiter.h"
#endif

#include <cstdio>

int fullScreen = 1;
int optionFlags = 0;
int appActive = 0;
float frameTime = 0.0f;
uint32_t lastFrameTime = 0;
int scene = 0;
int prevScene = 0;
int sceneChanged = 0;
int windowX = 0, windowY = 0;
int cursorShown = 1;
int mainWindow = 0;
void* appInstance = nullptr;
int instanceMutex = 0;

SceneHandler sceneHandlers[kSceneCount] = {
    nullptr, RunTitleScene, RunStage1Scene, RunStage2Scene, RunEndingScene,
};

static const char kWindowTitle[] = "ORVANTE";
static const char kWindowClass[] = "DEFAULT";

namespace elSystem {

void ResetWaitTimers();  // waits.cpp

void InitGlobals() {
    mainWindow = 0;
    mouseX = 0;
    mouseY = 0;
    leftHeld = 0;
    rightHeld = 0;
    currentKey = 0;
    frameTime = 0.0f;
    appActive = 0;
    scene = 0;
    prevScene = 0;
    sceneChanged = 0;
    lastFrameTime = pf::TimeMs();
    optionFlags = 0;
    fullScreen = 1;
    closingState = 0;
    cursorShown = 1;
}

int EnsureSingleInstance(const char* title) {
    char name[2048];
    std::snprintf(name, sizeof name, "%s:ElMutex", title);
    int result = pf::AcquireInstanceLock(name);
    instanceMutex = result == 1 ? 1 : 0;
    if (result == 0) {
        // Another copy holds the lock: bring its window forward, and end even
        // when no window of it is found.
        pf::RaiseOtherInstanceWindow(kWindowClass, title);
        return 0;
    }
    return 1;  // also when the lock cannot be made at all
}

void ReleaseSingleInstance() {
    if (instanceMutex == 0) return;
    pf::ReleaseInstanceLock();
    instanceMutex = 0;
}

void ResetFrameClock() {
    frameTime = 0.0f;
    lastFrameTime = pf::TimeMs();
#if defined(ORVANTE_OLDER_BUILD)
    // The scenes of this configuration see the limiter's frame time, so its
    // base moves too: the first frame after start-up or a spell away measures
    // from now, as the loop's own clock does.
    RebaseFrameLimiterTime();
#endif
}

void SetAppActive(int active) { appActive = active; }

void PostQuitMessage(int exitCode) { pf::PostQuitMessage(exitCode); }

const char* GetProgramDir() {
    static char dir[256];
    std::snprintf(dir, sizeof dir, "%s", pf::ProgramDir());
    return dir;
}

int StartUp(void* instance, int showCommand) {
#if defined(ORVANTE_OLDER_BUILD)
    // The limiter runs for the whole program, set up before anything else.
    InitFrameLimiterAtStartup();
#endif
    InitGlobals();
    // A program started afresh in the same process (the headless tests) must
    // find the shutdown guard and the wait timers as a new process does.
    shutdownDone = 0;
    ResetWaitTimers();

    if (EnsureSingleInstance(kWindowTitle) == 0) return 0;

    if (!kProfileFullScreen) {
        fullScreen = 0;
        optionFlags = 3;
    }

    pf::WindowDesc desc;
    desc.className = kWindowClass;
    desc.title = kWindowTitle;
    desc.iconName = "MAIN";
    desc.fullScreen = fullScreen != 0;
    desc.clientWidth = screenWidth;
    desc.clientHeight = screenHeight;
    desc.topmost = fullScreen == 0 && (optionFlags & 1) == 0;
    desc.startHidden = (optionFlags & 4) != 0;
    desc.proc = WindowProc;
    if (!pf::CreateMainWindow(desc)) {
        // No window, no game: the platform has said why on standard error.
        // The lock is given back (and its file removed) at once, so that the
        // next start is not taken for a second copy, and the end is reported
        // as the failure it is rather than as a normal end.
        ReleaseSingleInstance();
        return -1;
    }
    mainWindow = 1;

    pf::ShowMainWindow((optionFlags & 4) == 0 && showCommand != 0);

    appInstance = instance;
    SeedRandomFromTime();
    EnableIme(0);

    LoadAllAssets();
    ResetFrameClock();
    return 1;
}

// The first-frame rule around the handler of the current scene.
static void RunSceneStep() {
    // A switch made between frames (in the key handler) is caught here.
    if (prevScene == 0 && scene != 0) {
        sceneChanged = 1;
        prevScene = scene;
    }

    if (scene >= 0 && scene < kSceneCount && sceneHandlers[scene] != nullptr) sceneHandlers[scene]();

    sceneChanged = scene != prevScene ? 1 : 0;
    prevScene = scene;
}

int RunLoopPass() {
    pf::Message msg;
    if (pf::PeekMessage(&msg)) {
        if (msg.message == pf::kMsgQuit) return kLoopQuit;
        pf::DispatchMessage(msg);
        return kLoopMessage;
    }

    if (appActive == 0 && (optionFlags & 2) == 0) {
        pf::WaitMessage();
        return kLoopWaited;
    }

    uint32_t now = pf::TimeMs();
    frameTime = static_cast<float>(now - lastFrameTime) / 1000.0f;
    lastFrameTime = pf::TimeMs();

#if defined(ORVANTE_OLDER_BUILD)
    // The scene step, first-frame rule included, runs only on a frame the
    // limiter grants (it then sets frameTime itself), and the limiter is asked
    // only while a scene 1 to 4 is current; a held pass leaves sceneChanged
    // and prevScene as they were.
    bool runScene = scene >= 1 && scene <= 4 && WaitFrame() == 1;
#else
    bool runScene = true;
#endif
    if (runScene) RunSceneStep();

    if (fullScreen == 0) {
        int x = 0, y = 0;
        pf::GetCursorPos(&x, &y);
        bool inside = windowX <= x && x < windowX + screenWidth && windowY <= y && y < windowY + screenHeight;
        if (inside && cursorShown == 1) {
            pf::ShowCursor(false);
            cursorShown = 0;
        } else if (!inside && cursorShown == 0) {
            pf::ShowCursor(true);
            cursorShown = 1;
        }
    }
    return runScene ? kLoopFrame : kLoopHeld;
}

}  // namespace elSystem

// Returns 0 on every road but one: a program that could not open its window
// ends with 1, so that a script or a launcher sees the failure.
int WinMain(void* instance, void*, const char*, int showCommand) {
    const int started = elSystem::StartUp(instance, showCommand);
    if (started <= 0) return started < 0 ? 1 : 0;
    while (elSystem::RunLoopPass() != elSystem::kLoopQuit) {
    }
    return 0;
}
