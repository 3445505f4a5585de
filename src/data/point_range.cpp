/*
 * Finds the two ends by separate scans, one upward and one downward, so a range falling between
 * neighbouring channels gives last below first.
 */
#include "data/point_range.h"

PointRange ChannelRangePoints(const SpectrumData& s, int first, int last) {
  PointRange r{static_cast<int16_t>(s.PointCount + 1), 0};
  for (int i = 1; i <= s.PointCount; ++i) {
    if (s.XData[i] >= first) {
      r.first = static_cast<int16_t>(i);
      break;
    }
  }
  for (int j = s.PointCount; j >= 1; --j) {
    if (s.XData[j] <= last) {
      r.last = static_cast<int16_t>(j);
      break;
    }
  }
  return r;
}
