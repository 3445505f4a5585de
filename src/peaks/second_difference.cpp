#include "peaks/second_difference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

SecondDifferenceFilter MakeSecondDifferenceFilter(double peakSigma) {
  SecondDifferenceFilter f;
  f.smoothingSigma = SmoothingPerSigma * peakSigma;
  // The Gaussian is cut at 3.5 sigma, where it has fallen to 0.2 % of its top.
  const int half = std::max(1, static_cast<int>(std::ceil(3.5 * f.smoothingSigma)));
  std::vector<double> gauss(static_cast<size_t>(2 * half + 1));
  double sum = 0;
  for (int k = -half; k <= half; ++k) {
    const double u = k / f.smoothingSigma;
    sum += gauss[static_cast<size_t>(k + half)] = std::exp(-0.5 * u * u);
  }
  for (double& g : gauss) g /= sum;
  // c = [1, -2, 1] convolved with the Gaussian: one point wider on each side.
  f.reach = half + 1;
  f.coefficients.assign(static_cast<size_t>(2 * f.reach + 1), 0.0);
  for (size_t k = 0; k < gauss.size(); ++k) {
    f.coefficients[k] += gauss[k];
    f.coefficients[k + 1] -= 2 * gauss[k];
    f.coefficients[k + 2] += gauss[k];
  }
  return f;
}

double FilterResponse(const SecondDifferenceFilter& filter, double offset, double peakSigma) {
  double sum = 0;
  for (int j = -filter.reach; j <= filter.reach; ++j) {
    const double u = (offset + j) / peakSigma;
    sum += filter.coefficients[static_cast<size_t>(j + filter.reach)] * std::exp(-0.5 * u * u);
  }
  return sum;
}

FilteredCounts ApplySecondDifference(const SecondDifferenceFilter& filter, std::span<const double> counts) {
  const int n = static_cast<int>(counts.size());
  FilteredCounts out;
  out.value.assign(counts.size(), 0.0);
  out.deviation.assign(counts.size(), 1.0);
  out.first = filter.reach;
  out.last = n - 1 - filter.reach;
  if (out.last < out.first) return out;
  const std::vector<double>& c = filter.coefficients;
  std::vector<double> c2(c.size()), variance(counts.size());
  for (size_t j = 0; j < c.size(); ++j) c2[j] = c[j] * c[j];
  for (size_t i = 0; i < counts.size(); ++i) variance[i] = std::max(counts[i], 1.0);
  const size_t width = c.size();
  for (int i = out.first; i <= out.last; ++i) {
    const double* y = &counts[static_cast<size_t>(i - filter.reach)];
    const double* v = &variance[static_cast<size_t>(i - filter.reach)];
    double s = 0, f = 0;
    for (size_t j = 0; j < width; ++j) {
      s += c[j] * y[j];
      f += c2[j] * v[j];
    }
    out.value[static_cast<size_t>(i)] = s;
    out.deviation[static_cast<size_t>(i)] = std::sqrt(f);
  }
  return out;
}
