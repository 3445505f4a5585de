// The batch commands over folders of many files: info over 10,000 spectra of 420 points,
// fit over 1,000 spectra of a Gaussian on a constant (100 points each). Each run is the
// whole command as the shell starts it, files named one by one, the table thrown away.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_run.h"

namespace {

// Poisson counts around a Gaussian of height h at channel c, width w, on a background b.
std::string GaussSpectrum(std::mt19937& rng, int first, int points, double h, double c, double w, double b) {
  std::string text = "MOLVIRA\r\n";
  for (int i = 0; i < points; ++i) {
    const int x = first + i;
    const double mean = h * std::exp(-0.5 * ((x - c) / w) * ((x - c) / w)) + b;
    const int y = std::poisson_distribution<int>(mean)(rng);
    text += std::to_string(x) + " " + std::to_string(y) + "\r\n";
  }
  return text;
}

// "S12.VLM": appended piece by piece, since g++ 12's -O3 analysis of "S" + std::string sees
// an overlap of the copies that cannot happen (-Wrestrict).
std::string NumberedName(char prefix, int number) {
  std::string name(1, prefix);
  name += std::to_string(number);
  name += ".VLM";
  return name;
}

Folder& InfoFolder() {
  static Folder folder = [] {
    Folder f("info-bench");
    std::mt19937 rng(1);
    for (int i = 0; i < 10000; ++i)
      f.Add(NumberedName('S', i), GaussSpectrum(rng, 0, 420, 5000, 210, 30, 100));
    return f;
  }();
  return folder;
}

Folder& FitFolder() {
  static Folder folder = [] {
    Folder f("fit-bench");
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> centre(140, 160), width(5, 12), height(300, 3000);
    for (int i = 0; i < 1000; ++i)
      f.Add(NumberedName('F', i), GaussSpectrum(rng, 100, 100, height(rng), centre(rng), width(rng), 20));
    return f;
  }();
  return folder;
}

void BM_Info10000Files(benchmark::State& state) {
  Folder& f = InfoFolder();
  std::vector<std::string> args = {"info", "--format", "tsv"};
  args.insert(args.end(), f.files.begin(), f.files.end());
  for (auto _ : state)
    if (RunBatchQuietly(args) != 0) state.SkipWithError("info failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.files.size()));
}
BENCHMARK(BM_Info10000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Fit1000Spectra(benchmark::State& state) {
  Folder& f = FitFolder();
  std::vector<std::string> args = {"fit", "--function", "6+2", "--params", "1000,150,8,20", "--format", "tsv"};
  args.insert(args.end(), f.files.begin(), f.files.end());
  for (auto _ : state)
    if (RunBatchQuietly(args) != 0) state.SkipWithError("a fit failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.files.size()));
}
BENCHMARK(BM_Fit1000Spectra)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
