// A machine with no sound device: the program plays on silent, as before, and
// standard error says why, once, however often the sound is set up again.
#include "engine_test_support.h"
#include "platform/headless/hl_audio.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hl = pf::headless;
using enginetest::ProgramTest;

namespace {

constexpr char kNoDeviceLine[] =
    "orvante: no sound device could be opened: the test took the sound device away; the game is silent\n";

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Runs in a fresh process (nothing reported yet): starts the program twice,
// with or without a sound device, and exits 0 when the sound came on as the
// machine allows and the line was said `lines` times; what the runs wrote on
// standard error goes out again for the parent.
[[noreturn]] void StartTwice(bool deviceMissing, int lines) {
    hl::SetAudioDeviceMissing(deviceMissing);
    testing::internal::CaptureStderr();
    bool asExpected = true;
    for (int run = 0; run < 2; ++run) {
        asExpected = asExpected && hl::StartProgram();
        asExpected = asExpected && soundEnabled == (deviceMissing ? 0 : 1) && hl::AudioIsOpen() == !deviceMissing;
        hl::PostCloseRequest();
        hl::RunUntilQuit(1000);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    std::fputs(said.c_str(), stderr);
    const bool once = Occurrences(said, kNoDeviceLine) == lines && Occurrences(said, "no sound device") == lines;
    std::exit(asExpected && once ? 0 : 1);
}

using SoundDeviceDeathTest = ProgramTest;

TEST_F(SoundDeviceDeathTest, NoDeviceIsSaidOnceWithTheReasonAndADeviceIsNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing reported yet
    EXPECT_EXIT(StartTwice(true, 1), ::testing::ExitedWithCode(0), "no sound device could be opened");
    EXPECT_EXIT(StartTwice(false, 0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
