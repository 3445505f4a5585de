#include "figures/integral.h"

#include <cmath>

IntegralFigures IntegralOver(PointsView points, bool gauss) {
  IntegralFigures f;
  double S = 0, SX = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    S += points.y[i];
    if (gauss) SX += static_cast<double>(points.x[i]) * points.y[i];
  }
  f.total = S;
  const size_t n = points.size();
  const double M = n > 1 ? S / static_cast<double>(n) : S;
  f.meanValue = M;
  f.meanValueError = S != 0 ? std::sqrt(std::abs(S)) * M / S : 0.0;
  const double xm = gauss && S != 0 ? SX / S : 0.0;
  double Q = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const double dx = points.x[i] - xm;
    Q += dx * dx * points.y[i];
  }
  f.meanChannel = xm;
  f.meanChannelError = std::abs(S) != 1 ? std::sqrt(std::abs(Q / (std::abs(S) - 1))) : std::sqrt(std::abs(Q));
  return f;
}

IntegralFigures IntegralOver(const SpectrumData& d, int first, int last, bool gauss) {
  return IntegralOver(SpectrumPoints(d, first, last), gauss);
}

MaxMinFigures MaxMinOver(PointsView points) {
  MaxMinFigures f;
  if (points.size() == 0) return f;
  f.max = f.min = points.y[0];
  f.maxChannel = f.minChannel = points.x[0];
  // Only a strictly larger (smaller) count replaces the one found: the first of equal
  // extremes is reported.
  for (size_t i = 1; i < points.size(); ++i) {
    if (points.y[i] > f.max) {
      f.max = points.y[i];
      f.maxChannel = points.x[i];
    }
    if (points.y[i] < f.min) {
      f.min = points.y[i];
      f.minChannel = points.x[i];
    }
  }
  return f;
}

MaxMinFigures MaxMinOver(const SpectrumData& d, int first, int last) {
  return MaxMinOver(SpectrumPoints(d, first, last));
}
