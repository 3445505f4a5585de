// The fit core: what it refuses and why, what it holds, and the values it reaches where they
// can be worked out by hand.
#include "fit/model_fit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "model/model_of.h"
#include "model/function.h"

namespace {

FitRequest Points(const std::vector<double>& x, const std::vector<double>& y) {
  FitRequest q;
  q.x = x;
  q.y = y;
  return q;
}

// Channels 1..n with the counts given by count(x).
template <typename F>
FitRequest Channels(int n, F count) {
  FitRequest q;
  for (int x = 1; x <= n; ++x) {
    q.x.push_back(x);
    q.y.push_back(count(x));
  }
  return q;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FitModel, RefusesWhatItCannotFit) {
  const FitRequest ten = Channels(10, [](int x) { return 10.0 + x % 3; });
  FitRequest allFixed = ten;
  allFixed.fixed[1] = true;
  struct Case {
    const char* selection;
    std::initializer_list<double> parameters;
    FitRequest request;
    FitOutcome outcome;
    double where;  // notPositiveX or badX
    int badParameter;
  } cases[] = {
      {"", {}, ten, FitOutcome::NoParameters, 0, 0},
      {"2", {5}, allFixed, FitOutcome::NoFreeParameters, 0, 0},
      {"6+2", {5, 5, 2, 1}, Channels(4, [](int) { return 4.0; }), FitOutcome::TooFewPoints, 0, 0},
      {"6", {5, 5, 2}, Points({1, 2, 3}, {1, 2, 3}), FitOutcome::TooFewPoints, 0, 0},
      {"6", {5, 5, 2}, Points({}, {}), FitOutcome::TooFewPoints, 0, 0},
      {"3", {2, 3}, ten, FitOutcome::NotPositive, 1, 0},          // 2 (x - 3): -4 at channel 1
      // A line through a flat spectrum runs off along a valley: A to 0, B to minus infinity.
      {"3", {2, 0.5}, ten, FitOutcome::NoConvergence, 0, 0},
      {"6", {5, 5, 1e-20}, ten, FitOutcome::NotPositive, 1, 0},   // a needle: 0 beside channel 5
      {"U07", {5}, ten, FitOutcome::NotPositive, 1, 0},           // no user function: 0
      {"6+2", {5, kNaN, 2, 1}, ten, FitOutcome::BadValues, 0, 2},
      {"2/2", {5, 0}, ten, FitOutcome::BadValues, 1, 0},          // the quotient by zero: 1E34
      {"5", {1, 0, 0.05}, ten, FitOutcome::NotPositive, 4, 0},    // exp(80) at 4 is taken as 0
      {"U01", {0, 5}, ten, FitOutcome::BadValues, 1, 0},          // A = 0: 1E34
      {"2", {5}, Points({1, 2, kNaN}, {1, 2, 3}), FitOutcome::BadValues, kNaN, 0},
      // No counts: the chi-square falls with the function towards 0 and has no least value.
      {"6+2", {100, 5, 2, 5}, Channels(10, [](int) { return 0.0; }), FitOutcome::NoConvergence, 0, 0},
  };
  for (const Case& c : cases) {
    const ModelState m = ModelOf(c.selection, c.parameters);
    const FitResult r = FitModel(m, c.request);
    EXPECT_EQ(r.outcome, c.outcome) << c.selection;
    if (c.outcome == FitOutcome::NotPositive) {
      EXPECT_EQ(r.notPositiveX, c.where) << c.selection;
    }
    if (c.outcome == FitOutcome::BadValues) {
      EXPECT_EQ(r.badParameter, c.badParameter) << c.selection;
      if (c.badParameter == 0 && !std::isnan(c.where)) {
        EXPECT_EQ(r.badX, c.where) << c.selection;
      }
    }
    if (c.outcome != FitOutcome::Fitted) {
      for (size_t k = 0; k <= ParameterSlots; ++k) EXPECT_TRUE(SameBits(r.parameters[k], m.ParameterTable[k]));
    }
  }
}

// A constant fits by hand: Pearson's sum of (D - y)^2 / D is least at D^2 = mean(y^2), with
// the error 1 / sqrt(sum (D + y)^2 / (4 D^3)); unit weights give the mean, with the error
// sqrt(RSS / (n - 1) / n). A Gaussian far from every point adds nothing, so its three
// parameters have no error and the constant's is as alone.
TEST(FitModel, AConstantBesideAGaussianOutOfReach) {
  const std::vector<double> y = {7, 12, 9, 15, 11, 8, 10, 13};
  std::vector<double> x(y.size());
  std::iota(x.begin(), x.end(), 1.0);
  const double n = static_cast<double>(y.size());
  double sum = 0, sum2 = 0;
  for (double v : y) {
    sum += v;
    sum2 += v * v;
  }
  const double pearson = std::sqrt(sum2 / n);
  double information = 0, rss = 0;
  for (double v : y) {
    information += (pearson + v) * (pearson + v) / (4 * pearson * pearson * pearson);
    rss += (v - sum / n) * (v - sum / n);
  }
  for (FitWeights weights : {FitWeights::Pearson, FitWeights::Unit}) {
    FitRequest q = Points(x, y);
    q.weights = weights;
    const FitResult r = FitModel(ModelOf("6+2", {50, 1000, 5, 3}), q);
    ASSERT_EQ(r.outcome, FitOutcome::Fitted);
    const bool unit = weights == FitWeights::Unit;
    EXPECT_NEAR(r.parameters[4], unit ? sum / n : pearson, 1e-9 * pearson);
    ASSERT_TRUE(r.errorKnown[4]);
    EXPECT_NEAR(r.errors[4], unit ? std::sqrt(rss / (n - 4) / n) : 1 / std::sqrt(information), 1e-7);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_FALSE(r.errorKnown[static_cast<size_t>(k)]) << k;
      EXPECT_EQ(r.parameters[static_cast<size_t>(k)], (std::array<double, 4>{0, 50, 1000, 5}[static_cast<size_t>(k)]));
    }
  }
}

// User function 2 sees A and B only as their product: the fit finds the product and leaves
// both errors open.
TEST(FitModel, ParametersTheDataCannotMoveOrTellApartHaveNoError) {
  FitRequest q;
  for (int x = 0; x <= 12; ++x) {
    q.x.push_back(x);
    q.y.push_back(std::pow(4.0, x) * std::exp(-4.0) / std::tgamma(x + 1.0) * (1 + 0.05 * ((x * 7) % 5 - 2)));
  }
  const FitResult r = FitModel(ModelOf("U02", {2, 1.5}), q);
  ASSERT_EQ(r.outcome, FitOutcome::Fitted);
  EXPECT_NEAR(r.parameters[1] * r.parameters[2], 4.0, 0.2);
  EXPECT_FALSE(r.errorKnown[1]);
  EXPECT_FALSE(r.errorKnown[2]);
  q.fixed[2] = true;
  const FitResult held = FitModel(ModelOf("U02", {2, 1.5}), q);
  ASSERT_EQ(held.outcome, FitOutcome::Fitted);
  EXPECT_NEAR(held.parameters[1] * 1.5, r.parameters[1] * r.parameters[2], 1e-6);
  EXPECT_TRUE(held.errorKnown[1]);

  // User function 3 counts A only rounded: no step of A changes it, so A stays as it was,
  // without an error, and B is fitted alone: (Bx)^2 exp(-Bx) / 2 against its own values at
  // B = 0.5.
  FitRequest u3;
  for (int x = 1; x <= 12; ++x) {
    u3.x.push_back(x);
    u3.y.push_back(0.25 * x * x * std::exp(-0.5 * x) / 2);
  }
  const FitResult third = FitModel(ModelOf("U03", {2.2, 0.4}), u3);
  ASSERT_EQ(third.outcome, FitOutcome::Fitted);
  EXPECT_EQ(third.parameters[1], 2.2);
  EXPECT_FALSE(third.errorKnown[1]);
  EXPECT_NEAR(third.parameters[2], 0.5, 1e-9);
  EXPECT_TRUE(third.errorKnown[2]);
}

// Held parameters, and those the function does not use, come back bit for bit; the chi-square
// after is the sum C forms over the fitted function, divided by n - k.
TEST(FitModel, HoldsWhatItIsToldAndReportsTheSumThatCForms) {
  ModelState m = ModelOf("6+2", {90, 20.123456789012345, 3.3, 0.1 + 0.2});
  m.ParameterTable[7] = kNaN;
  m.ParameterTable[20] = -1e-300;
  FitRequest q = Channels(40, [](int x) { return std::round(100 * std::exp(-0.5 * std::pow((x - 21) / 4.0, 2)) + 5 + x % 3); });
  q.fixed[2] = true;
  q.fixed[4] = true;
  const FitResult r = FitModel(m, q);
  ASSERT_EQ(r.outcome, FitOutcome::Fitted);
  EXPECT_EQ(r.freeParameters, 2);
  EXPECT_EQ(r.parameterCount, 4);
  for (size_t k : {2u, 4u, 5u, 7u, 20u}) EXPECT_TRUE(SameBits(r.parameters[k], m.ParameterTable[k])) << k;
  EXPECT_FALSE(r.errorKnown[2]);
  EXPECT_FALSE(r.errorKnown[4]);

  auto reduced = [&](const std::array<double, ParameterSlots + 1>& t) {
    ModelState fitted = m;
    fitted.ParameterTable = t;
    double chi = 0;
    for (size_t i = 0; i < q.x.size(); ++i) {
      const double f = EvaluateModel(fitted, q.x[i]);
      chi += (f - q.y[i]) * (f - q.y[i]) / f;
    }
    return chi / (40 - 2);
  };
  EXPECT_EQ(r.x2Before, reduced(m.ParameterTable));
  EXPECT_EQ(r.x2After, reduced(r.parameters));
  EXPECT_LT(r.x2After, r.x2Before);
}

// Inputs that leave the fit nothing sensible to do end it within its bounds, with an outcome
// and finite figures when it says Fitted.
TEST(FitModel, HopelessInputsEndWithinTheirBounds) {
  struct Case {
    const char* selection;
    std::initializer_list<double> parameters;
    FitRequest request;
  } cases[] = {
      {"6+2", {100, 20, 1e-20, 5}, Channels(40, [](int x) { return 5.0 + x % 2; })},
      {"7+2", {1e6, 3, 0, 2e6}, Channels(40, [](int x) { return 5.0 + x % 2; })},
      {"5+5+5+5+5", {1, 0, 1e-3, 1, 0, -1e-3, 1, 0, 1e3, 1, 0, 1, 1, 0, 1}, Channels(420, [](int x) { return x; })},
      {"U02", {0.9999999, 1}, Channels(420, [](int x) { return 30000.0 + x; })},
  };
  for (const Case& c : cases) {
    for (FitWeights w : {FitWeights::Pearson, FitWeights::Unit}) {
      FitRequest q = c.request;
      q.weights = w;
      const auto start = std::chrono::steady_clock::now();
      const FitResult r = FitModel(ModelOf(c.selection, c.parameters), q);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, 5.0) << c.selection;  // 1 s of solving on an idle machine
      if (r.outcome == FitOutcome::Fitted) {
        EXPECT_TRUE(std::isfinite(r.x2After)) << c.selection;
        for (int k = 1; k <= r.parameterCount; ++k) EXPECT_TRUE(std::isfinite(r.parameters[static_cast<size_t>(k)]));
      }
    }
  }
}

// The points of a channel range as the viewer's range question finds them, and by index.
TEST(FitRequests, TheRangeTakesThePointsAsTheRangeQuestionDoes) {
  SpectrumData s;
  s.PointCount = 4;
  for (int i = 1; i <= 4; ++i) {
    s.XData[static_cast<size_t>(i)] = static_cast<int16_t>(10 * i);
    s.YData[static_cast<size_t>(i)] = static_cast<int16_t>(i - 3);
  }
  struct Case {
    int first, last;
    std::vector<double> x, y;
  } cases[] = {
      {15, 35, {20, 30}, {-1, 0}},
      {10, 10, {10}, {-2}},
      {-32768, 32767, {10, 20, 30, 40}, {-2, -1, 0, 1}},
      {50, 60, {}, {}},
      {35, 15, {}, {}},
  };
  for (const Case& c : cases) {
    const FitRequest q = RangeRequest(s, c.first, c.last);
    EXPECT_EQ(q.x, c.x) << c.first << ".." << c.last;
    EXPECT_EQ(q.y, c.y) << c.first << ".." << c.last;
    EXPECT_EQ(q.weights, FitWeights::Pearson);
  }
  EXPECT_EQ(PointsRequest(s, 0, 2).x, (std::vector<double>{10, 20}));
  EXPECT_EQ(PointsRequest(s, 4, 9).x, (std::vector<double>{40}));
}

// The failure texts of key L and of the batch fit, from one table.
TEST(FitFailureText, ScreenAndBatchWordings) {
  auto with = [](FitOutcome o) {
    FitResult r;
    r.outcome = o;
    r.points = 3;
    r.freeParameters = 4;
    r.notPositiveX = 12.5;
    r.badX = -7.4;
    return r;
  };
  FitResult badParameter = with(FitOutcome::BadValues);
  badParameter.badParameter = 3;
  struct Case {
    FitResult result;
    const char *screen, *batch;
  } cases[] = {
      {with(FitOutcome::Fitted), "", ""},
      {with(FitOutcome::NoParameters), "No parameters to fit", "no parameters to fit"},
      {with(FitOutcome::NoFreeParameters), "All parameters fixed : nothing to fit", "all parameters fixed: nothing to fit"},
      {with(FitOutcome::TooFewPoints), "Too few points : 3 for 4 parameters", "too few points: 3 for 4 parameters"},
      {with(FitOutcome::NotPositive), "The function is not positive at chn. 13 : no fit",
       "the function is not positive at chn. 13: no fit"},
      {with(FitOutcome::NoConvergence), "No convergence : parameters kept", "no convergence"},
      {badParameter, "Parameter C is no number : no fit", "parameter C is no number: no fit"},
      {with(FitOutcome::BadValues), "The function has no value at chn. -7 : no fit",
       "the function has no value at chn. -7: no fit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitFailureText(c.result, FitTextStyle::Screen), c.screen);
    EXPECT_EQ(FitFailureText(c.result, FitTextStyle::Batch), c.batch);
  }
}

// A view of points: as many as both lists hold, whatever their number.
TEST(FitModel, TakesItsPointsAsAView) {
  std::vector<double> x, y;
  for (int i = 1; i <= 1000; ++i) {
    x.push_back(i);
    y.push_back(20.5 + (i % 2 == 0 ? 1 : -1));
  }
  y.push_back(99);  // one count more than channels: not taken
  FitOptions unit;
  unit.weights = FitWeights::Unit;
  const FitResult r = FitModel(ModelOf("2", {10}), PointSpan<double>{x, y}, unit);
  ASSERT_EQ(r.outcome, FitOutcome::Fitted);
  EXPECT_EQ(r.points, 1000);
  EXPECT_NEAR(r.parameters[1], 20.5, 1e-9);  // the mean
}

}  // namespace

// Poisson weights on a constant: the likelihood's minimum is the mean of the counts, zeros
// among them, its error sqrt(mean / n) from the Fisher information n / A, and the statistic
// 2 sum [A - y + y ln(y / A)] over n - 1 (numpy: 5.6477732 at A = 5, 2.8459688 at the mean 2).
TEST(FitModel, PoissonWeightsFindTheMeanOfCountsWithZeros) {
  FitRequest q = Points({1, 2, 3, 4, 5, 6}, {0, 3, 1, 0, 6, 2});
  q.weights = FitWeights::Poisson;
  const FitResult r = FitModel(ModelOf("2", {5}), q);
  ASSERT_EQ(r.outcome, FitOutcome::Fitted);
  EXPECT_NEAR(r.parameters[1], 2.0, 1e-7);  // a hundred-millionth of its error
  ASSERT_TRUE(r.errorKnown[1]);
  EXPECT_NEAR(r.errors[1], 0.57735027, 1e-7);
  EXPECT_NEAR(r.x2Before, 5.6477732, 1e-6);
  EXPECT_NEAR(r.x2After, 2.8459688, 1e-6);

  FitRequest none = Points({1, 2, 3}, {0, 0, 0});
  none.weights = FitWeights::Poisson;
  EXPECT_EQ(FitModel(ModelOf("2", {5}), none).outcome, FitOutcome::NoConvergence);  // 2 sum f falls to 0
  FitRequest negative = Points({1, 2, 3}, {1, 2, 3});
  negative.weights = FitWeights::Poisson;
  EXPECT_EQ(FitModel(ModelOf("2", {-1}), negative).outcome, FitOutcome::NotPositive);
}
