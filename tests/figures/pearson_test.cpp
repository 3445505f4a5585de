#include "figures/pearson.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/selection.h"

namespace {

ModelFunction Constant(double a) {
  ModelState m;
  SetSelection(m, "2");
  m.ParameterTable[1] = a;
  return FunctionOf(m);
}

TEST(PearsonSum, TheFunctionIsTheExpectedCount) {
  const std::array<int16_t, 3> x = {1, 2, 3}, y = {90, 110, 100};
  const PointSpan<int16_t> points{x, y};
  // (100 - 90)^2 / 100 + (100 - 110)^2 / 100 + 0; where the function is 0 each count adds itself.
  EXPECT_DOUBLE_EQ(PearsonSum(Constant(100), points), 2.0);
  EXPECT_DOUBLE_EQ(PearsonSum(Constant(0), points), 300.0);
  EXPECT_DOUBLE_EQ(PearsonSum(Constant(-10), PointSpan<int16_t>{std::span(x).first(1), std::span(y).first(1)}),
                   100.0 * 100 / -10);
  EXPECT_EQ(PearsonSum(Constant(100), PointSpan<int16_t>{}), 0.0);
  // Real counts, more of them than a spectrum holds.
  std::vector<double> rx(1000), ry(1000, 2.5);
  for (size_t i = 0; i < rx.size(); ++i) rx[i] = static_cast<double>(i);
  EXPECT_DOUBLE_EQ(PearsonSum(Constant(2), PointSpan<double>{rx, ry}), 1000 * 0.25 / 2);
}

TEST(ReducedChiSquare, DividedByTheDegreesOfFreedom) {
  EXPECT_DOUBLE_EQ(ReducedChiSquare(2.0, 3, 1), 1.0);
  EXPECT_DOUBLE_EQ(ReducedChiSquare(300.0, 3, 1), 150.0);
  EXPECT_DOUBLE_EQ(ReducedChiSquare(70.0, 10, 3), 10.0);
  EXPECT_DOUBLE_EQ(ReducedChiSquare(9.0, 3, 5), 3.0);  // as many parameters as points or more: by n
  EXPECT_EQ(ReducedChiSquare(0.0, 0, 0), 0.0);
}

}  // namespace
