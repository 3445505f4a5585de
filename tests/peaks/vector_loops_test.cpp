// The filters' inner loops give, to the last bit, what the plain loops they stand for give:
// for every length around the vector widths, so that each tail is taken too.
#include "peaks/vector_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Values of all sizes and signs, with no pattern a vector lane could hide an error in.
std::vector<double> Values(size_t n, double seed) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = std::sin(seed * static_cast<double>(i + 1)) * std::exp(static_cast<double>(i % 7));
  return v;
}

constexpr size_t Lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100};

TEST(VectorLoops, ConvolveSumsEachOutputInTheOrderOfTheTaps) {
  for (size_t taps : {1u, 3u, 25u}) {
    const std::vector<double> c = Values(taps, 0.37);
    for (size_t n : Lengths) {
      const std::vector<double> v = Values(n + taps - 1, 1.3);
      std::vector<double> out(n, -1);
      Convolve(c, v.data(), out.data(), n);
      for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (size_t j = 0; j < taps; ++j) sum += c[j] * v[i + j];
        ASSERT_EQ(out[i], sum) << "taps " << taps << " n " << n << " i " << i;
      }
    }
  }
}

TEST(VectorLoops, ClipPassKeepsTheLowerOfAPointAndItsNeighboursMean) {
  for (size_t n : Lengths) {
    const std::vector<double> v = Values(n, 0.71);
    for (size_t p = 1; 2 * p < n; p += 3) {
      std::vector<double> next(n, -1);
      ClipPass(v, next, p);
      for (size_t i = 0; i < n; ++i) {
        const double expected = i < p || i + p >= n ? v[i] : std::min(v[i], 0.5 * (v[i - p] + v[i + p]));
        ASSERT_EQ(next[i], expected) << "n " << n << " p " << p << " i " << i;
      }
    }
  }
}

TEST(VectorLoops, SquareRootsAreTheCorrectlyRoundedOnes) {
  for (size_t n : Lengths) {
    std::vector<double> a = Values(n, 2.9);
    for (double& x : a) x = std::abs(x);
    const std::vector<double> before = a;
    SquareRoots(a);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(a[i], std::sqrt(before[i])) << "n " << n << " i " << i;
  }
}

TEST(VectorLoops, HighestSignificanceIsTheLargestNegatedRatioOrZero) {
  for (size_t n : Lengths) {
    const std::vector<double> value = Values(n, 0.53);
    std::vector<double> deviation = Values(n, 1.7);
    for (double& d : deviation) d = 1 + std::abs(d);
    double expected = 0;
    for (size_t i = 0; i < n; ++i) expected = std::max(expected, -value[i] / deviation[i]);
    EXPECT_EQ(HighestSignificance(value, deviation), expected) << "n " << n;
    // All of them positive: nothing above 0.
    std::vector<double> positive = value;
    for (double& v : positive) v = std::abs(v) + 1;
    EXPECT_EQ(HighestSignificance(positive, deviation), 0.0) << "n " << n;
  }
}

}  // namespace
