// EvaluateFunction is the inner loop of the spectrum creation and of the viewer's curve:
// one call per channel, often several thousand per command. Evaluate is the same on a model
// that stays as it is, as the cores call it.
#include <benchmark/benchmark.h>

#include <string>

#include "commands/function.h"
#include "model/function.h"
#include "platform/headless.h"
#include "program.h"

namespace {

void SetUp(Program& p, const std::string& selection) {
  p.Model.FunctionSelection = selection;
  p.Model.FunctionSelection.resize(SelectionSize, ' ');
  p.Model.SelectionLength = static_cast<int16_t>(selection.size());
  // Widths of tens of channels around channel 200, so the exponentials are really taken.
  const double t[] = {0, 5, 1, 200, 0.01, 100, 3, 300, 2, 1, 200, 80, 50, 210, 40, 1, 0, 0, 0, 0, 0};
  for (int k = 1; k <= ParameterSlots; ++k) p.Model.ParameterTable[k] = t[k];
}

// Channels 0..419 in turn, as a creation over a whole spectrum asks them.
void Evaluate(benchmark::State& state, const std::string& selection) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  SetUp(p, selection);
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateFunction(p, x));
    if (++x == 420) x = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// The same channels through Evaluate, on a model read once.
void EvaluateConst(benchmark::State& state, const std::string& selection) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  SetUp(p, selection);
  EvaluateFunction(p, 0);
  const ModelState& m = p.Model;
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Evaluate(m, x));
    if (++x == 420) x = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// Constant, linear, parabolic, exponential, Gaussian with every operator.
void BM_EvaluateFiveTerms(benchmark::State& state) { Evaluate(state, "2+3*4-5/6"); }
BENCHMARK(BM_EvaluateFiveTerms);

void BM_EvaluateFiveGaussians(benchmark::State& state) { Evaluate(state, "6+6+6+6+6"); }
BENCHMARK(BM_EvaluateFiveGaussians);

void BM_EvaluateGaussian(benchmark::State& state) { Evaluate(state, "6"); }
BENCHMARK(BM_EvaluateGaussian);

// A Poisson user function: the text and the maximum are set on every call.
void BM_EvaluateUserFunction4(benchmark::State& state) { Evaluate(state, "U04"); }
BENCHMARK(BM_EvaluateUserFunction4);

void BM_EvaluateConstFiveTerms(benchmark::State& state) { EvaluateConst(state, "2+3*4-5/6"); }
BENCHMARK(BM_EvaluateConstFiveTerms);

void BM_EvaluateConstFiveGaussians(benchmark::State& state) { EvaluateConst(state, "6+6+6+6+6"); }
BENCHMARK(BM_EvaluateConstFiveGaussians);

void BM_EvaluateConstUserFunction4(benchmark::State& state) { EvaluateConst(state, "U04"); }
BENCHMARK(BM_EvaluateConstUserFunction4);

}  // namespace
