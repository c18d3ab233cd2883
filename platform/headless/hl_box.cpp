// Message boxes, the beep and the other instance's window, recorded so that a
// test can check what the program would have shown.
#include "platform/box_line.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_internal.h"

#include <cstdio>

namespace pf::headless {

namespace {
constexpr int kKeptBoxes = 32;
RecordedBox boxes[kKeptBoxes];
int boxCount;
int beepCount;
int raiseCount;
bool failBoxes;
}  // namespace

void ResetBoxes() {
    failBoxes = false;
    boxCount = 0;
    beepCount = 0;
    raiseCount = 0;
}

int BoxCount() { return boxCount; }
const RecordedBox* Box(int index) {
    if (index < 0 || index >= boxCount || index >= kKeptBoxes) return nullptr;
    return &boxes[index];
}
int BeepCount() { return beepCount; }
void ClearBoxes() { boxCount = 0; }
int RaiseRequestCount() { return raiseCount; }
void FailBoxes(bool fail) { failBoxes = fail; }

}  // namespace pf::headless

namespace pf {

// A box that cannot be shown is not recorded: it goes to standard error as
// one line, as the sdl backend's does.
void MessageBoxWarning(const char* caption, const char* text) {
    using namespace headless;
    if (failBoxes) {
        WriteBoxLine(stderr, caption, text);
        return;
    }
    if (boxCount < kKeptBoxes) {
        std::snprintf(boxes[boxCount].caption, sizeof boxes[boxCount].caption, "%s", caption ? caption : "");
        std::snprintf(boxes[boxCount].text, sizeof boxes[boxCount].text, "%s", text ? text : "");
    }
    ++boxCount;
}

void Beep() { ++headless::beepCount; }

// In one process there is never another instance's window to find.
bool RaiseOtherInstanceWindow(const char*, const char*) {
    ++headless::raiseCount;
    return false;
}

}  // namespace pf
