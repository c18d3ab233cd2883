// The virtual-key codes the game asks for: what arrives in currentKey and what
// PollKey is asked about.  Letters are their capital's character code.
#pragma once

inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyCtrl = 17;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyB = 'B';
inline constexpr int kKeyC = 'C';
inline constexpr int kKeyK = 'K';
inline constexpr int kKeyM = 'M';
inline constexpr int kKeyN = 'N';
inline constexpr int kKeyO = 'O';
inline constexpr int kKeyS = 'S';
inline constexpr int kKeyT = 'T';
inline constexpr int kKeyV = 'V';
inline constexpr int kKeyY = 'Y';
