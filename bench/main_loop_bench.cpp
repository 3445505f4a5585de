// One pass of the main loop: clear, draw the whole main screen, read one key, move the
// highlight, on the headless backend (whose presenting is the grid itself).
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "program.h"
#include "shell/main_loop.h"

namespace {

void BM_MainLoopPass(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  p.Shell.CurrentMenu = 5;  // the tallest pull-down
  const std::string downs(2 * 4096, '\0');
  std::string keys;
  for (size_t i = 0; i < downs.size(); i += 2) keys += std::string("\0P", 2);
  for (auto _ : state) {
    state.PauseTiming();
    backend.AppendKeys(keys);
    state.ResumeTiming();
    for (int i = 0; i < 8192; ++i) MainLoopPass(p);
    benchmark::DoNotOptimize(con.At(1, 1));
  }
  state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_MainLoopPass)->Unit(benchmark::kMillisecond);

void BM_DrawMainScreen(benchmark::State& state) {
  HeadlessBackend backend;
  Console con(backend);
  Program p(con);
  p.Shell.CurrentMenu = 5;
  for (auto _ : state) {
    DrawMainScreen(p);
    benchmark::DoNotOptimize(con.At(1, 1));
  }
}
BENCHMARK(BM_DrawMainScreen);

}  // namespace
