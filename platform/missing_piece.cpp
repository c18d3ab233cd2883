// See missing_piece.h.
#include "platform/missing_piece.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/box_line.h"

namespace pf {

namespace {

constexpr int kKinds = 6;
// The loaders report from their own threads; each kind is claimed once.
std::atomic<bool> reported[kKinds];

// Appends to a bounded line; what does not fit is cut.
struct Line {
    char text[1024] = {};
    size_t used = 0;
    void Add(const char* s) {
        if (!s) return;
        const size_t room = sizeof text - 1 - used;
        const size_t n = std::min(std::strlen(s), room);
        std::memcpy(text + used, s, n);
        used += n;
        text[used] = 0;
    }
};

}  // namespace

void ReportMissingPiece(MissingPiece piece, const char* what, const char* const* tried, int count,
                        const char* consequence) {
    const int kind = static_cast<int>(piece);
    if (kind < 0 || kind >= kKinds || reported[kind].exchange(true)) return;
    Line line;
    line.Add(what);
    for (int i = 0; i < count; ++i) {
        line.Add(i == 0 ? " (tried " : ", ");
        line.Add(tried[i]);
    }
    line.Add(count > 0 ? "); " : "; ");
    line.Add(consequence);
    // The one-line form of a box, with the program's name as its caption.
    WriteBoxLine(stderr, "orvante", line.text);
}

}  // namespace pf
