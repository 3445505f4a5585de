/*
 * Picks round axis ends, steps and ticks, and writes their labels. NiceStep and NiceBelow search
 * the 1-2-5 mantissas within a decade, and the linear and log functions build on them. A caller
 * first gets the span, then asks for ticks within it. Comparisons carry a small slack, so that a
 * rounding error neither drops a tick at an end nor adds a step. Logarithms and steps need
 * positive input.
 */
#include "plot/ticks.h"

#include <array>
#include <cmath>

#include "common/numbers.h"

namespace {

// Slack for values that should be exact multiples or powers but come out of the arithmetic
// a few ulps short or over.
constexpr double kSlack = 1e-9;
// Ascending order matters: NiceStep takes the first that is large enough, NiceBelow searches from
// the back.
constexpr std::array<double, 3> kMantissas = {1.0, 2.0, 5.0};

// m x 10^k, as exact as a double allows: 0.5 is 5 / 10, not 5 x 0.1.
double Scaled(double m, int k) { return k >= 0 ? m * std::pow(10.0, k) : m / std::pow(10.0, -k); }

int DecadeOf(double value) { return static_cast<int>(std::floor(std::log10(value) + kSlack)); }

std::string Superscript(int exponent) {
  static constexpr std::array<const char*, 10> kDigits = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                                          "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string out = exponent < 0 ? "\u207b" : "";
  for (char c : std::to_string(std::abs(exponent))) out += kDigits[static_cast<size_t>(c - '0')];
  return out;
}

Tick Major(double value, std::string label) { return {value, true, std::move(label)}; }

// Every labelled decade of lo..hi, stride decades apart, with minor ticks between them
// when stride is 1.
std::vector<Tick> DecadeTicks(double lo, double hi, int intervals) {
  const int first = static_cast<int>(std::ceil(std::log10(lo) - kSlack));
  const int last = static_cast<int>(std::floor(std::log10(hi) + kSlack));
  const int count = last - first;
  // Beyond the allowed intervals the stride is at least 2: 12 decades over 5 intervals give 2.4,
  // so every 5th is labelled.
  const int stride = count <= intervals ? 1 : static_cast<int>(NiceStep(double(count) / intervals));
  std::vector<Tick> ticks;
  // Starts one decade early for the minor ticks below the first whole power: an axis from 0.5 gets
  // 0.5 to 0.9 from k = -1.
  for (int k = first - 1; k <= last; ++k) {
    const double decade = Scaled(1.0, k);
    if (k >= first && k % stride == 0) ticks.push_back(Major(decade, LogLabel(decade)));
    if (stride != 1) continue;
    for (int m = 2; m <= 9; ++m) {
      const double v = Scaled(m, k);
      if (v >= lo * (1 - kSlack) && v <= hi * (1 + kSlack)) ticks.push_back({v, false, {}});
    }
  }
  return ticks;
}

}  // namespace

double NiceStep(double raw) {
  const int k = DecadeOf(raw);
  for (double m : kMantissas) {
    if (Scaled(m, k) >= raw * (1 - kSlack)) return Scaled(m, k);
  }
  // Reached when raw is above 5 x 10^k: 7 gives 10.
  return Scaled(1.0, k + 1);
}

double LinearStep(double lo, double hi, int intervals) { return NiceStep((hi - lo) / intervals); }

AxisSpan RoundOutward(double lo, double hi, double step) {
  // In doubles 0.3 / 0.1 falls just short of 3; without the slack, floor would give 2 and widen
  // the axis by a step.
  return {std::floor(lo / step + kSlack) * step, std::ceil(hi / step - kSlack) * step};
}

std::vector<Tick> LinearTicks(double lo, double hi, double step) {
  std::vector<Tick> ticks;
  const auto first = static_cast<long long>(std::ceil(lo / step - kSlack));
  const auto last = static_cast<long long>(std::floor(hi / step + kSlack));
  for (long long k = first; k <= last; ++k) {
    // Multiplying instead of adding up steps keeps errors from growing along the axis.
    const double v = k == 0 ? 0.0 : static_cast<double>(k) * step;
    ticks.push_back(Major(v, LinearLabel(v, step)));
  }
  return ticks;
}

double NiceBelow(double value) {
  const int k = DecadeOf(value);
  for (auto m = kMantissas.rbegin(); m != kMantissas.rend(); ++m) {
    if (Scaled(*m, k) <= value * (1 + kSlack)) return Scaled(*m, k);
  }
  return Scaled(5.0, k - 1);
}

double NiceAbove(double value) { return NiceStep(value); }

AxisSpan LogSpan(double lo, double hi, double maxDecades) {
  AxisSpan span{NiceBelow(lo), NiceAbove(hi)};
  // Equal ends would make a span of no length: 5..5 becomes 5..10.
  if (span.hi <= span.lo) span.hi = NiceAbove(span.lo * 1.5);
  // 0.5..1100 rounds to 0.5..2000, about 3.6 decades, so with a limit of 3 it becomes 0.1..10000.
  if (std::log10(span.hi / span.lo) > maxDecades + kSlack) {
    span.lo = Scaled(1.0, DecadeOf(lo));
    span.hi = Scaled(1.0, static_cast<int>(std::ceil(std::log10(hi) - kSlack)));
  }
  return span;
}

std::vector<Tick> LogTicks(double lo, double hi, int intervals) {
  std::vector<Tick> ticks;
  if (std::log10(hi / lo) <= 3.0 + kSlack) {
    for (int k = DecadeOf(lo); k <= DecadeOf(hi); ++k) {
      for (double m : kMantissas) {
        const double v = Scaled(m, k);
        if (v >= lo * (1 - kSlack) && v <= hi * (1 + kSlack)) ticks.push_back(Major(v, LogLabel(v)));
      }
    }
    // 1..1000 holds ten 1-2-5 numbers, so they are kept from 9 intervals up; with fewer, only
    // decades are labelled.
    if (ticks.size() <= static_cast<size_t>(intervals) + 1) return ticks;
  }
  return DecadeTicks(lo, hi, intervals);
}

std::string LinearLabel(double value, double step) {
  if (value == 0.0) value = 0.0;  // no "-0"
  if (std::fabs(value) >= 1e7) return FormatSignificant(value, 6);
  // A step of 0.05 gives 1.3, rounded up to 2 decimals; 0.5 gives 1.
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - kSlack));
  std::string text = FormatFixed(value, decimals);
  // Text without a digit other than 0 has rounded to zero and is written afresh to lose its minus
  // sign.
  return text.find_first_not_of("-0.") == std::string::npos ? FormatFixed(0.0, decimals) : text;
}

std::string LogLabel(double value) {
  const int k = DecadeOf(value);
  if (k >= -3 && k <= 5) return FormatFixed(value, k < 0 ? -k : 0);
  // Leaves the leading digit: 2000000 becomes 2×10⁶, and 1000000 just 10⁶.
  const auto m = static_cast<int>(std::lround(value / Scaled(1.0, k)));
  return (m == 1 ? std::string() : std::to_string(m) + "\u00d7") + "10" + Superscript(k);
}
