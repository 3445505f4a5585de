#include "peaks/snip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "peaks/kept_arrays.h"

double LlsTransform(double counts) { return std::log(std::log(std::sqrt(counts + 1) + 1) + 1); }

double LlsInverse(double v) {
  const double root = std::exp(std::exp(v) - 1) - 1;
  return root * root - 1;
}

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

// Two doubles that the compiler keeps in one vector register (SSE2 on every x86-64; other
// targets split it), so that a clipping pass takes two points a step without branches.
typedef double Pair __attribute__((vector_size(16)));
typedef long long PairMask __attribute__((vector_size(16)));

Pair LoadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The smaller of each pair of lanes, as std::min takes it: b where b < a, else a.
Pair Smaller(Pair a, Pair b) {
  const PairMask bLess = b < a;
  return reinterpret_cast<Pair>((reinterpret_cast<PairMask>(b) & bLess) | (reinterpret_cast<PairMask>(a) & ~bLess));
}

// One clipping pass at distance p: next[i] = min(v[i], (v[i - p] + v[i + p]) / 2) where both
// neighbours exist, v[i] nearer the ends.
void Clip(const std::vector<double>& v, std::vector<double>& next, size_t p) {
  const size_t n = v.size(), end = n - p;
  const double* in = v.data();
  double* out = next.data();
  std::memcpy(out, in, p * sizeof(double));
  std::memcpy(out + end, in + end, p * sizeof(double));
  size_t i = p;
  for (; i + 2 <= end; i += 2) {
    const Pair clipped = Smaller(LoadPair(in + i), 0.5 * (LoadPair(in + i - p) + LoadPair(in + i + p)));
    std::memcpy(out + i, &clipped, sizeof clipped);
  }
  for (; i < end; ++i) out[i] = std::min(in[i], 0.5 * (in[i - p] + in[i + p]));
}

}  // namespace

std::vector<double> SnipBackground(std::span<const double> counts, int window, int smoothing) {
  const size_t n = counts.size();
  std::vector<double> smooth = TakeArray(n), start = TakeArray(n), v = TakeArray(n), next = TakeArray(n);
  RunningMean(counts, smoothing, smooth);
  for (size_t i = 0; i < n; ++i) start[i] = LlsTransform(smooth[i]);
  std::copy(start.begin(), start.end(), v.begin());
  for (size_t p = static_cast<size_t>(std::max(window, 1)); p >= 1; --p) {
    if (2 * p >= n) continue;  // no point has both neighbours at this distance
    Clip(v, next, p);
    std::swap(v, next);
  }
  // A point that no window clipped keeps its smoothed count; only the others go back
  // through the (costly) inverse.
  for (size_t i = 0; i < n; ++i) v[i] = v[i] == start[i] ? smooth[i] : std::max(LlsInverse(v[i]), 0.0);
  KeepArray(std::move(smooth));
  KeepArray(std::move(start));
  KeepArray(std::move(next));
  return v;
}
