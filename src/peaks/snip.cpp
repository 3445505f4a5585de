#include "peaks/snip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

double LlsTransform(double counts) { return std::log(std::log(std::sqrt(counts + 1) + 1) + 1); }

double LlsInverse(double v) {
  const double root = std::exp(std::exp(v) - 1) - 1;
  return root * root - 1;
}

namespace {

// The mean of the points within half points either side (fewer at the ends).
std::vector<double> RunningMean(std::span<const double> y, int half) {
  const size_t n = y.size(), h = static_cast<size_t>(std::max(half, 0));
  auto at = [&](size_t i) { return std::max(y[i], 0.0); };
  std::vector<double> mean(n);
  if (n == 0) return mean;
  // The sum over lo..hi, moved along one point at a time.
  double sum = 0;
  size_t lo = 0, hi = 0;
  for (size_t k = 0; k <= std::min(h, n - 1); ++k) sum += at(k);
  hi = std::min(h, n - 1);
  for (size_t i = 0; i < n; ++i) {
    const size_t wantLo = i >= h ? i - h : 0, wantHi = std::min(n - 1, i + h);
    while (hi < wantHi) sum += at(++hi);
    while (lo < wantLo) sum -= at(lo++);
    mean[i] = sum / static_cast<double>(hi - lo + 1);
  }
  return mean;
}

}  // namespace

std::vector<double> SnipBackground(std::span<const double> counts, int window, int smoothing) {
  const size_t n = counts.size();
  const std::vector<double> smooth = RunningMean(counts, smoothing);
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = LlsTransform(smooth[i]);
  const std::vector<double> unclipped = v;
  std::vector<double> next(n);
  for (size_t p = static_cast<size_t>(std::max(window, 1)); p >= 1; --p) {
    if (2 * p >= n) continue;  // no point has both neighbours at this distance
    // The points nearer an end than p keep their value in this pass.
    std::copy_n(v.begin(), p, next.begin());
    std::copy(v.end() - static_cast<std::ptrdiff_t>(p), v.end(), next.end() - static_cast<std::ptrdiff_t>(p));
    for (size_t i = p; i + p < n; ++i) next[i] = std::min(v[i], 0.5 * (v[i - p] + v[i + p]));
    std::swap(v, next);
  }
  // A point that no window clipped keeps its smoothed count; only the others go back
  // through the (costly) inverse.
  for (size_t i = 0; i < n; ++i) v[i] = v[i] == unclipped[i] ? smooth[i] : std::max(LlsInverse(v[i]), 0.0);
  return v;
}
