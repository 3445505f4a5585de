#pragma once
// The smoothed second difference of the counts, the classic detector of peaks on a smooth
// background: M. A. Mariscotti, Nucl. Instrum. Methods 50 (1967) 309. A peak makes the
// second difference deeply negative at its top, while a background that is linear over the
// filter's reach gives 0. Mariscotti smooths by repeated running means; here the smoothing is
// a sampled Gaussian, whose width can follow a peak sigma of one channel or less, where the
// running means of odd widths jump from far too narrow to far too wide.
//
// The smoothing sigma equals the peak sigma: two equal peaks 2.5 sigma apart still give two
// minima, and a lone peak reaches 70 % of the significance of the best smoothing (2.2 times
// the peak sigma, which gains at most 1.4 times more and merges such close peaks); worked
// out for peak sigmas of 1 to 15 points.
//
// Significance: the filtered value S_i = sum_j c_j y_(i+j) against its standard deviation
// when the counts are Poisson, sqrt(sum_j c_j^2 y_(i+j)), with at least 1 count of variance
// in each point so that empty channels do not divide by zero.
#include <span>

#include <vector>

// How much wider the smoothing is than the peaks it looks for.
constexpr double SmoothingPerSigma = 1.0;

struct SecondDifferenceFilter {
  double smoothingSigma = 0;  // in points
  int reach = 0;              // c_j != 0 for |j| <= reach
  std::vector<double> coefficients;  // c_(-reach) .. c_(reach), summing to 0
};

// The reach of the filter for peaks of sigma (in points, > 0), as a real, so that a sigma of
// any size can be weighed against the points at hand before a filter is made for it.
double FilterReach(double peakSigma);

// The filter for peaks of sigma (in points, > 0).
SecondDifferenceFilter MakeSecondDifferenceFilter(double peakSigma);

struct FilteredCounts {
  int first = 0, last = -1;  // the first and last point with counts; elsewhere value 0
  std::vector<double> value;          // S_i
  std::vector<double> deviation;      // its standard deviation (1 outside first..last)

  // -S_i / deviation_i: positive at a peak.
  double Significance(int i) const { return -value[static_cast<size_t>(i)] / deviation[static_cast<size_t>(i)]; }
};

// The filtered value at offset points from the centre of a Gaussian peak of height 1 and
// that sigma (in points): -0.7 or so at the centre when the filter is made for the peak.
double FilterResponse(const SecondDifferenceFilter& filter, double offset, double peakSigma);

FilteredCounts ApplySecondDifference(const SecondDifferenceFilter& filter, std::span<const double> counts);
