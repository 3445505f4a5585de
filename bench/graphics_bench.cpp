// The graphics screen: the drawing primitives (per pixel), a full clear, and the
// presenters' encoding of a typical viewer frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/cell_picture.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/half_blocks.h"
#include "platform/headless.h"
#include "platform/kitty_encoder.h"
#include "platform/sixel_encoder.h"

namespace {

struct Device {
  HeadlessBackend backend;
  Console con{backend};
  Graphics g{con};
};

// What the viewer shows of a 420-point spectrum with its function: bars on the zero line,
// a dotted curve, the axes, the header, the cursor and its readout.
void DrawViewerFrame(Graphics& g) {
  g.ClearDevice();
  g.SetColor(11);
  for (int i = 0; i < 420; ++i) {
    const double peak = 300 * std::exp(-std::pow((i - 210) / 30.0, 2));
    const int x = i * 640 / 420, y = 432 - static_cast<int>(20 + peak + (i * 37 % 11));
    g.Line(x, 432, x, y);
    g.Line(x, y, x + 1, y);
    g.Line(x + 1, y, x + 1, 432);
  }
  g.SetColor(15);
  for (int x = 0; x < 640; x += 2) {
    const int y = 432 - static_cast<int>(20 + 300 * std::exp(-std::pow((x * 420 / 640 - 210) / 30.0, 2)));
    g.Line(x, y, x, y + 1);
  }
  g.SetColor(11);
  g.Line(0, 432, 640, 432);
  g.Line(0, 0, 0, 480);
  g.SetColor(14);
  g.OutTextXY(256, 0, "DEMO.VLM");
  g.SetColor(11);
  g.OutTextXY(448, 0, "zoom X : 100%");
  g.OutTextXY(448, 16, "zoom Y : 100%");
  g.Circle(321, 434, 3);
  g.SetFillStyle(FillStyle::Empty, 0);
  g.Bar(10, 460, 150, 480);
  g.OutTextXY(10, 460, "Channel : 210");
  g.Bar(448, 460, 640, 480);
  g.OutTextXY(448, 460, "Value : 320");
}

int Lit(const Graphics& g) {
  int n = 0;
  for (uint8_t v : g.Screen().Pixels()) n += v != 0;
  return n;
}

// Time per pixel drawn, shown in seconds (so "2.5n" is 2.5 ns).
void PerPixel(benchmark::State& state, int pixels) {
  state.counters["time_per_pixel"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SixelViewerFrame(benchmark::State& state) {
  Device d;
  DrawViewerFrame(d.g);
  SixelEncoder encoder;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string sixel = encoder.Encode(d.g.Screen().View());
    bytes = sixel.size();
    benchmark::DoNotOptimize(sixel.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelViewerFrame)->Unit(benchmark::kMillisecond);

void BM_HalfBlocksViewerFrame(benchmark::State& state) {
  Device d;
  DrawViewerFrame(d.g);
  for (auto _ : state) {
    const auto cells = HalfBlockCells(d.g.Screen().View(), 80, 25);
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(BM_HalfBlocksViewerFrame)->Unit(benchmark::kMicrosecond);

// The picture in braille with its texts over it, for a terminal of columns x rows cells.
void BM_BrailleViewerFrame(benchmark::State& state) {
  Device d;
  DrawViewerFrame(d.g);
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const auto cells = CellPicture(d.g.Screen(), CellForm::Braille, columns, rows);
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(BM_BrailleViewerFrame)->Args({80, 25})->Args({300, 100})->Unit(benchmark::kMicrosecond);

void BM_KittyViewerFrame(benchmark::State& state) {
  Device d;
  DrawViewerFrame(d.g);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string frame = KittyFrame(d.g.Screen().View());
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KittyViewerFrame)->Unit(benchmark::kMillisecond);

void BM_DrawViewerFrame(benchmark::State& state) {
  Device d;
  for (auto _ : state) {
    DrawViewerFrame(d.g);
    benchmark::DoNotOptimize(d.g.Screen().Pixels().data());
  }
}
BENCHMARK(BM_DrawViewerFrame)->Unit(benchmark::kMicrosecond);

void BM_ClearDevice(benchmark::State& state) {
  Device d;
  for (auto _ : state) {
    d.g.ClearDevice();
    benchmark::DoNotOptimize(d.g.Screen().Pixels().data());
  }
}
BENCHMARK(BM_ClearDevice)->Unit(benchmark::kMicrosecond);

// Lines across the screen: 0 horizontal, 1 vertical, 2 diagonal, 3 from far outside.
void BM_Line(benchmark::State& state) {
  Device d;
  struct Ends {
    int x1, y1, x2, y2;
  };
  static constexpr std::array<Ends, 4> kLines{
      {{0, 240, 639, 240}, {320, 0, 320, 479}, {0, 0, 479, 479}, {-32000, -32000, 32000, 32000}}};
  const Ends e = kLines[static_cast<size_t>(state.range(0))];
  d.g.Line(e.x1, e.y1, e.x2, e.y2);
  const int pixels = Lit(d.g);
  for (auto _ : state) {
    d.g.Line(e.x1, e.y1, e.x2, e.y2);
    benchmark::DoNotOptimize(d.g.Screen().Pixels().data());
  }
  PerPixel(state, pixels);
}
BENCHMARK(BM_Line)->DenseRange(0, 3);

void BM_Bar(benchmark::State& state) {
  Device d;
  d.g.SetFillStyle(FillStyle::Solid, 9);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    d.g.Bar(0, 0, w - 1, h - 1);
    benchmark::DoNotOptimize(d.g.Screen().Pixels().data());
  }
  PerPixel(state, w * h);
}
BENCHMARK(BM_Bar)->Args({20, 20})->Args({200, 30})->Args({640, 480});

void BM_Text(benchmark::State& state) {
  Device d;
  const std::string text = "zoom X : 100%  Channel : -1234  Value : 12345";
  d.g.OutTextXY(10, 10, text);
  const int pixels = Lit(d.g);
  // A clear now and then forgets the texts drawn, so their list does not grow without end.
  constexpr int kBatch = 100;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) d.g.OutTextXY(10, 10, text);
    d.g.ClearDevice();
    benchmark::DoNotOptimize(d.g.Screen().Pixels().data());
  }
  PerPixel(state, kBatch * pixels);
  state.counters["pixels"] = pixels;
}
BENCHMARK(BM_Text);

}  // namespace
