// Import and Bin-Import of a 100 MB two-column text file, the whole command as a user runs
// it (name, format chooser, conversion, the synced output file), next to awk printing the
// two columns and wc -l counting the lines of the same file. x_awk and x_wc_l are how many
// times faster the conversion is than those; peak_rss_MiB shows that memory stays flat.
// The batch convert of a 1 GB file, with the workers of one per CPU sharing its lines,
// shows the throughput of the whole machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "batch_run.h"
#include "commands/convert.h"
#include "platform/headless.h"
#include "program.h"

namespace {

constexpr size_t kTargetBytes = size_t{100} << 20;

// The input: lines "X Y" ended by LF, as Linux tools write them, channels counting up and
// counts spread over 0..32767, in a folder of its own that goes when the run ends.
struct BigFile {
  std::string dir, path;
  size_t size = 0;

  explicit BigFile(size_t target = kTargetBytes) {
    char tmpl[] = "/tmp/veldmark-import-bench-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
    path = dir + "/big.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path);
    std::mt19937 rng(42);
    std::string block;
    int x = 0;
    while (size < target) {
      block.clear();
      while (block.size() < (1 << 16)) {
        char line[16];
        char* end = std::to_chars(line, line + 6, x).ptr;
        *end++ = ' ';
        end = std::to_chars(end, end + 6, static_cast<int>(rng() % 32768)).ptr;
        *end++ = '\n';
        block.append(line, end);
        x = (x + 1) % 32768;
      }
      std::fwrite(block.data(), 1, block.size(), f);
      size += block.size();
    }
    std::fclose(f);
  }
  ~BigFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

BigFile& File() {
  static BigFile file;
  return file;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The best of three runs of a shell command, in seconds.
double CommandSeconds(const std::string& command) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  return best;
}

double AwkSeconds() {
  static const double s = CommandSeconds("awk '{print $1, $2}' " + File().path + " > /dev/null");
  return s;
}

double WcSeconds() {
  static const double s = CommandSeconds("wc -l " + File().path + " > /dev/null");
  return s;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

void BM_WcLines(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(WcSeconds());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size));
}
BENCHMARK(BM_WcLines)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AwkTwoColumns(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(AwkSeconds());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size));
}
BENCHMARK(BM_AwkTwoColumns)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void RunConversion(benchmark::State& state, ImportMode mode, const std::string& keys,
                   const std::string& output) {
  BigFile& file = File();
  const double awk = AwkSeconds(), wc = WcSeconds();
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  p.Settings.DataPath = file.dir;
  p.Settings.DelayUnit = 0;
  p.Settings.Separator = ',';
  p.Settings.BinDimension = 1;
  double total = 0;
  for (auto _ : state) {
    backend.AppendKeys(keys);
    const auto start = std::chrono::steady_clock::now();
    ImportCommand(p, mode);
    const double s = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(s);
    total += s;
  }
  std::error_code ec;
  if (std::filesystem::file_size(file.dir + "/" + output, ec) < 1000)
    state.SkipWithError("no output written");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
  const double each = total / static_cast<double>(state.iterations());
  state.counters["x_awk"] = awk / each;
  state.counters["x_wc_l"] = wc / each;
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_Import100MB(benchmark::State& state) {
  RunConversion(state, ImportMode::Plain, "big.txt\r\r", "big.VLM");
}
BENCHMARK(BM_Import100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The batch convert of file, as the shell starts it, replacing its output each time; the
// mean seconds a run.
double TimeBatchConvert(benchmark::State& state, const BigFile& file) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (RunBatchQuietly({"convert", "--force", file.path}) != 0) state.SkipWithError("convert failed");
    const double s = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(s);
    total += s;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
  return total / static_cast<double>(state.iterations());
}

// The batch convert of the same file.
void BM_BatchConvert100MB(benchmark::State& state) {
  const BigFile& file = File();
  const double awk = AwkSeconds();
  state.counters["x_awk"] = awk / TimeBatchConvert(state, file);
}
BENCHMARK(BM_BatchConvert100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A 1 GB file through the batch convert, read in blocks over all cores; its folder goes
// when the case ends, so the file is never left in /tmp.
void BM_BatchConvert1GB(benchmark::State& state) {
  const BigFile file(size_t{1} << 30);
  std::string cat = "cat " + file.path + " > /dev/null";
  const double catSeconds = CommandSeconds(cat);
  state.counters["x_cat"] = catSeconds / TimeBatchConvert(state, file);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_BatchConvert1GB)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Groups of 4 lines: a quarter of the points written, each also shown in the frame.
void BM_BinImport100MB(benchmark::State& state) {
  RunConversion(state, ImportMode::Bin, "big.txt\r4\r\r", "big.BIN");
}
BENCHMARK(BM_BinImport100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Groups of 1: every line written and shown, the heaviest case of the frame echo.
void BM_BinImport100MBEveryLine(benchmark::State& state) {
  RunConversion(state, ImportMode::Bin, "big.txt\r1\r\r", "big.BIN");
}
BENCHMARK(BM_BinImport100MBEveryLine)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
