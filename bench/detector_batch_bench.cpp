// info over 1,000 analyser files of 16,384 channels each, CHN and SPE: the whole command
// as the shell starts it, files named one by one, the table thrown away.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_run.h"

namespace {

constexpr int kChannels = 16384;
constexpr int kFiles = 1000;

std::vector<int32_t> Counts(std::mt19937& rng) {
  std::vector<int32_t> c(kChannels);
  std::poisson_distribution<int32_t> background(40);
  for (int32_t& v : c) v = background(rng);
  return c;
}

void Put(std::string& b, size_t at, uint32_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// A CHN file: the 32-byte header (FF FF, real and live time in 20 ms ticks, channel count),
// the counts, and a trailer without calibration.
std::string Chn(const std::vector<int32_t>& counts) {
  std::string b(32 + 4 * counts.size() + 512, '\0');
  Put(b, 0, 0xFFFF, 2);
  Put(b, 8, 15000, 4);
  Put(b, 12, 14900, 4);
  Put(b, 30, static_cast<uint32_t>(counts.size()), 2);
  for (size_t i = 0; i < counts.size(); ++i) Put(b, 32 + 4 * i, static_cast<uint32_t>(counts[i]), 4);
  return b;
}

std::string Spe(const std::vector<int32_t>& counts) {
  std::string t = "$SPEC_ID:\r\nbench\r\n$MEAS_TIM:\r\n298 300\r\n$DATA:\r\n0 " + std::to_string(counts.size() - 1) + "\r\n";
  for (int32_t v : counts) t += "       " + std::to_string(v) + "\r\n";
  return t + "$ENER_FIT:\r\n0.0 0.5\r\n";
}

template <bool chn>
Folder& DetectorFolder() {
  static Folder folder = [] {
    Folder f(chn ? "chn-bench" : "spe-bench");
    std::mt19937 rng(chn ? 3 : 4);
    for (int i = 0; i < kFiles; ++i) {
      const auto counts = Counts(rng);
      f.Add(std::string("D").append(std::to_string(i)).append(chn ? ".CHN" : ".SPE"), chn ? Chn(counts) : Spe(counts));
    }
    return f;
  }();
  return folder;
}

template <bool chn>
void BM_Info1000DetectorFiles(benchmark::State& state) {
  Folder& f = DetectorFolder<chn>();
  std::vector<std::string> args = {"info", "--format", "tsv"};
  args.insert(args.end(), f.files.begin(), f.files.end());
  for (auto _ : state)
    if (RunBatchQuietly(args) != 0) state.SkipWithError("info failed");
  state.counters["files/s"] = benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Info1000ChnFiles(benchmark::State& state) { BM_Info1000DetectorFiles<true>(state); }
void BM_Info1000SpeFiles(benchmark::State& state) { BM_Info1000DetectorFiles<false>(state); }

BENCHMARK(BM_Info1000ChnFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Info1000SpeFiles)->Unit(benchmark::kMillisecond);

}  // namespace
