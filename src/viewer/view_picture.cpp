/*
 * Draws one pass of the graph view from the spectrum, the settings and the viewer state. The range
 * of points on screen comes first and is kept in the viewer state, so it is searched again only
 * when the left channel or the horizontal zoom has changed. The cursor step runs twice: before the
 * points, to leave in CursorIndex the one they draw in yellow, and at the end, to put marker and
 * readout over the rest.
 */
#include "viewer/view_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/numbers.h"
#include "commands/function.h"
#include "model/function.h"
#include "viewer/view_mapping.h"

namespace {

// StartView sets both Range fields to the current view, so the first pass returns at once and
// keeps the whole spectrum as its range. The searches rely on channels that rise with the index,
// which counts from 1.
void UpdateVisibleRange(Program& p) {
  ViewerState& v = p.Viewer;
  const SettingsState& s = p.Settings;
  const SpectrumData& d = p.Spectrum;
  if (v.ViewLeftChannel == v.RangeLeftChannel && s.ZoomX == v.RangeZoomX) return;
  const int n = d.PointCount;
  // One point beyond each edge is drawn too, when there is one; the screen clips it.
  int first = n;
  // Starting at 2 keeps first at 1 or more: with channels 10, 20, 30 and a left edge of 15, i = 2
  // is the first beyond it and first becomes 1. An empty spectrum leaves 0, and DrawPoints then
  // draws nothing.
  for (int i = 2; i <= n; ++i)
    if (d.XData[i] > v.ViewLeftChannel) {
      first = i - 1;
      break;
    }
  v.FirstVisible = static_cast<int16_t>(first);
  v.ViewRightChannel = RoundToInt16(v.ViewLeftChannel + s.GraphWidth / s.ZoomX);
  int last = n;
  for (int i = 2; i <= n; ++i)
    if (d.XData[i] > v.ViewRightChannel) {
      last = i;
      break;
    }
  v.LastVisible = static_cast<int16_t>(last);
  v.RangeLeftChannel = v.ViewLeftChannel;
  v.RangeZoomX = s.ZoomX;
}

void DrawPoints(Program& p) {
  Graphics& g = p.gfx;
  const ViewerState& v = p.Viewer;
  const SettingsState& s = p.Settings;
  const SpectrumData& d = p.Spectrum;
  const int width = RoundToInt16(s.ZoomX * s.DxOneToOne);
  for (int i = std::max<int>(v.FirstVisible, 1); i <= v.LastVisible; ++i) {
    const int x = ChannelColumn(p, d.XData[i]);
    // The row stays a real until it is clamped below, since a high count at a large zoom can go
    // beyond int.
    double y = v.BaselineY - Rounded(d.YData[i] * s.ZoomY);
    if (y == v.BaselineY) y = v.BaselineY - 1;  // a count of 0 stays visible on the zero line
    if (y > s.GraphHeight) y = s.GraphHeight;
    if (y < 0) y = -1;
    const int top = static_cast<int>(y), w = x + width;
    if (i == s.CursorIndex) g.SetColor(Yellow);
    if (s.SwitchGraph) {
      g.Line(x, v.BaselineY, x, top);
      g.Line(x, top, w, top);
      g.Line(w, top, w, v.BaselineY);
    } else {
      g.Line(x, top, x, top);
    }
    if (i == s.CursorIndex) g.SetColor(LightCyan);
  }
}

void DrawFunctionCurve(Program& p) {
  Graphics& g = p.gfx;
  const ViewerState& v = p.Viewer;
  const SettingsState& s = p.Settings;
  const double step = CurveStep(p);
  g.SetColor(White);
  double c = v.ViewLeftChannel;
  int x = 0;
  do {
    const double row = v.BaselineY - EvaluateFunction(p, c) * s.ZoomY;
    x = ChannelColumn(p, c);
    // A row far above gets -2 rather than -1 because the dot also takes y + 1, which has to stay
    // off the screen too.
    const int y = GuardedRow(row, s.GraphHeight, -2);
    g.Line(x, y, x, y + 1);
    const double next = c + step;
    // A step below the precision of c (only at zooms of many billions) would never get on.
    if (!(next > c)) break;
    c = next;
  } while (c < v.ViewRightChannel && x <= s.GraphWidth);
  g.SetColor(LightCyan);
}

void DrawAxes(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const int y0 = std::clamp<int>(p.Viewer.BaselineY, -1, s.GraphHeight);
  g.Line(0, y0, s.GraphWidth, y0);
  const int x0 = ChannelColumn(p, 0);
  g.Line(x0, 0, x0, s.GraphHeight);
}

void DrawHeader(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const int hx = RoundToInt16(0.4 * s.GraphWidth);
  g.Bar(hx, 0, hx + 100, 25);
  g.SetColor(Yellow);
  g.OutTextXY(hx, 0, p.CurrentName);
  g.SetColor(LightCyan);
  const int zx = RoundToInt16(0.7 * s.GraphWidth);
  g.Bar(zx, 0, s.GraphWidth, 40);
  g.OutTextXY(zx, 0, "zoom X : " + s.ZoomXText + "%");
  g.OutTextXY(zx, 16, "zoom Y : " + s.ZoomYText + "%");
}

}  // namespace

void CursorReadout(Program& p, int mode) {
  Graphics& g = p.gfx;
  const ViewerState& v = p.Viewer;
  SettingsState& s = p.Settings;
  const SpectrumData& d = p.Spectrum;
  const int cy = std::min<int>(v.BaselineY, s.GraphHeight);
  int x = RoundToInt16(s.GraphWidth / 2.0);
  const int16_t centre = CentreChannel(p);
  int16_t channel = centre, count = 0;
  s.CursorIndex = 0;
  if (d.PointCount > 0 && centre >= d.XData[1] && centre <= d.XData[d.PointCount]) {
    // Larger than the difference of two 16-bit channels can be, so the first point is always
    // taken; the strict comparison then keeps the lower index on a tie, as for centre 15 between
    // 10 and 20.
    int best = 1 << 30;
    for (int i = 1; i <= d.PointCount; ++i) {
      const int distance = std::abs(d.XData[i] - centre);
      if (distance < best) {
        best = distance;
        s.CursorIndex = static_cast<int16_t>(i);
      }
    }
    channel = d.XData[s.CursorIndex];
    count = d.YData[s.CursorIndex];
    x = ChannelColumn(p, channel);
  }
  if (mode != 1) return;
  x += RoundToInt16(s.ZoomX * s.DxOneToOne / 2);  // the middle of the point's bar
  g.Circle(x, cy + 2, 3);
  const int bottom = s.GraphHeight;
  g.Bar(10, bottom - 20, 150, bottom);
  g.OutTextXY(10, bottom - 20, "Channel : " + FormatInt(channel));
  const int vx = RoundToInt16(0.7 * s.GraphWidth);
  g.Bar(vx, bottom - 20, s.GraphWidth, bottom);
  g.OutTextXY(vx, bottom - 20, "Value : " + FormatInt(count));
}

void DrawViewerPicture(Program& p) {
  UpdateVisibleRange(p);
  CursorReadout(p, 0);
  DrawPoints(p);
  if (p.Settings.FunctionShown) DrawFunctionCurve(p);
  if (p.Settings.AxisOn) DrawAxes(p);
  DrawHeader(p);
  CursorReadout(p, 1);
}
