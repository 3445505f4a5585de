#pragma once
// Where everything of a plot lies, in device units (pixels for PNG, points for SVG and
// PDF; (0, 0) is the top left corner and pixel (i, j) covers i..i+1, j..j+1): the frames,
// the maps from data to device, the ticks. Worked out before anything is drawn, and the
// same for all three formats, so that a test can say where a count must appear.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/plot_request.h"
#include "plot/ticks.h"

// The length of a major tick mark, in font sizes; the layout leaves room for it.
inline constexpr double kTickLengthInFonts = 0.45;

struct Frame {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// One axis: values lo..hi onto device coordinates from..to (to < from on a vertical axis).
// On a logarithmic axis a value of 0 or less lies at from, the low edge.
struct AxisMap {
  double lo = 0.0, hi = 1.0;
  bool log = false;
  double from = 0.0, to = 1.0;
  double ToDevice(double value) const;
};

// The box of text lines at the top right. Its width comes from the number of characters,
// so that it does not move with the face's metrics; a line drawn wider than that widens it
// to the left.
struct TextBoxGeometry {
  Frame box;
  double fontSize = 0.0, lineHeight = 0.0, pad = 0.0;
};

struct PlotGeometry {
  double fontSize = 16.0;
  // Dense data are drawn by columns this many to a device unit: one a pixel, two a point
  // of a vector file, which may be looked at enlarged.
  double columnsPerUnit = 1.0;
  Frame frame;                          // the plot of the counts
  std::optional<Frame> residualFrame;   // the residual panel under it
  std::optional<Calibration> calibration;
  XRange channels;                      // the plotted channels
  AxisMap x;                            // axis quantity: energy when calibrated, else channel
  AxisMap y, residualY;
  std::vector<Tick> xTicks, yTicks, residualTicks;
  std::optional<TextBoxGeometry> textBox;

  // Device x of a channel (through the calibration, when there is one).
  double DeviceX(double channel) const { return x.ToDevice(calibration ? calibration->Energy(channel) : channel); }
  double DeviceY(double count) const { return y.ToDevice(count); }
  double DeviceResidual(double r) const { return residualY.ToDevice(r); }
};

struct [[nodiscard]] GeometryOutcome {
  PlotGeometry geometry;
  std::string error;  // why the request cannot be plotted; empty when it can
};

// Checks the request and lays the plot out.
GeometryOutcome LayoutPlot(const PlotRequest& request);

// The edges of point i's channel, in x: half-way to its neighbours (a lone point is one
// channel wide).
struct ChannelEdges {
  double low = 0.0, high = 0.0;
};
ChannelEdges EdgesOf(std::span<const double> x, size_t i);
