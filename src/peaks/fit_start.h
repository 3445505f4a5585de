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

// The same peaks, on the line that fits the counts less those peaks best, each count weighted
// as Pearson's chi-square weighs it (1 / count): the line the fit will end near. The search's
// background is no good start for the line a (x - b) of the model: where the true slope is
// near 0, SNIP's clipped line can slope the other way, and then the fit would have to carry b
// through infinity to turn the slope round; it creeps along the valley instead and never
// arrives.
[[nodiscard]] FitStartValues FitStartOnCounts(const PeakSearchResult& search, PointSpan<double> points,
                                               size_t gaussians = MostFitGaussians);
