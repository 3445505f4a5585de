#pragma once
// Start values for a fit of Gaussians on a straight background, from a peak search: the
// most significant peaks (at most four, as the model function holds) in the order of their
// channels, and the straight line that fits the search's background best over the points.
#include <cstddef>
#include <span>
#include <vector>

#include "peaks/peak_search.h"

struct GaussianStart {
  double height = 0, centre = 0, sigma = 0;  // height * exp(-((x - centre) / sigma)^2 / 2)
};

struct FitStartValues {
  std::vector<GaussianStart> gaussians;  // by centre
  double offset = 0, slope = 0;          // background offset + slope * x
};

constexpr size_t MostFitGaussians = 4;

// x: the points' X, as the search had them. With no background (the search did not run),
// offset and slope stay 0; with one point, the slope does.
[[nodiscard]] FitStartValues FitStartFromPeaks(const PeakSearchResult& search, std::span<const double> x,
                                               size_t gaussians = MostFitGaussians);
