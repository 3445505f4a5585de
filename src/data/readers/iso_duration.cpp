/*
 * Reads a duration from left to right as pairs of number and unit letter, adding each pair to a
 * total in seconds. A "T" switches from date units to time units and may come once. "PT1H2M3.5S"
 * gives 3600 + 120 + 3.5 = 3723.5.
 */
#include "data/readers/iso_duration.h"

#include <charconv>
#include <cmath>

namespace {

// The seconds of one unit letter, in the date part (before "T") or the time part.
std::optional<double> UnitSeconds(char unit, bool time_part) {
  // An "M" here would mean months, so it is refused; only after "T" does it stand for minutes.
  if (!time_part) {
    if (unit == 'W') return 7 * 86400.0;
    if (unit == 'D') return 86400.0;
    return std::nullopt;
  }
  if (unit == 'H') return 3600.0;
  if (unit == 'M') return 60.0;
  if (unit == 'S') return 1.0;
  return std::nullopt;
}

}  // namespace

std::optional<double> ParseIsoDuration(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  if (!text.starts_with('P')) return std::nullopt;
  text.remove_prefix(1);
  bool time_part = false, any = false;
  double total = 0;
  while (!text.empty()) {
    if (text.front() == 'T') {
      if (time_part) return std::nullopt;
      time_part = true;
      text.remove_prefix(1);
      continue;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A number that runs to the end, as in "PT5", has no unit letter; this test must come before
    // *end is read.
    if (ec != std::errc() || end == text.data() + text.size() || !(value >= 0)) return std::nullopt;
    const auto unit = UnitSeconds(*end, time_part);
    if (!unit) return std::nullopt;
    total += value * *unit;
    any = true;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  }
  // "P" and "PT" hold no pair and give nothing, as does a sum that overflows to infinity.
  if (!any || !std::isfinite(total)) return std::nullopt;
  return total;
}
