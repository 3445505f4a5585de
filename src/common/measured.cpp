#include "common/measured.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/numbers.h"

namespace {

// The error rounded as the rule says, and the power of ten of its last digit.
struct RoundedError {
  double error;
  int place;
};

RoundedError RoundError(double error) {
  int top = static_cast<int>(std::floor(std::log10(error)));
  // The three highest digits, read off without rounding (a hair up against the binary
  // representation of a decimal such as 0.355).
  double digits = std::floor(error / std::pow(10.0, top - 2) * (1 + 1e-12));
  if (digits >= 1000) {  // log10 just below a power of ten
    ++top;
    digits = std::floor(digits / 10);
  } else if (digits < 100) {
    --top;
    digits *= 10;
  }
  if (digits >= 950) return {std::pow(10.0, top + 1), top};
  const int place = digits >= 355 ? top : top - 1;
  const double unit = std::pow(10.0, place);
  return {static_cast<double>(RoundHalfAway(error / unit)) * unit, place};
}

// v in fixed form to the power of ten place; the shortest exponent form with the digits
// down to that place where fixed form would need more than FormatFixed's decimals or an
// integer beyond 15 digits.
std::string AtPlace(double v, int place, int significant) {
  if (place < 0 && place >= -11 && std::fabs(v) < 1e15) return FormatFixed(v, -place);
  if (place >= 0 && std::fabs(v) < 1e15) {
    const double unit = std::pow(10.0, place);
    const int64_t n = RoundHalfAway(v / unit);
    return n == 0 ? std::string("0") : FormatInt(n) + std::string(static_cast<size_t>(place), '0');
  }
  return FormatSignificant(v, std::clamp(significant, 1, 17));
}

}  // namespace

std::string FormatMeasured(double value, double error) {
  if (!(error > 0.0) || !std::isfinite(error) || !std::isfinite(value))
    return FormatSignificant(value, 6) + " +- " + FormatSignificant(error, 6);
  const RoundedError e = RoundError(error);
  const int errorDigits = static_cast<int>(std::floor(std::log10(e.error) * (1 + 1e-12))) - e.place + 1;
  const int valueDigits = value == 0.0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) - e.place + 1;
  std::string text = AtPlace(value, e.place, valueDigits);
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text + " +- " + AtPlace(e.error, e.place, errorDigits);
}
