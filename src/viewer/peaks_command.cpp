#include "viewer/peaks_command.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/letters.h"
#include "common/numbers.h"
#include "kit/graphics_prompt.h"
#include "kit/kit.h"
#include "peaks/fit_start.h"
#include "peaks/peak_search.h"
#include "peaks/peak_text.h"
#include "peaks/start_function.h"
#include "platform/keys.h"
#include "viewer/view_mapping.h"

namespace {

constexpr size_t kMostLines = 8;
constexpr int kLineStep = 16;

// What the search said when it found nothing to show, where the range question stood.
void Tell(Program& p, PeakSearchStatus status) {
  std::string text = "No peaks found in the range";
  if (status != PeakSearchStatus::NoPeaks) {
    text = StatusText(status);
    text[0] = static_cast<char>(UpCase(static_cast<uint8_t>(text[0])));
  }
  ShowGraphicsLine(p, {0, 60, std::max(250, p.gfx.TextWidth(text) + 10), 85}, text);
  Beep(p, 300, 12);
  AwaitKey(p);
}

// The search's background at a peak's centroid.
double BackgroundAt(const PeakSearchResult& r, const Peak& peak) {
  if (r.background.empty()) return 0;
  const double last = static_cast<double>(r.background.size() - 1);
  return r.background[static_cast<size_t>(std::clamp(std::round(peak.index), 0.0, last))];
}

// The column of a channel's data: its dot, or the middle of its bar.
int DataColumn(const Program& p, double channel) {
  const SettingsState& s = p.Settings;
  return ChannelColumn(p, channel) + (s.SwitchGraph ? RoundToInt16(s.ZoomX * s.DxOneToOne / 2) : 0);
}

// The peak's top as drawn: the highest count within a sigma of the centroid, which noise
// puts above the estimated height.
double TopCount(PointsView points, const PeakSearchResult& r, const Peak& peak) {
  double top = peak.height + BackgroundAt(r, peak);
  for (size_t i = 0; i < points.size(); ++i)
    if (std::abs(points.x[i] - peak.channel) <= peak.sigma) top = std::max<double>(top, points.y[i]);
  return top;
}

// A short yellow line above each peak's top and its channel above the line; a peak above
// the screen is marked at the top edge.
void MarkPeaks(Program& p, PointsView points, const PeakSearchResult& r) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  g.SetColor(Yellow);
  for (const Peak& peak : r.peaks) {
    const double top = p.Viewer.BaselineY - s.ZoomY * TopCount(points, r, peak);
    const int row = std::clamp<int>(GuardedRow(top, s.GraphHeight, -1), 2 * kLineStep + 4, s.GraphHeight);
    const int column = DataColumn(p, peak.channel);
    g.Line(column, row - 4, column, row - kLineStep - 2);
    const std::string text = PeakChannelText(peak);
    g.OutTextXY(column - g.TextWidth(text) / 2, row - 2 * kLineStep - 2, text);
  }
  g.SetColor(LightCyan);
}

// How many of the range's points a rectangle covers: a dot when it lies inside, a bar when
// any of it does.
int CoveredPoints(const Program& p, const PixelRect& area) {
  const SpectrumData& d = p.Spectrum;
  const SettingsState& s = p.Settings;
  const int base = p.Viewer.BaselineY;
  int covered = 0;
  for (int i = std::max<int>(p.Kit.RangeFirst, 1); i <= p.Kit.RangeLast; ++i) {
    const int x = DataColumn(p, d.XData[static_cast<size_t>(i)]);
    const int y = GuardedRow(base - s.ZoomY * d.YData[static_cast<size_t>(i)], s.GraphHeight, -1);
    const int high = s.SwitchGraph ? std::min(y, base) : y, low = s.SwitchGraph ? std::max(y, base) : y;
    covered += x >= area.left && x <= area.right && low >= area.top && high <= area.bottom;
  }
  return covered;
}

// The result panel of lines of the given width and bottom: at the left, where the
// measurements write, unless it would hide more of the range's data there than where the
// key help stands, at 60 % of the width. The column its texts begin at.
int PanelColumn(const Program& p, int width, int bottom) {
  const SettingsState& s = p.Settings;
  const int barWidth = std::max(250, width + 20);
  const int right = std::max(10, std::min<int>(RoundToInt16(0.6 * s.GraphWidth), s.GraphWidth - barWidth + 10));
  const auto panel = [&](int column) { return PixelRect{column - 10, 95, column - 10 + barWidth, bottom}; };
  return CoveredPoints(p, panel(10)) <= CoveredPoints(p, panel(right)) ? 10 : right;
}

// The most significant peaks that have a line, in the order of their channels.
std::vector<Peak> ListedPeaks(const PeakSearchResult& r) {
  std::vector<Peak> listed = r.peaks;
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Peak& a, const Peak& b) { return a.significance > b.significance; });
  listed.resize(std::min(listed.size(), kMostLines));
  std::sort(listed.begin(), listed.end(), [](const Peak& a, const Peak& b) { return a.channel < b.channel; });
  return listed;
}

// The count of peaks, a line for each listed one and the question; true when the answer is Y.
bool ShowAndAsk(Program& p, const PeakSearchResult& r) {
  Graphics& g = p.gfx;
  std::vector<std::string> lines;
  for (const Peak& peak : ListedPeaks(r)) lines.push_back(PeakLineText(peak, BackgroundAt(r, peak)));
  lines.push_back("Use as function (Y/N) ? :");
  const std::string count = "Peaks : " + FormatInt(static_cast<int64_t>(r.peaks.size()));
  int width = g.TextWidth(count);
  for (const std::string& line : lines) width = std::max(width, g.TextWidth(line));
  const int bottom = 120 + kLineStep * static_cast<int>(lines.size()) + 5;
  const int column = PanelColumn(p, width, bottom);
  g.Bar(column - 10, 95, column - 10 + std::max(250, width + 20), bottom);
  g.OutTextXY(column, 100, count);
  for (size_t i = 0; i < lines.size(); ++i) g.OutTextXY(column, 120 + kLineStep * static_cast<int>(i), lines[i]);
  const uint8_t key = ReadKeyIdle(p);
  if (key == key::Extended) ReadKeyIdle(p);  // an extended key answers as a whole
  return UpCase(key) == 'Y';
}

}  // namespace

void FindPeaks(Program& p) {
  AskChannelRange(p, 1);
  const PointsView points = SpectrumPoints(p.Spectrum, p.Kit.RangeFirst, p.Kit.RangeLast);
  const PeakSearchResult r = SearchPeaks(points);
  if (r.status != PeakSearchStatus::Found) {
    Tell(p, r.status);
    return;
  }
  MarkPeaks(p, points, r);
  if (!ShowAndAsk(p, r)) return;
  const std::vector<double> x(points.x.begin(), points.x.end()), y(points.y.begin(), points.y.end());
  // The line that fits the counts less the peaks, as the fit will weigh them: SNIP's clipped
  // background can slope the other way where the true slope is near 0, and L's fit of
  // a (x - b) would then never turn it round.
  UseFitStart(p.Model, FitStartOnCounts(r, PointSpan<double>{x, y}), x);
  p.Settings.FunctionShown = true;
}
