// The file panel searches the data folder twice on every key while the File or Convert menu
// is open. With 10,000 files there, one main-loop pass must stay under 5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "files/file_panel.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "program.h"
#include "shell/main_loop.h"

namespace {

constexpr int kFiles = 10000;

// A folder of kFiles empty files, spectraPercent of them spectrum files and the rest text
// files; removed when the benchmark ends. Unless settle is false, it waits until the
// folder's time stamps are old enough for its reading to be used again, as a data folder
// that has been left alone for a few seconds is.
class BenchFolder {
 public:
  BenchFolder(int spectraPercent, bool settle) {
    char tmpl[] = "/tmp/veldmark-bench-XXXXXX";
    path_ = mkdtemp(tmpl);
    const int spectra = kFiles * spectraPercent / 100;
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, i < spectra ? "/S%05d.VLM" : "/D%05d.TXT", i);
      const int fd = open((path_ + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) close(fd);
    }
    if (settle)
      std::this_thread::sleep_for(std::chrono::nanoseconds(dosfs::FolderCache::DefaultSettleNs) +
                                  std::chrono::milliseconds(100));
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Configure(Program& p, const std::string& folder) {
  p.Settings.DataPath = folder;
  p.Settings.FileFilter = "*.*";
  p.Shell.CurrentMenu = 1;
}

// One search that reads the folder, as Load and Save do: the floor of an unsettled pass.
void BM_FindFilesFresh(benchmark::State& state) {
  BenchFolder folder(50, false);
  const std::string pattern = folder.path() + "\\*.*";
  for (auto _ : state) benchmark::DoNotOptimize(dosfs::FindFiles(pattern).names.size());
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_FindFilesFresh)->Unit(benchmark::kMillisecond);

// Arguments: the share of spectrum files in percent (100 is the worst case, where both
// listings match every file) and whether the folder has settled.
void BM_DrawFilePanel(benchmark::State& state) {
  BenchFolder folder(static_cast<int>(state.range(0)), state.range(1) != 0);
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  Configure(p, folder.path());
  for (auto _ : state) {
    DrawFilePanel(p);
    benchmark::DoNotOptimize(con.At(60, 25));
  }
}
BENCHMARK(BM_DrawFilePanel)->Args({50, 1})->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);

// Whole main-loop passes with the File menu open: clear, draw, read a key byte, move the
// highlight. Down arrives as a zero byte and its scan code, a pass each.
void BM_MainLoopPassFileMenu(benchmark::State& state) {
  BenchFolder folder(static_cast<int>(state.range(0)), state.range(1) != 0);
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  Configure(p, folder.path());
  constexpr int kPasses = 64;
  std::string keys;
  for (int i = 0; i < kPasses / 2; ++i) keys += std::string("\0P", 2);
  for (auto _ : state) {
    state.PauseTiming();
    backend.AppendKeys(keys);
    state.ResumeTiming();
    for (int i = 0; i < kPasses; ++i) MainLoopPass(p);
    benchmark::DoNotOptimize(con.At(60, 25));
  }
  state.counters["per_pass"] = benchmark::Counter(static_cast<double>(state.iterations() * kPasses),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MainLoopPassFileMenu)->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);

}  // namespace
