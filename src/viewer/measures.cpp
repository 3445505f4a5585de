#include "viewer/measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "common/numbers.h"
#include "figures/integral.h"
#include "platform/framebuffer.h"
#include "kit/kit.h"
#include "figures/integral.h"
#include "viewer/view_mapping.h"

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
  const bool gauss = p.Settings.GaussOn;
  AskChannelRange(p, 1);
  const IntegralFigures f = IntegralOver(p.Spectrum, p.Kit.RangeFirst, p.Kit.RangeLast, gauss);
  g.Bar(10, 80, 160, 100);
  g.OutTextXY(10, 80, "Total = " + FormatFixed(f.total, 1));
  g.Bar(10, 125, 410, 145);
  g.OutTextXY(10, 125, "Medium value = " + FormatFixed(f.meanValue, 2) + " +- " + FormatFixed(f.meanValueError, 2));
  g.Bar(10, 100, 410, 120);
  g.OutTextXY(10, 100,
              "Medium channel = " + FormatFixed(f.meanChannel, 2) + " +- " + FormatFixed(f.meanChannelError, 2));
  if (gauss) DrawNormalCurve(p, f.total, f.meanChannel, f.meanChannelError);
  g.SetColor(LightCyan);
  AwaitKey(p);
}

void MeasureMaxMin(Program& p) {
  Graphics& g = p.gfx;
  AskChannelRange(p, 1);
  const MaxMinFigures f = MaxMinOver(p.Spectrum, p.Kit.RangeFirst, p.Kit.RangeLast);
  g.Bar(10, 70, 400, 115);
  g.OutTextXY(10, 70, "Maximum : " + FormatInt(f.max) + " in " + FormatInt(f.maxChannel));
  g.OutTextXY(10, 90, "Minimum  : " + FormatInt(f.min) + " in " + FormatInt(f.minChannel));
  AwaitKey(p);
}
