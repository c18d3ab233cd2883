// The one-line form of a warning box (see box_line.h).
#include "platform/box_line.h"

#include "platform/x_probe.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace pf {

namespace {

// Copies `s` into the line, control characters as spaces, and flushes the
// line through `out` whenever it is full: the text may be of any length.
void Append(std::FILE* out, char* line, size_t* used, size_t size, const char* s) {
    for (; *s != '\0'; ++s) {
        unsigned char c = static_cast<unsigned char>(*s);
        line[(*used)++] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        if (*used == size) {
            std::fwrite(line, 1, *used, out);
            *used = 0;
        }
    }
}

}  // namespace

void WriteBoxLine(std::FILE* out, const char* caption, const char* text) {
    if (out == nullptr) return;
    char line[512];
    size_t used = 0;
    if (caption != nullptr && caption[0] != '\0') {
        Append(out, line, &used, sizeof line, caption);
        Append(out, line, &used, sizeof line, ": ");
    }
    Append(out, line, &used, sizeof line, text != nullptr ? text : "");
    line[used++] = '\n';  // room is left: a full line was written out above
    std::fwrite(line, 1, used, out);
    std::fflush(out);
}

void WriteNoWindowLine(const char* reason, bool videoStarted, const XServerAnswer* asked) {
    const char* why = reason != nullptr && reason[0] != '\0' ? reason : "no reason given";
    char text[512];
    if (videoStarted) {
        std::snprintf(text, sizeof text, "the game window cannot be opened (%s)", why);
        WriteBoxLine(stderr, "orvante", text);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* drivers = std::getenv("SDL_VIDEODRIVER");
    char what[256];
    if (NamesOnlyNonX11Drivers(drivers)) {
        // The user chose the window system: DISPLAY played no part.
        std::snprintf(what, sizeof what, "SDL's video driver%s \"%.64s\" could not start",
                      std::strchr(drivers, ',') != nullptr ? "s" : "", drivers);
    } else if (display == nullptr || display[0] == '\0') {
        std::snprintf(what, sizeof what, "DISPLAY is not set");
    } else {
        const XServerAnswer x = asked != nullptr ? *asked : AskXServerAtDisplay();
        switch (x.answer) {
            case XAnswer::kNothing:
                std::snprintf(what, sizeof what, "no display answers at DISPLAY=%.64s", display);
                break;
            case XAnswer::kRefused:  // with the server's reason, where it gave one
                std::snprintf(what, sizeof what, "the X server at DISPLAY=%.64s refused the connection%s%s", display,
                              x.reason[0] != '\0' ? ": " : "", x.reason);
                break;
            case XAnswer::kAccepted:
                std::snprintf(what, sizeof what,
                              "the X server at DISPLAY=%.64s lets clients in, yet the video could not start", display);
                break;
            case XAnswer::kLost:
                std::snprintf(what, sizeof what,
                              "the connection to the X server at DISPLAY=%.64s was lost before it was set up", display);
                break;
        }
    }
    std::snprintf(text, sizeof text, "no window can be opened: %s (%s)", what, why);
    WriteBoxLine(stderr, "orvante", text);
}

}  // namespace pf
