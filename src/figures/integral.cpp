/*
 * Reduces a run of points to its integral figures in two passes and to its extremes in one. The
 * SpectrumData overloads only select first..last through SpectrumPoints, then use the same
 * templates. An empty span gives zeros throughout.
 */
#include "figures/integral.h"

#include <cmath>

template <typename T>
IntegralFigures IntegralOf(PointSpan<T> d, bool gauss) {
  IntegralFigures f;
  const size_t n = d.size();
  double S = 0, SX = 0;
  for (size_t i = 0; i < n; ++i) {
    S += d.y[i];
    if (gauss) SX += static_cast<double>(d.x[i]) * d.y[i];
  }
  f.total = S;
  const double M = n > 1 ? S / static_cast<double>(n) : S;
  f.meanValue = M;
  // M / S is 1 / n, so this is sqrt(|S|) / n: S = 100 over 4 points gives 2.5.
  f.meanValueError = S != 0 ? std::sqrt(std::abs(S)) * M / S : 0.0;
  const double xm = gauss && S != 0 ? SX / S : 0.0;
  double Q = 0;
  // A second pass, because the spread needs the finished xm.
  for (size_t i = 0; i < n; ++i) {
    const double dx = d.x[i] - xm;
    Q += dx * dx * d.y[i];
  }
  f.meanChannel = xm;
  // |S| = 1 would divide by zero, so Q then stays undivided.
  f.meanChannelError = std::abs(S) != 1 ? std::sqrt(std::abs(Q / (std::abs(S) - 1))) : std::sqrt(std::abs(Q));
  return f;
}

IntegralFigures IntegralOver(const SpectrumData& d, int first, int last, bool gauss) {
  return IntegralOf(SpectrumPoints(d, first, last), gauss);
}

template <typename T>
MaxMinOfPoints<T> MaxMinOf(PointSpan<T> d) {
  MaxMinOfPoints<T> f;
  if (d.size() == 0) return f;
  // Starting from a real point, not 0, keeps all-positive counts from reporting a minimum of 0.
  f.max = f.min = d.y[0];
  f.maxChannel = f.minChannel = d.x[0];
  // Only a strictly larger (smaller) count replaces the one found: the first of equal
  // extremes is reported.
  for (size_t i = 1; i < d.size(); ++i) {
    if (d.y[i] > f.max) {
      f.max = d.y[i];
      f.maxChannel = d.x[i];
    }
    if (d.y[i] < f.min) {
      f.min = d.y[i];
      f.minChannel = d.x[i];
    }
  }
  return f;
}

MaxMinFigures MaxMinOver(const SpectrumData& d, int first, int last) {
  return MaxMinOf(SpectrumPoints(d, first, last));
}

template IntegralFigures IntegralOf(PointSpan<int16_t>, bool);
template IntegralFigures IntegralOf(PointSpan<double>, bool);
template MaxMinOfPoints<int16_t> MaxMinOf(PointSpan<int16_t>);
template MaxMinOfPoints<double> MaxMinOf(PointSpan<double>);
