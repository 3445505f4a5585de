#pragma once
// The points of a spectrum that a range of channels takes.
#include <cstdint>

#include "data/points.h"

// The point indices of the channels first..last as the channel-range prompt finds them:
// first is the lowest index with XData >= first (PointCount + 1 for none), last the highest
// with XData <= last (0 for none). last < first is an empty range.
struct PointRange {
  int16_t first = 0, last = 0;
};
PointRange ChannelRangePoints(const SpectrumData& s, int first, int last);
