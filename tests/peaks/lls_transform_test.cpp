// The LLS transform on its own logarithm and exponential: as near the library's as a few
// rounding errors, and the same to the bit over arrays (four lanes a step) as point by point.
#include "peaks/lls_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

double LibraryTransform(double y) { return std::log(std::log(std::sqrt(y + 1) + 1) + 1); }

double LibraryInverse(double v) {
  const double root = std::exp(std::exp(v) - 1) - 1;
  return root * root - 1;
}

// Counts from 0 to 2^53, about 40 a decade, and the halves and odd values between.
std::vector<double> Counts() {
  std::vector<double> y{0, 0.5, 1, 2, 3, 7, 9007199254740992.0};
  for (double c = 1.1; c < 9e15; c *= 1.06) y.push_back(std::floor(c) + (y.size() % 3) * 0.25);
  return y;
}

TEST(LlsTransform, FollowsTheLibrarysLogarithmsWithinAFewRoundings) {
  for (double y : Counts()) {
    const double v = LlsTransform(y);
    EXPECT_NEAR(v, LibraryTransform(y), 4e-16 * v) << y;
    // The inverse amplifies v's rounding by d(ln y)/dv, about 40 at 2^53: 1e-13 holds that.
    EXPECT_NEAR(LlsInverse(v), LibraryInverse(v), 1e-13 * (1 + y)) << y;
    EXPECT_NEAR(LlsInverse(v), y, 1e-13 * (1 + y)) << y;
  }
}

TEST(LlsTransform, ArraysGiveWhatSinglePointsGiveForEveryLength) {
  const std::vector<double> all = Counts();
  for (size_t n = 0; n <= 11; ++n) {
    for (size_t from = 0; from + n <= all.size(); from += 13) {
      const std::vector<double> y(all.begin() + static_cast<std::ptrdiff_t>(from),
                                  all.begin() + static_cast<std::ptrdiff_t>(from + n));
      std::vector<double> v(n, -1), back(n, -1);
      LlsTransform(y, v);
      LlsInverse(v, back);
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(v[i], LlsTransform(y[i])) << y[i];
        ASSERT_EQ(back[i], LlsInverse(v[i])) << y[i];
      }
    }
  }
}

TEST(LlsTransform, WorksInPlace) {
  std::vector<double> y = Counts();
  const std::vector<double> before = y;
  LlsTransform(y, y);
  for (size_t i = 0; i < y.size(); ++i) ASSERT_EQ(y[i], LlsTransform(before[i]));
}

}  // namespace
