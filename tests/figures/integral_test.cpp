/*
 * Checks the figures over a span of points against values worked by hand, and pins the results for
 * an empty span, where the figures tested are 0.
 */
#include "figures/integral.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

TEST(IntegralOver, TotalMeanAndMeanChannelOfAPeak) {
  const std::array<int16_t, 3> x = {10, 11, 12}, y = {100, 400, 100};
  // Channels weighted by counts give 6600 / 600 = 11, and their squared distances from it give 100
  // + 0 + 100 = 200 over 600 - 1.
  const IntegralFigures f = IntegralOver(PointsView{x, y}, true);
  EXPECT_DOUBLE_EQ(f.total, 600);
  EXPECT_DOUBLE_EQ(f.meanValue, 200);
  EXPECT_DOUBLE_EQ(f.meanValueError, std::sqrt(600.0) / 3);
  EXPECT_DOUBLE_EQ(f.meanChannel, 11);
  EXPECT_DOUBLE_EQ(f.meanChannelError, std::sqrt(200.0 / 599));
  // Without the mean channel the spread is measured from channel 0.
  const IntegralFigures off = IntegralOver(PointsView{x, y}, false);
  EXPECT_EQ(off.meanChannel, 0);
  EXPECT_DOUBLE_EQ(off.meanChannelError, std::sqrt((100.0 * 100 + 121 * 400 + 144 * 100) / 599));
  const IntegralFigures none = IntegralOver(PointsView{}, true);
  EXPECT_EQ(none.total, 0);
  EXPECT_EQ(none.meanValue, 0);
  EXPECT_EQ(none.meanValueError, 0);
}

TEST(MaxMinOver, TheFirstOfEqualExtremes) {
  const std::array<int16_t, 4> x = {1, 2, 3, 4}, y = {3, 7, 7, 2};
  const MaxMinFigures f = MaxMinOver(PointsView{x, y});
  EXPECT_EQ(f.max, 7);
  EXPECT_EQ(f.maxChannel, 2);
  EXPECT_EQ(f.min, 2);
  EXPECT_EQ(f.minChannel, 4);
  const MaxMinFigures none = MaxMinOver(PointsView{});
  EXPECT_EQ(none.max, 0);
  EXPECT_EQ(none.maxChannel, 0);
}

}  // namespace
