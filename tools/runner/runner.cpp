// orvante_runner: runs the real engine and game on the headless backend.
//
//   orvante_runner [--frames N] [--frame-us US] [--script FILE]
//                  [--shot FRAME:FILE.bmp]... [--dump FILE] [--dump-every K]
//                  [--seed N] [--fail-on-box]
//
// Every frame is given the same time, 1/60 s by default: the clock moves by
// that step at each vertical-blank wait, and by the step also after a frame
// that presented nothing (a paused stage), so the game's clocks advance
// evenly.  The default step is handed out as 16667 or 16666 us so that frame N
// ends exactly N/60 s (rounded down to the microsecond) after the first;
// --frame-us gives every frame that many microseconds instead.  The mixed audio
// of the time that passed is pulled after each frame, so the effects and the
// music play as they would with a sound card.  Frames asked with --shot (or
// "shot" in the script) are written as 24-bit BMP; the globals of
// dump_fields.cpp and the music state are written as JSON lines at the end,
// and every K frames with --dump-every.  Every warning box the program shows is
// printed on standard error with its caption and text.  --seed fixes the seed
// of the game's random generator, so a run repeats exactly.  Exit code 0 when
// the run went through, 1 on a bad argument or script, 2 when a picture could
// not be written, 3 when an "expect" line of the script did not hold, 4 when a
// box was shown and --fail-on-box was given (4 wins over 2 and 3).
#include "tools/runner/runner.h"
#include "tools/parse_long.h"

#include "engine/el.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/headless/hl_display.h"
#include "platform/mixer.h"
#include "platform/std_streams.h"

#include <cstdlib>
#include <cstring>

namespace hl = pf::headless;

namespace {

bool WriteBmp(const char* path, const hl::PresentedFrame& frame) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const int rowBytes = (frame.width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(frame.height);
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&header](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(frame.width));
    put32(22, static_cast<uint32_t>(frame.height));
    header[26] = 1;
    header[28] = 24;
    put32(34, dataSize);
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    uint8_t row[4 * 4096] = {};
    for (int y = frame.height - 1; ok && y >= 0; --y) {  // bottom-up
        const uint8_t* src = frame.rgb + static_cast<size_t>(y) * frame.width * 3;
        for (int x = 0; x < frame.width && x < 4096; ++x) {
            row[x * 3] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3];
        }
        ok = std::fwrite(row, 1, static_cast<size_t>(rowBytes), file) == static_cast<size_t>(rowBytes);
    }
    return std::fclose(file) == 0 && ok;
}

bool WriteLastFrame(const char* path) {
    hl::PresentedFrame frame;
    if (!hl::GetPresentedFrame(0, &frame) || frame.width > 4096 || frame.width <= 0 || frame.height <= 0) {
        std::fprintf(stderr, "orvante_runner: no presented frame for %s\n", path);
        return false;
    }
    if (!WriteBmp(path, frame)) {
        std::fprintf(stderr, "orvante_runner: cannot write %s\n", path);
        return false;
    }
    return true;
}

void ApplyInput(const ScriptEvent& e) {
    switch (e.action) {
        case ScriptAction::KeyDown: hl::PostKeyDown(e.a); break;
        case ScriptAction::KeyUp: hl::PostKeyUp(e.a); break;
        case ScriptAction::MouseMove: hl::PostMouseMove(e.a, e.b); break;
        case ScriptAction::MouseDown: hl::PostMouseButton(e.a, true); break;
        case ScriptAction::MouseUp: hl::PostMouseButton(e.a, false); break;
        case ScriptAction::Activate: hl::PostActivate(true); break;
        case ScriptAction::Deactivate: hl::PostActivate(false); break;
        case ScriptAction::Close: hl::PostCloseRequest(); break;
        case ScriptAction::Shot:
        case ScriptAction::Expect: break;
    }
}

bool Holds(double actual, ExpectOp op, double wanted) {
    switch (op) {
        case ExpectOp::Eq: return actual == wanted;
        case ExpectOp::Ne: return actual != wanted;
        case ExpectOp::Lt: return actual < wanted;
        case ExpectOp::Le: return actual <= wanted;
        case ExpectOp::Gt: return actual > wanted;
        case ExpectOp::Ge: return actual >= wanted;
    }
    return false;
}

// Checks the script's expectations for the frame that just ran; prints each
// one that fails.
bool CheckExpectations(long frame) {
    static const char* const kOpText[] = {"==", "!=", "<", "<=", ">", ">="};
    bool ok = true;
    for (int i = 0; i < scriptEventCount; ++i) {
        const ScriptEvent& e = scriptEvents[i];
        if (e.frame != frame || e.action != ScriptAction::Expect) continue;
        double actual = 0;
        ReadDumpField(e.path, &actual);
        if (!Holds(actual, e.op, e.value)) {
            std::fprintf(stderr, "orvante_runner: frame %ld: expected %s %s %g, found %g\n", frame, e.path,
                         kOpText[static_cast<int>(e.op)], e.value, actual);
            ok = false;
        }
    }
    return ok;
}

// Prints the boxes shown since the last call, each once.
void ReportBoxes(long frame) {
    static int reported = 0;
    if (hl::BoxCount() < reported) reported = 0;  // the backend started afresh
    for (; reported < hl::BoxCount(); ++reported) {
        const hl::RecordedBox* box = hl::Box(reported);
        if (box == nullptr) {
            std::fprintf(stderr, "orvante_runner: frame %ld: box %d (not kept)\n", frame, reported + 1);
        } else {
            std::fprintf(stderr, "orvante_runner: frame %ld: box \"%s\": %s\n", frame, box->caption, box->text);
        }
    }
}

// Pulls the audio of the time the clock has moved since the run began, so
// that the mixer and the music keep pace with the game.
void PullAudioUpTo(uint64_t startUs) {
    static int16_t block[2 * 1024];
    static uint64_t pulled = 0;
    const uint64_t due = (hl::ClockUs() - startUs) * pf::kMixRate / 1000000;
    while (pulled < due) {
        const uint64_t n = due - pulled < 1024 ? due - pulled : 1024;
        hl::PullAudio(block, static_cast<int>(n));
        pulled += n;
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: orvante_runner [--frames N] [--frame-us US] [--script FILE]\n"
                 "                      [--shot FRAME:FILE.bmp]... [--dump FILE] [--dump-every K]\n"
                 "                      [--seed N] [--fail-on-box]\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // As in the game's own main, closed standard streams become /dev/null.
    // SIGPIPE keeps its meaning here: the dump goes to standard output, and a
    // reader that has seen enough (| head) ends the run.
    pf::OpenClosedStandardStreams();
    long frames = 600;
    long frameUs = 0;  // 0: 1/60 s
    bool failOnBox = false;
    long dumpEvery = 0;
    const char* dumpPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--frames") == 0) {
            if (!ParseLong(value, 0, 100000000, &frames)) return Usage();
        } else if (std::strcmp(arg, "--frame-us") == 0) {
            if (!ParseLong(value, 1, 10000000, &frameUs)) return Usage();
        } else if (std::strcmp(arg, "--fail-on-box") == 0) {
            failOnBox = true;
            continue;
        } else if (std::strcmp(arg, "--seed") == 0) {
            long seed;
            if (!ParseLong(value, 0, 4294967295L, &seed)) return Usage();
            randomSeedOverride = seed;
        } else if (std::strcmp(arg, "--dump-every") == 0) {
            if (!ParseLong(value, 1, 100000000, &dumpEvery)) return Usage();
        } else if (std::strcmp(arg, "--script") == 0) {
            if (value == nullptr || !ReadScript(value)) return 1;
        } else if (std::strcmp(arg, "--dump") == 0) {
            if (value == nullptr) return Usage();
            dumpPath = value;
        } else if (std::strcmp(arg, "--shot") == 0) {
            const char* colon = value ? std::strchr(value, ':') : nullptr;
            if (colon == nullptr || scriptEventCount == kMaxScriptEvents) return Usage();
            char number[32];
            size_t n = static_cast<size_t>(colon - value);
            if (n == 0 || n >= sizeof number || std::strlen(colon + 1) >= sizeof scriptEvents[0].path) return Usage();
            std::memcpy(number, value, n);
            number[n] = '\0';
            long frame;
            if (!ParseLong(number, 1, 100000000, &frame)) return Usage();
            ScriptEvent& e = scriptEvents[scriptEventCount++];
            e = ScriptEvent{};
            e.frame = static_cast<int>(frame);
            e.action = ScriptAction::Shot;
            std::strcpy(e.path, colon + 1);
        } else {
            return Usage();
        }
        ++i;
    }

    FILE* dump = stdout;
    if (dumpPath != nullptr) {
        dump = std::fopen(dumpPath, "w");
        if (dump == nullptr) {
            std::fprintf(stderr, "orvante_runner: cannot write %s\n", dumpPath);
            return 1;
        }
    }

    int result = 0;
    WatchMusic();
    bool started = hl::StartProgram();
    ReportBoxes(0);
    if (!started) {
        WriteDumpLine(dump, 0);
        if (dump != stdout) std::fclose(dump);
        // Start-up ended the program, as a second copy's does.
        return failOnBox && hl::BoxCount() > 0 ? 4 : 0;
    }
    FrameSteps steps = frameUs > 0 ? FrameSteps{static_cast<uint64_t>(frameUs), 1, 0} : FrameSteps{1000000, 60, 0};
    const uint64_t startUs = hl::ClockUs();

    long frame = 0;
    while (frame < frames && hl::ProgramRunning()) {
        long next = frame + 1;
        for (int i = 0; i < scriptEventCount; ++i) {
            if (scriptEvents[i].frame == next) ApplyInput(scriptEvents[i]);
        }
        const uint64_t stepUs = NextStepUs(&steps);
        hl::SetFrameStepUs(stepUs);
        uint64_t vblanks = hl::VBlankCount();
        bool ran = hl::RunFrame();
        if (!ran && !hl::ProgramRunning()) break;
        if (hl::VBlankCount() == vblanks) hl::AdvanceClockUs(stepUs);
        PullAudioUpTo(startUs);
        frame = next;
        ReportBoxes(frame);
        for (int i = 0; i < scriptEventCount; ++i) {
            if (scriptEvents[i].frame == frame && scriptEvents[i].action == ScriptAction::Shot &&
                !WriteLastFrame(scriptEvents[i].path)) {
                result = 2;
            }
        }
        if (!CheckExpectations(frame)) result = 3;
        if (dumpEvery > 0 && frame % dumpEvery == 0) WriteDumpLine(dump, frame);
    }
    // Let a close or Esc that ended the run finish its messages.
    if (hl::ProgramRunning() && hl::QueuedMessageCount() > 0) {
        while (hl::QueuedMessageCount() > 0 && hl::RunPass() != hl::kPassQuit) {
        }
    }
    ReportBoxes(frame);
    if (dumpEvery == 0 || frame % dumpEvery != 0) WriteDumpLine(dump, frame);
    if (dump != stdout) std::fclose(dump);
    if (failOnBox && hl::BoxCount() > 0) result = 4;
    return result;
}
