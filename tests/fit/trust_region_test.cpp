// The trust-region solver on problems whose minima are known, with each kind of step, and
// on residuals that have no value somewhere.
#include "fit/trust_region.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Residuals and Jacobian from two lambdas; Jacobian column-major.
class Lambda final : public ResidualFunction {
 public:
  using Values = std::function<bool(std::span<const double>, std::span<double>)>;
  using Derivatives = std::function<void(std::span<const double>, std::span<double>)>;
  Lambda(int m, Values values, Derivatives derivatives) : m_(m), values_(std::move(values)), derivatives_(std::move(derivatives)) {}
  int ResidualCount() const override { return m_; }
  bool Evaluate(std::span<const double> x, std::span<double> r, std::span<double> j) const override {
    if (!values_(x, r)) return false;
    if (!j.empty()) derivatives_(x, j);
    return true;
  }

 private:
  int m_;
  Values values_;
  Derivatives derivatives_;
};

struct Kind {
  TrustStep step;
  bool scaled;
};
constexpr std::array<Kind, 6> kKinds = {{{TrustStep::LevenbergMarquardt, true},
                                         {TrustStep::LevenbergMarquardt, false},
                                         {TrustStep::Dogleg, true},
                                         {TrustStep::Dogleg, false},
                                         {TrustStep::Damped, true},
                                         {TrustStep::Damped, false}}};

TrustRegionOptions Options(const Kind& k) {
  TrustRegionOptions o;
  o.step = k.step;
  o.scaled = k.scaled;
  o.ftol = 1e-15;
  o.xtol = 1e-12;
  return o;
}

// Rosenbrock's valley as residuals 10 (x2 - x1^2), 1 - x1, from the classic start (-1.2, 1):
// the minimum is (1, 1) with residuals 0.
const Lambda kRosenbrock(
    2,
    [](std::span<const double> x, std::span<double> r) {
      r[0] = 10 * (x[1] - x[0] * x[0]);
      r[1] = 1 - x[0];
      return true;
    },
    [](std::span<const double> x, std::span<double> j) {
      j[0] = -20 * x[0];  // column of x1
      j[1] = -1;
      j[2] = 10;  // column of x2
      j[3] = 0;
    });

TEST(TrustRegion, EachStepReachesTheValleysMinimum) {
  TrustRegionSolver solver;
  for (const Kind& k : kKinds) {
    std::vector<double> x{-1.2, 1.0};
    const TrustReport r = solver.Solve(kRosenbrock, x, Options(k));
    EXPECT_EQ(r.end, TrustEnd::Converged) << static_cast<int>(k.step) << k.scaled;
    EXPECT_NEAR(x[0], 1.0, 1e-9) << static_cast<int>(k.step) << k.scaled;
    EXPECT_NEAR(x[1], 1.0, 1e-9) << static_cast<int>(k.step) << k.scaled;
    EXPECT_LT(r.residualNorm, 1e-9);
  }
}

// A decay a exp(-b t) through points that miss it by a fixed pattern: the minimum has
// residuals left, and there J^T r, formed here directly, vanishes.
TEST(TrustRegion, ANonzeroResidualMinimumPassesTheGradientTest) {
  std::vector<double> t, y;
  for (int i = 0; i < 20; ++i) {
    t.push_back(i * 0.5);
    y.push_back(5 * std::exp(-0.3 * i * 0.5) + 0.05 * ((i % 3) - 1));
  }
  const Lambda decay(
      20,
      [&](std::span<const double> x, std::span<double> r) {
        for (size_t i = 0; i < t.size(); ++i) r[i] = x[0] * std::exp(-x[1] * t[i]) - y[i];
        return true;
      },
      [&](std::span<const double> x, std::span<double> j) {
        for (size_t i = 0; i < t.size(); ++i) {
          j[i] = std::exp(-x[1] * t[i]);
          j[20 + i] = -x[0] * t[i] * std::exp(-x[1] * t[i]);
        }
      });
  TrustRegionSolver solver;
  for (const Kind& k : kKinds) {
    std::vector<double> x{1.0, 1.0};
    const TrustReport r = solver.Solve(decay, x, Options(k));
    ASSERT_NE(r.end, TrustEnd::Rejected);
    EXPECT_LT(r.gradientCosine, 1e-8) << static_cast<int>(k.step) << k.scaled;
    // J^T r = 0 formed directly.
    double g0 = 0, g1 = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      const double e = std::exp(-x[1] * t[i]), ri = x[0] * e - y[i];
      g0 += e * ri;
      g1 += -x[0] * t[i] * e * ri;
    }
    EXPECT_NEAR(g0, 0.0, 1e-8) << static_cast<int>(k.step) << k.scaled;
    EXPECT_NEAR(g1, 0.0, 1e-8) << static_cast<int>(k.step) << k.scaled;
    EXPECT_NEAR(x[0], 5.0, 0.1);
    EXPECT_NEAR(x[1], 0.3, 0.01);
  }
}

// log(x / 2) from x = 10: the Gauss-Newton step lands at x < 0, where there is no value.
// The solver shortens its step and still ends at 2.
TEST(TrustRegion, APointWithoutAValueIsARejectedStep) {
  const Lambda logarithm(
      1,
      [](std::span<const double> x, std::span<double> r) {
        if (!(x[0] > 0)) return false;
        r[0] = std::log(x[0] / 2);
        return true;
      },
      [](std::span<const double> x, std::span<double> j) { j[0] = 1 / x[0]; });
  TrustRegionSolver solver;
  for (const Kind& k : kKinds) {
    std::vector<double> x{10.0};
    const TrustReport r = solver.Solve(logarithm, x, Options(k));
    EXPECT_EQ(r.end, TrustEnd::Converged) << static_cast<int>(k.step) << k.scaled;
    EXPECT_NEAR(x[0], 2.0, 1e-9) << static_cast<int>(k.step) << k.scaled;
  }
}

// Residuals with a value at the start only: the attempt ends without a minimum, either after
// its rejections or where its region has shrunk to nothing, and x stays at the start.
TEST(TrustRegion, NoValueAnywhereButTheStartEndsWithoutAMinimum) {
  const Lambda island(
      1,
      [](std::span<const double> x, std::span<double> r) {
        if (x[0] != 3.0) return false;
        r[0] = x[0];
        return true;
      },
      [](std::span<const double>, std::span<double> j) { j[0] = 1; });
  TrustRegionSolver solver;
  for (const Kind& k : kKinds) {
    std::vector<double> x{3.0};
    TrustRegionOptions o = Options(k);
    o.maxRejected = 5;
    const TrustReport r = solver.Solve(island, x, o);
    EXPECT_TRUE(r.end == TrustEnd::Rejected || r.gradientCosine > 0.5) << static_cast<int>(k.step) << k.scaled;
    EXPECT_EQ(x[0], 3.0);
  }
}

TEST(TrustRegion, BoundsOnTimeAndSteps) {
  TrustRegionSolver solver;
  std::vector<double> x{-1.2, 1.0};
  TrustRegionOptions o = Options(kKinds[0]);
  o.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  TrustReport r = solver.Solve(kRosenbrock, x, o);
  EXPECT_EQ(r.end, TrustEnd::OutOfTime);
  EXPECT_EQ(r.steps, 0);
  EXPECT_EQ(x[0], -1.2);
  o = Options(kKinds[0]);
  o.maxSteps = 3;
  r = solver.Solve(kRosenbrock, x, o);
  EXPECT_EQ(r.end, TrustEnd::StepCap);
  EXPECT_EQ(r.steps, 3);
}

// At the end the solver holds J P = Q R at x: for the linear residuals A x - b, R^T R is
// (A P)^T (A P) and the column norms are A's.
TEST(TrustRegion, HoldsTheFactorizationAtTheEnd) {
  // A = [[1, 2], [3, 4], [5, 7]] column-major; A^T A = [[35, 49], [49, 69]].
  const std::array<double, 6> a{1, 3, 5, 2, 4, 7};
  const std::array<double, 3> b{1, 2, 4};
  const Lambda linear(
      3,
      [&](std::span<const double> x, std::span<double> r) {
        for (size_t i = 0; i < 3; ++i) r[i] = a[i] * x[0] + a[3 + i] * x[1] - b[i];
        return true;
      },
      [&](std::span<const double>, std::span<double> j) { std::copy(a.begin(), a.end(), j.begin()); });
  TrustRegionSolver solver;
  std::vector<double> x{0.0, 0.0};
  solver.Solve(linear, x, Options(kKinds[0]));
  const std::array<std::array<double, 2>, 2> ata{{{35, 49}, {49, 69}}};
  const ColumnMajor rf = solver.Factor();
  const std::span<const int> p = solver.Pivots();
  EXPECT_EQ(p[0], 1);  // the column of norm sqrt(69) first
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      double sum = 0;
      for (int k = 0; k <= std::min(i, j); ++k) sum += rf(k, i) * rf(k, j);
      EXPECT_NEAR(sum, ata[static_cast<size_t>(p[static_cast<size_t>(i)])][static_cast<size_t>(p[static_cast<size_t>(j)])], 1e-12);
    }
  EXPECT_NEAR(solver.ColumnNorms()[0], std::sqrt(35.0), 1e-14);
  EXPECT_NEAR(solver.ColumnNorms()[1], std::sqrt(69.0), 1e-14);
}

}  // namespace
