#pragma once
// What a peak candidate says about its peak, in points (0-based indices) and counts.
//
// Centroid: the vertex of the parabola through the filtered value at the minimum and its two
// neighbours; the filter is symmetric, so for a symmetric peak the minimum sits at its centre,
// and the filtered curve is smooth where the counts are not.
// Sigma: from the zero crossings of the filtered curve. For a Gaussian peak of sigma s they
// lie at +-sqrt(s^2 + smoothing^2 + 1/6) (the second difference of a sampled Gaussian crosses
// 0 a twelfth of a point squared per side further out than its second derivative), so
// s^2 = d^2 - smoothing^2 - 1/6 for a half-distance d. A side whose crossing a neighbouring
// peak hides is left out; with neither side, or a sigma below a third of the smoothing (see
// MeasuredSigma), the filter's own sigma stands.
// Height: the least-squares height of a Gaussian of that centroid and sigma on the counts
// above the background within 1.5 sigma (the top, where a neighbour adds least).
// Area: the counts above the background within 3 sigma of the centroid, or half-way to a
// neighbouring peak when that is nearer; its variance is the gross counts plus the
// background counts (the background taken as known as well as a count of its size, as when it
// is measured beside the peak over the same number of points).
#include <optional>
#include <span>
#include <vector>

#include "peaks/second_difference.h"

struct PeakEstimate {
  double centre = 0, sigma = 0, height = 0, area = 0, areaError = 0, significance = 0;
};

struct PeakNeighbourhood {
  double lowest = 0, highest = 0;  // the range of indices the peak may claim
};

// The centroid of the candidate at minimum (an index of a local minimum inside the filter's range).
double CandidateCentre(const FilteredCounts& filtered, int minimum);

// A peak as the filtered curve sees it: centre and sigma in points, height from the filtered
// value at its minimum over the filter's response to a Gaussian of height 1 there.
struct FilteredPeak {
  double centre = 0, sigma = 0, height = 0;
};

// The centroid again, with the filtered curves of the neighbouring peaks taken away first: a
// peak's filtered curve has positive flanks, and one on the weaker of two close peaks pushes
// its minimum away from the stronger (by half a sigma for a peak 4 sigma beside one 6 times
// higher). The neighbours are taken as Gaussians of their own first estimates.
double CentreWithoutNeighbours(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                               std::span<const FilteredPeak> neighbours);

// The sigma from the zero crossings around the minimum (see above), in points; nothing when
// neither crossing shows, or when they lie so close to the filter's own that the difference
// says little (a sigma below a third of the smoothing: neighbours' flanks pull the crossings
// in, and a filter much wider than the peak leaves only a small difference of large squares).
std::optional<double> MeasuredSigma(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                                    double centre);

// The same, or the filter's own sigma when the crossings say nothing.
double ZeroCrossingSigma(const FilteredCounts& filtered, const SecondDifferenceFilter& filter, int minimum,
                         double centre);

// The height and net area of a peak of that centre and sigma.
PeakEstimate MeasurePeak(std::span<const double> counts, std::span<const double> background, double centre,
                         double sigma, PeakNeighbourhood room);
