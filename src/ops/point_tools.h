#pragma once
// Small helpers that the X-Data and Y-Data point operations share.
#include <cstdint>

#include "common/numbers.h"
#include "data/points.h"

// value in 16 bits (Saturate16), counting in clipped the values that did not fit.
inline int16_t SaturateCounted(int64_t value, int& clipped) {
  const int16_t v = Saturate16(value);
  if (v != value) ++clipped;
  return v;
}

// Entries above the count are no part of the spectrum; they are kept at (0, 0), as a load
// leaves them, so that nothing stale can come back when the count grows again.
inline void ClearAbove(SpectrumData& s) {
  for (int i = s.PointCount + 1; i <= MaxPoints; ++i) s.XData[i] = s.YData[i] = 0;
}
