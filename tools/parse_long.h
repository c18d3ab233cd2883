// Command-line and script numbers for the tools: a decimal whole number that
// must fill the text and lie within [low, high].
#pragma once

#include <cstdlib>

inline bool ParseLong(const char* text, long low, long high, long* out) {
    if (text == nullptr) return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}
