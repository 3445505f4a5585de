// The peak search on a detector's 16,384 channels (40 peaks of sigma 3) and on the program's
// 420 points (5 peaks of sigma 4), with the peak width given and estimated.
// bench/peaks_scipy.py makes the same spectra and times scipy's find_peaks on them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "peaks/peak_search.h"

namespace {

// A fixed scatter in -1.7..1.7, about the spread of a unit normal.
double Scatter(int i) { return ((i * 7919) % 1000 / 1000.0 * 2 - 1) * 1.7; }

struct Spectrum {
  std::vector<double> x, y;
};

Spectrum Make(int n, double sigma, int peaks) {
  Spectrum s;
  for (int i = 0; i < n; ++i) {
    const double x = i;
    double f = 200 + 0.01 * x;
    for (int k = 0; k < peaks; ++k) {
      const double mu = (k + 0.5) * n / peaks, u = (x - mu) / sigma;
      f += (400 + 150 * (k % 4)) * std::exp(-0.5 * u * u);
    }
    s.x.push_back(x);
    s.y.push_back(std::max(0.0, std::floor(f + std::sqrt(f) * Scatter(i) + 0.5)));
  }
  return s;
}

void Search(benchmark::State& state, int n, double sigma, int peaks, double expectedSigma) {
  const Spectrum s = Make(n, sigma, peaks);
  for (auto _ : state) {
    const PeakSearchResult r = SearchPeaks(PointSpan<double>{s.x, s.y}, {5, expectedSigma});
    if (r.peaks.size() != static_cast<size_t>(peaks)) state.SkipWithError("not every peak found");
    benchmark::DoNotOptimize(r.peaks.data());
  }
}

void BM_PeakSearch16384(benchmark::State& state) { Search(state, 16384, 3, 40, 3); }
BENCHMARK(BM_PeakSearch16384)->Unit(benchmark::kMicrosecond);

void BM_PeakSearch420(benchmark::State& state) { Search(state, 420, 4, 5, 4); }
BENCHMARK(BM_PeakSearch420)->Unit(benchmark::kMicrosecond);

void BM_PeakSearch16384Estimated(benchmark::State& state) { Search(state, 16384, 3, 40, 0); }
BENCHMARK(BM_PeakSearch16384Estimated)->Unit(benchmark::kMicrosecond);

void BM_PeakSearch420Estimated(benchmark::State& state) { Search(state, 420, 4, 5, 0); }
BENCHMARK(BM_PeakSearch420Estimated)->Unit(benchmark::kMicrosecond);

}  // namespace
