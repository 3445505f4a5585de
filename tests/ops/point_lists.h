#pragma once
// What the tests of the point operations share: spectra written as lists of points.
#include <cstdint>
#include <utility>
#include <vector>

#include "data/points.h"

namespace ops_test {

using Points = std::vector<std::pair<int, int>>;

inline SpectrumData Make(const Points& points) {
  SpectrumData s;
  for (const auto& [x, y] : points) {
    ++s.PointCount;
    s.XData[s.PointCount] = static_cast<int16_t>(x);
    s.YData[s.PointCount] = static_cast<int16_t>(y);
  }
  return s;
}

inline Points PointsOf(const SpectrumData& s) {
  Points out;
  for (int i = 1; i <= s.PointCount; ++i) out.emplace_back(s.XData[i], s.YData[i]);
  return out;
}

// Nothing of a former point may stay above the count.
inline bool ClearAboveCount(const SpectrumData& s) {
  for (int i = s.PointCount + 1; i <= MaxPoints; ++i)
    if (s.XData[i] != 0 || s.YData[i] != 0) return false;
  return true;
}

// The counts of a spectrum in order, and a spectrum of counts at channels 0, 1, 2, ...
inline std::vector<int> CountsOf(const SpectrumData& s) {
  std::vector<int> out;
  for (int i = 1; i <= s.PointCount; ++i) out.push_back(s.YData[i]);
  return out;
}

inline SpectrumData FromCounts(const std::vector<int>& counts) {
  Points points;
  for (size_t i = 0; i < counts.size(); ++i) points.emplace_back(static_cast<int>(i), counts[i]);
  return Make(points);
}

}  // namespace ops_test
