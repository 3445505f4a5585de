#include "ops/ydata.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <string>

#include "common/numbers.h"
#include "files/file_panel.h"
#include "files/spectrum_file.h"
#include "commands/function.h"
#include "ops/point_tools.h"
#include "ops/warning.h"
#include "ops/xdata.h"
#include "kit/kit.h"

namespace {

// The first point of each channel met so far, so that a merge finds a saved point's partner
// without searching all the points before it: open addressing, with room for both spectra.
class ChannelIndex {
 public:
  // The index stored for x; when there is none, index is stored for it and 0 returned.
  int FindOrAdd(int16_t x, int index) {
    for (unsigned slot = Slot(x);; slot = (slot + 1) & (kSlots - 1)) {
      if (points_[slot] == 0) {
        channels_[slot] = x;
        points_[slot] = static_cast<int16_t>(index);
        return 0;
      }
      if (channels_[slot] == x) return points_[slot];
    }
  }

 private:
  static constexpr unsigned kSlots = 2048;  // more than twice the 840 points of a merge
  // Fibonacci hashing of the 16 bits: neighbouring channels land far apart.
  static unsigned Slot(int16_t x) { return ((static_cast<uint16_t>(x) * 40503u) & 0xFFFFu) >> 5; }
  std::array<int16_t, kSlots> channels_{};
  std::array<int16_t, kSlots> points_{};  // 0: a free slot
};

// Both spectra together, with room for sums of any size until the end.
using MergedChannels = std::array<int16_t, 2 * MaxPoints + 1>;
using MergedCounts = std::array<int32_t, 2 * MaxPoints + 1>;

// Keeps the MaxPoints points of the lowest channels among the points 1..n, in the order they
// have; of the channel where the cut falls, the ones that come first. Returns MaxPoints. Only
// the choice is made here: the points that stay are then sorted like any merge.
int KeepLowestChannels(MergedChannels& x, MergedCounts& y, int n) {
  std::array<int16_t, 2 * MaxPoints> channels{};
  std::copy(x.begin() + 1, x.begin() + n + 1, channels.begin());
  std::nth_element(channels.begin(), channels.begin() + (MaxPoints - 1), channels.begin() + n);
  const int16_t cut = channels[MaxPoints - 1];  // the channel of the highest point kept
  int room = MaxPoints;                         // left for the points at the cut
  for (int i = 1; i <= n; ++i) room -= x[i] < cut;
  int kept = 0;
  for (int i = 1; i <= n; ++i) {
    if (x[i] > cut) continue;
    if (x[i] == cut) {
      if (room == 0) continue;
      --room;
    }
    ++kept;
    x[kept] = x[i];
    y[kept] = y[i];
  }
  return kept;
}

// A count that no point has, for the Delete prompt to start from: an empty or unreadable
// entry then deletes nothing, where any real count would have silently removed points.
int16_t AbsentCount(const SpectrumData& s) {
  std::bitset<65536> present;
  for (int i = 1; i <= s.PointCount; ++i) present.set(static_cast<uint16_t>(s.YData[i] + 32768));
  size_t v = 0;
  while (present.test(v)) ++v;  // 420 points leave most of the 65536 counts free
  return static_cast<int16_t>(static_cast<int>(v) - 32768);
}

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
  const int clipped = FilterPoints(p, p.Kit.RangeFirst, p.Kit.RangeLast);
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

MergeResult MergeSavedPoints(SpectrumData& s, const SpectrumData& saved, int loadedSign) {
  MergedChannels x{};
  MergedCounts y{};
  ChannelIndex index;
  int n = s.PointCount;
  for (int j = 1; j <= n; ++j) {
    x[j] = s.XData[j];
    y[j] = loadedSign * s.YData[j];
    index.FindOrAdd(x[j], j);  // a channel repeated in the file keeps its first point
  }
  for (int k = 1; k <= saved.PointCount; ++k) {
    const int j = index.FindOrAdd(saved.XData[k], n + 1);
    if (j != 0) {
      y[j] += saved.YData[k];
    } else {
      ++n;
      x[n] = saved.XData[k];
      y[n] = saved.YData[k];
    }
  }
  MergeResult r;
  if (n > MaxPoints) {
    r.lost = n - MaxPoints;
    n = KeepLowestChannels(x, y, n);
  }
  s.PointCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    s.XData[i] = x[i];
    s.YData[i] = SaturateCounted(y[i], r.clipped);
  }
  ClearAbove(s);
  return r;
}

int FilterPoints(Program& p, int first, int last) {
  SpectrumData& s = p.Spectrum;
  int clipped = 0;
  first = std::max(first, 1);
  last = std::min<int>(last, s.PointCount);
  for (int i = first; i <= last; ++i) {
    // Far beyond any count, the function's value only needs to keep its side.
    constexpr int64_t kFar = int64_t{1} << 40;
    const int64_t f = std::clamp(RoundHalfAway(EvaluateFunction(p, s.XData[i])), -kFar, kFar);
    s.YData[i] = SaturateCounted(s.YData[i] - f, clipped);
  }
  return clipped;
}

int DeletePoints(SpectrumData& s, int16_t v) {
  int kept = 0;
  for (int i = 1; i <= s.PointCount; ++i) {
    if (s.YData[i] == v) continue;
    ++kept;
    s.XData[kept] = s.XData[i];
    s.YData[kept] = s.YData[i];
  }
  const int removed = s.PointCount - kept;
  s.PointCount = static_cast<int16_t>(kept);
  ClearAbove(s);
  return removed;
}

int32_t TotalCounts(const SpectrumData& s) {
  int32_t total = 0;  // 420 counts of at most 32768 each fit
  for (int i = 1; i <= s.PointCount; ++i) total += s.YData[i];
  return total;
}

int NormalizePoints(SpectrumData& s, int32_t requested) {
  // The factor requested / total, kept as that fraction: each scaled count is the whole
  // number YData × requested over total, and the carry gathers numerators over the same
  // total, so ten counts of 1 scaled to 1 event reach a whole event at the tenth, where
  // ten binary tenths would add up to just under one.
  const int32_t total = TotalCounts(s);
  const int64_t over = total == 0 ? 1 : std::abs(int64_t{total});
  const int64_t times = total == 0 ? 1 : total < 0 ? -int64_t{requested} : requested;
  int64_t carry = 0;  // in units of 1 / over
  int clipped = 0;
  for (int i = 1; i <= s.PointCount; ++i) {
    const int64_t scaled = s.YData[i] * times;  // at most 2^15 × 2^31 in size
    const int64_t r = RoundedQuotient(scaled, over);
    if (s.YData[i] != 0 && r == 0) carry += scaled % over;  // the fraction keeps the sign of the value
    s.YData[i] = SaturateCounted(r, clipped);
    if (carry >= over) {
      s.YData[i] = Saturate16(int64_t{s.YData[i]} + 1);
      carry = 0;
    }
  }
  return clipped;
}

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
