// Start values for a fit from a peak search.
#include "peaks/fit_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(FitStart, MostSignificantFourByChannelOnTheBackgroundLine) {
  PeakSearchResult r;
  r.status = PeakSearchStatus::Found;
  // channel, index, height, sigma, fwhm, area, areaError, significance
  r.peaks = {{10, 10, 100, 1, 0, 0, 0, 9},  {20, 20, 200, 2, 0, 0, 0, 30}, {30, 30, 300, 3, 0, 0, 0, 6},
             {40, 40, 400, 4, 0, 0, 0, 50}, {50, 50, 500, 5, 0, 0, 0, 7},  {60, 60, 600, 6, 0, 0, 0, 20}};
  std::vector<double> x;
  for (int i = 0; i < 70; ++i) {
    x.push_back(i);
    r.background.push_back(12 + 0.5 * i);
  }
  const FitStartValues v = FitStartFromPeaks(r, x);
  ASSERT_EQ(v.gaussians.size(), 4u);
  const double centres[] = {10, 20, 40, 60};  // significances 9, 30, 50, 20
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(v.gaussians[k].centre, centres[k]);
    EXPECT_DOUBLE_EQ(v.gaussians[k].height, 10 * centres[k]);
    EXPECT_DOUBLE_EQ(v.gaussians[k].sigma, centres[k] / 10);
  }
  EXPECT_NEAR(v.offset, 12, 1e-9);
  EXPECT_NEAR(v.slope, 0.5, 1e-12);
  EXPECT_EQ(FitStartFromPeaks(r, x, 2).gaussians.size(), 2u);
}

TEST(FitStart, FromASearchThatDidNotRun) {
  const FitStartValues v = FitStartFromPeaks(PeakSearchResult{}, {});
  EXPECT_TRUE(v.gaussians.empty());
  EXPECT_EQ(v.offset, 0);
  EXPECT_EQ(v.slope, 0);
}

// Counts of the peaks exactly on a line: the counts less the peaks are the line itself,
// whatever the search's clipped background says.
TEST(FitStart, OnCountsTheLineUnderThePeaks) {
  PeakSearchResult r;
  r.status = PeakSearchStatus::Found;
  r.peaks = {{30, 30, 200, 3, 0, 0, 0, 20}, {70, 70, 100, 5, 0, 0, 0, 10}};
  std::vector<double> x, y;
  for (int i = 0; i < 101; ++i) {
    x.push_back(i);
    y.push_back(50 - 0.2 * i + 200 * std::exp(-0.5 * std::pow((i - 30) / 3.0, 2)) +
                100 * std::exp(-0.5 * std::pow((i - 70) / 5.0, 2)));
    r.background.push_back(60);  // flat and too high
  }
  const FitStartValues v = FitStartOnCounts(r, PointSpan<double>{x, y});
  ASSERT_EQ(v.gaussians.size(), 2u);
  EXPECT_NEAR(v.offset, 50, 1e-9);
  EXPECT_NEAR(v.slope, -0.2, 1e-12);
}

}  // namespace
