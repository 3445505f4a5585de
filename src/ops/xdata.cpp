#include "ops/xdata.h"

#include <algorithm>

#include "common/numbers.h"
#include "ops/point_tools.h"

void SortPoints(SpectrumData& s, int16_t first, int16_t last) {
  SortPointArrays(s.XData, s.YData, std::max<int>(first, 1), std::min<int>(last, MaxPoints));
}

int ShiftPoints(SpectrumData& s, int16_t shift) {
  int clipped = 0;
  for (int i = 1; i <= s.PointCount; ++i) s.XData[i] = SaturateCounted(int64_t{s.XData[i]} + shift, clipped);
  return clipped;
}

UniformResult UniformPoints(SpectrumData& s, int16_t dx) {
  UniformResult r;
  SortPoints(s, 1, s.PointCount);
  r.dx = std::max<int16_t>(dx, 1);
  // The count grows as holes are filled, so it is read again at every test. A filler lies
  // below the next channel, so it always fits in 16 bits; past 32767 there is no hole.
  for (int i = 1; i < s.PointCount; ++i) {
    const int t = s.XData[i] + r.dx;
    if (s.XData[i + 1] <= t) continue;
    // The points after i move up one place; in a full spectrum the last one falls off.
    const int top = std::min<int>(s.PointCount, MaxPoints - 1);
    std::copy_backward(s.XData.begin() + i + 1, s.XData.begin() + top + 1, s.XData.begin() + top + 2);
    std::copy_backward(s.YData.begin() + i + 1, s.YData.begin() + top + 1, s.YData.begin() + top + 2);
    if (s.PointCount < MaxPoints)
      ++s.PointCount;
    else
      ++r.lost;
    s.XData[i + 1] = static_cast<int16_t>(t);
    s.YData[i + 1] = 0;
  }
  return r;
}

JoinResult JoinPoints(SpectrumData& s) {
  JoinResult r;
  SortPoints(s, 1, s.PointCount);
  // One pass that keeps the first point of every run, as merging each neighbour into it
  // and moving the rest down would, without moving the rest once per merged point.
  int kept = 0;
  int64_t sum = 0;
  for (int i = 1; i <= s.PointCount; ++i) {
    if (kept > 0 && s.XData[i] == s.XData[kept]) {
      sum += s.YData[i];
      ++r.joined;
      continue;
    }
    if (kept > 0) s.YData[kept] = SaturateCounted(sum, r.clipped);
    ++kept;
    s.XData[kept] = s.XData[i];
    sum = s.YData[i];
  }
  if (kept > 0) s.YData[kept] = SaturateCounted(sum, r.clipped);
  s.PointCount = static_cast<int16_t>(kept);
  ClearAbove(s);
  return r;
}

void SelectPoints(SpectrumData& s, int first, int last) {
  first = std::max(first, 1);
  last = std::min<int>(last, s.PointCount);
  const int kept = last >= first ? last - first + 1 : 0;
  for (int k = 0; k < kept; ++k) {
    s.XData[1 + k] = s.XData[first + k];
    s.YData[1 + k] = s.YData[first + k];
  }
  s.PointCount = static_cast<int16_t>(kept);
  ClearAbove(s);
}

AmplifyResult AmplifyPoints(SpectrumData& s, double factor) {
  AmplifyResult r;
  r.factor = factor;
  SortPoints(s, 1, s.PointCount);
  const int n = s.PointCount;
  // The span is taken whole: from -32768 to 32767 it is 65535 channels, not -1.
  const double d = n != 0 ? static_cast<double>(s.XData[n] - s.XData[1]) / n : 1.0;
  // With every point on one channel no factor can give a mean spacing of 1.
  if (d == 0) return r;
  r.applied = true;
  if (d * r.factor < 1) r.factor = 1 / d;
  if (n == 0) return r;
  s.XData[1] = SaturateCounted(RoundHalfAway(s.XData[1] * r.factor), r.clipped);
  for (int i = 2; i <= n; ++i) {
    const int64_t t = RoundHalfAway(s.XData[i] * r.factor);
    s.XData[i] = SaturateCounted(t > s.XData[i - 1] ? t : int64_t{s.XData[i - 1]} + 1, r.clipped);
  }
  return r;
}
