#include "common/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

int64_t ClampIntegral(double integral, int64_t low, int64_t high) {
  if (std::isnan(integral)) return 0;
  if (integral <= static_cast<double>(low)) return low;
  if (integral >= static_cast<double>(high)) return high;
  return static_cast<int64_t>(integral);
}

std::string PadLeft(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width)) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

// The significant digits of a magnitude in scientific form, d0.d1d2... x 10^exponent.
// std::to_chars is used rather than printf because it ignores the locale (a decimal
// comma cannot sneak in) and is correctly rounded at any precision in libstdc++.
class Scientific {
 public:
  // Every double has at most 767 significant digits, so 800 digits after the first are
  // the exact value.
  static constexpr int kMaxPrecision = 800;

  void Print(double magnitude, int precision) {
    precision_ = std::min(precision, kMaxPrecision);
    auto result = std::to_chars(text_.data(), text_.data() + text_.size(), magnitude,
                                std::chars_format::scientific, precision_);
    // "d.ddd...e+XX": digits at 0 and 2.., the exponent after the 'e'.
    const char* e = std::find(text_.data(), result.ptr, 'e');
    exponent_ = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exponent_);
  }

  int Exponent() const { return exponent_; }
  int Precision() const { return precision_; }

  // Digit index 0 is the leading one; indices outside the printed ones read as 0.
  char Digit(int index) const {
    if (index < 0 || index > precision_) return '0';
    return text_[static_cast<size_t>(index == 0 ? 0 : index + 1)];
  }

  // A 5 at index followed only by zeros: the printed value sits exactly on a rounding
  // midpoint, the one case where the printed digits cannot tell which way the true
  // value lies.
  bool IsMidpointAt(int index) const {
    if (index < 0 || index > precision_ || Digit(index) != '5') return false;
    for (int i = index + 1; i <= precision_; ++i) {
      if (Digit(i) != '0') return false;
    }
    return true;
  }

 private:
  std::array<char, kMaxPrecision + 32> text_{};
  int precision_ = 0;
  int exponent_ = 0;
};

// Enough digits after the first to hold the exact decimal expansion of a finite magnitude:
// m * 2^e with m < 2^53 has at most 16 integer digits times 5^-e, about 0.7 digits a bit.
int ExactPrecision(double magnitude) {
  if (magnitude == 0) return 0;
  int e = std::max(std::ilogb(magnitude) - 52, -1074);
  if (e >= 0) return 309;
  return std::min(17 + (-e * 7 + 9) / 10, Scientific::kMaxPrecision);
}

// Prints a finite magnitude so that rounding it at `kept(exponent)` significant digits
// (halves away from zero) gives the same result as rounding the exact binary value; the
// digit at that index decides, and it is returned in *decider.
//
// The first print has 40 digits. A correctly rounded print S of the true value T differs
// from T by at most half a unit in its last place, and every rounding midpoint of the
// output lies on S's digit grid; so the rounding of S and of T can only differ when S is
// itself a midpoint (a 5 followed by zeros). Only then is the exact expansion printed.
// Forty digits keep that to true midpoints such as 0.125 to two decimals: in fixed form
// a value m*2^e below 2^53 (m < 2^53) that is not exactly on a midpoint of q <= 12
// decimals is at least 2^q*2^e, about 4e-25 of its size, away from it, far more than the
// 5e-41 a 40-digit print can blur; larger values are whole and their fraction digits are
// exact zeros. The exact print is what makes the 11-digit form of huge and tiny values
// exact without any such argument.
template <typename Kept>
Scientific PrintForRounding(double magnitude, Kept kept, int* decider) {
  Scientific s;
  s.Print(magnitude, 40);
  int index = kept(s.Exponent());
  if (index > s.Precision()) {  // huge values in fixed form: all integer digits wanted
    s.Print(magnitude, index);
    index = kept(s.Exponent());
  }
  if (s.IsMidpointAt(index)) {
    s.Print(magnitude, std::max(ExactPrecision(magnitude), s.Precision()));
    index = kept(s.Exponent());
  }
  *decider = index;
  return s;
}

// Adds one to a string of decimal digits; returns true when it carries out of the top.
bool IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "Inf";
}

// Reads the integer syntax shared by ParseInt16 and ParseInt32. Without a sign, "$" and
// hex digits are the bit pattern of the type ($FFFF is -1 in 16 bits); with a sign the
// hex digits are a magnitude like decimal ones, so -$10 is -16 and -$FFFF does not fit.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
  using Unsigned = std::make_unsigned_t<Int>;
  constexpr int kMaxHexDigits = static_cast<int>(sizeof(Int) * 2);
  constexpr int64_t kLow = std::numeric_limits<Int>::min();
  constexpr int64_t kHigh = std::numeric_limits<Int>::max();

  size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return std::nullopt;
  bool signed_form = false;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') {
    signed_form = true;
    negative = text[pos] == '-';
    ++pos;
  }
  bool hex = pos < text.size() && text[pos] == '$';
  if (hex) ++pos;
  if (pos == text.size()) return std::nullopt;

  // Both forms stop accumulating once past the range, so no input can overflow.
  constexpr int64_t kCap = int64_t{1} << 40;
  int64_t magnitude = 0;
  int count = 0;
  for (; pos < text.size(); ++pos, ++count) {
    char c = text[pos];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    magnitude = std::min(magnitude * (hex ? 16 : 10) + digit, kCap);
  }
  if (hex && count > kMaxHexDigits) return std::nullopt;
  if (hex && !signed_form) {
    return static_cast<Int>(static_cast<Unsigned>(magnitude));
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value < kLow || value > kHigh) return std::nullopt;
  return static_cast<Int>(value);
}

}  // namespace

int64_t RoundHalfAway(double value) {
  // std::round rounds halves away from zero exactly; floor(x + 0.5) would not
  // (0.49999999999999994 + 0.5 rounds up to 1 in binary).
  return ClampIntegral(std::round(value), std::numeric_limits<int64_t>::min(),
                       std::numeric_limits<int64_t>::max());
}

int64_t RoundedQuotient(int64_t part, int64_t whole) {
  int64_t q = part / whole;
  const int64_t rest = part % whole;  // the sign of part, as q is truncated
  if (2 * (rest < 0 ? -rest : rest) >= whole) q += part < 0 ? -1 : 1;
  return q;
}

int16_t RoundToInt16(double value) {
  return static_cast<int16_t>(ClampIntegral(std::round(value), -32768, 32767));
}

int16_t TruncToInt16(double value) {
  return static_cast<int16_t>(ClampIntegral(std::trunc(value), -32768, 32767));
}

std::string FormatInt(int64_t value, int width) {
  std::array<char, 24> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return PadLeft(std::string(buffer.data(), result.ptr), width);
}

std::string FormatFixed(double value, int decimals, int width) {
  if (!std::isfinite(value)) return PadLeft(NonFinite(value), width);
  decimals = std::clamp(decimals, 0, 11);

  // The digit just below the last one shown sits at index exponent + decimals + 1.
  int decider = 0;
  Scientific s = PrintForRounding(
      std::fabs(value), [decimals](int exponent) { return exponent + decimals + 1; }, &decider);

  // Digits from the units place (or the leading digit, if higher) down to 10^-decimals.
  int top = std::max(s.Exponent(), 0);
  std::string digits;
  digits.reserve(static_cast<size_t>(top + decimals + 2));
  for (int place = top; place >= -decimals; --place) {
    digits.push_back(s.Digit(s.Exponent() - place));
  }
  if (s.Digit(decider) >= '5' && IncrementDigits(digits)) digits.insert(0, 1, '1');

  // A value that rounds to zero is written without a minus sign: "-0.00" reads as a
  // distinct value to a user, and there is none.
  bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  std::string text = negative ? "-" : "";
  text.append(digits, 0, digits.size() - static_cast<size_t>(decimals));
  if (decimals > 0) {
    text.push_back('.');
    text.append(digits, digits.size() - static_cast<size_t>(decimals));
  }
  return PadLeft(std::move(text), width);
}

std::string FormatSignificant(double value, int digits) {
  if (!std::isfinite(value)) return NonFinite(value);
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, std::clamp(digits, 1, 17));
  return std::string(buffer.data(), result.ptr);
}

std::string FormatReal(double value) {
  constexpr int kWidth = 17;
  if (!std::isfinite(value)) return PadLeft(NonFinite(value), kWidth);

  int decider = 0;
  Scientific s = PrintForRounding(std::fabs(value), [](int) { return 11; }, &decider);
  std::string mantissa;
  for (int i = 0; i < 11; ++i) mantissa.push_back(s.Digit(i));
  int exponent = s.Exponent();
  if (s.Digit(decider) >= '5' && IncrementDigits(mantissa)) {
    mantissa = "10000000000";  // 9.99999999995 and up become 1.0000000000 one power higher
    ++exponent;
  }

  std::string text;
  text.reserve(kWidth + 1);
  text.push_back(value < 0 ? '-' : ' ');  // -0 has no sign, as in FormatFixed
  text.push_back(mantissa[0]);
  text.push_back('.');
  text.append(mantissa, 1);
  text.push_back('E');
  text.push_back(exponent < 0 ? '-' : '+');
  int magnitude = std::abs(exponent);
  if (magnitude < 10) text.push_back('0');
  text += FormatInt(magnitude);
  return text;
}

std::optional<int16_t> ParseInt16(std::string_view text) { return ParseInteger<int16_t>(text); }

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }

std::optional<double> ParseReal(std::string_view text) {
  // The syntax is checked here, because every library reader accepts more than a user
  // should type (inf, nan, hex floats, a locale's own decimal point).
  size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') {
    negative = text[pos] == '-';
    ++pos;
  }
  const size_t number_start = pos;  // from_chars takes no '+', so the sign stays out
  auto is_digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };

  // Alongside, the decimal order of the leading digit, to tell underflow from overflow.
  int mantissa_digits = 0;
  int64_t order = -1;
  bool seen_nonzero = false;
  for (; is_digit(pos); ++pos, ++mantissa_digits) {
    if (text[pos] != '0') seen_nonzero = true;
    if (seen_nonzero) ++order;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    for (; is_digit(pos); ++pos, ++mantissa_digits) {
      if (!seen_nonzero && text[pos] != '0') seen_nonzero = true;
      if (!seen_nonzero) --order;
    }
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    if (!is_digit(pos)) return std::nullopt;
    int64_t exponent = 0;
    for (; is_digit(pos); ++pos) {
      exponent = std::min<int64_t>(exponent * 10 + (text[pos] - '0'), 1'000'000);
    }
    order += exponent_negative ? -exponent : exponent;
  }
  if (pos != text.size()) return std::nullopt;

  double value = 0;
  auto result = std::from_chars(text.data() + number_start, text.data() + text.size(), value,
                                std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to hold reads as zero, the nearest value there is; too large is an error,
    // except up to the default real form of the largest real (1.7976931349E+308), which
    // rounds it up past itself: a value the program writes must read back.
    if (order >= 0) {
      long double wide = 0;
      const auto w = std::from_chars(text.data() + number_start, text.data() + text.size(), wide,
                                     std::chars_format::general);
      if (w.ec != std::errc() || wide > 1.7976931349e308L) return std::nullopt;
      value = std::numeric_limits<double>::max();
    } else {
      value = 0;
    }
  } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}
