#pragma once
// The figures of the viewer's measurements, computed from the spectrum alone, so that the
// viewer and the batch commands show one and the same arithmetic.
#include <cstdint>

#include "program.h"

// The point indices whose channels lie in first..last, as the range prompt finds them in an
// ascending spectrum: first is the smallest index with XData >= first (PointCount + 1 when
// there is none), last the largest with XData <= last (0 when there is none). A range with
// last < first is empty.
struct PointRange {
  int16_t first = 1, last = 0;
};
PointRange PointsInChannels(const SpectrumData& s, int16_t firstChannel, int16_t lastChannel);

// Key I over the points first..last: the total S, the mean count per point M with its error
// E, and the count-weighted mean channel Xm with its spread D. With gauss off Xm is 0 and
// D the spread about channel 0.
struct IntegralFigures {
  double total = 0, meanValue = 0, meanValueError = 0, meanChannel = 0, meanChannelError = 0;
};
IntegralFigures IntegralOver(const SpectrumData& d, int first, int last, bool gauss);

// Key M over the points first..last: the first largest and first smallest count with their
// channels; all 0 for an empty range.
struct MaxMinFigures {
  int16_t max = 0, maxChannel = 0, min = 0, minChannel = 0;
};
MaxMinFigures MaxMinOver(const SpectrumData& d, int first, int last);
