// The graph viewer: one pass (clear, points, dotted curve of a five-term function, axes,
// header, cursor and readout) into the framebuffer, and the same pass followed by the sixel
// encoding the terminal sends for every key.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/sixel_encoder.h"
#include "program.h"
#include "viewer/view_picture.h"
#include "viewer/viewer.h"

namespace {

struct Viewer {
  explicit Viewer(bool bars) {
    SpectrumData& d = p.Spectrum;
    d.PointCount = MaxPoints;
    for (int i = 1; i <= MaxPoints; ++i) {
      const double peaks =
          300 * std::exp(-std::pow((i - 150) / 20.0, 2)) + 180 * std::exp(-std::pow((i - 290) / 12.0, 2));
      d.XData[i] = static_cast<int16_t>(i);
      d.YData[i] = static_cast<int16_t>(20 + peaks + (i * 37 % 11));
    }
    // Two Gaussians, a linear and a constant background and a small ripple: five terms, the
    // most a selection holds.
    ModelState& m = p.Model;
    m.FunctionSelection = "6+6+3+2+7";
    m.FunctionSelection.resize(SelectionSize, ' ');
    m.SelectionLength = 9;
    const double parameters[] = {300, 150, 20, 180, 290, 12, 0.01, 0, 20, 2, 0.3, 0};
    for (int k = 0; k < 12; ++k) m.ParameterTable[k + 1] = parameters[k];
    SettingsState& s = p.Settings;
    s.ZoomX = 1.5;  // 420 channels across 630 pixels
    s.ZoomY = 1.0;
    s.FunctionShown = s.AxisOn = true;
    s.SwitchGraph = bars;
    s.ZoomXText = "150";
    s.ZoomYText = "100";
    p.CurrentName = "BENCH.VLM";
    StartView(p);
    p.Viewer.ViewLeftChannel = -20;  // the channel axis on the screen too
  }

  void Pass() {
    p.gfx.ClearDevice();
    DrawViewerPicture(p);
  }

  HeadlessBackend backend;
  Console con{backend};
  Program p{con};
};

void BM_ViewerPass(benchmark::State& state) {
  Viewer v(state.range(0) != 0);
  for (auto _ : state) {
    v.Pass();
    benchmark::DoNotOptimize(v.p.gfx.Screen().Version());
  }
  state.SetLabel(state.range(0) ? "bars" : "dots");
}
BENCHMARK(BM_ViewerPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a key costs on a sixel terminal: the pass, then the picture encoded at the screen's
// own size (0 x 0: no scaling) or fitted into an xterm window of 80 x 25 cells of 7 x 14.
void BM_ViewerKeyWithSixel(benchmark::State& state) {
  Viewer v(true);
  SixelEncoder encoder;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  size_t bytes = 0;
  for (auto _ : state) {
    v.Pass();
    const std::string sixel = encoder.EncodeScreen(v.p.gfx.Screen(), width, height);
    bytes = sixel.size();
    benchmark::DoNotOptimize(sixel.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ViewerKeyWithSixel)->Args({0, 0})->Args({560, 336})->Unit(benchmark::kMillisecond);

}  // namespace
