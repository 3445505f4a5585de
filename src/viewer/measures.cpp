#include "viewer/measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "common/numbers.h"
#include "platform/framebuffer.h"
#include "shell/kit.h"
#include "viewer/viewer.h"

namespace {

// The normal curve of total S, mean channel xm and spread d over the range's pixel columns:
// the count expected per point of width DxOneToOne, dotted every few columns.
void DrawNormalCurve(Program& p, double S, double xm, double d) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const ViewerState& v = p.Viewer;
  const double xp = (xm - v.ViewLeftChannel) * s.ZoomX;
  double dp = s.ZoomX * d;
  if (dp == 0) dp = 1;
  // One step of more than a screen's width is as good as any larger one, and keeps the
  // column sums below in range.
  int64_t step = std::min<int64_t>(RoundHalfAway(2 * s.DxOneToOne / s.ZoomX), 1 << 16);
  if (step < 1) step = 2;
  const double scale = S * s.DxOneToOne * s.ZoomX / (std::sqrt(2 * std::numbers::pi) * dp);
  int64_t x = p.Kit.RangeFirstPixel;
  // Dots left of the screen show nothing: the walk skips them, in step, up to the last one
  // before the screen or the range's end.
  const int64_t skipTo = std::min<int64_t>(0, p.Kit.RangeLastPixel);
  if (x + step < skipTo) x += (skipTo - x - 1) / step * step;
  g.SetColor(Yellow);
  do {
    x += step;
    const double t = (static_cast<double>(x) - xp) / dp;
    const double u = -t * t / 2;
    const double G = std::abs(u) < 10 ? std::exp(u) * scale : 0.0;
    const int y = GuardedRow(v.BaselineY - s.ZoomY * G, s.GraphHeight, -2);
    g.Line(static_cast<int>(x), y, static_cast<int>(x), y + 1);
  } while (x < p.Kit.RangeLastPixel && x <= Framebuffer::Width);  // nothing further shows
  g.SetColor(LightCyan);
}

}  // namespace

void MeasureIntegral(Program& p) {
  Graphics& g = p.gfx;
  const SpectrumData& d = p.Spectrum;
  const bool gauss = p.Settings.GaussOn;
  AskChannelRange(p, 1);
  const int first = p.Kit.RangeFirst, last = p.Kit.RangeLast;

  double S = 0, SX = 0;
  for (int i = first; i <= last; ++i) {
    S += d.YData[i];
    if (gauss) SX += static_cast<double>(d.XData[i]) * d.YData[i];
  }
  g.Bar(10, 80, 160, 100);
  g.OutTextXY(10, 80, "Total = " + FormatFixed(S, 1));

  const int n = last - first + 1;
  const double M = last > first ? S / n : S;
  const double E = S != 0 ? std::sqrt(std::abs(S)) * M / S : 0.0;
  g.Bar(10, 125, 410, 145);
  g.OutTextXY(10, 125, "Medium value = " + FormatFixed(M, 2) + " +- " + FormatFixed(E, 2));

  const double xm = gauss && S != 0 ? SX / S : 0.0;
  double Q = 0;
  for (int i = first; i <= last; ++i) {
    const double dx = d.XData[i] - xm;
    Q += dx * dx * d.YData[i];
  }
  const double D = std::abs(S) != 1 ? std::sqrt(std::abs(Q / (std::abs(S) - 1))) : std::sqrt(std::abs(Q));
  g.Bar(10, 100, 410, 120);
  g.OutTextXY(10, 100, "Medium channel = " + FormatFixed(xm, 2) + " +- " + FormatFixed(D, 2));

  if (gauss) DrawNormalCurve(p, S, xm, D);
  g.SetColor(LightCyan);
  AwaitKey(p);
}

void MeasureMaxMin(Program& p) {
  Graphics& g = p.gfx;
  const SpectrumData& d = p.Spectrum;
  AskChannelRange(p, 1);
  const int first = p.Kit.RangeFirst, last = p.Kit.RangeLast;
  int16_t mx = 0, mn = 0, cx = 0, cn = 0;
  if (first <= last) {
    mx = mn = d.YData[first];
    cx = cn = d.XData[first];
    // Only a strictly larger (smaller) count replaces the one found: the first of equal
    // extremes is reported.
    for (int i = first + 1; i <= last; ++i) {
      if (d.YData[i] > mx) {
        mx = d.YData[i];
        cx = d.XData[i];
      }
      if (d.YData[i] < mn) {
        mn = d.YData[i];
        cn = d.XData[i];
      }
    }
  }
  g.Bar(10, 70, 400, 115);
  g.OutTextXY(10, 70, "Maximum : " + FormatInt(mx) + " in " + FormatInt(cx));
  g.OutTextXY(10, 90, "Minimum  : " + FormatInt(mn) + " in " + FormatInt(cn));
  AwaitKey(p);
}
