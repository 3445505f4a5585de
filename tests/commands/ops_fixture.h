#pragma once
// What the tests of the data commands share: the spectra as lists of points, and a look at
// the frame of a command while its tone or pause lasted.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "harness.h"
#include "ops/point_lists.h"
#include "program.h"

namespace ops_test {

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
