#include "peaks/second_difference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "peaks/kept_arrays.h"
#include "peaks/vector_loops.h"

namespace {

// The Gaussian is cut at 3.5 sigma, where it has fallen to 0.2 % of its top.
double SmoothingHalfWidth(double peakSigma) { return std::max(1.0, std::ceil(3.5 * SmoothingPerSigma * peakSigma)); }

}  // namespace

double FilterReach(double peakSigma) { return SmoothingHalfWidth(peakSigma) + 1; }

SecondDifferenceFilter MakeSecondDifferenceFilter(double peakSigma) {
  SecondDifferenceFilter f;
  f.smoothingSigma = SmoothingPerSigma * peakSigma;
  const int half = static_cast<int>(SmoothingHalfWidth(peakSigma));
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

namespace {

// The value at the end point of the straight line that fits the points end, end + step, ...
// (count of them, by least squares).
double LineAtEnd(std::span<const double> y, size_t end, int step, size_t count) {
  double st = 0, sy = 0, stt = 0, sty = 0;
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k), v = y[end + static_cast<size_t>(step) * k];
    st += t;
    sy += v;
    stt += t * t;
    sty += t * v;
  }
  const double n = static_cast<double>(count), det = n * stt - st * st;
  return det > 0 ? (sy * stt - st * sty) / det : sy / n;
}

// The counts lo..hi with reach points more on either side, as an extended array: point k of
// it is the count Source(k) of the spectrum, or on the sides its mirror image.
struct Extension {
  size_t lo, hi, reach;
  size_t Inner() const { return hi - lo + 1; }
  size_t Size() const { return Inner() + 2 * reach; }
  size_t Source(size_t k) const {
    if (k < reach) return lo + std::min(reach - k, Inner() - 1);
    if (k >= reach + Inner()) return hi - std::min(k - (reach + Inner() - 1), Inner() - 1);
    return lo + (k - reach);
  }
};

// The sides are mirrored through the point at the end of the straight line that fits the
// first (last) reach + 1 counts: a straight background goes on straight, so the filter sees
// no corner at the ends, and a peak close to an end still has its other flank.
void Extend(std::span<const double> counts, const Extension& e, std::vector<double>& y) {
  const size_t fit = std::min(e.Inner(), e.reach + 1);
  const double left = LineAtEnd(counts, e.lo, +1, fit), right = LineAtEnd(counts, e.hi, -1, fit);
  y.resize(e.Size());
  const size_t end = e.reach + e.Inner();
  for (size_t k = 0; k < e.reach; ++k) y[k] = 2 * left - counts[e.Source(k)];
  std::copy_n(counts.begin() + static_cast<std::ptrdiff_t>(e.lo), e.Inner(), y.begin() + static_cast<std::ptrdiff_t>(e.reach));
  for (size_t k = end; k < y.size(); ++k) y[k] = 2 * right - counts[e.Source(k)];
}

// The variances of the extended counts: those of the counts they stand for or mirror.
void Variances(std::span<const double> counts, const Extension& e, std::vector<double>& v) {
  v.resize(e.Size());
  const size_t end = e.reach + e.Inner();
  for (size_t k = 0; k < e.reach; ++k) v[k] = std::max(counts[e.Source(k)], 1.0);
  for (size_t k = e.reach; k < end; ++k) v[k] = std::max(counts[e.lo + (k - e.reach)], 1.0);
  for (size_t k = end; k < v.size(); ++k) v[k] = std::max(counts[e.Source(k)], 1.0);
}

}  // namespace

FilteredCounts ApplySecondDifference(const SecondDifferenceFilter& filter, std::span<const double> counts) {
  FilteredCounts out;
  out.value = TakeArray(counts.size());
  out.deviation = TakeArray(counts.size());
  std::fill(out.value.begin(), out.value.end(), 0.0);
  std::fill(out.deviation.begin(), out.deviation.end(), 1.0);
  // The channels before the first count and after the last (below a discriminator, past the
  // range) are no part of the spectrum: the filter starts and ends where the counts do.
  const auto nonzero = [](double y) { return y > 0; };
  const auto first = std::find_if(counts.begin(), counts.end(), nonzero);
  if (first == counts.end()) return out;
  const size_t lo = static_cast<size_t>(first - counts.begin());
  const size_t hi = counts.size() - 1 - static_cast<size_t>(std::find_if(counts.rbegin(), counts.rend(), nonzero) - counts.rbegin());
  out.first = static_cast<int>(lo);
  out.last = static_cast<int>(hi);
  const Extension e{lo, hi, static_cast<size_t>(filter.reach)};
  const std::vector<double>& c = filter.coefficients;
  std::vector<double> c2(c.size());
  for (size_t j = 0; j < c.size(); ++j) c2[j] = c[j] * c[j];
  // One array for the extended counts and then, in their place, their variances.
  std::vector<double> extended = TakeArray(e.Size());
  Extend(counts, e, extended);
  Convolve(c, extended.data(), out.value.data() + lo, e.Inner());
  Variances(counts, e, extended);
  Convolve(c2, extended.data(), out.deviation.data() + lo, e.Inner());
  SquareRoots(std::span<double>(out.deviation).subspan(lo, e.Inner()));
  KeepArray(std::move(extended));
  return out;
}
