#pragma once
// The cairo surfaces the plots are drawn on, each writing its file into memory, and the
// owners that release them.
#include <cairo.h>

#include <memory>
#include <string>

#include "plot/plot_bytes.h"
#include "plot/plot_request.h"

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;

// A surface of width x height device units on which to draw a file of the given format.
// SVG and PDF stream into sink as they are drawn; PNG is encoded by FinishFile.
SurfacePtr FileSurface(PlotFormat format, int width, int height, std::string& sink);

// Ends the drawing on surface (its context already released) and completes the file.
PlotBytes FinishFile(PlotFormat format, SurfacePtr surface, std::string& sink);

// A PNG of an image surface.
PlotBytes EncodePng(cairo_surface_t* image);
