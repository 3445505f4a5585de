// Cost of the number forms: a full screen of values is written on every redraw, and
// whole files of them are read and written.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "common/numbers.h"

namespace {

// A mix of magnitudes, signs and one exact half, cycled so no single value is measured.
constexpr std::array<double, 8> kValues = {
    1.0, -0.0025, 123456.789, 0.125, 9.99999999995, 3.0e-7, -42.5, 6.02214076e23};
constexpr std::array<std::string_view, 8> kTexts = {
    "1", "-0.0025", "123456.789", "  .125", "1.5E3", "3e-7", "-42.5", "6.02214076E+23"};

void BM_FormatReal(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatReal(kValues[i++ % kValues.size()]));
  }
}
BENCHMARK(BM_FormatReal);

void BM_FormatFixed3In10(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFixed(kValues[i++ % kValues.size()], 3, 10));
  }
}
BENCHMARK(BM_FormatFixed3In10);

void BM_ParseReal(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseReal(kTexts[i++ % kTexts.size()]));
  }
}
BENCHMARK(BM_ParseReal);

}  // namespace
