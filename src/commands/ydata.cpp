#include "commands/ydata.h"

#include <optional>
#include <string>

#include "commands/warning.h"
#include "common/numbers.h"
#include "files/file_panel.h"
#include "files/load_save.h"
#include "kit/kit.h"
#include "ops/point_tools.h"
#include "ops/xdata.h"
#include "ops/ydata.h"

namespace {

// A whole number as typed at a line question: blanks around it are allowed.
std::optional<int32_t> ReadWholeNumber(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return ParseInt32(line);
}

// SavedSpectrum as every item leaves it: the points of the spectrum and (0, 0) above them.
void SaveSpectrumCopy(Program& p) {
  p.SavedSpectrum = p.Spectrum;
  ClearAbove(p.SavedSpectrum);
}

void AddOrSubtract(Program& p, bool subtract) {
  Console& c = p.con;
  DrawFilePanel(p);
  LoadSpectrum(p);
  MergeResult r;
  if (p.Files.LoadOk) {
    OpenPopup(p, 14, 8, 50, 2);
    c.WriteLn();
    c.WriteLn(subtract ? " Subtraction..." : " Addiction ...");
    c.Pause(DelayMs(p, subtract ? 9 : 10));
    r = MergeSavedPoints(p.Spectrum, p.SavedSpectrum, subtract ? -1 : 1);
  }
  // After a failed load this still sorts the spectrum, writing at the top of the screen.
  c.WriteLn(" Sorting ...");
  SortPoints(p.Spectrum, 1, p.Spectrum.PointCount);
  WarnCount(p, kPointsLost, r.lost);
  WarnCount(p, kCountsCut, r.clipped);
  c.Pause(DelayMs(p, 5));
  ClosePopup(p);
}

void FilterFunction(Program& p) {
  Console& c = p.con;
  AskChannelRange(p, 0);
  OpenPopup(p, 14, 8, 50, 2);
  c.WriteLn(" Filtered function from spectrum ...");
  const int clipped = FilterPoints(p.Spectrum, p.Model, p.Kit.RangeFirst, p.Kit.RangeLast);
  WarnCount(p, kCountsCut, clipped);
  c.Pause(DelayMs(p, 10));
  ClosePopup(p);
}

void DeleteCount(Program& p) {
  Console& c = p.con;
  SpectrumData& s = p.Spectrum;
  OpenPopup(p, 10, 10, 50, 3);
  c.WriteLn();
  c.Write(" Y-value of data to delete ?  : ");
  int16_t v = AbsentCount(s);
  EditInteger(p, v);
  const int before = s.PointCount;
  DeletePoints(s, v);
  c.WriteLn();
  if (before != 0)
    c.WriteLn(" Deleted " + FormatInt(RoundedPercent(before - s.PointCount, before)) + " % of data");
  CompletionBeep(p);
  ClosePopup(p);
}

void Normalize(Program& p) {
  Console& c = p.con;
  const int32_t total = TotalCounts(p.Spectrum);
  OpenPopup(p, 10, 10, 50, 3);
  c.WriteLn();
  c.WriteLn(" The spectrum has " + FormatInt(total) + " events.");
  c.Write(" How much events do you need ? : ");
  const std::optional<int32_t> requested = ReadWholeNumber(c.ReadLine(127));
  if (!requested) {
    // Scaling by a guess at what was meant would be worse than doing nothing.
    c.WriteLn(" Not a whole number : spectrum unchanged");
    Beep(p, 400, 12);
  } else {
    c.WriteLn(" Operation completed ...");
    WarnCount(p, kCountsCut, NormalizePoints(p.Spectrum, *requested));
  }
  c.Pause(DelayMs(p, 10));
  ClosePopup(p);
}

}  // namespace

void YDataOperation(Program& p, int16_t item) {
  SaveSpectrumCopy(p);
  switch (item) {
    case 1: AddOrSubtract(p, false); return;
    case 2: AddOrSubtract(p, true); return;
    case 3: FilterFunction(p); return;
    case 4: DeleteCount(p); return;
    case 5: Normalize(p); return;
    default: return;
  }
}
