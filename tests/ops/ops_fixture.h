#pragma once
// What the tests of the data operations share: spectra written as lists of points, and a
// look at the frame of an operation while its tone or pause lasted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "program.h"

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

// Whether text stood from column left of a row as the screen showed at a pause.
inline ::testing::AssertionResult ShownAt(const Session& s, size_t pause, int row, int left,
                                          std::string_view text) {
  const std::string line = s.PauseRow(pause, row);
  if (line.empty()) return ::testing::AssertionFailure() << "no pause " << pause;
  const std::string shown = line.substr(static_cast<size_t>(left - 1), text.size());
  if (shown == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pause " << pause << ", row " << row << " shows \"" << shown
                                       << "\"";
}

}  // namespace ops_test
