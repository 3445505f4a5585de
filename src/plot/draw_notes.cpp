// What the caller writes on the plot: the peak marks and the box of text lines.
#include <algorithm>

#include "plot/drawing.h"

namespace {

// The count of the point whose channel holds x (0 when none does).
double CountAt(const PointSpan<double>& p, double x) {
  const auto it = std::lower_bound(p.x.begin(), p.x.end(), x);
  size_t i = static_cast<size_t>(it - p.x.begin());
  if (i == p.size() || (i > 0 && x - p.x[i - 1] < p.x[i] - x)) --i;
  const ChannelEdges e = EdgesOf(p.x, i);
  return x >= e.low && x <= e.high ? p.y[i] : 0.0;
}

}  // namespace

void DrawPeaks(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r) {
  const double fs = g.fontSize;
  SetColour(cr, plot_colours::kPeaks);
  cairo_set_line_width(cr, LineWidth(g));
  UseFont(cr, 0.8 * fs);
  for (const PeakMark& mark : r.peaks) {
    if (mark.x < g.channels.first || mark.x > g.channels.last) continue;
    const double x = g.DeviceX(mark.x);
    // Above the count, but never out of the frame: the label needs a line of room.
    const double foot = std::max(g.DeviceY(CountAt(r.points, mark.x)) - 0.5 * fs, g.frame.top + 2.3 * fs);
    cairo_move_to(cr, x, foot);
    cairo_line_to(cr, x, foot - 1.3 * fs);
    cairo_stroke(cr);
    ShowText(cr, mark.label, x, foot - 1.6 * fs, 0.5);
  }
}

void DrawTextBox(cairo_t* cr, const PlotGeometry& g, std::span<const std::string> lines) {
  const TextBoxGeometry& t = *g.textBox;
  UseFont(cr, t.fontSize);
  Frame box = t.box;
  for (const std::string& line : lines) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, line.c_str(), &e);
    box.left = std::min(box.left, box.right - e.x_advance - 2 * t.pad);
  }
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  SetColour(cr, plot_colours::kPaper);
  cairo_fill_preserve(cr);
  SetColour(cr, plot_colours::kBoxEdge);
  cairo_set_line_width(cr, LineWidth(g));
  cairo_stroke(cr);
  SetColour(cr, plot_colours::kInk);
  for (size_t i = 0; i < lines.size(); ++i) {
    ShowText(cr, lines[i], box.left + t.pad, box.top + t.pad + t.lineHeight * static_cast<double>(i) + 0.8 * t.fontSize, 0.0);
  }
}
