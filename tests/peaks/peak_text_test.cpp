// A found peak as the graph view writes it.
#include "peaks/peak_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PeakText, TheLastDigitIsTheErrorsFirstSignificantOne) {
  const struct {
    double error;
    int decimals;
  } cases[] = {{0.087, 2}, {0.5, 1}, {0.1, 1}, {0.95, 1}, {1, 0}, {3, 0}, {320, 0}, {0.00012, 3},
               {0, 1},     {-1, 1},  {std::nan(""), 1}, {INFINITY, 1}};
  for (const auto& c : cases) EXPECT_EQ(DecimalsForError(c.error), c.decimals) << c.error;
}

TEST(PeakText, EachNumberRoundedAtItsOwnError) {
  // channel, index, height, sigma, fwhm, area, areaError, significance
  // A strong peak: the centroid's error 15 / sqrt(40000) = 0.075, the sigma's
  // 15 / sqrt(80000) = 0.053, the height's sqrt(991.6 + 50) = 32.
  const Peak strong{200.1268, 100.1, 991.6, 15, 35.3, 40000, 210, 60};
  EXPECT_EQ(PeakLineText(strong, 50), "chn. 200.13  height 992  sigma 15.00");
  EXPECT_EQ(PeakChannelText(strong), "200.13");
  // A weak one: 1.2 / sqrt(50) = 0.17, 1.2 / 10 = 0.12, sqrt(20.4 + 20) = 6.4.
  const Peak weak{1460.83, 2900, 20.4, 1.2, 2.8, 50, 12, 7};
  EXPECT_EQ(PeakLineText(weak, 20), "chn. 1460.8  height 20  sigma 1.2");
  // No net counts to weigh the error by: one decimal.
  const Peak empty{33.333, 33, 0.5, 2.25, 5.3, 0, 0, 5};
  EXPECT_EQ(PeakLineText(empty, 0), "chn. 33.3  height 0.5  sigma 2.3");
}

}  // namespace
