/*
 * Turns a plot request into frames, axis maps and ticks in device units, or into an error
 * sentence. LayoutPlot drives the helpers, and they pass results through one PlotGeometry, so the
 * order matters: the channel range comes first, then the frames' tops and bottoms, then the y
 * ticks, whose label widths settle the left edge, and last the x axis and the text box. The
 * helpers index the points freely because RequestFault has already ruled out an empty or uneven
 * list.
 */
#include "plot/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "plot/request_check.h"

namespace {

// Room in font sizes: the plot scales its type with its size and everything else with it.
constexpr double kDigitWidth = 0.64;  // a digit of the sans-serif face, in font sizes

// Starts inverted, at +infinity..-infinity, so that the first finite value sets both ends and lo >
// hi means nothing was added.
struct Extent {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  double lowestPositive = std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    if (v > 0) lowestPositive = std::min(lowestPositive, v);
  }
  // A value that may raise the top but not set the lowest positive one: a model's tails
  // fall towards 0 without end and would stretch a log axis down by hundreds of decades.
  void AddTop(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Empty() const { return lo > hi; }
};

double Snap(double device) { return std::floor(device) + 0.5; }  // a 1-pixel line fills one pixel

// Without a range of its own the plot runs to the outer channel edges: points at 10, 11, 12 give
// 9.5..12.5.
XRange ChannelsOf(const PlotRequest& r) {
  if (r.xRange) return *r.xRange;
  return {EdgesOf(r.points.x, 0).low, EdgesOf(r.points.x, r.points.size() - 1).high};
}

bool Overlaps(ChannelEdges e, XRange range) { return e.high >= range.first && e.low <= range.last; }

// Every value the y axis must hold: the counts in range, their error bars, the model.
Extent CountExtent(const PlotRequest& r, XRange range) {
  Extent e;
  const auto& p = r.points;
  for (size_t i = 0; i < p.size(); ++i) {
    if (!Overlaps(EdgesOf(p.x, i), range)) continue;
    e.Add(p.y[i]);
    // Clamping at 0 keeps the square root of a negative count from giving NaN.
    if (r.errorBars) e.Add(p.y[i] + std::sqrt(std::max(p.y[i], 0.0)));
  }
  if (r.model.function) {
    // As finely as the curve is drawn on a plot of some 2000 device units, so that a
    // narrow peak of the model is not missed.
    constexpr int kSamples = 4096;
    for (int k = 0; k <= kSamples; ++k) {
      e.AddTop(r.model.function(range.first + (range.last - range.first) * k / kSamples));
    }
  } else {
    for (size_t i = 0; i < r.model.samples.size(); ++i) {
      if (r.model.samples.x[i] >= range.first && r.model.samples.x[i] <= range.last) e.AddTop(r.model.samples.y[i]);
    }
  }
  return e;
}

int Intervals(double length, double perInterval) { return std::max(2, static_cast<int>(length / perInterval)); }

size_t WidestLabel(const std::vector<Tick>& ticks) {
  size_t widest = 1;
  for (const Tick& t : ticks) widest = std::max(widest, t.label.size());
  return widest;
}

void LayOutLinearY(PlotGeometry& g, Extent e, bool headroom, int intervals) {
  // A linear axis always includes 0. With all counts at 0 both ends meet, and hi becomes 1 so that
  // the step is not 0. Counts up to 100 without peaks give 105, then with 9 intervals a step of 20
  // and an axis of 0..120.
  double lo = e.Empty() ? 0.0 : std::min(0.0, e.lo), hi = e.Empty() ? 1.0 : std::max(0.0, e.hi);
  if (hi <= lo) hi = lo + 1.0;
  hi += (headroom ? 0.15 : 0.05) * (hi - lo);
  const double step = LinearStep(lo, hi, intervals);
  const AxisSpan span = RoundOutward(lo, hi, step);
  g.y = {span.lo, span.hi, false, g.frame.bottom, g.frame.top};
  g.yTicks = LinearTicks(span.lo, span.hi, step);
}

void LayOutLogY(PlotGeometry& g, Extent e, bool headroom, int intervals) {
  // Without a positive count the axis starts at 1, as if the lowest count were 2.
  const double lo = std::isfinite(e.lowestPositive) ? 0.5 * e.lowestPositive : 1.0;
  // Headroom is a factor here, not a sum, because equal factors are equal distances on a log axis.
  const double hi = e.Empty() ? lo : std::max(lo, (headroom ? 3.0 : 1.1) * e.hi);
  AxisSpan span = LogSpan(lo, hi);
  // With no positive count, a model rising above 1 can still set the top; otherwise the axis is
  // the single decade 1..10.
  if (!std::isfinite(e.lowestPositive) && !(e.hi > 1.0)) span = {1.0, 10.0};
  g.y = {span.lo, span.hi, true, g.frame.bottom, g.frame.top};
  g.yTicks = LogTicks(span.lo, span.hi, intervals);
}

void LayOutResiduals(PlotGeometry& g, const PlotRequest& r, int intervals) {
  double largest = 0.0;
  for (size_t i = 0; i < r.residuals.size(); ++i) {
    if (std::isfinite(r.residuals[i]) && Overlaps(EdgesOf(r.points.x, i), g.channels)) {
      largest = std::max(largest, std::fabs(r.residuals[i]));
    }
  }
  if (largest == 0.0) largest = 1.0;
  // The panel is symmetric about 0: a largest residual of 2 with 4 intervals gives 1.05 per
  // interval, a step of 2 and an axis of -4..4.
  const double step = LinearStep(-largest * 1.05, largest * 1.05, intervals);
  const double end = RoundOutward(0.0, largest * 1.05, step).hi;
  g.residualY = {-end, end, false, g.residualFrame->bottom, g.residualFrame->top};
  g.residualTicks = LinearTicks(-end, end, step);
}

size_t Characters(std::string_view utf8) {
  // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts each character once.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TextBoxGeometry LayOutTextBox(const PlotGeometry& g, std::span<const std::string> lines) {
  TextBoxGeometry t;
  t.fontSize = 0.85 * g.fontSize;
  t.lineHeight = 1.35 * t.fontSize;
  t.pad = 0.6 * t.fontSize;
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Characters(line));
  const double width = 0.6 * t.fontSize * static_cast<double>(widest) + 2 * t.pad;
  t.box.right = g.frame.right - 0.6 * g.fontSize;
  t.box.left = t.box.right - width;
  t.box.top = g.frame.top + 0.6 * g.fontSize;
  t.box.bottom = t.box.top + t.lineHeight * static_cast<double>(lines.size()) + t.pad;
  return t;
}

}  // namespace

double AxisMap::ToDevice(double value) const {
  if (log) {
    if (value <= 0.0) return from;
    // The same formula serves both directions, since to - from is negative on a vertical axis: on
    // 1..1000 from 700 to 100, the value 10 lies at 500.
    return from + (to - from) * (std::log10(value) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  }
  return from + (to - from) * (value - lo) / (hi - lo);
}

ChannelEdges EdgesOf(std::span<const double> x, size_t i) {
  const size_t n = x.size();
  if (n == 1) return {x[0] - 0.5, x[0] + 0.5};
  // An end point has one neighbour and borrows that gap for its outer side: x of 10, 12, 16 gives
  // 9..11, 11..14 and 14..18.
  const double below = i > 0 ? 0.5 * (x[i] - x[i - 1]) : 0.5 * (x[1] - x[0]);
  const double above = i + 1 < n ? 0.5 * (x[i + 1] - x[i]) : 0.5 * (x[n - 1] - x[n - 2]);
  return {x[i] - below, x[i] + above};
}

GeometryOutcome LayoutPlot(const PlotRequest& r) {
  GeometryOutcome out;
  out.error = RequestFault(r);
  if (!out.error.empty()) return out;
  PlotGeometry& g = out.geometry;
  g.calibration = r.calibration;
  g.channels = ChannelsOf(r);
  if (g.channels.last <= g.channels.first) g.channels.last = g.channels.first + 1.0;  // all points on one x
  // Rate is linear in the channel, so a positive rate at both ends is positive between them too.
  // The negated form also refuses NaN.
  if (r.calibration && !(r.calibration->Rate(g.channels.first) > 0 && r.calibration->Rate(g.channels.last) > 0)) {
    out.error = "the calibration must give a rising energy across the plotted channels";
    return out;
  }

  const double fs = std::clamp(std::min(r.width, r.height) / 50.0, 7.0, 48.0);
  g.fontSize = fs;
  g.columnsPerUnit = r.format == PlotFormat::Png ? 1.0 : 2.0;
  const double top = r.title.empty() ? fs : 2.6 * fs;
  const double bottom = r.height - (kTickLengthInFonts + 1.6 + 1.8 + 0.4) * fs;
  const double gap = 0.8 * fs;
  // The panel takes 28% of the height left after the gap: at 800 high without a title that is 0.28
  // x 703.2, about 197 units.
  const double residualHeight = r.residuals.empty() ? 0.0 : 0.28 * (bottom - top - gap);
  g.frame.top = Snap(top);
  g.frame.bottom = Snap(r.residuals.empty() ? bottom : bottom - residualHeight - gap);
  const bool headroom = !r.peaks.empty();
  const Extent counts = CountExtent(r, g.channels);
  const int yIntervals = Intervals(g.frame.Height(), 4.5 * fs);
  if (r.logY) {
    LayOutLogY(g, counts, headroom, yIntervals);
  } else {
    LayOutLinearY(g, counts, headroom, yIntervals);
  }

  // The left edge has to wait for the labels of both panels, because they share it and one x map
  // serves both.
  size_t widest = WidestLabel(g.yTicks);
  if (!r.residuals.empty()) {
    g.residualFrame = Frame{0.0, Snap(bottom - residualHeight), 0.0, Snap(bottom)};
    LayOutResiduals(g, r, Intervals(g.residualFrame->Height(), 3.0 * fs));
    widest = std::max(widest, WidestLabel(g.residualTicks));
  }
  g.frame.left = Snap((1.8 + kDigitWidth * static_cast<double>(widest) + 0.4 + kTickLengthInFonts) * fs);
  g.frame.right = Snap(r.width - 2.0 * fs);
  if (g.residualFrame) {
    g.residualFrame->left = g.frame.left;
    g.residualFrame->right = g.frame.right;
  }

  const double xLo = r.calibration ? r.calibration->Energy(g.channels.first) : g.channels.first;
  const double xHi = r.calibration ? r.calibration->Energy(g.channels.last) : g.channels.last;
  g.x = {xLo, xHi, false, g.frame.left, g.frame.right};
  // The x ends are not rounded outward, so the data fill the frame and the ticks fall wherever
  // multiples of the step lie inside.
  g.xTicks = LinearTicks(xLo, xHi, LinearStep(xLo, xHi, Intervals(g.frame.Width(), 7.0 * fs)));
  if (!r.textBox.empty()) g.textBox = LayOutTextBox(g, r.textBox);
  return out;
}
