/*
 * Derives starting values for a sum of Gaussians on a straight line from a peak search.
 * FitStartFromPeaks takes the most significant peaks and fits the line to the search's background.
 * FitStartOnCounts starts from that result, subtracts the Gaussians from the counts and fits the
 * line again to the rest, replacing slope and offset.
 */
#include "peaks/fit_start.h"

#include <algorithm>
#include <cmath>

namespace {

// The least-squares line through (x_i, y_i), each point of weight w(i).
template <class Weight>
void FitLine(std::span<const double> x, std::span<const double> y, Weight w, FitStartValues& out) {
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return;
  double sw = 0, mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    sw += w(i);
    mx += w(i) * x[i];
    my += w(i) * y[i];
  }
  mx /= sw;
  my /= sw;
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += w(i) * (x[i] - mx) * (y[i] - my);
    sxx += w(i) * (x[i] - mx) * (x[i] - mx);
  }
  // When all x coincide, as with a single point, sxx is 0 and the line is flat at the weighted
  // mean.
  out.slope = sxx > 0 ? sxy / sxx : 0;
  out.offset = my - out.slope * mx;
}

double GaussiansAt(const std::vector<GaussianStart>& gaussians, double x) {
  double sum = 0;
  for (const GaussianStart& g : gaussians) {
    const double u = (x - g.centre) / g.sigma;
    sum += g.height * std::exp(-0.5 * u * u);
  }
  return sum;
}

}  // namespace

FitStartValues FitStartFromPeaks(const PeakSearchResult& search, std::span<const double> x, size_t gaussians) {
  FitStartValues out;
  std::vector<Peak> best = search.peaks;
  const size_t k = std::min(best.size(), gaussians);
  std::partial_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(k), best.end(),
                    [](const Peak& a, const Peak& b) { return a.significance > b.significance; });
  best.resize(k);
  // Significance decides which peaks stay; the Gaussians are then listed by channel.
  std::sort(best.begin(), best.end(), [](const Peak& a, const Peak& b) { return a.channel < b.channel; });
  for (const Peak& p : best) out.gaussians.push_back({p.height, p.channel, p.sigma});
  FitLine(x, search.background, [](size_t) { return 1.0; }, out);
  return out;
}

FitStartValues FitStartOnCounts(const PeakSearchResult& search, PointSpan<double> points, size_t gaussians) {
  FitStartValues out = FitStartFromPeaks(search, points.x, gaussians);
  // Without Gaussians or with fewer than two points, the background line stands.
  if (out.gaussians.empty() || points.size() < 2) return out;
  std::vector<double> rest(points.size());
  for (size_t i = 0; i < rest.size(); ++i) rest[i] = points.y[i] - GaussiansAt(out.gaussians, points.x[i]);
  // Each weight is the inverse of the count, its Poisson variance: 100 weighs 0.01. The floor of 1
  // avoids a division by zero in empty channels.
  FitLine(points.x, rest, [&](size_t i) { return 1 / std::max(points.y[i], 1.0); }, out);
  return out;
}
