// Create > Montecarlo at its largest single size: 60000 events on a Gaussian plus a
// constant over 100 bins. The trials are the cost; the progress display is paced to the
// frame rate and must not show up here. bench/montecarlo_numpy.py runs the same
// acceptance-rejection vectorised with numpy, as the yardstick.
#include <benchmark/benchmark.h>

#include <array>
#include <span>
#include <string>

#include "commands/create.h"
#include "generate/montecarlo.h"
#include "commands/function.h"
#include "platform/headless.h"
#include "program.h"

namespace {

constexpr int kEvents = 60000;
constexpr int kBins = 100;

// A Gaussian of height 1000 at channel 50 with width 10, plus 100, over channels 0..99;
// quality 1. About a third of the trials accept.
void SetUp(Program& p) {
  p.Model.FunctionSelection = "6+2";
  p.Model.FunctionSelection.resize(SelectionSize, ' ');
  p.Model.SelectionLength = 3;
  const double t[] = {0, 1000, 50, 10, 100};
  for (int k = 1; k <= 4; ++k) p.Model.ParameterTable[k] = t[k];
  p.Settings.CreationFirstChannel = 0;
  p.Settings.CreationEndChannel = kBins;
  p.Settings.RandomQuality = 1;
  p.Settings.DelayUnit = 0;  // the closing tones take no time
  p.Rng.FixBaseSeed(2024);
}

// The whole command as a series calls it: bins, thresholds, trials, display, tones.
void BM_MontecarloSpectrum(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  SetUp(p);
  for (auto _ : state) {
    MontecarloSpectrum(p, kEvents, 1);
    benchmark::DoNotOptimize(p.Spectrum.YData.data());
    benchmark::ClobberMemory();
  }
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kEvents,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MontecarloSpectrum)->Unit(benchmark::kMillisecond);

// The trial loop alone, on the thresholds of the same bins.
void BM_MontecarloTrials(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  SetUp(p);
  double maximum = 0;
  std::array<double, kBins> values{};
  for (int k = 0; k < kBins; ++k) {
    values[static_cast<size_t>(k)] = EvaluateFunction(p, k);
    if (values[static_cast<size_t>(k)] > maximum) maximum = values[static_cast<size_t>(k)];
  }
  std::array<uint32_t, kBins> thresholds{};
  for (size_t k = 0; k < thresholds.size(); ++k) thresholds[k] = AcceptanceThreshold(values[k] / maximum, 1000);
  std::array<int16_t, kBins> counts{};
  int64_t trials = 0;
  for (auto _ : state) {
    counts.fill(0);
    trials += DrawEvents(p.Rng, thresholds, 1, kEvents, counts, [](int32_t) {}).trials;
    benchmark::DoNotOptimize(counts.data());
    benchmark::ClobberMemory();
  }
  state.counters["trials/s"] = benchmark::Counter(static_cast<double>(trials), benchmark::Counter::kIsRate);
  state.counters["trials"] = benchmark::Counter(static_cast<double>(trials), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MontecarloTrials)->Unit(benchmark::kMillisecond);

}  // namespace
