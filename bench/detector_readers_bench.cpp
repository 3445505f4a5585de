// Reading a 16,384-channel analyser file, the largest the analysers write, from its bytes in
// memory: CHN and SPE (the common ones) should take well under 2 ms; N42 and headed text
// for comparison, and the format detection alone, which runs on every file that is opened.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/readers/chn_reader.h"
#include "data/readers/detect.h"
#include "data/readers/headed_text_reader.h"
#include "data/readers/n42_reader.h"
#include "data/readers/spe_reader.h"

namespace {

// Times four format readers and the format detection on spectra held in memory, so no disk access
// is measured. Counts supplies the channel contents, a builder per format wraps them in that
// format's bytes or text, and each benchmark builds its input before the timed loop. The readers'
// benchmarks then pass the input size to Report for a byte rate.
constexpr int kChannels = 16384;

// Counts like a gamma spectrum's: many small, some large, a few zeros.
std::vector<uint32_t> Counts() {
  // The fixed seed gives the same counts on every call, so all formats carry the same spectrum and
  // their times compare.
  std::mt19937 rng(7);
  std::vector<uint32_t> c(kChannels);
  for (int i = 0; i < kChannels; ++i)
    c[static_cast<size_t>(i)] = static_cast<uint32_t>(std::poisson_distribution<int>(20000.0 / (1 + i / 64.0))(rng));
  return c;
}

std::vector<std::byte> Chn() {
  const auto counts = Counts();
  std::vector<std::byte> b(32 + 4 * counts.size() + 512);
  auto put = [&](size_t at, uint32_t v, int width) {
    // Lowest byte first: 16384 (0x4000) in two bytes becomes 00 40.
    for (int i = 0; i < width; ++i) b[at + static_cast<size_t>(i)] = std::byte(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(0, 0xFFFF, 2);
  // Ticks of 20 ms: 45000 are 900 s real time and 42000 are 840 s live time, as in the SPE and N42
  // texts.
  put(8, 45000, 4);
  put(12, 42000, 4);
  put(30, kChannels, 2);
  for (size_t i = 0; i < counts.size(); ++i) put(32 + 4 * i, counts[i], 4);
  put(32 + 4 * counts.size(), 0xFF9A, 2);  // -102
  return b;
}

std::string Spe() {
  // The last channel is written out here and must stay kChannels - 1.
  std::string s = "$SPEC_ID:\r\nbench\r\n$MEAS_TIM:\r\n840 900\r\n$DATA:\r\n0 16383\r\n";
  // Right-aligns to eight columns; the min keeps the unsigned subtraction from wrapping on longer
  // numbers.
  for (const uint32_t c : Counts()) s += std::string(8 - std::min<size_t>(8, std::to_string(c).size()), ' ') + std::to_string(c) + "\r\n";
  return s + "$ENER_FIT:\r\n0.5 0.25\r\n$MCA_CAL:\r\n3\r\n5.0E-001 2.5E-001 0.0E+000 keV\r\n";
}

std::string N42() {
  std::string s =
      "<?xml version=\"1.0\"?>\n<RadInstrumentData><RadMeasurement><RealTimeDuration>PT900S</RealTimeDuration>"
      "<Spectrum><LiveTimeDuration>PT840S</LiveTimeDuration><ChannelData compressionCode=\"CountedZeroes\">";
  // In this compression a zero is followed by its run length, so each zero is written as a run of
  // one.
  for (const uint32_t c : Counts()) s += c == 0 ? "0 1 " : std::to_string(c) + " ";
  return s + "</ChannelData></Spectrum></RadMeasurement></RadInstrumentData>\n";
}

std::string HeadedText() {
  std::string s = "# channel, counts\n";
  int ch = 0;
  for (const uint32_t c : Counts()) s += std::to_string(ch++) + "," + std::to_string(c) + "\n";
  return s;
}

// A view without a copy: the string must outlive the span.
std::span<const std::byte> AsSpan(const std::string& s) { return {reinterpret_cast<const std::byte*>(s.data()), s.size()}; }

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ReadChn16k(benchmark::State& state) {
  const auto bytes = Chn();
  for (auto _ : state) benchmark::DoNotOptimize(ReadChn(bytes));
  Report(state, bytes.size());
}
BENCHMARK(BM_ReadChn16k)->Unit(benchmark::kMicrosecond);

void BM_ReadSpe16k(benchmark::State& state) {
  const std::string text = Spe();
  for (auto _ : state) benchmark::DoNotOptimize(ReadSpe(text));
  Report(state, text.size());
}
BENCHMARK(BM_ReadSpe16k)->Unit(benchmark::kMicrosecond);

void BM_ReadN42_16k(benchmark::State& state) {
  const std::string text = N42();
  for (auto _ : state) benchmark::DoNotOptimize(ReadN42(AsSpan(text)));
  Report(state, text.size());
}
BENCHMARK(BM_ReadN42_16k)->Unit(benchmark::kMicrosecond);

void BM_ReadHeadedText16k(benchmark::State& state) {
  const std::string text = HeadedText();
  for (auto _ : state) benchmark::DoNotOptimize(ReadHeadedText(text));
  Report(state, text.size());
}
BENCHMARK(BM_ReadHeadedText16k)->Unit(benchmark::kMicrosecond);

void BM_DetectSpe16k(benchmark::State& state) {
  const std::string text = Spe();
  for (auto _ : state) benchmark::DoNotOptimize(DetectDetectorFormat(AsSpan(text)));
}
BENCHMARK(BM_DetectSpe16k);

}  // namespace
