#pragma once
// The point operations of the X-Data menu: the sort, Traslation, Uniform, Joint, Select and
// Amplify. They touch nothing but the spectrum they are given, so they can be checked and
// timed on their own. Channels that would leave -32768..32767 stop at the nearer end
// (Saturate16); the routines count them so that the commands can say so.
#include <cstdint>
#include <utility>

#include "data/points.h"

// The quicksort of the points first..last by ascending X, in place, X and Y together. The
// pivot is the channel in the middle; the partition runs from both ends (Hoare), so the
// order of points of one channel is the one this partition gives, not their original order,
// and saved files show it: it must not be replaced by a library sort.
template <typename XArray, typename YArray>
void SortPointArrays(XArray& x, YArray& y, int first, int last) {
  if (last <= first) return;
  const auto pivot = x[(first + last) / 2];
  int i = first, j = last;
  do {
    while (x[i] < pivot) ++i;
    while (pivot < x[j]) --j;
    if (i <= j) {
      std::swap(x[i], x[j]);
      std::swap(y[i], y[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (first < j) SortPointArrays(x, y, first, j);
  if (i < last) SortPointArrays(x, y, i, last);
}

// SortPointArrays on a spectrum; indices outside 1..420 are brought inside.
void SortPoints(SpectrumData& s, int16_t first, int16_t last);

// Adds shift to every channel; the points keep their order. Returns the channels clipped.
int ShiftPoints(SpectrumData& s, int16_t shift);

struct UniformResult {
  int16_t dx = 1;  // the gap limit used: never below 1
  int lost = 0;    // points pushed off the high end of a full spectrum
};
// Sorts, then fills every hole wider than dx with points of count 0, dx apart.
UniformResult UniformPoints(SpectrumData& s, int16_t dx);

struct JoinResult {
  int joined = 0;   // points merged into the one before them
  int clipped = 0;  // sums that did not fit
};
// Sorts, then makes one point of each run of points on one channel, with the sum of their
// counts. The sum of a run is taken whole and clipped once, so a run whose total fits is
// exact whatever the order of its counts.
JoinResult JoinPoints(SpectrumData& s);

// Keeps the points first..last (indices), moved to the front; none when last < first.
void SelectPoints(SpectrumData& s, int first, int last);

struct AmplifyResult {
  bool applied = false;  // false: every point on one channel, nothing changed
  double factor = 1.0;   // the factor used
  int clipped = 0;
};
// Sorts, then multiplies the channels by factor (or by the smallest factor that keeps the
// mean spacing at 1 or more) and keeps them strictly increasing.
AmplifyResult AmplifyPoints(SpectrumData& s, double factor);
