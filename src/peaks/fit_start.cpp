#include "peaks/fit_start.h"

#include <algorithm>

namespace {

// The least-squares line through (x_i, y_i).
void FitLine(std::span<const double> x, std::span<const double> y, FitStartValues& out) {
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return;
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  out.slope = sxx > 0 ? sxy / sxx : 0;
  out.offset = my - out.slope * mx;
}

}  // namespace

FitStartValues FitStartFromPeaks(const PeakSearchResult& search, std::span<const double> x, size_t gaussians) {
  FitStartValues out;
  std::vector<Peak> best = search.peaks;
  const size_t k = std::min(best.size(), gaussians);
  std::partial_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(k), best.end(),
                    [](const Peak& a, const Peak& b) { return a.significance > b.significance; });
  best.resize(k);
  std::sort(best.begin(), best.end(), [](const Peak& a, const Peak& b) { return a.channel < b.channel; });
  for (const Peak& p : best) out.gaussians.push_back({p.height, p.channel, p.sigma});
  FitLine(x, search.background, out);
  return out;
}
