// The shutdown: everything the engine acquired is released once, in order.
#include "engine/el.h"
#include "platform/platform.h"

int shutdownDone = 0;
int closingState = 0;

namespace elSystem {

int Shutdown() {
    if (shutdownDone != 0) return 1;
    shutdownDone = 1;

    ReleaseCursorAtExit();
    elDraw::ReleaseText();
    elSound::Release();
    elDraw::Release();
    // A full-screen window gets out of the way even when no display was set up.
    if (fullScreen != 0 && mainWindow != 0) pf::MinimizeMainWindow();

    ReleaseSingleInstance();
    // The Esc road: the window still has to be closed.  The close road came
    // from that message already and posts nothing.
    if (closingState == 0) pf::PostMessage(pf::kMsgClose, 0, 0);
    closingState = 2;
    return 1;
}

void SleepMs(unsigned milliseconds) {
    pf::SleepMs(milliseconds);
}

}  // namespace elSystem
