#include "viewer/viewer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "common/numbers.h"
#include "kit/graphics_prompt.h"
#include "commands/function.h"
#include "platform/dosfs.h"
#include "kit/kit.h"
#include "platform/keys.h"
#include "viewer/chi_square.h"
#include "viewer/fit_command.h"
#include "viewer/measures.h"
#include "viewer/peaks_command.h"
#include "viewer/picture_command.h"
#include "viewer/view_mapping.h"
#include "viewer/view_picture.h"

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

}  // namespace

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

void ActOnViewerKey(Program& p, uint8_t key) {
  SettingsState& s = p.Settings;
  ViewerState& v = p.Viewer;
  if (p.Shell.ExtendedKeyPending) {
    switch (key) {
      case scan::Home: v.ViewLeftChannel = FirstChannel(p.Spectrum); break;
      case scan::End: v.ViewLeftChannel = LastChannel(p.Spectrum); break;
      case scan::Right: Pan(p, Rounded(10 / s.ZoomX) + 1); break;
      case scan::Left: Pan(p, -Rounded(10 / s.ZoomX) - 1); break;
      case scan::PgUp: Pan(p, Rounded(s.GraphWidth / (2 * s.ZoomX)) + 1); break;
      case scan::PgDn: Pan(p, -Rounded(s.GraphWidth / (2 * s.ZoomX)) - 1); break;
      case scan::Up: s.ZoomY *= 2; SetZoomTexts(s); break;
      case scan::Down: s.ZoomY /= 2; SetZoomTexts(s); break;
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
    case 'P': FindPeaks(p); break;
    case 'W': WritePicture(p); break;
    case 'H': ShowKeyHelp(p); break;
    default: break;  // any other key only makes the next pass
  }
}

void ShowKeyHelp(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const int hx = RoundToInt16(0.6 * s.GraphWidth), hy = RoundToInt16(0.15 * s.GraphHeight);
  const int d = RoundToInt16(s.GraphHeight / 26.0);
  // Line 5 stays empty, between the view keys and the measurements; the lines of the fit, the
  // peaks and the picture below the measurements make the list longer than the blanked bar was
  // for ten.
  static constexpr const char* kLines[] = {
      "Q,A =  Up-Down", "Z,X = Zoom x",     "G   = Goto to",     "S   = Switch graph", "F   = Function",
      "",               "I    = Integrate", "C   = X^2 Reduced", "E   = Error",        "M   = Maximum-minimum",
      "L   = Least squares fit", "P   = Peaks", "W   = Write picture"};
  constexpr int kCount = static_cast<int>(std::size(kLines));
  g.Bar(hx - 10, hy, hx + 220, hy + 190 + (kCount - 10) * d);
  for (int k = 0; k < kCount; ++k)
    if (*kLines[k] != '\0') g.OutTextXY(hx, hy + k * d, kLines[k]);
  p.con.Pause(DelayMs(p, 10));
  AwaitKey(p);
}

void GotoChannel(Program& p) {
  const SettingsState& s = p.Settings;
  ViewerState& v = p.Viewer;
  // The entry offers no value; the channel under the cursor stands in, so Enter alone
  // leaves the view where it is.
  int16_t channel = CentreChannel(p);
  AskOnGraphics(p, {10, 10, 100, 30}, "Channel ? :", 10, 1);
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
  g.SetFillStyle(FillStyle::Empty, Black);
  g.SetColor(LightCyan);
  StartView(p);

  bool& extended = p.Shell.ExtendedKeyPending;
  for (;;) {
    DrawViewerPicture(p);
    const uint8_t key = UpCase(ReadKeyIdle(p));
    const bool leave = !extended && key == key::Esc;
    if (!leave) ActOnViewerKey(p, key);
    extended = key == key::Extended;
    if (leave) break;
    if (!extended) g.ClearDevice();
  }
  g.Close();  // the last picture stays in the framebuffer for dumps
  p.Kit.GraphicsActive = false;
}
