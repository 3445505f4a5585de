/*
 * Wraps the point operations on the spectrum's channels in popups: a command asks for its value
 * where it needs one, changes p.Spectrum in place and reports from the result. Points or counts
 * that could not be kept go to WarnCount, which stays silent at 0.
 */
#include "commands/xdata.h"

#include "commands/warning.h"
#include "common/numbers.h"
#include "kit/kit.h"
#include "ops/xdata.h"

void ShiftXData(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 12, 9, 50, 2);
  c.WriteLn();
  c.Write(" Shift x-data of : ");
  int16_t shift = 0;
  EditInteger(p, shift);
  c.WriteLn();
  const int clipped = ShiftPoints(p.Spectrum, shift);
  c.WriteLn(" Shifted " + FormatInt(p.Spectrum.PointCount) + " data of " + FormatInt(shift));
  WarnCount(p, kChannelsCut, clipped);
  CompletionBeep(p);
  ClosePopup(p);
}

void UniformXData(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 10, 8, 50, 2);
  c.WriteLn();
  c.Write(" Maximum \"dx\" without data ? : ");
  int16_t dx = 0;
  EditInteger(p, dx);
  c.WriteLn(" Please wait ...");
  c.WriteLn();
  const UniformResult r = UniformPoints(p.Spectrum, dx);
  // PointCount is read after the operation, and the step shown is the one UniformPoints returned,
  // not the typed dx.
  c.WriteLn(" Uniformed " + FormatInt(p.Spectrum.PointCount) + " data with " + FormatInt(r.dx));
  WarnCount(p, kPointsLost, r.lost);
  CompletionBeep(p);
  ClosePopup(p);
}

void JoinXData(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 14, 12, 50, 2);
  c.WriteLn();
  // Taken before joining, as the base of the percentage; an empty spectrum has none, so its report
  // line is left out.
  const int before = p.Spectrum.PointCount;
  const JoinResult r = JoinPoints(p.Spectrum);
  if (before != 0)
    c.WriteLn(" Jointed " + FormatInt(RoundedPercent(r.joined, before)) + " % of data");
  WarnCount(p, kCountsCut, r.clipped);
  CompletionBeep(p);
  ClosePopup(p);
}

void SelectXData(Program& p) {
  Console& c = p.con;
  SpectrumData& s = p.Spectrum;
  // The spectrum stays sorted afterwards, whatever range is chosen.
  SortPoints(s, 1, s.PointCount);
  const int before = s.PointCount;
  AskChannelRange(p, 0);
  // AskChannelRange has left its answer in p.Kit, so it must run first. With 200 points before and
  // 150 after, the report says 25 %.
  SelectPoints(s, p.Kit.RangeFirst, p.Kit.RangeLast);
  OpenPopup(p, 12, 8, 50, 2);
  c.WriteLn();
  if (before != 0)
    c.WriteLn(" Cutted " + FormatInt(RoundedPercent(before - s.PointCount, before)) + " % of data");
  CompletionBeep(p);
  ClosePopup(p);
}

void AmplifyXData(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 10, 8, 50, 2);
  c.WriteLn();
  c.Write(" Factor of amplitude ? : ");
  double factor = 1.0;
  EditReal(p, factor);
  c.WriteLn();
  const AmplifyResult r = AmplifyPoints(p.Spectrum, factor);
  // When nothing was applied, the warning tone sounds and the completion beep still follows.
  if (r.applied) {
    c.WriteLn(" Amplified X-Data of a factor " + FormatFixed(r.factor, 2, 2));
    WarnCount(p, kChannelsCut, r.clipped);
  } else {
    c.WriteLn(" All data on one channel : nothing amplified");
    Beep(p, 400, 12);
  }
  CompletionBeep(p);
  ClosePopup(p);
}

void SortXData(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 14, 12, 50, 2);
  c.WriteLn();
  // Points are numbered from 1, so this range covers the whole spectrum.
  SortPoints(p.Spectrum, 1, p.Spectrum.PointCount);
  c.WriteLn(" Sorted " + FormatInt(p.Spectrum.PointCount) + " data.");
  CompletionBeep(p);
  ClosePopup(p);
}
