// The frames, their ticks and labels, the axis titles and the title of the plot.
#include <numbers>
#include <string>

#include "plot/drawing.h"

namespace {

// The stroke is centred on the frame's edge, so half the line's width lies outside the frame.
void FrameLine(cairo_t* cr, const Frame& f) {
  cairo_rectangle(cr, f.left, f.top, f.Width(), f.Height());
  cairo_stroke(cr);
}

// Minor ticks are shortened to 0.55, but labels are placed by the full length and so keep one
// distance from the frame.
double TickLength(const PlotGeometry& g, const Tick& t) { return (t.major ? 1.0 : 0.55) * kTickLengthInFonts * g.fontSize; }

// Ticks under a frame; labels too when it is the lowest one.
void XTicks(cairo_t* cr, const PlotGeometry& g, const Frame& f, bool labelled) {
  // The ticks form one path that is stroked before the labels, since ShowText moves the current
  // point of the same context.
  for (const Tick& t : g.xTicks) {
    const double x = g.x.ToDevice(t.value);
    cairo_move_to(cr, x, f.bottom);
    cairo_line_to(cr, x, f.bottom + TickLength(g, t));
  }
  cairo_stroke(cr);
  if (!labelled) return;
  for (const Tick& t : g.xTicks) {
    ShowText(cr, t.label, g.x.ToDevice(t.value), f.bottom + (kTickLengthInFonts + 1.15) * g.fontSize, 0.5);
  }
}

// Axis and ticks are passed in because the counts and the residuals have separate vertical scales,
// whereas both frames share g.x.
void YTicks(cairo_t* cr, const PlotGeometry& g, const Frame& f, const AxisMap& axis, const std::vector<Tick>& ticks) {
  for (const Tick& t : ticks) {
    const double y = axis.ToDevice(t.value);
    cairo_move_to(cr, f.left, y);
    cairo_line_to(cr, f.left - TickLength(g, t), y);
  }
  cairo_stroke(cr);
  for (const Tick& t : ticks) {
    // The baseline is lowered by 0.36 of the font size, 3.6 units at size 10, to centre the digits
    // on their tick.
    if (t.major) ShowText(cr, t.label, f.left - (kTickLengthInFonts + 0.3) * g.fontSize, axis.ToDevice(t.value) + 0.36 * g.fontSize, 1.0);
  }
}

// A title turned a quarter left, centred on a frame's height.
void SideTitle(cairo_t* cr, const PlotGeometry& g, const Frame& f, std::string_view text) {
  cairo_save(cr);
  // Moving before turning makes the title's middle the origin; after the turn, text runs up the
  // page.
  cairo_translate(cr, 1.3 * g.fontSize, 0.5 * (f.top + f.bottom));
  cairo_rotate(cr, -0.5 * std::numbers::pi);
  ShowText(cr, text, 0.0, 0.0, 0.5);
  cairo_restore(cr);
}

}  // namespace

void DrawAxes(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r) {
  SetColour(cr, plot_colours::kInk);
  cairo_set_line_width(cr, LineWidth(g));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  UseFont(cr, g.fontSize);
  const Frame& lowest = g.residualFrame ? *g.residualFrame : g.frame;
  FrameLine(cr, g.frame);
  // Above a residual frame the ticks go unlabelled, as the lower frame carries the labels for
  // both.
  XTicks(cr, g, g.frame, !g.residualFrame);
  YTicks(cr, g, g.frame, g.y, g.yTicks);
  SideTitle(cr, g, g.frame, kCountsTitle);
  if (g.residualFrame) {
    FrameLine(cr, *g.residualFrame);
    XTicks(cr, g, *g.residualFrame, true);
    YTicks(cr, g, *g.residualFrame, g.residualY, g.residualTicks);
    SideTitle(cr, g, *g.residualFrame, kResidualTitle);
  }
  // The title's baseline is 1.75 font sizes below that of the tick labels: 17.5 units at size 10.
  ShowText(cr, g.calibration ? kEnergyTitle : kChannelTitle, 0.5 * (lowest.left + lowest.right),
           lowest.bottom + (kTickLengthInFonts + 2.9) * g.fontSize, 0.5);
  if (!r.title.empty()) {
    UseFont(cr, 1.2 * g.fontSize, true);
    ShowText(cr, r.title, 0.5 * (g.frame.left + g.frame.right), 1.75 * g.fontSize, 0.5);
  }
  // The context outlives this call, and a square cap would lengthen later strokes by half a line
  // width at each end.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}
