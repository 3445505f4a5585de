// The data and what is drawn with them: the counts, their error bars, the model curve and
// the residuals, each clipped to its frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "plot/columns.h"
#include "plot/drawing.h"

namespace {

// The points whose channels reach into the plotted range: [first, last).
struct IndexRange {
  size_t first = 0, last = 0;
};

IndexRange VisiblePoints(std::span<const double> x, XRange channels) {
  IndexRange v;
  v.first = static_cast<size_t>(std::lower_bound(x.begin(), x.end(), channels.first) - x.begin());
  v.last = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), channels.last) - x.begin());
  // The neighbours outside still show the part of their channel that reaches in.
  if (v.first > 0) --v.first;
  if (v.last < x.size()) ++v.last;
  return v;
}

// A device coordinate that cairo's fixed-point coordinates can hold: far outside the frame, where
// only a neighbour beyond the plotted range or a model's runaway value may go, and
// clipped away in any case.
double OnCanvas(double device) { return std::clamp(device, -1e6, 1e6); }

// More points than the frame has columns: drawn by columns (see columns.h).
bool Dense(const PlotGeometry& g, IndexRange v) {
  return static_cast<double>(v.last - v.first) > g.frame.Width() * g.columnsPerUnit;
}

Columns ColumnsOf(const PlotGeometry& g) { return Columns(g.frame.left, g.frame.right, g.columnsPerUnit); }

void Steps(cairo_t* cr, const PlotGeometry& g, const PointSpan<double>& p, IndexRange v) {
  for (size_t i = v.first; i < v.last; ++i) {
    const ChannelEdges e = EdgesOf(p.x, i);
    const double level = OnCanvas(g.DeviceY(p.y[i]));
    if (i == v.first) {
      cairo_move_to(cr, OnCanvas(g.DeviceX(e.low)), level);
    } else {
      cairo_line_to(cr, OnCanvas(g.DeviceX(e.low)), level);
    }
    cairo_line_to(cr, OnCanvas(g.DeviceX(e.high)), level);
  }
}

void DenseSteps(cairo_t* cr, const PlotGeometry& g, const PointSpan<double>& p, IndexRange v) {
  Columns columns = ColumnsOf(g);
  for (size_t i = v.first; i < v.last; ++i) {
    const ChannelEdges e = EdgesOf(p.x, i);
    const double level = OnCanvas(g.DeviceY(p.y[i]));
    columns.Add(g.DeviceX(e.low), g.DeviceX(e.high), level, level);
  }
  bool first = true;
  for (const ColumnSpan& c : columns.Spans()) {
    first ? cairo_move_to(cr, c.x, c.enter) : cairo_line_to(cr, c.x, c.enter);
    first = false;
    cairo_line_to(cr, c.x, c.low);
    cairo_line_to(cr, c.x, c.high);
    cairo_line_to(cr, c.x, c.exit);
  }
}

// A dot at each point (none where deviceY gives no number). Where they are too dense for
// their shape to be seen, each column gets a bar of the dots' width over the extent of its
// dots instead.
void Dots(cairo_t* cr, std::span<const double> x, const PlotGeometry& g, IndexRange v, double radius, auto deviceY) {
  if (!Dense(g, v)) {
    for (size_t i = v.first; i < v.last; ++i) {
      const double dy = deviceY(i);
      if (!std::isfinite(dy)) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, OnCanvas(g.DeviceX(x[i])), OnCanvas(dy), radius, 0.0, 2.0 * std::numbers::pi);
    }
    cairo_fill(cr);
    return;
  }
  Columns columns = ColumnsOf(g);
  for (size_t i = v.first; i < v.last; ++i) {
    const double dx = g.DeviceX(x[i]), dy = deviceY(i);
    if (std::isfinite(dy)) columns.Add(dx - radius, dx + radius, OnCanvas(dy), OnCanvas(dy));
  }
  // Filled rather than stroked: a column whose dots lie level is a bar of no length, which
  // a stroke would leave out.
  for (const ColumnSpan& c : columns.Spans()) {
    cairo_rectangle(cr, c.x - radius, c.low - radius, 2 * radius, c.high - c.low + 2 * radius);
  }
  cairo_fill(cr);
}

}  // namespace

void DrawCounts(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r) {
  const IndexRange v = VisiblePoints(r.points.x, g.channels);
  if (v.first >= v.last) return;
  cairo_save(cr);
  ClipTo(cr, g, g.frame);
  SetColour(cr, plot_colours::kCounts);
  cairo_set_line_width(cr, LineWidth(g));
  if (r.style == PlotStyle::Steps) {
    Dense(g, v) ? DenseSteps(cr, g, r.points, v) : Steps(cr, g, r.points, v);
    cairo_stroke(cr);
  } else {
    Dots(cr, r.points.x, g, v, 1.8 * LineWidth(g), [&](size_t i) { return g.DeviceY(r.points.y[i]); });
  }
  cairo_restore(cr);
}

void DrawErrorBars(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r) {
  const IndexRange v = VisiblePoints(r.points.x, g.channels);
  cairo_save(cr);
  ClipTo(cr, g, g.frame);
  SetColour(cr, plot_colours::kErrorBars);
  cairo_set_line_width(cr, LineWidth(g));
  const bool dense = Dense(g, v);
  Columns columns = ColumnsOf(g);
  for (size_t i = v.first; i < v.last; ++i) {
    const double y = r.points.y[i], sigma = std::sqrt(std::max(y, 0.0));
    if (sigma == 0.0) continue;
    const double x = OnCanvas(g.DeviceX(r.points.x[i])), y0 = OnCanvas(g.DeviceY(y - sigma)), y1 = OnCanvas(g.DeviceY(y + sigma));
    if (dense) {
      columns.Add(x, x, y0, y1);
    } else {
      cairo_move_to(cr, x, y0);
      cairo_line_to(cr, x, y1);
    }
  }
  for (const ColumnSpan& c : columns.Spans()) {
    cairo_move_to(cr, c.x, c.low);
    cairo_line_to(cr, c.x, c.high);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawModel(cairo_t* cr, const PlotGeometry& g, const ModelCurve& model) {
  cairo_save(cr);
  ClipTo(cr, g, g.frame);
  SetColour(cr, plot_colours::kModel);
  cairo_set_line_width(cr, 1.5 * LineWidth(g));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  bool drawing = false;
  auto add = [&](double x, double y) {
    if (!std::isfinite(y)) {
      drawing = false;  // a gap where the function has no value
      return;
    }
    const double dx = g.DeviceX(x), dy = OnCanvas(g.DeviceY(y));
    drawing ? cairo_line_to(cr, dx, dy) : cairo_move_to(cr, dx, dy);
    drawing = true;
  };
  if (model.function) {
    // Two samples a device unit: smooth at any zoom of a vector file, cheap for a picture.
    const int n = std::max(1, static_cast<int>(2.0 * g.frame.Width()));
    const XRange c = g.channels;
    for (int k = 0; k <= n; ++k) {
      const double x = c.first + (c.last - c.first) * k / n;
      add(x, model.function(x));
    }
  } else {
    for (size_t i = 0; i < model.samples.size(); ++i) add(model.samples.x[i], model.samples.y[i]);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawResiduals(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r) {
  const Frame& f = *g.residualFrame;
  cairo_save(cr);
  ClipTo(cr, g, f);
  SetColour(cr, plot_colours::kCounts);
  const IndexRange v = VisiblePoints(r.points.x, g.channels);
  Dots(cr, r.points.x, g, v, 1.4 * LineWidth(g), [&](size_t i) {
    const double res = r.residuals[i];
    return std::isfinite(res) ? g.DeviceResidual(res) : std::numeric_limits<double>::quiet_NaN();
  });
  // Over the dots, so that it still shows through a dense band of them.
  SetColour(cr, plot_colours::kZeroLine);
  cairo_set_line_width(cr, LineWidth(g));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, f.left, g.DeviceResidual(0.0));
  cairo_line_to(cr, f.right, g.DeviceResidual(0.0));
  cairo_stroke(cr);
  cairo_restore(cr);
}
