/*
 * Prints a peak's numbers with as many decimals as their statistical errors justify, an error that
 * cannot be computed travelling as NaN to DecimalsForError.
 */
#include "peaks/peak_text.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace {

constexpr int kMostDecimals = 3;

// The error over the root of the net counts; none when there are none.
double PerRootOfArea(double spread, double area) {
  return area > 0 ? spread / std::sqrt(area) : std::nan("");
}

}  // namespace

int DecimalsForError(double error) {
  // Written as a negation so that NaN, which fails every comparison, also ends here.
  if (!(error > 0) || !std::isfinite(error)) return 1;
  // 0.087 gives 1.06, rounded up to 2; 15 gives -1, which the clamp lifts to 0.
  const double place = std::ceil(-std::log10(error));
  return static_cast<int>(std::clamp(place, 0.0, static_cast<double>(kMostDecimals)));
}

std::string PeakChannelText(const Peak& peak) {
  return FormatFixed(peak.channel, DecimalsForError(PerRootOfArea(peak.sigma, peak.area)));
}

std::string PeakLineText(const Peak& peak, double background) {
  const double heightError = std::sqrt(std::max(peak.height + background, 0.0));
  // Doubling the area yields sigma / sqrt(2 N): 15 with 20000 counts gives 0.075, so two decimals.
  const double sigmaError = PerRootOfArea(peak.sigma, 2 * peak.area);
  return "chn. " + PeakChannelText(peak) + "  height " + FormatFixed(peak.height, DecimalsForError(heightError)) +
         "  sigma " + FormatFixed(peak.sigma, DecimalsForError(sigmaError));
}
