// Where a count appears in the PNG, read against the ticks drawn on its axes: the tick
// marks are found in the picture, their labels' values placed on them, and the count's
// channel and height interpolated between the outer two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "picture.h"
#include "plot/plot.h"

namespace {

// The tick marks crossed by a line of pixels (darkness by position): the centre of each
// run of dark pixels, in device units.
std::vector<double> Marks(const std::vector<int>& darkness) {
  std::vector<double> marks;
  double weight = 0, sum = 0;
  for (size_t i = 0; i <= darkness.size(); ++i) {
    const int d = i < darkness.size() ? darkness[i] : 0;
    if (d > 60) {
      weight += d;
      sum += d * (static_cast<double>(i) + 0.5);
    } else if (weight > 0) {
      marks.push_back(sum / weight);
      weight = sum = 0;
    }
  }
  return marks;
}

// Within the frame's width (from .. to): a label beside it would count as a mark.
std::vector<double> MarksAlongRow(const Picture& p, int row, int from, int to) {
  std::vector<int> darkness(static_cast<size_t>(from), 0);
  for (int x = from; x <= to; ++x) darkness.push_back(Picture::Darkness(p.At(x, row)));
  return Marks(darkness);
}

// Bottom up, as the values of a vertical axis rise.
std::vector<double> MarksUpColumn(const Picture& p, int column, int from, int to) {
  std::vector<int> darkness(static_cast<size_t>(from), 0);
  for (int y = from; y <= to; ++y) darkness.push_back(Picture::Darkness(p.At(column, y)));
  std::vector<double> marks = Marks(darkness);
  std::reverse(marks.begin(), marks.end());
  return marks;
}

// value -> device by the outer two ticks of an axis (in log10 on a log axis).
struct TickScale {
  double v0 = 0, d0 = 0, v1 = 1, d1 = 1;
  bool log = false;
  double Device(double v) const {
    const auto t = [&](double u) { return log ? std::log10(u) : u; };
    return d0 + (d1 - d0) * (t(v) - t(v0)) / (t(v1) - t(v0));
  }
};

// The marks found, paired in order with the values of the labelled ticks.
TickScale ScaleFrom(const std::vector<double>& marks, const std::vector<Tick>& ticks, bool log) {
  std::vector<double> values;
  for (const Tick& t : ticks) {
    if (t.major) values.push_back(t.value);
  }
  EXPECT_EQ(marks.size(), values.size());
  if (marks.size() != values.size() || marks.size() < 2) return {};
  return {values.front(), marks.front(), values.back(), marks.back(), log};
}

bool LooksLikeCounts(uint32_t c) { return Picture::Blue(c) - Picture::Red(c) > 50; }

bool CountsNear(const Picture& p, double x, double y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
      if (px >= 0 && py >= 0 && px < p.width && py < p.height && LooksLikeCounts(p.At(px, py))) return true;
    }
  }
  return false;
}

struct Mark {
  double channel, count;
};

struct Scene {
  const char* name;
  bool log = false;
  PlotStyle style = PlotStyle::Steps;
  std::optional<Calibration> calibration;
  std::optional<XRange> range;
  std::vector<Mark> marks;  // every other channel holds 0
  int channels = 100;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class CountPosition : public ::testing::TestWithParam<Scene> {};

TEST_P(CountPosition, IsWhereTheTicksSayWithinAPixel) {
  const Scene& scene = GetParam();
  std::vector<double> x, y(static_cast<size_t>(scene.channels), 0.0);
  for (int c = 0; c < scene.channels; ++c) x.push_back(c);
  for (const Mark& m : scene.marks) y[static_cast<size_t>(m.channel)] = m.count;
  PlotRequest r;
  r.points = {x, y};
  r.logY = scene.log;
  r.style = scene.style;
  r.calibration = scene.calibration;
  r.xRange = scene.range;
  const GeometryOutcome layout = LayoutPlot(r);
  ASSERT_EQ(layout.error, "");
  const PlotGeometry& g = layout.geometry;
  const PlotBytes file = RenderPlot(r);
  ASSERT_TRUE(file.Ok()) << file.error;
  const Picture p = ReadPng(file.bytes);

  // Just outside the frame, where only the (major) tick marks reach.
  const auto below = static_cast<int>(g.frame.bottom) + 3, leftOf = static_cast<int>(g.frame.left) - 5;
  const auto left = static_cast<int>(g.frame.left) - 1, right = static_cast<int>(g.frame.right) + 1;
  const auto top = static_cast<int>(g.frame.top) - 1, bottom = static_cast<int>(g.frame.bottom) + 1;
  const TickScale xs = ScaleFrom(MarksAlongRow(p, below, left, right), g.xTicks, false);
  const TickScale ys = ScaleFrom(MarksUpColumn(p, leftOf, top, bottom), g.yTicks, scene.log);

  for (const Mark& m : scene.marks) {
    const double axisX = scene.calibration ? scene.calibration->Energy(m.channel) : m.channel;
    const double ex = xs.Device(axisX);
    const double ey = scene.log && m.count <= 0 ? g.frame.bottom : ys.Device(m.count);
    EXPECT_NEAR(g.DeviceX(m.channel), ex, 1.0) << scene.name << " channel " << m.channel;
    EXPECT_NEAR(g.DeviceY(m.count), ey, 1.0) << scene.name << " count " << m.count;
    EXPECT_TRUE(CountsNear(p, ex, ey)) << scene.name << " channel " << m.channel << " count " << m.count << " at "
                                       << ex << ", " << ey;
    // And not a level some pixels off it.
    EXPECT_FALSE(CountsNear(p, ex, ey - 4)) << scene.name << " channel " << m.channel << " above";
  }
}

// Counts near both ends of both axes; channels 2 apart so that each level stands alone.
const std::vector<Mark> kEnds = {{1, 950}, {3, 20}, {96, 20}, {98, 950}};

INSTANTIATE_TEST_SUITE_P(
    Plot, CountPosition,
    ::testing::Values(Scene{"linear", false, PlotStyle::Steps, {}, {}, kEnds},
                      Scene{"log", true, PlotStyle::Steps, {}, {}, {{1, 950}, {3, 1}, {50, 0}, {96, 2}, {98, 950}}},
                      Scene{"points, calibrated", false, PlotStyle::Points, Calibration{5, 2, 0.004}, {}, kEnds},
                      Scene{"x range", false, PlotStyle::Steps, {}, XRange{10, 60}, {{11, 950}, {13, 20}, {57, 20}, {59, 950}}},
                      // Many channels to a pixel: drawn by columns, a lone count still shows.
                      Scene{"dense", false, PlotStyle::Steps, {}, {}, {{1, 950}, {300, 20}, {16000, 20}, {16382, 950}}, 16384}),
    [](const ::testing::TestParamInfo<Scene>& info) { return "Scene" + std::to_string(info.index); });

}  // namespace
