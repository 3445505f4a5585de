/*
 * Holds the checks that readers share: a bad count makes them refuse the whole file, while an
 * unusable calibration only leaves the spectrum without one.
 */
#include "data/readers/detector_reading.h"

#include <cmath>

std::optional<std::string> CountsProblem(std::span<const double> counts, int first_channel) {
  if (counts.empty()) return "no channels";
  for (size_t i = 0; i < counts.size(); ++i) {
    const double c = counts[i];
    if (std::isfinite(c) && c >= 0) continue;
    // Widened before adding, so a large first_channel cannot overflow int.
    const std::string channel = std::to_string(static_cast<long long>(first_channel) + static_cast<long long>(i));
    return std::isfinite(c) ? "negative count at channel " + channel : "count at channel " + channel + " is not a number";
  }
  return std::nullopt;
}

std::optional<EnergyCalibration> UsableCalibration(EnergyCalibration c) {
  if (!std::isfinite(c.offset) || !std::isfinite(c.slope) || !std::isfinite(c.quadratic)) return std::nullopt;
  // A zero slope alone passes if the quadratic term is nonzero.
  if (c.slope == 0 && c.quadratic == 0) return std::nullopt;
  return c;
}
