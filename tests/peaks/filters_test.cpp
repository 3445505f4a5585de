// The two filters under the peak search: SNIP's background and the smoothed second difference.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "peaks/lls_transform.h"
#include "peaks/second_difference.h"
#include "peaks/snip.h"

namespace {

std::vector<double> Line(int n, double level, double slope) {
  std::vector<double> y(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) y[static_cast<size_t>(i)] = level + slope * i;
  return y;
}

TEST(Snip, LlsTransformRoundTrips) {
  for (double y : {0.0, 1.0, 17.5, 1e4, 1e12}) EXPECT_NEAR(LlsInverse(LlsTransform(y)), y, 1e-9 * (1 + y)) << y;
  EXPECT_DOUBLE_EQ(LlsTransform(0), std::log(std::log(2.0) + 1));
}

TEST(Snip, ClipsAPeakDownToItsBackground) {
  // A Gaussian of sigma 4 on a straight line: with a window of 2 FWHM the background under
  // the peak comes out within 3 % of the line (clipping in the LLS scale, where the line is
  // slightly bent, takes a little off), and the peak is gone.
  std::vector<double> y = Line(300, 200, 0.5);
  for (int i = 0; i < 300; ++i) y[static_cast<size_t>(i)] += 5000 * std::exp(-0.5 * std::pow((i - 150) / 4.0, 2));
  const std::vector<double> b = SnipBackground(y, 19, 4);
  ASSERT_EQ(b.size(), y.size());
  for (int i : {50, 140, 150, 160, 250}) EXPECT_NEAR(b[static_cast<size_t>(i)], 200 + 0.5 * i, 0.03 * (200 + 0.5 * i)) << i;
}

TEST(Snip, ShortAndEmptyInputs) {
  EXPECT_TRUE(SnipBackground({}, 5, 1).empty());
  const std::vector<double> one{7}, two{3, 9};
  EXPECT_NEAR(SnipBackground(one, 5, 1)[0], 7, 1e-9);
  EXPECT_EQ(SnipBackground(two, 5, 0).size(), 2u);
}

TEST(SecondDifference, CoefficientsCancelLinesAndMeasureCurvature) {
  for (double sigma : {0.5, 1.0, 3.7, 15.0}) {
    const SecondDifferenceFilter f = MakeSecondDifferenceFilter(sigma);
    ASSERT_EQ(f.coefficients.size(), static_cast<size_t>(2 * f.reach + 1));
    double sum = 0, first = 0, second = 0;
    for (int j = -f.reach; j <= f.reach; ++j) {
      const double c = f.coefficients[static_cast<size_t>(j + f.reach)];
      sum += c;
      first += j * c;
      second += j * j * c;
    }
    // [1, -2, 1] on a smoothing that sums to 1: a line gives 0, x^2 gives 2.
    EXPECT_NEAR(sum, 0, 1e-12) << sigma;
    EXPECT_NEAR(first, 0, 1e-12) << sigma;
    EXPECT_NEAR(second, 2, 1e-9) << sigma;
  }
}

TEST(SecondDifference, ALineGivesNothingUpToItsEnds) {
  // The ends are mirrored through the line, so even there it gives 0.
  const std::vector<double> y = Line(100, 50, 3);
  const FilteredCounts f = ApplySecondDifference(MakeSecondDifferenceFilter(3), y);
  EXPECT_EQ(f.first, 0);
  EXPECT_EQ(f.last, 99);
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(f.value[static_cast<size_t>(i)], 0, 1e-9) << i;
}

TEST(SecondDifference, APeakIsNegativeWithPoissonDeviation) {
  const double sigma = 3;
  std::vector<double> y = Line(120, 100, 0);
  for (int i = 0; i < 120; ++i) y[static_cast<size_t>(i)] += 400 * std::exp(-0.5 * std::pow((i - 60) / sigma, 2));
  const SecondDifferenceFilter filter = MakeSecondDifferenceFilter(sigma);
  const FilteredCounts f = ApplySecondDifference(filter, y);
  // At the top: 400 times the response to a Gaussian of height 1, over sqrt(sum c^2 y).
  EXPECT_NEAR(f.value[60], 400 * FilterResponse(filter, 0, sigma), 1e-9);
  double variance = 0;
  for (int j = -filter.reach; j <= filter.reach; ++j)
    variance += std::pow(filter.coefficients[static_cast<size_t>(j + filter.reach)], 2) * y[static_cast<size_t>(60 + j)];
  EXPECT_NEAR(f.deviation[60], std::sqrt(variance), 1e-9);
  EXPECT_GT(f.Significance(60), 5);
}

TEST(SecondDifference, LeadingAndTrailingZerosAreNoPartOfTheSpectrum) {
  // A discriminator's step: zeros, then a level. No corner shows at the step.
  std::vector<double> y(200, 0.0);
  for (size_t i = 30; i < 180; ++i) y[i] = 1000;
  const FilteredCounts f = ApplySecondDifference(MakeSecondDifferenceFilter(2), y);
  EXPECT_EQ(f.first, 30);
  EXPECT_EQ(f.last, 179);
  for (int i = 0; i < 200; ++i) EXPECT_NEAR(f.value[static_cast<size_t>(i)], 0, 1e-9) << i;
}

}  // namespace
