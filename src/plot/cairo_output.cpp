/*
 * Makes the surface for each picture format and turns a finished drawing into bytes or an error
 * text. SVG and PDF push their output through Append into the caller's sink, which must therefore
 * outlive the surface, while a PNG is drawn as pixels in memory and encoded at the end. FinishFile
 * takes over the surface, so drawing has to be complete before it is called.
 */
#include "plot/cairo_output.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <new>
#include <utility>

namespace {

// cairo is C code that an exception must not unwind through, so running out of memory is turned
// into a status.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

PlotBytes Failed(cairo_status_t status) {
  return {{}, std::string("the picture could not be made: ") + cairo_status_to_string(status)};
}

}  // namespace

SurfacePtr FileSurface(PlotFormat format, int width, int height, std::string& sink) {
  switch (format) {
    case PlotFormat::Svg: {
      SurfacePtr s(cairo_svg_surface_create_for_stream(Append, &sink, width, height));
      // Points, so that a viewer shows the picture at the size asked for.
      cairo_svg_surface_set_document_unit(s.get(), CAIRO_SVG_UNIT_PT);
      return s;
    }
    case PlotFormat::Pdf:
      return SurfacePtr(cairo_pdf_surface_create_for_stream(Append, &sink, width, height));
    case PlotFormat::Png:
      break;
  }
  return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}

PlotBytes FinishFile(PlotFormat format, SurfacePtr surface, std::string& sink) {
  if (format == PlotFormat::Png) return EncodePng(surface.get());
  // Finishing writes what is left of the document, so sink is whole and the status final only
  // after it.
  cairo_surface_finish(surface.get());
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) {
    return Failed(status);
  }
  return {std::exchange(sink, {}), {}};
}

PlotBytes EncodePng(cairo_surface_t* image) {
  cairo_surface_flush(image);
  if (const cairo_status_t status = cairo_surface_status(image); status != CAIRO_STATUS_SUCCESS) return Failed(status);
  std::string png;
  if (const cairo_status_t status = cairo_surface_write_to_png_stream(image, Append, &png);
      status != CAIRO_STATUS_SUCCESS) {
    return Failed(status);
  }
  return {std::move(png), {}};
}
