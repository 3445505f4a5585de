#pragma once
// Key codes as ReadKey hands them out: an ordinary key is its character code; an extended
// key (an arrow, Home, End, PgUp, PgDn) is the code 0 followed by its scan code.
#include <cstdint>

namespace key {
constexpr uint8_t Extended = 0;  // the first of the two codes of an extended key
constexpr uint8_t Backspace = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t CtrlZ = 26;  // the end-of-file mark of text files
constexpr uint8_t Esc = 27;
}  // namespace key

// Scan codes, the second code of an extended key.
namespace scan {
constexpr uint8_t Nul = 3;  // Ctrl-2 (Ctrl-Space on a terminal): the NUL character
constexpr uint8_t BackTab = 15;  // Shift-Tab
constexpr uint8_t F1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PgUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PgDn = 81;
constexpr uint8_t Insert = 82;
constexpr uint8_t Delete = 83;
}  // namespace scan
