// The plot of a detector's 16,384 channels, whole, in each format: with the counts alone
// and as a report figure (model curve, error bars, residual panel, text box, peak marks).
// Each iteration lays out, draws and encodes the complete file in memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "plot/plot.h"
#include "plot/screen_picture.h"

namespace {

constexpr int kChannels = 16384;

// A constant 40 under two Gaussians, at channels 6000 (height 3000, width 30) and 11500 (height
// 900, width 45). It stays at 40 or above, which the Poisson mean and the division by its root
// below rely on.
double Model(double c) {
  return 40 + 3000 * std::exp(-0.5 * std::pow((c - 6000) / 30, 2)) + 900 * std::exp(-0.5 * std::pow((c - 11500) / 45, 2));
}

struct Spectrum {
  std::vector<double> x, y, residuals;
  Spectrum() {
    std::mt19937 rng(7);
    for (int c = 0; c < kChannels; ++c) {
      const double f = Model(c);
      x.push_back(c);
      // The mean changes with the channel, so each draw takes a new distribution; the generator
      // carries on, and its fixed seed repeats the same counts.
      y.push_back(static_cast<double>(std::poisson_distribution<int>(f)(rng)));
      // Deviation in units of the expected Poisson spread: 46 counts where 40 are expected give 6
      // / 6.32, about 0.95.
      residuals.push_back((y.back() - f) / std::sqrt(f));
    }
  }
};

// Built on the first call and shared by the plot runs after it, so the formats draw identical
// counts.
const Spectrum& Data() {
  static const Spectrum s;
  return s;
}

void Plot(benchmark::State& state, PlotFormat format, bool report, bool log) {
  const Spectrum& s = Data();
  // Filled once ahead of the timed loop, so its setup is not measured.
  PlotRequest r;
  r.points = {s.x, s.y};
  r.format = format;
  r.logY = log;
  if (report) {
    r.title = "16384 channels";
    r.model.function = Model;
    r.errorBars = true;
    r.residuals = s.residuals;
    r.textBox = {"X\u00b2 reduced = 1.01", "n - k = 16378"};
    r.peaks = {{6000, "6000.0"}, {11500, "11500.0"}};
    r.calibration = Calibration{0.2, 0.1, 0};
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const PlotBytes file = RenderPlot(r);
    // A failed rendering is reported as an error, not as a fast time.
    if (!file.Ok()) state.SkipWithError(file.error.c_str());
    bytes = file.bytes.size();
    benchmark::DoNotOptimize(file.bytes.data());
  }
  state.counters["file_kB"] = static_cast<double>(bytes) / 1000.0;
}

void ScreenPicture(benchmark::State& state) {
  std::vector<uint8_t> pixels(kScreenPictureWidth * kScreenPictureHeight);
  // Runs of seven equal pixels with values 0..15, one step further every 640 pixels: pixel 640
  // gets (91 + 1) % 16 = 12.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 7 + i / 640) % 16);
  for (auto _ : state) {
    const PlotBytes png = EnlargedScreenPng(pixels);
    benchmark::DoNotOptimize(png.bytes.data());
  }
}

}  // namespace

// The two flags are report, then log.
BENCHMARK_CAPTURE(Plot, png_counts, PlotFormat::Png, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plot, png_counts_log, PlotFormat::Png, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plot, png_report, PlotFormat::Png, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plot, svg_counts, PlotFormat::Svg, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plot, svg_report, PlotFormat::Svg, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plot, pdf_counts, PlotFormat::Pdf, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plot, pdf_report, PlotFormat::Pdf, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenPicture)->Unit(benchmark::kMillisecond);
