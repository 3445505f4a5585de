// The parts drawn over the counts, found in the PNG where the layout puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture.h"
#include "plot/plot.h"

namespace {

// At the channels checked below, 5, 40 and 93, this gives 215, 320 and 479. Its lowest value, 200
// at channel 0, is far above the counts of 0 and 50, so a hit on the model's curve is not mixed up
// with the data.
double Line(double c) { return 200 + 3 * c; }

// The colour tests compare channels instead of asking for one exact colour, so a pixel blended
// with its background still passes while enough of the tint is left. Greys and white, with equal
// channels, fail all three.
bool Reddish(uint32_t c) { return Picture::Red(c) - Picture::Blue(c) > 60; }
// The upper limit on red shuts out white, the lower one a strong blue with little red in it.
bool LightBlue(uint32_t c) { return Picture::Red(c) > 90 && Picture::Red(c) < 190 && Picture::Blue(c) > 180; }
// Green has to lead both other channels, so yellow and cyan fail as well.
bool Greenish(uint32_t c) { return Picture::Green(c) - Picture::Red(c) > 40 && Picture::Green(c) - Picture::Blue(c) > 40; }

// Cuts the position down to whole pixels and looks at the 3 x 3 block around it, which forgives a
// rounding difference of one pixel. EXPECT_FALSE on it therefore claims that none of the nine
// pixels matches.
template <typename Test>
bool Near(const Picture& p, double x, double y, Test test) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (test(p.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy))) return true;
    }
  }
  return false;
}

struct Drawn {
  PlotGeometry geometry;
  Picture picture;
};

// Lays out and renders the same request, so that the geometry of the first call tells where to
// look in the picture of the second. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value; after a failure the test still runs on.
Drawn Draw(const PlotRequest& r) {
  const GeometryOutcome layout = LayoutPlot(r);
  EXPECT_EQ(layout.error, "");
  const PlotBytes file = RenderPlot(r);
  EXPECT_TRUE(file.Ok()) << file.error;
  return {layout.geometry, ReadPng(file.bytes)};
}

TEST(PlotParts, ModelFromAFunctionOrFromSamplesRunsThroughItsValues) {
  std::vector<double> x, y, sx, sy;
  for (int c = 0; c < 100; ++c) {
    x.push_back(c);
    y.push_back(c % 2 ? 0 : 50);
    sx.push_back(c);
    sy.push_back(Line(c));
  }
  // Both ways to give the model must pass the same checks, as the samples are taken from the same
  // function.
  for (bool sampled : {false, true}) {
    PlotRequest r;
    r.points = {x, y};
    if (sampled) {
      r.model.samples = {sx, sy};
    } else {
      r.model.function = Line;
    }
    const Drawn d = Draw(r);
    for (double c : {5.0, 40.0, 93.0}) {
      EXPECT_TRUE(Near(d.picture, d.geometry.DeviceX(c), d.geometry.DeviceY(Line(c)), Reddish))
          << (sampled ? "samples" : "function") << " at " << c;
      // Rows grow downwards, so this looks 5 to 7 pixels below the curve: a filled area or a thick
      // band would fail here.
      EXPECT_FALSE(Near(d.picture, d.geometry.DeviceX(c), d.geometry.DeviceY(Line(c)) + 6, Reddish));
    }
  }
}

// An axis that followed the tail down to 1e-200 would span over 200 decades and flatten the
// counts, so the bottom has to come from the counts alone.
TEST(PlotParts, AModelsTailsRaiseNoLogAxisDownwardsButItsPeakRaisesItsTop) {
  std::vector<double> x, y(1000, 5.0);
  for (int c = 0; c < 1000; ++c) x.push_back(c);
  PlotRequest r;
  r.points = {x, y};
  r.logY = true;
  // 1e-200 far out; 4000 at channel 500.3, so narrow that samples 2 channels apart would
  // see a third of it at most (at 500.0).
  r.model.function = [](double c) { return 4000 * std::exp(-0.5 * std::pow((c - 500.3) / 0.2, 2)) + 1e-200; };
  // The axis limits are settled by the layout, so nothing is rendered here.
  const GeometryOutcome layout = LayoutPlot(r);
  ASSERT_EQ(layout.error, "");
  // Counts of 5 give 2.5 at the bottom, the peak (seen within 0.06 channels: over 3800) with
  // 10 % room over 4180 at the top: 2 .. 5000 spans 3.4 decades, so whole decades 1 .. 10^4.
  EXPECT_DOUBLE_EQ(layout.geometry.y.lo, 1);
  EXPECT_DOUBLE_EQ(layout.geometry.y.hi, 1e4);
}

TEST(PlotParts, ErrorBarsReachTheSquareRootOfTheCountEitherSide) {
  std::vector<double> x, y(50, 0.0);
  for (int c = 0; c < 50; ++c) x.push_back(c);
  y[25] = 400;  // 20 either side
  PlotRequest r;
  r.points = {x, y};
  r.errorBars = true;
  const Drawn d = Draw(r);
  const double bar = d.geometry.DeviceX(25);
  // The bar runs from 380 to 420. These two points lie 2 counts inside its ends, which shows that
  // it nearly reaches them; the two below lie 3 to 5 pixels outside, which shows that it stops.
  EXPECT_TRUE(Near(d.picture, bar, d.geometry.DeviceY(418), LightBlue));
  EXPECT_TRUE(Near(d.picture, bar, d.geometry.DeviceY(382), LightBlue));
  EXPECT_FALSE(Near(d.picture, bar, d.geometry.DeviceY(420) - 4, LightBlue));
  EXPECT_FALSE(Near(d.picture, bar, d.geometry.DeviceY(380) + 4, LightBlue));
}

TEST(PlotParts, PeakMarkStandsAboveItsCountAndTheYAxisMakesRoomForIt) {
  std::vector<double> x, y(50, 10.0);
  for (int c = 0; c < 50; ++c) x.push_back(c);
  y[20] = 1000;
  PlotRequest r;
  r.points = {x, y};
  r.peaks = {{20, "Cs"}};
  const Drawn d = Draw(r);
  // 1000 + 15 % headroom = 1150, rounded out to the next tick.
  EXPECT_GE(d.geometry.y.hi, 1150);
  const double top = d.geometry.DeviceY(1000);
  // A smaller row is higher up: the mark is sought one font size above the count, and must be
  // absent half a font size below it.
  EXPECT_TRUE(Near(d.picture, d.geometry.DeviceX(20), top - 1.0 * d.geometry.fontSize, Greenish));
  EXPECT_FALSE(Near(d.picture, d.geometry.DeviceX(20), top + 0.5 * d.geometry.fontSize, Greenish));
}

TEST(PlotParts, ResidualPanelSitsUnderThePlotWithASymmetricAxis) {
  std::vector<double> x, y, res;
  for (int c = 0; c < 40; ++c) {
    x.push_back(c);
    y.push_back(100);
    // The largest deviation is negative, so the upper limit of at least 2.6 checked below can only
    // come from mirroring the lower one.
    res.push_back(c == 10 ? -2.6 : 0.5);
  }
  PlotRequest r;
  r.points = {x, y};
  r.residuals = res;
  const Drawn d = Draw(r);
  // ASSERT, because the frame is dereferenced in the next lines.
  ASSERT_TRUE(d.geometry.residualFrame);
  EXPECT_GT(d.geometry.residualFrame->top, d.geometry.frame.bottom);
  // With the same left edge DeviceX serves both panels, as the pixel checks below rely on.
  EXPECT_EQ(d.geometry.residualFrame->left, d.geometry.frame.left);
  EXPECT_EQ(d.geometry.residualY.lo, -d.geometry.residualY.hi);
  EXPECT_GE(d.geometry.residualY.hi, 2.6);
  const auto counts = [](uint32_t c) { return Picture::Blue(c) - Picture::Red(c) > 50; };
  EXPECT_TRUE(Near(d.picture, d.geometry.DeviceX(10), d.geometry.DeviceResidual(-2.6), counts));
  EXPECT_TRUE(Near(d.picture, d.geometry.DeviceX(11), d.geometry.DeviceResidual(0.5), counts));
}

TEST(PlotParts, ResidualsThatAreNoNumberLeaveTheirColumnsEmptyAlsoWhenDense) {
  std::vector<double> x, y, res;
  for (int c = 0; c < 4000; ++c) {
    x.push_back(c);
    y.push_back(100);
    // The gap of 100 channels in 4000 is at most about 15 pixels wide in a picture of 600, so the
    // checks at its middle, channel 2050, stay clear of its edges.
    res.push_back(c >= 2000 && c < 2100 ? std::nan("") : 0.5);
  }
  PlotRequest r;
  r.points = {x, y};
  r.residuals = res;
  r.width = 600;
  r.height = 400;
  const Drawn d = Draw(r);
  const auto counts = [](uint32_t c) { return Picture::Blue(c) - Picture::Red(c) > 50; };
  const PlotGeometry& g = d.geometry;
  EXPECT_TRUE(Near(d.picture, g.DeviceX(1000), g.DeviceResidual(0.5), counts));
  EXPECT_FALSE(Near(d.picture, g.DeviceX(2050), g.DeviceResidual(0.5), counts));
  // The other residuals are all 0.5, so this place below zero would be lit only if the gap were
  // filled.
  EXPECT_FALSE(Near(d.picture, g.DeviceX(2050), g.DeviceResidual(-0.4), counts));
  // Nor does a column where numbers and none meet reach beyond its numbers.
  int above = 0;
  // No residual exceeds 0.5, so a bar that reaches 0.8 is drawn too tall.
  const int row = static_cast<int>(g.DeviceResidual(0.8));
  for (int px = static_cast<int>(g.frame.left) + 2; px < static_cast<int>(g.frame.right) - 2; ++px) {
    above += counts(d.picture.At(px, row));
  }
  EXPECT_EQ(above, 0);
}

}  // namespace
