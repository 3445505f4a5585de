// The fit of the model function from a start near the minimum, as key L meets it: Gaussian +
// constant on 100 points and five Gaussians on 420. bench/fit_scipy.py makes the same
// spectra and times scipy's least_squares on them side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit/model_fit.h"
#include "model/function.h"

namespace {

ModelState Model(const std::string& selection, const std::vector<double>& parameters) {
  ModelState m;
  m.FunctionSelection = selection;
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(selection.size());
  for (size_t k = 0; k < parameters.size(); ++k) m.ParameterTable[k + 1] = parameters[k];
  return m;
}

// A fixed scatter in -1.7..1.7, about the spread of a unit normal.
double Scatter(int i) { return ((i * 7919) % 1000 / 1000.0 * 2 - 1) * 1.7; }

// Channels 1..points with the counts f + sqrt(f) x scatter, rounded; the scatter from
// Scatter(offset) on.
FitRequest Spectrum(const ModelState& truth, int points, int offset = 0) {
  ModelState m = truth;
  FitRequest q;
  for (int i = 0; i < points; ++i) {
    const double x = i + 1;
    const double f = EvaluateModel(m, x);
    q.x.push_back(x);
    q.y.push_back(std::max(0.0, std::floor(f + std::sqrt(f) * Scatter(i + offset) + 0.5)));
  }
  return q;
}

void Fit(benchmark::State& state, const ModelState& truth, const ModelState& start, int points) {
  const FitRequest q = Spectrum(truth, points);
  for (auto _ : state) {
    const FitResult r = FitModel(start, q);
    if (r.outcome != FitOutcome::Fitted) state.SkipWithError("no fit");
    benchmark::DoNotOptimize(r.x2After);
  }
}

void BM_FitGaussianConstant100(benchmark::State& state) {
  Fit(state, Model("6+2", {800, 50, 7, 30}), Model("6+2", {700, 48, 8, 25}), 100);
}
BENCHMARK(BM_FitGaussianConstant100)->Unit(benchmark::kMicrosecond);

void BM_FitFiveGaussians420(benchmark::State& state) {
  Fit(state, Model("6+6+6+6+6", {300, 50, 10, 450, 130, 11, 600, 210, 12, 500, 290, 13, 700, 370, 14}),
      Model("6+6+6+6+6", {280, 52, 11, 430, 128, 10, 620, 212, 13, 480, 288, 12, 720, 372, 15}), 420);
}
BENCHMARK(BM_FitFiveGaussians420)->Unit(benchmark::kMicrosecond);

// 1,000 different spectra of Gaussian + constant on 100 points, each fitted once from the
// same start, in one process: the batch that bench/fit_scipy.py fits with scipy's lm.
void BM_FitGaussianConstant1000Spectra(benchmark::State& state) {
  std::vector<FitRequest> spectra;
  for (int s = 0; s < 1000; ++s)
    spectra.push_back(Spectrum(Model("6+2", {800.0 + 50 * (s % 7), 45.0 + s % 11, 7 + 0.5 * (s % 5), 30}), 100, 37 * s));
  const ModelState start = Model("6+2", {700, 48, 8, 25});
  for (auto _ : state) {
    for (const FitRequest& q : spectra) {
      const FitResult r = FitModel(start, q);
      if (r.outcome != FitOutcome::Fitted) state.SkipWithError("no fit");
      benchmark::DoNotOptimize(r.x2After);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_FitGaussianConstant1000Spectra)->Unit(benchmark::kMillisecond);

}  // namespace
