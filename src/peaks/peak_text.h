#pragma once
// A found peak as the graph view shows it: each number rounded at the first significant
// digit of its statistical error, so that no digit shown means nothing. The batch keeps the
// full numbers.
//
// The errors are the usual estimates for a Gaussian peak of N net counts and spread sigma:
// the centroid sigma / sqrt(N) (the standard error of a mean of N counts), the sigma
// sigma / sqrt(2 N), and the height sqrt(height + background), the Poisson spread of the
// count at the top. Whole counts and channels are never cut further; more than three
// decimals are never shown.
#include <string>

#include "peaks/peak_search.h"

// Decimals that put the last digit shown at the first significant digit of error: 0.087
// gives 2, 0.5 gives 1, 3 gives 0; an error that is no positive number gives 1.
int DecimalsForError(double error);

// The centroid alone, for the mark above the peak: "200.13".
std::string PeakChannelText(const Peak& peak);
// "chn. 200.13  height 992  sigma 15.00"; background: the search's background at the peak.
std::string PeakLineText(const Peak& peak, double background);
