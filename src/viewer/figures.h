#pragma once
// The figures of the viewer's measurements, computed from the spectrum alone, so that the
// viewer and the batch commands show one and the same arithmetic.
#include <cstdint>

#include "program.h"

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
