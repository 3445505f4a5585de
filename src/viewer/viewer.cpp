#include "viewer/viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "common/numbers.h"
#include "commands/function.h"
#include "platform/dosfs.h"
#include "kit/kit.h"
#include "viewer/chi_square.h"
#include "viewer/fit_command.h"
#include "viewer/measures.h"

namespace {

// The zero line moves in 64 bits and stops at the ends of the 16-bit range.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

void SetZoomTexts(SettingsState& s) {
  s.ZoomXText = FormatInt(RoundHalfAway(100 * s.ZoomX));
  s.ZoomYText = FormatInt(RoundHalfAway(100 * s.ZoomY));
}

// An empty spectrum has no first or last channel; its view starts at channel 0.
int16_t FirstChannel(const SpectrumData& d) { return d.PointCount > 0 ? d.XData[1] : int16_t{0}; }
int16_t LastChannel(const SpectrumData& d) { return d.PointCount > 0 ? d.XData[d.PointCount] : int16_t{0}; }

// Moves the view by a number of channels; the view stops at the ends of the 16-bit range.
void Pan(Program& p, double channels) {
  int16_t& left = p.Viewer.ViewLeftChannel;
  left = RoundToInt16(left + channels);
}

// A rounded number of channels, as a real so that sums with it cannot overflow.
double Rounded(double channels) { return static_cast<double>(RoundHalfAway(channels)); }

// The channel at the middle column, where the cursor stands.
int16_t CentreChannel(const Program& p) {
  const SettingsState& s = p.Settings;
  return RoundToInt16(p.Viewer.ViewLeftChannel + RoundToInt16(s.GraphWidth / 2.0) / s.ZoomX);
}

void UpdateVisibleRange(Program& p) {
  ViewerState& v = p.Viewer;
  const SettingsState& s = p.Settings;
  const SpectrumData& d = p.Spectrum;
  if (v.ViewLeftChannel == v.RangeLeftChannel && s.ZoomX == v.RangeZoomX) return;
  const int n = d.PointCount;
  // One point beyond each edge is drawn too, when there is one; the screen clips it.
  int first = n;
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

int16_t ChannelColumn(const Program& p, double channel) {
  return RoundToInt16((channel - p.Viewer.ViewLeftChannel) * p.Settings.ZoomX);
}

int16_t GuardedRow(double v, int farBelow, int farAbove) {
  if (std::abs(v) < 32000) return static_cast<int16_t>(RoundHalfAway(v));
  return static_cast<int16_t>(v > 0 ? farBelow : farAbove);
}

void AwaitKey(Program& p) {
  while (!p.con.WaitForKey(60 * 1000)) {
  }
}

double CurveStep(const Program& p) {
  // The step is defined for zooms 0 to 100 and a spacing of at least one channel. Beyond 100
  // the last rule goes on (a dot every half spacing, in pixels), a spacing of 0 (one point,
  // or points crowded together) counts as 1 and a falling one (X descending) by its size:
  // so the step is always at least half a pixel and the curve always ends.
  const double zoom = std::abs(p.Settings.ZoomX);
  const int spacing = p.Viewer.MeanSpacing;
  const double channels = spacing != 0 ? std::abs(spacing) : 1.0;
  const double k = zoom < 1 ? 1.2 : zoom < 50 ? 1.4 : 2.0;
  return channels / (k * zoom);
}

void StartView(Program& p) {
  ViewerState& v = p.Viewer;
  const SpectrumData& d = p.Spectrum;
  v.FirstVisible = 1;
  v.LastVisible = d.PointCount;
  v.ViewLeftChannel = FirstChannel(d);
  v.ViewRightChannel = LastChannel(d);
  v.RangeLeftChannel = v.ViewLeftChannel;
  v.RangeZoomX = p.Settings.ZoomX;
  v.BaselineY = RoundToInt16(0.9 * p.Settings.GraphHeight);
  v.MeanSpacing = d.PointCount > 0
                      ? RoundToInt16((static_cast<double>(LastChannel(d)) - FirstChannel(d)) / d.PointCount)
                      : int16_t{5};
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

void ActOnViewerKey(Program& p, uint8_t key) {
  SettingsState& s = p.Settings;
  ViewerState& v = p.Viewer;
  if (p.Shell.ExtendedKeyPending) {
    switch (key) {
      case 71: v.ViewLeftChannel = FirstChannel(p.Spectrum); break;                  // Home
      case 79: v.ViewLeftChannel = LastChannel(p.Spectrum); break;                   // End
      case 77: Pan(p, Rounded(10 / s.ZoomX) + 1); break;                             // Right
      case 75: Pan(p, -Rounded(10 / s.ZoomX) - 1); break;                            // Left
      case 73: Pan(p, Rounded(s.GraphWidth / (2 * s.ZoomX)) + 1); break;             // PgUp
      case 81: Pan(p, -Rounded(s.GraphWidth / (2 * s.ZoomX)) - 1); break;            // PgDn
      case 72: s.ZoomY *= 2; SetZoomTexts(s); break;                                 // Up
      case 80: s.ZoomY /= 2; SetZoomTexts(s); break;                                 // Down
      default: break;
    }
    return;
  }
  const int16_t tenth = RoundToInt16(s.GraphHeight / 10.0);
  switch (key) {
    case 'Z': s.ZoomX /= 2; SetZoomTexts(s); break;
    case 'X': s.ZoomX *= 2; SetZoomTexts(s); break;
    case 'Q': v.BaselineY = Clamp16(int64_t{v.BaselineY} - tenth); break;  // the graph moves up
    case 'A': v.BaselineY = Clamp16(int64_t{v.BaselineY} + tenth); break;
    case 'G': GotoChannel(p); break;
    case 'S': s.SwitchGraph = !s.SwitchGraph; break;
    case 'F': s.FunctionShown = !s.FunctionShown; break;
    case 'I': MeasureIntegral(p); break;
    case 'M': MeasureMaxMin(p); break;
    case 'C': MeasureChiSquare(p); break;
    case 'E': MeasureError(p); break;
    case 'L': FitFunction(p); break;
    case 'H': ShowKeyHelp(p); break;
    default: break;  // any other key only makes the next pass
  }
}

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

void ShowKeyHelp(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const int hx = RoundToInt16(0.6 * s.GraphWidth), hy = RoundToInt16(0.15 * s.GraphHeight);
  const int d = RoundToInt16(s.GraphHeight / 26.0);
  // Line 5 stays empty, between the view keys and the measurements; the fit's line below the
  // measurements makes the list one line longer than the blanked bar was for ten.
  static constexpr const char* kLines[] = {
      "Q,A =  Up-Down", "Z,X = Zoom x",     "G   = Goto to",     "S   = Switch graph", "F   = Function",
      "",               "I    = Integrate", "C   = X^2 Reduced", "E   = Error",        "M   = Maximum-minimum",
      "L   = Least squares fit"};
  constexpr int kCount = static_cast<int>(std::size(kLines));
  g.Bar(hx - 10, hy, hx + 220, hy + 190 + (kCount - 10) * d);
  for (int k = 0; k < kCount; ++k)
    if (*kLines[k] != '\0') g.OutTextXY(hx, hy + k * d, kLines[k]);
  p.con.Pause(DelayMs(p, 10));
  AwaitKey(p);
}

void GotoChannel(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  ViewerState& v = p.Viewer;
  // The entry offers no value; the channel under the cursor stands in, so Enter alone
  // leaves the view where it is.
  int16_t channel = CentreChannel(p);
  g.Bar(10, 10, 100, 30);
  g.OutTextXY(10, 10, "Channel ? :");
  p.con.GotoXY(10, 1);
  EditInteger(p, channel);
  v.ViewLeftChannel = RoundToInt16(channel - Rounded(s.GraphWidth / (2 * s.ZoomX)));
}

void ViewGraph(Program& p) {
  Console& c = p.con;
  Graphics& g = p.gfx;
  std::string error;
  bool open = dosfs::FindFile(kDriverFileName).has_value();
  if (open) {
    p.Kit.GraphicsActive = true;
    open = g.Open(error);  // fails only if the file went away since the search
  }
  if (!open) {
    p.Kit.GraphicsActive = false;
    c.FullWindow();
    c.TextBackground(Black);
    c.TextColor(LightCyan);
    c.ClrScr();
    c.WriteLn(std::string(" Error 2 : Cannot find ") + kDriverFileName + " file ... ");
    throw ProgramExit{0};
  }
  c.FullWindow();  // the entry fields address the text cursor on the whole screen
  g.SetTextStyleSansSerif();
  g.SetFillStyle(FillStyle::Empty, 0);
  g.SetColor(LightCyan);
  StartView(p);

  bool& extended = p.Shell.ExtendedKeyPending;
  for (;;) {
    DrawViewerPicture(p);
    const uint8_t key = UpCase(ReadKeyIdle(p));
    const bool leave = !extended && key == 27;
    if (!leave) ActOnViewerKey(p, key);
    extended = key == 0;
    if (leave) break;
    if (!extended) g.ClearDevice();
  }
  g.Close();  // the last picture stays in the framebuffer for dumps
  p.Kit.GraphicsActive = false;
}
