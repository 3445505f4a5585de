#pragma once
// The figures of the viewer's integral and maximum-minimum, computed from points alone, so
// that the viewer and the batch commands show one and the same arithmetic: the viewer over its
// 16-bit points, the batch commands over any number of points with real counts.
#include <cstdint>

#include "data/points.h"

// Key I over the points: the total S, the mean count per point M with its error E, and the
// count-weighted mean channel Xm with its spread D. With gauss off Xm is 0 and D the spread
// about channel 0.
struct IntegralFigures {
  double total = 0, meanValue = 0, meanValueError = 0, meanChannel = 0, meanChannelError = 0;
};
template <typename T>
IntegralFigures IntegralOf(PointSpan<T> points, bool gauss);
inline IntegralFigures IntegralOver(PointsView points, bool gauss) { return IntegralOf(points, gauss); }
// The same over the points first..last of a spectrum (1-based, none when last < first).
IntegralFigures IntegralOver(const SpectrumData& d, int first, int last, bool gauss);

// Key M over the points: the first largest and first smallest count with their channels; all
// 0 for no points.
template <typename T>
struct MaxMinOfPoints {
  T max{}, maxChannel{}, min{}, minChannel{};
};
using MaxMinFigures = MaxMinOfPoints<int16_t>;
template <typename T>
MaxMinOfPoints<T> MaxMinOf(PointSpan<T> points);
inline MaxMinFigures MaxMinOver(PointsView points) { return MaxMinOf(points); }
MaxMinFigures MaxMinOver(const SpectrumData& d, int first, int last);
