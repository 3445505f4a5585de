// Dual numbers carry the exact first derivatives through the arithmetic the model uses.
#include "fit/dual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using D1 = dual::Dual<1>;

// The slope is worked out by hand, not by differencing f, so a wrong derivative rule can't cancel
// itself out.
struct Case {
  const char* name;
  std::function<D1(const D1&)> f;
  double x, value, slope;  // f(x) and f'(x), by hand
};

TEST(Dual, EachOperationHasItsDerivative) {
  using std::exp, std::log, std::sin, std::cos, std::sqrt, std::pow, std::abs;
  // Constants stand on either side of an operator, and x may occur twice so that both
  // contributions must add up: x^x at 2 gets 4 from the base and 4 ln 2 from the exponent.
  const Case cases[] = {
      {"x + 3", [](const D1& x) { return x + 3.0; }, 2.0, 5.0, 1.0},
      {"3 - x", [](const D1& x) { return 3.0 - x; }, 2.0, 1.0, -1.0},
      {"-x * 4", [](const D1& x) { return -x * 4.0; }, 2.0, -8.0, -4.0},
      {"x * x", [](const D1& x) { return x * x; }, 3.0, 9.0, 6.0},
      {"x / (x + 1)", [](const D1& x) { return x / (x + 1.0); }, 1.0, 0.5, 0.25},
      {"2 / x", [](const D1& x) { return 2.0 / x; }, 4.0, 0.5, -0.125},
      {"x / 4", [](const D1& x) { return x / 4.0; }, 2.0, 0.5, 0.25},
      {"exp(-x^2 / 2)", [](const D1& x) { return exp(-0.5 * (x * x)); }, 1.0, std::exp(-0.5), -std::exp(-0.5)},
      {"log x", [](const D1& x) { return log(x); }, 4.0, std::log(4.0), 0.25},
      {"sin 2x", [](const D1& x) { return sin(2.0 * x); }, 0.3, std::sin(0.6), 2 * std::cos(0.6)},
      {"cos x", [](const D1& x) { return cos(x); }, 0.3, std::cos(0.3), -std::sin(0.3)},
      {"sqrt x", [](const D1& x) { return sqrt(x); }, 9.0, 3.0, 1.0 / 6.0},
      {"x^2.5", [](const D1& x) { return pow(x, 2.5); }, 4.0, 32.0, 20.0},
      {"2^x", [](const D1& x) { return pow(2.0, x); }, 3.0, 8.0, 8 * std::log(2.0)},
      {"x^x", [](const D1& x) { return pow(x, x); }, 2.0, 4.0, 4 * (std::log(2.0) + 1)},
      {"|x| below 0", [](const D1& x) { return abs(x); }, -2.0, 2.0, -1.0},
      {"|x| above 0", [](const D1& x) { return fabs(x); }, 2.0, 2.0, 1.0},
  };
  for (const Case& c : cases) {
    // Index 0 makes x the variable, with derivative 1 by itself, so r.v[0] is f'(x).
    const D1 r = c.f(D1(c.x, 0));
    // The tolerance is relative above 1 and absolute below: 3.2e-13 for the value 32, 1e-14 for
    // 0.5.
    EXPECT_NEAR(r.a, c.value, 1e-14 * std::max(1.0, std::fabs(c.value))) << c.name;
    EXPECT_NEAR(r.v[0], c.slope, 1e-14 * std::max(1.0, std::fabs(c.slope))) << c.name;
  }
}

// Two variables at once, and the compound assignments: x y / (x - y) at (2, 0.5) has the
// partial derivatives -y^2 / (x - y)^2 and x^2 / (x - y)^2.
TEST(Dual, PartialDerivativesByEachVariable) {
  using D2 = dual::Dual<2>;
  const D2 x(2.0, 0), y(0.5, 1);
  // The product is 1 with partials (0.5, 2), the difference 1.5 with (1, -1); the quotient rule
  // gives (0.5 * 1.5 - 1) / 2.25 and (2 * 1.5 + 1) / 2.25.
  D2 f = x;
  f *= y;
  D2 d = x;
  d -= y;
  f /= d;
  // A constant shifts the value and leaves both partials alone.
  f += D2(1.0);
  EXPECT_DOUBLE_EQ(f.a, 1.0 / 1.5 + 1.0);
  EXPECT_DOUBLE_EQ(f.v[0], -0.25 / 2.25);
  EXPECT_DOUBLE_EQ(f.v[1], 4.0 / 2.25);
  const D2 constant(7.0);
  EXPECT_EQ(constant.v[0], 0.0);
  EXPECT_EQ(constant.v[1], 0.0);
  // x equals a plain 2.0 from both sides despite its nonzero derivative, so ordering looks at the
  // value.
  EXPECT_TRUE(x > y && y < x && x >= 2.0 && x <= 2.0 && !(x == y));
}

}  // namespace
