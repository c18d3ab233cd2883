// The ways a keyed blit can copy, that the run-copy tests hold against the
// plain keyed loop: runs with each vector width, and the game's own choice.
#pragma once

#include "platform/blit_spans.h"

namespace keyed_ways {

struct Way {
    const char* name;
    pf::KeyedCopy copy;
    bool wide;
};

inline constexpr Way kRunWays[] = {
    {"runs, 16-byte copy", pf::KeyedCopy::Spans, false},
    {"runs, widest copy", pf::KeyedCopy::Spans, true},
    {"the game's choice", pf::KeyedCopy::Auto, true},
};

}  // namespace keyed_ways
