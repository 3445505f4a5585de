#pragma once
// The search for peaks in a spectrum of any length, free of any screen: points in; the peaks
// with their centroid, height, width, area and significance, and the background, out.
//
// The steps: the peak sigma, given or estimated (the estimate, and the bank of filters for
// widths that spread, are described in peak_search.cpp); the background by SNIP
// (peaks/snip.h) with a clipping window of two FWHM of the widest peaks; the candidates
// where the smoothed second difference (peaks/second_difference.h) has a minimum at least
// threshold standard deviations below 0 (peaks/candidates.h); for each, the estimates of
// peaks/peak_estimates.h; the peaks in the order of their channels.
//
// The filter runs from the first point with counts to the last (zeros before and after, as
// below a discriminator, are no part of the spectrum), with the ends mirrored through a
// straight line, so a peak close to an end is found too.
//
// Points are taken in their order as equally spaced samples: the filters count in points,
// not in X. X must increase from point to point; where its steps differ, a centroid is
// placed in X by the straight line between the two points it falls between, and a width
// (sigma, FWHM) is scaled by the local step. The counts are per point (not per unit of X),
// so the area is a plain sum of counts whatever the steps. Counts below 0 are taken as 0.
#include <string_view>
#include <vector>

#include "data/points.h"

struct PeakSearchOptions {
  double threshold = 5;       // significance (standard deviations) a peak must reach, > 0
  double expectedSigma = 0;   // peak sigma in units of X; 0: estimated from the spectrum
};

struct Peak {
  double channel = 0;       // centroid, in X
  double index = 0;         // the same, as a (fractional) 0-based point index
  double height = 0;        // counts above the background at the centroid
  double sigma = 0;         // in X
  double fwhm = 0;          // in X, 2 sqrt(2 ln 2) sigma
  double area = 0;          // net counts within 3 sigma (or half-way to a neighbour)
  double areaError = 0;     // its standard deviation
  double significance = 0;  // of the filtered value at the peak, in standard deviations
};

enum class PeakSearchStatus {
  Found,            // peaks holds at least one peak
  NoPeaks,          // the search ran; nothing reached the threshold
  BadOptions,       // threshold not > 0, or expected sigma < 0 or no number
  SizeMismatch,     // X and Y differ in length
  TooFewPoints,     // fewer points than the filter for the peak width needs
  XNotIncreasing,   // X falls or repeats somewhere
  CountsNotFinite,  // a count is no number or infinite
  CountsTooLarge,   // a count beyond 2^53, where doubles stop holding whole counts
  AllZero,          // every count is 0
  Flat,             // every count is the same
};

struct PeakSearchResult {
  PeakSearchStatus status = PeakSearchStatus::NoPeaks;
  std::vector<Peak> peaks;          // by channel
  std::vector<double> background;   // per point; empty when the search did not run
  double sigmaUsed = 0;             // the peak sigma the filter was made for, in points (with a
                                    // bank of filters, the middle one)
};

[[nodiscard]] PeakSearchResult SearchPeaks(PointSpan<double> points, const PeakSearchOptions& options = {});
[[nodiscard]] PeakSearchResult SearchPeaks(PointsView points, const PeakSearchOptions& options = {});

// A sentence for the status, for a message line or stderr ("" never: Found has one too).
[[nodiscard]] std::string_view StatusText(PeakSearchStatus status);
