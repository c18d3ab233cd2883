// The runner's input script: one event per line, read once before the run.
#include "tools/runner/runner.h"
#include "tools/parse_long.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Loads the runner's input script into the global scriptEvents array before the run. ReadScript
// reads the file line by line, splits each line into words, parses the frame number and the verb,
// and fills one ScriptEvent that it appends in file order. It stops at the first bad line, the
// first overlong line or a full array. KeyCodeOf turns key words into codes. Expect lines are
// checked against the dumped globals through ReadDumpField, so a misspelt name fails when the
// script loads rather than during the run.
ScriptEvent scriptEvents[kMaxScriptEvents];
// ReadScript only appends here and never resets it, so a second call adds after the events already
// read.
int scriptEventCount;

namespace {

struct KeyName {
    const char* name;
    int code;
};

// Aliases share a code, for example enter and return both give 13. Lookups ignore case.
const KeyName kKeyNames[] = {
    {"backspace", 8}, {"tab", 9},     {"enter", 13},    {"return", 13}, {"shift", 16},
    {"ctrl", 17},     {"control", 17}, {"alt", 18},     {"pause", 19},  {"esc", 27},
    {"escape", 27},   {"space", 32},  {"pageup", 33},   {"pagedown", 34}, {"end", 35},
    {"home", 36},     {"left", 37},   {"up", 38},       {"right", 39},  {"down", 40},
    {"insert", 45},   {"delete", 46},
};

// Reads a whole number that must fill the word.
bool ParseInt(const char* word, int* out) {
    long value = 0;
    // A word outside -1000000..1000000 fails like a non-number.
    if (!ParseLong(word, -1000000, 1000000, &value)) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseDouble(const char* text, double* out) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // Rejects an empty word and trailing text, so "1.5x" fails.
    if (end == text || *end != '\0') return false;
    *out = value;
    return true;
}

bool ParseExpectOp(const char* text, ExpectOp* out) {
    static const struct {
        const char* text;
        ExpectOp op;
    } kOps[] = {{"==", ExpectOp::Eq}, {"!=", ExpectOp::Ne}, {"<", ExpectOp::Lt},
                {"<=", ExpectOp::Le}, {">", ExpectOp::Gt}, {">=", ExpectOp::Ge}};
    // Only exact matches count, so "=<" or "=" is not an operator.
    for (const auto& o : kOps) {
        if (std::strcmp(text, o.text) == 0) {
            *out = o.op;
            return true;
        }
    }
    return false;
}

}  // namespace

int KeyCodeOf(const char* name) {
    if (name == nullptr || *name == '\0') return -1;
    int number;
    // A word that parses as a number is taken as a virtual-key code and must lie in 1..254.
    if (ParseInt(name, &number)) return number >= 1 && number <= 254 ? number : -1;
    // A single letter is uppercased, so "a" gives 65.
    if (name[1] == '\0' && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    if ((name[0] == 'f' || name[0] == 'F') && ParseInt(name + 1, &number) && number >= 1 && number <= 12) {
        // f1 gives 112 and f12 gives 123.
        return 111 + number;
    }
    for (const KeyName& k : kKeyNames) {
        if (strcasecmp(k.name, name) == 0) return k.code;
    }
    return -1;
}

bool ReadScript(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::fprintf(stderr, "orvante_runner: cannot open script %s\n", path);
        return false;
    }
    char line[512];
    int lineNumber = 0;
    bool ok = true;
    // The ok test ends the loop at the first error.
    while (ok && std::fgets(line, sizeof line, file) != nullptr) {
        ++lineNumber;
        // A chunk with no newline before end of file means the line did not fit in 511 characters.
        // A last line without a newline is still accepted.
        if (std::strchr(line, '\n') == nullptr && !std::feof(file)) {
            std::fprintf(stderr, "orvante_runner: %s:%d: line too long\n", path, lineNumber);
            ok = false;
            break;
        }
        char* words[6] = {};
        int count = 0;
        // Only six words are kept. A seven-word line still counts six, which no verb accepts, so
        // it is rejected.
        for (char* w = std::strtok(line, " \t\r\n"); w != nullptr && count < 6; w = std::strtok(nullptr, " \t\r\n")) {
            words[count++] = w;
        }
        if (count == 0 || words[0][0] == '#') continue;
        ScriptEvent e{};
        // The frame must be at least 1 and a verb must follow.
        bool good = ParseInt(words[0], &e.frame) && e.frame >= 1 && count >= 2;
        if (good) {
            const char* verb = words[1];
            if (std::strcmp(verb, "key") == 0 && count == 4) {
                // The action is chosen before the checks. The next line rejects any word but down
                // or up, and any unknown key.
                e.action = std::strcmp(words[2], "down") == 0 ? ScriptAction::KeyDown : ScriptAction::KeyUp;
                good = (std::strcmp(words[2], "down") == 0 || std::strcmp(words[2], "up") == 0) &&
                       (e.a = KeyCodeOf(words[3])) > 0;
            } else if (std::strcmp(verb, "mouse") == 0 && count == 5 && std::strcmp(words[2], "move") == 0) {
                e.action = ScriptAction::MouseMove;
                good = ParseInt(words[3], &e.a) && ParseInt(words[4], &e.b);
            } else if (std::strcmp(verb, "mouse") == 0 && count == 4) {
                bool down = std::strcmp(words[2], "down") == 0;
                e.action = down ? ScriptAction::MouseDown : ScriptAction::MouseUp;
                // Any button word but left or right gives -1, which fails the check below.
                e.a = std::strcmp(words[3], "left") == 0 ? 0 : std::strcmp(words[3], "right") == 0 ? 1 : -1;
                good = (down || std::strcmp(words[2], "up") == 0) && e.a >= 0;
            } else if (std::strcmp(verb, "activate") == 0 && count == 2) {
                e.action = ScriptAction::Activate;
            } else if (std::strcmp(verb, "deactivate") == 0 && count == 2) {
                e.action = ScriptAction::Deactivate;
            } else if (std::strcmp(verb, "close") == 0 && count == 2) {
                e.action = ScriptAction::Close;
            } else if (std::strcmp(verb, "expect") == 0 && count == 5 && std::strlen(words[2]) < sizeof e.path) {
                e.action = ScriptAction::Expect;
                std::strcpy(e.path, words[2]);
                double probe = 0;
                // The probe's value is discarded. Only whether the name exists matters here.
                good = ParseExpectOp(words[3], &e.op) && ParseDouble(words[4], &e.value) &&
                       ReadDumpField(e.path, &probe);
            } else if (std::strcmp(verb, "shot") == 0 && count == 3 && std::strlen(words[2]) < sizeof e.path) {
                e.action = ScriptAction::Shot;
                std::strcpy(e.path, words[2]);
            } else {
                good = false;
            }
        }
        if (!good) {
            std::fprintf(stderr, "orvante_runner: %s:%d: not an event\n", path, lineNumber);
            ok = false;
        } else if (scriptEventCount == kMaxScriptEvents) {
            std::fprintf(stderr, "orvante_runner: %s: more than %d events\n", path, kMaxScriptEvents);
            ok = false;
        } else {
            scriptEvents[scriptEventCount++] = e;
        }
    }
    std::fclose(file);
    return ok;
}
