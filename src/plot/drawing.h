#pragma once
// The parts of a plot, each drawn on a cairo context from the laid-out geometry. The same
// calls make the PNG, the SVG and the PDF.
#include <cairo.h>

#include <span>
#include <string>
#include <string_view>

#include "plot/geometry.h"
#include "plot/plot_request.h"

struct Rgb {
  double r, g, b;
};
namespace plot_colours {
inline constexpr Rgb kPaper{1.0, 1.0, 1.0};
inline constexpr Rgb kInk{0.0, 0.0, 0.0};
inline constexpr Rgb kCounts{0.12, 0.31, 0.63};
inline constexpr Rgb kErrorBars{0.50, 0.62, 0.82};
inline constexpr Rgb kModel{0.78, 0.12, 0.12};
inline constexpr Rgb kZeroLine{0.50, 0.50, 0.50};
inline constexpr Rgb kPeaks{0.13, 0.44, 0.13};
inline constexpr Rgb kBoxEdge{0.38, 0.38, 0.38};
}  // namespace plot_colours

void SetColour(cairo_t* cr, Rgb c);
// Line widths grow with the type, so a large plot does not look faint.
double LineWidth(const PlotGeometry& g);
// Drawing from now on stays within the frame and its line.
void ClipTo(cairo_t* cr, const PlotGeometry& g, const Frame& f);

// Text at x, y: align 0 puts its left end at x, 0.5 its middle, 1 its right end; y is the
// baseline.
void ShowText(cairo_t* cr, std::string_view text, double x, double y, double align);
void UseFont(cairo_t* cr, double size, bool bold = false);

void DrawCounts(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r);
void DrawErrorBars(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r);
void DrawModel(cairo_t* cr, const PlotGeometry& g, const ModelCurve& model);
void DrawResiduals(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r);
void DrawAxes(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r);
void DrawPeaks(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r);
void DrawTextBox(cairo_t* cr, const PlotGeometry& g, std::span<const std::string> lines);
