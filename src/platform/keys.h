#pragma once
// Key codes as ReadKey hands them out: an ordinary key is its character code; an extended
// key (an arrow, Home, End, PgUp, PgDn) is the code 0 followed by its scan code.
#include <cstdint>

namespace key {
constexpr uint8_t Extended = 0;  // the first of the two codes of an extended key
constexpr uint8_t Backspace = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t Esc = 27;
}  // namespace key

// Scan codes, the second code of an extended key.
namespace scan {
constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PgUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PgDn = 81;
}  // namespace scan
