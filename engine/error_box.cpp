// The error box: the engine's one way of reporting a failure.
#include "engine/el.h"
#include "platform/platform.h"

#include <cstdio>

namespace elSystem {

int ShowErrorBox(const char* operation, const char* message, int) {
    char text[256];
    std::snprintf(text, sizeof text, "%s : %s", operation ? operation : "", message ? message : "");
    // The frame is shown in an ordinary window, never an exclusive display,
    // so the box is seen over it without handing the screen back first.
    Beep();
    pf::MessageBoxWarning("エラー発生", text);
    return 0;
}

void Beep() { pf::Beep(); }

}  // namespace elSystem
