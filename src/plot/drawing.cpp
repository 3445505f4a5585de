/*
 * Helpers that set colour, font and clip on the shared cairo context, where they stay in force
 * until changed or restored.
 */
#include "plot/drawing.h"

#include <algorithm>
#include <string>

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// One unit up to font size 16, then in proportion: size 24 gives 1.5.
double LineWidth(const PlotGeometry& g) { return std::max(1.0, g.fontSize / 16.0); }

void ClipTo(cairo_t* cr, const PlotGeometry& g, const Frame& f) {
  const double edge = 0.5 * LineWidth(g);  // the frame line's outer half too
  cairo_rectangle(cr, f.left - edge, f.top - edge, f.Width() + 2 * edge, f.Height() + 2 * edge);
  // cairo only ever narrows a clip, so callers bracket this with cairo_save and cairo_restore.
  cairo_clip(cr);
}

void UseFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void ShowText(cairo_t* cr, std::string_view text, double x, double y, double align) {
  const std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, x - align * e.x_advance, y);
  cairo_show_text(cr, s.c_str());
}
