#pragma once
// What a plot of a spectrum shows: the points and every optional part around them. The
// caller fills one of these (the command line, the viewer) and hands it to RenderPlot.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/points.h"

enum class PlotFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (.png, .svg, .pdf, any letter case);
// nullopt for any other name.
std::optional<PlotFormat> FormatFromPath(std::string_view path);

enum class PlotStyle {
  Steps,  // a histogram: each count a level across its channel
  Points  // a dot at each point
};

// Energy of a channel: offset + slope c + quadratic c^2. It must rise across the plotted
// channels; the x axis then shows energy, and everything else stays in channels.
struct Calibration {
  double offset = 0.0, slope = 1.0, quadratic = 0.0;
  double Energy(double channel) const { return offset + (slope + quadratic * channel) * channel; }
  double Rate(double channel) const { return slope + 2.0 * quadratic * channel; }
};

// Plotted channels first..last (first < last), in the points' own x.
struct XRange {
  double first = 0.0, last = 0.0;
};

// A model drawn over the data: either a function of x, sampled finely across the plot, or
// points already sampled (drawn joined as given). Neither: no curve.
struct ModelCurve {
  std::function<double(double)> function;
  PointSpan<double> samples;
  bool Present() const { return function || samples.size() > 0; }
};

// A mark above the data at channel x, with its label ("1332.5", "Co-60").
struct PeakMark {
  double x = 0.0;
  std::string label;
};

struct PlotRequest {
  PointSpan<double> points;  // ascending x; any number of points but none
  PlotFormat format = PlotFormat::Png;
  int width = 1200, height = 800;  // pixels for PNG, points (1/72 inch) for SVG and PDF
  std::string title;
  std::optional<XRange> xRange;  // default: all points, to the outer edges of their channels
  bool logY = false;             // counts of 0 (or less) then lie on the bottom edge
  PlotStyle style = PlotStyle::Steps;
  bool errorBars = false;  // sqrt(y) above and below each count
  std::optional<Calibration> calibration;
  ModelCurve model;
  // One per point, e.g. (y - f) / sqrt(f): shown in a panel under the plot. Empty: no panel.
  std::span<const double> residuals;
  std::vector<std::string> textBox;  // lines in a box at the top right; empty: no box
  std::vector<PeakMark> peaks;
};

// The axis titles the plot carries.
inline constexpr std::string_view kChannelTitle = "Channel";
inline constexpr std::string_view kEnergyTitle = "Energy (keV)";
inline constexpr std::string_view kCountsTitle = "Counts";
inline constexpr std::string_view kResidualTitle = "Residual";
