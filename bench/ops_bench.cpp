// The data operations on a full spectrum of 420 points. Each iteration starts from a fresh
// copy of the input (a copy of under 2 KB, timed with it), since every operation changes
// the spectrum it works on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "ops/xdata.h"
#include "ops/ydata.h"
#include "platform/headless.h"
#include "program.h"

namespace {

// channel(i) for i = 0..count-1, counts 1..100, from a fixed seed.
template <typename Channel>
SpectrumData Spectrum(int count, Channel channel, unsigned seed = 42) {
  std::mt19937 rng(seed);
  SpectrumData s;
  s.PointCount = static_cast<int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    s.XData[i] = static_cast<int16_t>(channel(i - 1, rng));
    s.YData[i] = static_cast<int16_t>(1 + rng() % 100);
  }
  return s;
}

int AnyChannel(int, std::mt19937& r) { return static_cast<int>(r() % 65536) - 32768; }
int EvenChannel(int i, std::mt19937&) { return 2 * i; }
int OddChannel(int i, std::mt19937&) { return 2 * i + 1; }

SpectrumData Random() { return Spectrum(MaxPoints, AnyChannel); }
SpectrumData Ascending() { return Spectrum(MaxPoints, EvenChannel); }
SpectrumData FewChannels() { return Spectrum(MaxPoints, [](int, std::mt19937& r) { return int(r() % 20); }); }

template <typename Operation>
void Run(benchmark::State& state, const SpectrumData& input, Operation operation) {
  SpectrumData s;
  for (auto _ : state) {
    s = input;
    operation(s);
    benchmark::DoNotOptimize(s);
  }
}

void BM_SortRandom(benchmark::State& state) {
  Run(state, Random(), [](SpectrumData& s) { SortPoints(s, 1, s.PointCount); });
}
BENCHMARK(BM_SortRandom);

void BM_SortFewChannels(benchmark::State& state) {
  Run(state, FewChannels(), [](SpectrumData& s) { SortPoints(s, 1, s.PointCount); });
}
BENCHMARK(BM_SortFewChannels);

void BM_SortDescending(benchmark::State& state) {
  Run(state, Spectrum(MaxPoints, [](int i, std::mt19937&) { return 1000 - i; }),
      [](SpectrumData& s) { SortPoints(s, 1, s.PointCount); });
}
BENCHMARK(BM_SortDescending);

// The even channels ascending, then the odd ones (0, 2, 4, ..., 1, 3, 5, ...): about as slow
// an input for this quicksort as a search of many thousand inputs found, some n * n / 4
// steps. A merge of two spectra that fill each other's gaps gives just this order.
void BM_SortEvenThenOdd(benchmark::State& state) {
  constexpr int kHalf = MaxPoints / 2;
  const auto channel = [](int i, std::mt19937&) { return i < kHalf ? 2 * i : 2 * (i - kHalf) + 1; };
  Run(state, Spectrum(MaxPoints, channel), [](SpectrumData& s) { SortPoints(s, 1, s.PointCount); });
}
BENCHMARK(BM_SortEvenThenOdd);

void BM_Shift(benchmark::State& state) {
  Run(state, Random(), [](SpectrumData& s) { benchmark::DoNotOptimize(ShiftPoints(s, 1000)); });
}
BENCHMARK(BM_Shift);

// The most filling there can be: every insertion moves all the points above it.
void BM_UniformFullWithHole(benchmark::State& state) {
  Run(state, Spectrum(MaxPoints, [](int i, std::mt19937&) { return i == 0 ? 0 : 1000 + i; }),
      [](SpectrumData& s) { benchmark::DoNotOptimize(UniformPoints(s, 1)); });
}
BENCHMARK(BM_UniformFullWithHole);

void BM_UniformFromFewPoints(benchmark::State& state) {
  Run(state, Spectrum(10, [](int i, std::mt19937&) { return 500 * i; }),
      [](SpectrumData& s) { benchmark::DoNotOptimize(UniformPoints(s, 10)); });
}
BENCHMARK(BM_UniformFromFewPoints);

void BM_Join(benchmark::State& state) {
  Run(state, FewChannels(), [](SpectrumData& s) { benchmark::DoNotOptimize(JoinPoints(s)); });
}
BENCHMARK(BM_Join);

void BM_Select(benchmark::State& state) {
  Run(state, Random(), [](SpectrumData& s) {
    SortPoints(s, 1, s.PointCount);
    SelectPoints(s, 100, 300);
  });
}
BENCHMARK(BM_Select);

void BM_Amplify(benchmark::State& state) {
  Run(state, Random(), [](SpectrumData& s) { benchmark::DoNotOptimize(AmplifyPoints(s, 0.7)); });
}
BENCHMARK(BM_Amplify);

// Add as it runs after the load: the merge and the sort.
void BM_AddSameChannels(benchmark::State& state) {
  const SpectrumData saved = Ascending();
  Run(state, Ascending(), [&](SpectrumData& s) {
    benchmark::DoNotOptimize(MergeSavedPoints(s, saved, 1));
    SortPoints(s, 1, s.PointCount);
  });
}
BENCHMARK(BM_AddSameChannels);

// No partners: 840 points, sorted whole, the upper half lost.
void BM_SubtractInterleaved(benchmark::State& state) {
  const SpectrumData saved = Spectrum(MaxPoints, OddChannel);
  Run(state, Ascending(), [&](SpectrumData& s) {
    benchmark::DoNotOptimize(MergeSavedPoints(s, saved, -1));
    SortPoints(s, 1, s.PointCount);
  });
}
BENCHMARK(BM_SubtractInterleaved);

// Two halves of one spectrum, every other channel each: the merge appends the saved half
// behind the loaded one, the slow order of BM_SortEvenThenOdd.
void BM_AddInterleavedHalves(benchmark::State& state) {
  const SpectrumData saved = Spectrum(MaxPoints / 2, OddChannel);
  Run(state, Spectrum(MaxPoints / 2, EvenChannel), [&](SpectrumData& s) {
    benchmark::DoNotOptimize(MergeSavedPoints(s, saved, 1));
    SortPoints(s, 1, s.PointCount);
  });
}
BENCHMARK(BM_AddInterleavedHalves);

void BM_AddRandom(benchmark::State& state) {
  const SpectrumData saved = Random();
  Run(state, Spectrum(MaxPoints, AnyChannel, 7), [&](SpectrumData& s) {
    benchmark::DoNotOptimize(MergeSavedPoints(s, saved, 1));
    SortPoints(s, 1, s.PointCount);
  });
}
BENCHMARK(BM_AddRandom);

// A Gaussian on a constant over every point.
void BM_Filter(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  p.Model.FunctionSelection = "6+2" + std::string(SelectionSize - 3, ' ');
  p.Model.SelectionLength = 3;
  const double t[] = {0, 500, 420, 60, 10};
  for (int k = 1; k <= 4; ++k) p.Model.ParameterTable[k] = t[k];
  const SpectrumData input = Ascending();
  for (auto _ : state) {
    p.Spectrum = input;
    benchmark::DoNotOptimize(FilterPoints(p.Spectrum, p.Model, 1, MaxPoints));
  }
}
BENCHMARK(BM_Filter);

void BM_DeleteHalf(benchmark::State& state) {
  SpectrumData input = Random();
  for (int i = 1; i <= MaxPoints; i += 2) input.YData[i] = 0;
  Run(state, input, [](SpectrumData& s) { benchmark::DoNotOptimize(DeletePoints(s, 0)); });
}
BENCHMARK(BM_DeleteHalf);

void BM_Normalize(benchmark::State& state) {
  Run(state, Random(), [](SpectrumData& s) { benchmark::DoNotOptimize(NormalizePoints(s, 3000)); });
}
BENCHMARK(BM_Normalize);

}  // namespace
