#include "viewer/picture_command.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/letters.h"
#include "common/numbers.h"
#include "data/point_range.h"
#include "data/settings.h"
#include "kit/graphics_prompt.h"
#include "kit/kit.h"
#include "model/function.h"
#include "platform/dosfs.h"
#include "plot/plot.h"
#include "plot/plot_points.h"
#include "plot/screen_picture.h"

namespace {

struct PictureNames {
  std::string png, svg;  // as the message shows them
  std::string pngPath, svgPath;
};

// The spectrum's name without folder and extension: GAUSS for DATA\GAUSS.VLM.
std::string Stem(const std::string& name) {
  std::string stem = dosfs::BaseName(name);
  if (const size_t dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
  for (char& c : stem) c = static_cast<char>(UpCase(static_cast<uint8_t>(c)));
  return stem.empty() ? std::string("PICTURE") : stem;
}

// The first pair of names of which neither file exists yet; nullopt when the data folder
// is missing.
std::optional<PictureNames> FreeNames(const Program& p) {
  const std::string stem = Stem(p.CurrentName);
  for (int k = 1;; ++k) {
    PictureNames n{stem + FormatInt(k) + ".PNG", stem + FormatInt(k) + ".SVG", {}, {}};
    const std::string png = DataFilePath(p.Settings, n.png), svg = DataFilePath(p.Settings, n.svg);
    if (dosfs::FindFile(png) || dosfs::FindFile(svg)) continue;
    const auto pngPath = dosfs::Resolve(png), svgPath = dosfs::Resolve(svg);
    if (!pngPath || !svgPath) return std::nullopt;
    n.pngPath = *pngPath;
    n.svgPath = *svgPath;
    return n;
  }
}

// The plot of the channels the view spans, with the function when the view shows it.
PlotBytes PlotOfView(const Program& p) {
  const ViewerState& v = p.Viewer;
  const int left = std::min(v.ViewLeftChannel, v.ViewRightChannel), right = std::max(v.ViewLeftChannel, v.ViewRightChannel);
  const PointRange r = ChannelRangePoints(p.Spectrum, left, right);
  const PlotPoints points = PlotPointsOf(SpectrumPoints(p.Spectrum, r.first, r.last));
  PlotRequest request;
  request.points = points.View();
  request.format = PlotFormat::Svg;
  request.title = p.CurrentName;
  if (left < right) request.xRange = XRange{static_cast<double>(left), static_cast<double>(right)};
  if (p.Settings.FunctionShown) request.model.function = FunctionOf(p.Model);
  return RenderPlot(request);
}

// Both pictures made in memory first, then written; the first file goes again when the
// second cannot be written, so a failure leaves neither. Empty on success, else why not.
std::string WriteBoth(const PictureNames& n, const PlotBytes& screen, const PlotBytes& plot) {
  if (!screen.Ok()) return screen.error;
  if (!plot.Ok()) return plot.error;
  if (std::string e = dosfs::WriteFileAtomic(n.pngPath, screen.bytes); !e.empty()) return n.png + " : " + e;
  if (std::string e = dosfs::WriteFileAtomic(n.svgPath, plot.bytes); !e.empty()) {
    (void)dosfs::Remove(n.pngPath);  // the failure is the one to tell
    return n.svg + " : " + e;
  }
  return {};
}

void Tell(Program& p, const std::string& text) {
  ShowGraphicsLine(p, {0, 60, std::max(250, p.gfx.TextWidth(text) + 10), 85}, text);
}

}  // namespace

void WritePicture(Program& p) {
  // The screen as it stands, before the message covers a part of it.
  const PlotBytes screen = EnlargedScreenPng(p.gfx.Screen().Pixels());
  const std::optional<PictureNames> names = FreeNames(p);
  std::string error = names ? WriteBoth(*names, screen, PlotOfView(p)) : "the data folder does not exist";
  if (error.empty()) {
    Tell(p, " Picture saved as " + names->png + " / .SVG");
  } else {
    Tell(p, " No picture written : " + error);
    Beep(p, 300, 12);
  }
  AwaitKey(p);
}
