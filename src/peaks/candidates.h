#pragma once
// The points where the filtered counts have a significant minimum: the peak candidates.
#include <vector>

#include "peaks/second_difference.h"

// How far (in standard deviations) the filtered curve must rise between two minima of one
// negative stretch for both to count: less, and the shallower one is taken for noise on the
// flank of the other, so a large peak of not quite Gaussian shape is not split in two.
constexpr double DistinctRise = 2.0;

// Indices of the local minima of the filtered value with significance >= threshold, in order,
// at least margin points (>= 1) inside the first and last point with counts: there the
// mirrored end is fitted partly on the flank of a peak near it, and its corner can look like
// a peak of its own.
std::vector<int> FindCandidates(const FilteredCounts& filtered, double threshold, int margin);
