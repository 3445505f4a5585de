/*
 * Chooses the output format from what follows the last dot of a path, so "a.png.svg" is SVG.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "plot/plot_request.h"

std::optional<PlotFormat> FormatFromPath(std::string_view path) {
  const size_t dot = path.rfind('.');
  // A slash after the last dot puts that dot in a directory name: "runs.pdf/spectrum" has no
  // extension.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return std::nullopt;
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return PlotFormat::Png;
  if (extension == "svg") return PlotFormat::Svg;
  if (extension == "pdf") return PlotFormat::Pdf;
  return std::nullopt;
}
