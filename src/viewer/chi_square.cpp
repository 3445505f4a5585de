#include "viewer/chi_square.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "commands/function.h"
#include "common/numbers.h"
#include "commands/function.h"
#include "figures/pearson.h"
#include "kit/graphics_prompt.h"
#include "kit/kit.h"
#include "model/function.h"
#include "viewer/view_mapping.h"

namespace {

// Points in the range RangeFirst..RangeLast; a reversed range holds none.
int RangeSize(const Program& p) { return std::max(p.Kit.RangeLast - p.Kit.RangeFirst + 1, 0); }

}  // namespace

void MeasureChiSquare(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const SpectrumData& d = p.Spectrum;
  const ViewerState& v = p.Viewer;
  p.Settings.FunctionShown = false;
  AskChannelRange(p, 1);
  AskOnGraphics(p, {0, 60, 250, 85}, "Number of Parameters ? :", 23, 6);
  int16_t parameters = 0;
  EditInteger(p, parameters);
  parameters = std::max<int16_t>(parameters, 0);  // fewer than none would add freedom

  g.SetColor(LightMagenta);
  for (int i = p.Kit.RangeFirst; i <= p.Kit.RangeLast; ++i) {
    const double f = EvaluateFunction(p, d.XData[i]);
    const double deviation = f - d.YData[i];
    const double vf = v.BaselineY - s.ZoomY * f;  // the function's row
    const double vp = vf + deviation * s.ZoomY;   // the point's row
    const int x = ChannelColumn(p, d.XData[i]);
    g.Line(x, GuardedRow(vf, s.GraphHeight, -1), x, GuardedRow(vp, s.GraphHeight, -1));
  }
  g.SetColor(LightCyan);

  // The fit's own sum over the same points, so C after L shows the fit's figure.
  const double sum = PearsonSum(FunctionOf(p.Model), SpectrumPoints(d, p.Kit.RangeFirst, p.Kit.RangeLast));
  const double chi = ReducedChiSquare(sum, RangeSize(p), parameters);
  g.Bar(0, 95, 250, 130);
  g.OutTextXY(10, 100, "X^2 Reduced : " + FormatFixed(chi, 3));
  AwaitKey(p);
}

void MeasureError(Program& p) {
  Graphics& g = p.gfx;
  const SettingsState& s = p.Settings;
  const SpectrumData& d = p.Spectrum;
  const KitState& k = p.Kit;
  AskChannelRange(p, 1);
  g.Bar(0, 0, s.GraphWidth, s.GraphHeight);
  g.Line(k.RangeFirstPixel, 0, k.RangeFirstPixel, s.GraphHeight);
  g.Line(k.RangeLastPixel, 0, k.RangeLastPixel, s.GraphHeight);
  const int m = RoundToInt16(s.GraphHeight / 2.0);
  g.Line(0, m, s.GraphWidth, m);

  double sum = 0, largest = 0;
  for (int i = k.RangeFirst; i <= k.RangeLast; ++i) {
    const double r = EvaluateFunction(p, d.XData[i]) - d.YData[i];
    const double row = m - s.ZoomY * r;
    // Above the top the line starts at row 0; far below (a function value of 1E34) it ends
    // at the bottom edge, as the curve's dots do.
    const int y = row < 0 ? 0 : GuardedRow(row, s.GraphHeight, s.GraphHeight);
    const int x = ChannelColumn(p, d.XData[i]);
    g.Line(x, m, x, y);
    if (std::abs(r) > std::abs(largest)) largest = r;  // the first of equal sizes, with its sign
    sum += r;
  }
  const int n = RangeSize(p);
  const double mean = n > 0 ? sum / n : 0.0;
  const int tx = RoundToInt16(s.GraphWidth / 2.0);
  g.Bar(tx, 10, s.GraphWidth, 60);
  g.OutTextXY(tx, 10, "Medium scart : " + FormatFixed(mean, 3));
  g.OutTextXY(tx, 30, "Maximum scart : " + FormatFixed(largest, 2));
  AwaitKey(p);
}
