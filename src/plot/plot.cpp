#include "plot/plot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "plot/cairo_library.h"
#include "plot/cairo_output.h"
#include "plot/drawing.h"

namespace {

// Outlines as the face draws them, with no snapping to the pixel grid: the same shapes and
// advances in all three formats, and a layout that does not shift with the hinting.
void PlainGlyphs(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void DrawPlot(cairo_t* cr, const PlotGeometry& g, const PlotRequest& r) {
  PlainGlyphs(cr);
  SetColour(cr, plot_colours::kPaper);
  cairo_paint(cr);
  // The frames first: a level on an edge (0 counts, on a log axis too) is then seen there,
  // in the colour of the data, instead of vanishing under the frame line.
  DrawAxes(cr, g, r);
  if (r.errorBars) DrawErrorBars(cr, g, r);
  DrawCounts(cr, g, r);
  if (r.model.Present()) DrawModel(cr, g, r.model);
  if (g.residualFrame) DrawResiduals(cr, g, r);
  if (!r.peaks.empty()) DrawPeaks(cr, g, r);
  if (!r.textBox.empty()) DrawTextBox(cr, g, r.textBox);
}

std::string WriteFailure(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

}  // namespace

PlotBytes RenderPlot(const PlotRequest& request) {
  const GeometryOutcome layout = LayoutPlot(request);
  if (!layout.error.empty()) return {{}, layout.error};
  if (const std::string_view failure = CairoLoadFailure(); !failure.empty()) return {{}, std::string(failure)};
  std::string sink;
  SurfacePtr surface = FileSurface(request.format, request.width, request.height, sink);
  {
    const ContextPtr cr(cairo_create(surface.get()));
    DrawPlot(cr.get(), layout.geometry, request);
    if (const cairo_status_t status = cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS) {
      return {{}, std::string("the plot could not be drawn: ") + cairo_status_to_string(status)};
    }
  }
  return FinishFile(request.format, std::move(surface), sink);
}

std::string SavePlot(const PlotRequest& request, const std::string& path) {
  PlotBytes file = RenderPlot(request);
  if (!file.Ok()) return file.error;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return WriteFailure(path);
  const bool written = std::fwrite(file.bytes.data(), 1, file.bytes.size(), f.get()) == file.bytes.size();
  if (std::fclose(f.release()) != 0 || !written) {
    std::string failure = WriteFailure(path);
    std::error_code ignored;
    // Only a file of our own making goes; a device (a full disk's stand-in) stays.
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return failure;
  }
  return {};
}
