/*
 * Measures one peak at a time, first on the filtered curve, where a peak is a dip below 0, then on
 * the counts themselves. The centre from CandidateCentre goes into the sigma functions, since the
 * crossings are measured from it; those first estimates of the peaks around then let
 * CentreWithoutNeighbours correct the centre, and MeasurePeak takes centre and sigma as given.
 * Nothing is kept between calls.
 */
#include "peaks/peak_estimates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace {

double At(const std::vector<double>& s, int i) { return s[static_cast<size_t>(i)]; }

// Walks from the minimum by step (-1 or +1) to where the filtered value reaches 0, and gives
// the distance from centre to that crossing (by straight-line interpolation); nothing when
// the curve turns down again first (a neighbouring peak) or the filter's range ends.
std::optional<double> CrossingDistance(const FilteredCounts& f, int minimum, int step, double centre) {
  for (int i = minimum + step; i >= f.first && i <= f.last; i += step) {
    const double here = At(f.value, i), before = At(f.value, i - step);
    if (here >= 0) {
      // The value before is still below 0 if the one at the minimum is. With step +1, -3 at 12 and
      // 1 at 13 give 12 + 3/4 = 12.75.
      const double crossing = (i - step) + step * (-before / (here - before));
      return std::abs(crossing - centre);
    }
    if (here < before) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

double CandidateCentre(const FilteredCounts& filtered, int minimum) {
  const double left = At(filtered.value, minimum - 1), mid = At(filtered.value, minimum),
               right = At(filtered.value, minimum + 1);
  const double curvature = left - 2 * mid + right;
  // Without upward curvature the parabola has no lowest point, so the index itself stands.
  if (curvature <= 0) return minimum;
  return minimum + std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5);
}

double CentreWithoutNeighbours(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                               std::span<const FilteredPeak> neighbours) {
  // The corrected curve at minimum - 2 .. minimum + 2, so that its minimum may move a point.
  constexpr int Reach = 2;
  std::array<double, 2 * Reach + 1> s{};
  for (int k = -Reach; k <= Reach; ++k) {
    // Past an end of the range the end point is repeated; the neighbours' response is taken at the
    // same i, so value and correction belong together.
    const int i = std::clamp(minimum + k, filtered.first, filtered.last);
    double value = At(filtered.value, i);
    for (const FilteredPeak& p : neighbours) value -= p.height * FilterResponse(filter, i - p.centre, p.sigma);
    s[static_cast<size_t>(k + Reach)] = value;
  }
  // Only the three inner values compete, so that m has a neighbour on each side for the parabola.
  const size_t m = std::clamp<size_t>(
      static_cast<size_t>(std::min_element(s.begin() + 1, s.end() - 1) - s.begin()), 1, s.size() - 2);
  const double curvature = s[m - 1] - 2 * s[m] + s[m + 1];
  const double vertex = curvature > 0 ? std::clamp(0.5 * (s[m - 1] - s[m + 1]) / curvature, -0.5, 0.5) : 0.0;
  // m = Reach is the old minimum; m = 3 with a vertex of -0.2 gives minimum + 0.8.
  return minimum + (static_cast<double>(m) - Reach) + vertex;
}

namespace {

// d^2 - smoothing^2 - 1/6 for the half-distance of the crossings; nothing with neither side.
std::optional<double> SigmaSquared(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                                   double centre) {
  const std::optional<double> left = CrossingDistance(filtered, minimum, -1, centre);
  const std::optional<double> right = CrossingDistance(filtered, minimum, +1, centre);
  if (!left && !right) return std::nullopt;
  // The mean of both sides cancels an error in the centre: 3.2 and 2.8 give 3, as 3.1 and 2.9
  // would.
  const double d = left && right ? 0.5 * (*left + *right) : left ? *left : *right;
  return d * d - filter.smoothingSigma * filter.smoothingSigma - 1.0 / 6.0;
}

}  // namespace

std::optional<double> MeasuredSigma(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                                    double centre) {
  const std::optional<double> s2 = SigmaSquared(filtered, filter, minimum, centre);
  const double third = filter.smoothingSigma / 3;
  // Compared as squares, before the root, because s2 falls below 0 when the crossings lie closer
  // than the smoothing alone would put them.
  if (!s2 || *s2 < third * third) return std::nullopt;
  return std::sqrt(*s2);
}

double ZeroCrossingSigma(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                         double centre) {
  return MeasuredSigma(filtered, filter, minimum, centre).value_or(filter.smoothingSigma / SmoothingPerSigma);
}

PeakEstimate MeasurePeak(std::span<const double> counts, std::span<const double> background, double centre,
                         double sigma, PeakNeighbourhood room) {
  const int n = static_cast<int>(counts.size());
  // Rounds inwards to whole points: centre 10.4 and half 3 give 8 to 13, if room and the array
  // allow. The range can come out empty (first above last); the loops then add nothing.
  auto span = [&](double half) {
    const double lo = std::max(centre - half, room.lowest), hi = std::min(centre + half, room.highest);
    return std::pair{std::max(0, static_cast<int>(std::ceil(lo))), std::min(n - 1, static_cast<int>(std::floor(hi)))};
  };
  PeakEstimate e;
  e.centre = centre;
  e.sigma = sigma;
  // The top: at least the point nearest the centre and one on each side.
  auto [topLo, topHi] = span(std::max(1.5 * sigma, 1.0));
  double gy = 0, gg = 0;
  for (int i = topLo; i <= topHi; ++i) {
    const double u = (i - centre) / sigma, g = std::exp(-0.5 * u * u);
    gy += g * (counts[static_cast<size_t>(i)] - background[static_cast<size_t>(i)]);
    gg += g * g;
  }
  // The h that makes the sum of (y - h * g)^2 smallest is sum(g * y) / sum(g * g); an empty range
  // leaves gg at 0 and the height too.
  e.height = gg > 0 ? gy / gg : 0;
  auto [lo, hi] = span(3 * sigma);
  double gross = 0, under = 0;
  for (int i = lo; i <= hi; ++i) {
    gross += counts[static_cast<size_t>(i)];
    under += background[static_cast<size_t>(i)];
  }
  e.area = gross - under;
  // Gross 500 over a background of 400 gives an area of 100 with an error of sqrt(900) = 30.
  e.areaError = std::sqrt(gross + under);
  // The significance is still 0 here; the caller sets it from the filtered curve.
  return e;
}
