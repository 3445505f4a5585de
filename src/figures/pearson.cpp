/*
 * Adds up squared deviations weighted by the model's own value, then scales such a sum by its
 * degrees of freedom.
 */
#include "figures/pearson.h"

#include <cmath>

template <typename T>
double PearsonSum(const ModelFunction& f, PointSpan<T> points) {
  double sum = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const double expected = f(points.x[i]);
    const double y = points.y[i];
    const double deviation = expected - y;
    // A zero expectation cannot divide; otherwise f = 4 and y = 6 add 1.
    sum += expected != 0 ? deviation * deviation / expected : std::abs(y);
  }
  return sum;
}

template double PearsonSum(const ModelFunction& f, PointSpan<int16_t> points);
template double PearsonSum(const ModelFunction& f, PointSpan<double> points);

double ReducedChiSquare(double sum, int points, int parameters) {
  // 10 points and 3 parameters divide by 7.
  const int freedom = points > parameters ? points - parameters : points;
  return freedom != 0 ? sum / freedom : 0.0;
}
