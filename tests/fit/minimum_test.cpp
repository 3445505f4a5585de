// The fit ends at a minimum or says it found none, and its errors are those of the
// Moore-Penrose inverse of J^T J where the data leave directions free.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/pearson.h"
#include "model/model_of.h"
#include "fit/model_fit.h"
#include "model/function.h"

namespace {

// A Gaussian of 1000 at channel 200, sigma 15, on a background of 50, channels 100..300,
// with a fixed scatter of about one standard deviation.
FitRequest PeakOnBackground() {
  FitRequest q;
  for (int x = 100; x <= 300; ++x) {
    const double f = 1000 * std::exp(-0.5 * ((x - 200) / 15.0) * ((x - 200) / 15.0)) + 50;
    q.x.push_back(x);
    q.y.push_back(std::round(f + std::sqrt(f) * std::sin(x * 12.9898)));
  }
  return q;
}

double PearsonOf(const char* selection, const std::array<double, ParameterSlots + 1>& p, const FitRequest& q) {
  ModelState m = ModelOf(selection, {});
  m.ParameterTable = p;
  return PearsonSum(FunctionOf(m), q.Points());
}

// A background started at 0 leaves the function tiny far from the peak; each start ends at
// the one minimum, where no parameter's step lowers the sum C forms.
TEST(FitMinimum, StartsWithoutBackgroundReachTheMinimum) {
  const FitRequest q = PeakOnBackground();
  const FitResult good = FitModel(ModelOf("6+2", {1000, 200, 15, 50}), q);
  ASSERT_EQ(good.outcome, FitOutcome::Fitted);
  for (int k = 1; k <= 4; ++k) {
    auto up = good.parameters, down = good.parameters;
    const double h = 1e-4 * std::max(1.0, std::fabs(up[static_cast<size_t>(k)]));
    up[static_cast<size_t>(k)] += h;
    down[static_cast<size_t>(k)] -= h;
    const double least = PearsonOf("6+2", good.parameters, q);
    EXPECT_GE(PearsonOf("6+2", up, q), least) << k;
    EXPECT_GE(PearsonOf("6+2", down, q), least) << k;
  }
  const std::initializer_list<double> starts[] = {{1000, 200, 10, 0}, {1000, 200, 15, 0}, {600, 190, 25, 0},
                                                  {1700, 210, 9, 0}};
  for (const auto& start : starts) {
    const FitResult r = FitModel(ModelOf("6+2", start), q);
    ASSERT_EQ(r.outcome, FitOutcome::Fitted) << start.begin()[2];
    EXPECT_NEAR(r.x2After, good.x2After, 1e-9 * good.x2After) << start.begin()[2];
    EXPECT_NEAR(r.parameters[4], good.parameters[4], 1e-5 * good.parameters[4]);
  }
}

// 3+2 is A (x - B) + C: B and C only count as C - A B. A is determined, and its error is
// the one it has with B or C held; numpy's pinv of J^T J on the line 5 x + 12 gives 0.65117594.
TEST(FitMinimum, ADeterminedParameterBesideFreeDirectionsHasItsFullError) {
  FitRequest q;
  for (int x = 1; x <= 10; ++x) {
    q.x.push_back(x);
    q.y.push_back(5 * x + 12);
  }
  const FitResult r = FitModel(ModelOf("3+2", {4, 0, 10}), q);
  ASSERT_EQ(r.outcome, FitOutcome::Fitted);
  EXPECT_NEAR(r.parameters[1], 5.0, 1e-9);
  ASSERT_TRUE(r.errorKnown[1]);
  EXPECT_NEAR(r.errors[1], 0.65117594, 1e-6);
  EXPECT_FALSE(r.errorKnown[2]);
  EXPECT_FALSE(r.errorKnown[3]);
  q.fixed[2] = true;
  const FitResult held = FitModel(ModelOf("3+2", {4, 0, 10}), q);
  ASSERT_EQ(held.outcome, FitOutcome::Fitted);
  EXPECT_NEAR(held.errors[1], r.errors[1], 1e-6 * r.errors[1]);
}

// A exp((x - B) / C): A and B only count as A exp(-B / C). C's error against the
// pseudo-inverse of J^T J for the Pearson residuals (f - y) / sqrt f.
TEST(FitMinimum, TheExponentialsWidthHasThePseudoInverseError) {
  FitRequest q;
  for (int x = 0; x <= 150; ++x) {
    const double f = 1000 * std::exp(-x / 40.0);
    q.x.push_back(x);
    q.y.push_back(std::round(f + std::sqrt(f) * std::sin(x * 7.31)));
  }
  const FitResult r = FitModel(ModelOf("5", {800, 3, -30}), q);
  ASSERT_EQ(r.outcome, FitOutcome::Fitted);
  EXPECT_FALSE(r.errorKnown[1]);
  EXPECT_FALSE(r.errorKnown[2]);
  ASSERT_TRUE(r.errorKnown[3]);
  const double a = r.parameters[1], b = r.parameters[2], c = r.parameters[3];
  // C is determined, so any generalized inverse gives its variance: that of the information
  // of B and C alone, a 2 x 2 matrix inverted by hand.
  double bb = 0, bc = 0, cc = 0;
  for (size_t i = 0; i < q.x.size(); ++i) {
    const double f = a * std::exp((q.x[i] - b) / c), y = q.y[i];
    const double dr = (f + y) / (2 * f * std::sqrt(f));  // d/df of (f - y) / sqrt f
    const double jb = -f / c * dr, jc = -f * (q.x[i] - b) / (c * c) * dr;
    bb += jb * jb;
    bc += jb * jc;
    cc += jc * jc;
  }
  const double expected = std::sqrt(bb / (bb * cc - bc * bc));
  EXPECT_NEAR(r.errors[3], expected, 1e-6 * expected);
}

}  // namespace
