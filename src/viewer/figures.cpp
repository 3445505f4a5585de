/*
 * Computes the viewer's integral and extreme figures in plain passes over an inclusive range of
 * points. The spread needs the mean channel first, hence the second pass in the integral.
 */
#include "viewer/figures.h"

#include <cmath>

IntegralFigures IntegralOver(const SpectrumData& d, int first, int last, bool gauss) {
  IntegralFigures f;
  double S = 0, SX = 0;
  for (int i = first; i <= last; ++i) {
    S += d.YData[i];
    if (gauss) SX += static_cast<double>(d.XData[i]) * d.YData[i];
  }
  f.total = S;
  const int n = last - first + 1;
  // An empty range has S = 0 and takes the second branch, so n is never a zero divisor.
  const double M = last > first ? S / n : S;
  f.meanValue = M;
  // The square root of the total, scaled to one point: a total of 100 over 4 points gives a mean
  // of 25 and an error of 10 * 25 / 100 = 2.5.
  f.meanValueError = S != 0 ? std::sqrt(std::abs(S)) * M / S : 0.0;
  const double xm = gauss && S != 0 ? SX / S : 0.0;
  double Q = 0;
  for (int i = first; i <= last; ++i) {
    const double dx = d.XData[i] - xm;
    Q += dx * dx * d.YData[i];
  }
  f.meanChannel = xm;
  // A total of 1 or -1 would make the divisor zero, so Q is then used undivided.
  f.meanChannelError = std::abs(S) != 1 ? std::sqrt(std::abs(Q / (std::abs(S) - 1))) : std::sqrt(std::abs(Q));
  return f;
}

MaxMinFigures MaxMinOver(const SpectrumData& d, int first, int last) {
  MaxMinFigures f;
  if (first > last) return f;
  f.max = f.min = d.YData[first];
  f.maxChannel = f.minChannel = d.XData[first];
  // Only a strictly larger (smaller) count replaces the one found: the first of equal
  // extremes is reported.
  for (int i = first + 1; i <= last; ++i) {
    if (d.YData[i] > f.max) {
      f.max = d.YData[i];
      f.maxChannel = d.XData[i];
    }
    if (d.YData[i] < f.min) {
      f.min = d.YData[i];
      f.minChannel = d.XData[i];
    }
  }
  return f;
}
