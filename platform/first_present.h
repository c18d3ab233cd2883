// A start-up measurement hook: when the environment variable
// ORVANTE_FIRST_PRESENT_STAMP names a file, the monotonic time of the first
// frame this process shows is appended to it, in nanoseconds on a line of its
// own.  Both backends pass through it, so the headless runner can be timed the
// same way as the real window.
#pragma once

namespace pf {

inline constexpr const char kFirstPresentStampVar[] = "ORVANTE_FIRST_PRESENT_STAMP";

// Called after every present; only the first one in a process does anything.
void NoteFramePresented();

}  // namespace pf
