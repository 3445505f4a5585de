#pragma once
// The number forms used on the screen and in files, and the reading of typed numbers.
// One helper each, used everywhere, so every screen and file agrees.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Rounded: to the nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
int64_t RoundHalfAway(double value);
// part / whole (whole > 0), rounded, worked out in whole numbers: a quotient that is exactly
// a half must round away from zero, and in binary it may come out just short of the half.
int64_t RoundedQuotient(int64_t part, int64_t whole);
// 100 × part / whole (whole > 0), rounded: 23 of 40 is 57.5 % and gives 58.
inline int64_t RoundedPercent(int64_t part, int64_t whole) { return RoundedQuotient(100 * part, whole); }
// The same, clamped to the 16-bit range.
int16_t RoundToInt16(double value);
// Truncated towards zero and clamped to the 16-bit range.
int16_t TruncToInt16(double value);
// Clamped to the 16-bit range: a channel or count that would leave it stops at -32768 or
// 32767 instead of wrapping round to the other end of the scale.
constexpr int16_t Saturate16(int64_t value) {
  return value > INT16_MAX   ? int16_t{INT16_MAX}
         : value < INT16_MIN ? int16_t{INT16_MIN}
                             : static_cast<int16_t>(value);
}

// Plain decimal; right-aligned with blanks in a field of width characters, never cut.
std::string FormatInt(int64_t value, int width = 0);
// Fixed form with decimals digits (at most 11) after the point, rounded at the last digit
// shown with halves away from zero; right-aligned in a field of width characters.
std::string FormatFixed(double value, int decimals, int width = 0);
// The default real form, 17 characters: a blank or a minus sign, one digit, a point, ten
// digits, "E", the exponent's sign and two digits (more only when the exponent needs them).
// 1 gives " 1.0000000000E+00", -0.0025 gives "-2.5000000000E-03".
std::string FormatReal(double value);
// digits significant digits (1..17), trailing zeros dropped, in fixed form while the exponent
// lies in -4 .. digits - 1, else in exponent form: with 6, 1234.5678 gives "1234.57", 2.5
// "2.5", 0.000012345 "1.2345e-05".
std::string FormatSignificant(double value, int digits);

// An integer as typed: leading blanks skipped, an optional sign, then decimal digits or "$"
// and hexadecimal digits (up to four, taken as a 16-bit pattern); nothing may follow.
// nullopt when it does not read or lies outside -32768..32767.
std::optional<int16_t> ParseInt16(std::string_view text);
// A real in the usual decimal notation: leading blanks, sign, digits, an optional point and
// fraction, an optional exponent; nothing may follow. nullopt when it does not read.
std::optional<double> ParseReal(std::string_view text);
// A whole number of any size as typed (same rules as ParseInt16, 32-bit range).
std::optional<int32_t> ParseInt32(std::string_view text);
