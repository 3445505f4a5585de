// The model function made from a peak search's start values.
#include "peaks/start_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/function.h"
#include "model/selection.h"

namespace {

// Hands start values to UseFitStart and checks the selection text, the parameter table and the
// curve Evaluate draws from them. Each Gaussian becomes a term 6 with height, centre and sigma,
// and the background a closing term 3 with slope and zero crossing, numbered on from parameter 1.
// TurnLineRound works on the model UseFitStart has left, so it comes second.
std::string Selection(const ModelState& m) { return m.FunctionSelection.substr(0, static_cast<size_t>(m.SelectionLength)); }

// Both ends are included: 0 to 69 gives 70 channels.
std::vector<double> Channels(double first, double last) {
  std::vector<double> x;
  for (double c = first; c <= last; ++c) x.push_back(c);
  return x;
}

TEST(StartFunction, GaussiansThenTheLineInTheParametersTheirTermsTake) {
  ModelState m;
  SetSelection(m, "U02");
  // A leftover in parameter 8, which the line's zero crossing has to overwrite.
  m.ParameterTable[8] = 77;
  FitStartValues v{{{100, 20, 2}, {300, 50, 4}}, 12, 0.5};
  UseFitStart(m, v, Channels(0, 69));
  EXPECT_EQ(Selection(m), "6+6+3");
  EXPECT_EQ(ParameterCount(m), 8);
  const double expected[] = {0, 100, 20, 2, 300, 50, 4, 0.5, -24};  // 0.5 (x + 24) = 12 + 0.5 x
  for (int k = 1; k <= 8; ++k) EXPECT_DOUBLE_EQ(m.ParameterTable[k], expected[k]) << k;
  for (double x : {0.0, 20.0, 33.0, 50.0}) {
    const double want = 100 * std::exp(-0.5 * std::pow((x - 20) / 2, 2)) +
                        300 * std::exp(-0.5 * std::pow((x - 50) / 4, 2)) + 12 + 0.5 * x;
    EXPECT_NEAR(Evaluate(m, x), want, 1e-9) << x;
  }
}

TEST(StartFunction, AtMostFourGaussiansFillTheNineCells) {
  ModelState m;
  // Four Gaussians and the line take 4 * 3 + 2 = 14 parameters, so the 15th must keep its 5.
  m.ParameterTable[15] = 5;
  FitStartValues v{{{1, 10, 1}, {2, 20, 1}, {3, 30, 1}, {4, 40, 1}, {5, 50, 1}}, 0, 1};
  UseFitStart(m, v, Channels(0, 60));
  EXPECT_EQ(Selection(m), "6+6+6+6+3");
  EXPECT_DOUBLE_EQ(m.ParameterTable[10], 4);
  EXPECT_DOUBLE_EQ(m.ParameterTable[13], 1);
  EXPECT_DOUBLE_EQ(m.ParameterTable[14], 0);
  EXPECT_DOUBLE_EQ(m.ParameterTable[15], 5);
}

TEST(StartFunction, AFlatBackgroundIsHeldNearlyAndNoneExactly) {
  ModelState m;
  // Slope 0 has no zero crossing, so a slight slope stands in: 0.05 over 200 channels, with the
  // level exact at the middle channel, 200.
  UseFitStart(m, FitStartValues{{}, 50, 0}, Channels(100, 300));
  EXPECT_EQ(Selection(m), "3");
  EXPECT_NEAR(Evaluate(m, 200), 50, 1e-9);
  // A thousandth of the level across the 200 channels.
  EXPECT_NEAR(Evaluate(m, 300) - Evaluate(m, 100), 0.05, 1e-9);
  UseFitStart(m, FitStartValues{{}, 0, 0}, Channels(100, 300));
  for (double x : {100.0, 300.0}) EXPECT_EQ(Evaluate(m, x), 0);
}

TEST(StartFunction, TheLineTurnedRoundKeepsItsLevelAtTheMiddle) {
  ModelState m;
  FitStartValues v{{{100, 20, 2}}, 40, 0.001};  // 0.001 (x + 40000)
  const std::vector<double> x = Channels(0, 100);
  UseFitStart(m, v, x);
  // The crossing is mirrored in the middle channel 50: from -40000 to 2 * 50 + 40000 = 40100.
  TurnLineRound(m, x);
  EXPECT_EQ(Selection(m), "6+3");
  EXPECT_DOUBLE_EQ(m.ParameterTable[4], -0.001);
  EXPECT_DOUBLE_EQ(m.ParameterTable[5], 40100);  // -0.001 (x - 40100): 40.05 at x = 50
  EXPECT_DOUBLE_EQ(m.ParameterTable[1], 100);
}

}  // namespace
