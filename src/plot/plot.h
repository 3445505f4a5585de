#pragma once
// The picture of a spectrum for a report or a paper: PNG, SVG or PDF, drawn by cairo with
// the DejaVu Sans face. The picture is made whole in memory, so that a failure never leaves
// half a file; the caller decides where the bytes go. A command plots the current spectrum
// like this:
//
//   const PlotPoints points = PlotPointsOf(SpectrumPoints(spectrum));
//   PlotRequest r;
//   r.points = points.View();
//   r.format = FormatFromPath(name).value_or(PlotFormat::Png);
//   const PlotBytes file = RenderPlot(r);   // file.error for the user, or
//   // file.bytes through the atomic writer: Open(name), Write(file.bytes), Commit()
#include <string>

#include "plot/geometry.h"
#include "plot/plot_bytes.h"
#include "plot/plot_request.h"

// The file of the plot in request.format, or the reason there is none (no points, points
// out of order, a size out of range ...).
PlotBytes RenderPlot(const PlotRequest& request);

// RenderPlot written to a file at path (a POSIX path). Empty on success, else a sentence
// for the user; a plain file that cannot be written completely is removed again (a device
// such as /dev/full is left as it is). Nothing is written when the plot cannot be made.
[[nodiscard]] std::string SavePlot(const PlotRequest& request, const std::string& path);
