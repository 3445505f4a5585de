#include "peaks/snip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "peaks/kept_arrays.h"
#include "peaks/lls_transform.h"
#include "peaks/vector_loops.h"

namespace {

// The mean of the points within half points either side (fewer at the ends), into mean.
void RunningMean(std::span<const double> y, int half, std::vector<double>& mean) {
  const size_t n = y.size(), h = static_cast<size_t>(std::max(half, 0));
  auto at = [&](size_t i) { return std::max(y[i], 0.0); };
  if (n == 0) return;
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
}

}  // namespace

std::vector<double> SnipBackground(std::span<const double> counts, int window, int smoothing) {
  const size_t n = counts.size();
  std::vector<double> smooth = TakeArray(n), start = TakeArray(n), v = TakeArray(n), next = TakeArray(n);
  RunningMean(counts, smoothing, smooth);
  LlsTransform(smooth, start);
  std::copy(start.begin(), start.end(), v.begin());
  for (size_t p = static_cast<size_t>(std::max(window, 1)); p >= 1; --p) {
    if (2 * p >= n) continue;  // no point has both neighbours at this distance
    ClipPass(v, next, p);
    std::swap(v, next);
  }
  // A point that no window clipped keeps its smoothed count, the others go back through the
  // inverse.
  LlsInverse(v, next);
  for (size_t i = 0; i < n; ++i) v[i] = v[i] == start[i] ? smooth[i] : std::max(next[i], 0.0);
  KeepArray(std::move(smooth));
  KeepArray(std::move(start));
  KeepArray(std::move(next));
  return v;
}
