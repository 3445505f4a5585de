#include "viewer/fit_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "viewer/viewer_fixture.h"

namespace {

// The demo's GAUSS.VLM as its lines say, and the demo's function: 6+2 with A = 1000, B = 200,
// C = 15, D = 50.
void DemoGauss(ViewerRun& v) {
  std::ifstream in(std::string(VELDMARK_DEMO) + "/data/GAUSS.VLM");
  std::string header;
  std::getline(in, header);
  std::vector<std::pair<int, int>> points;
  int x, y;
  while (in >> x >> y) points.emplace_back(x, y);
  v.SetPoints(points);
  v.Function("6+2", {1000, 200, 15, 50});
}

bool SameBits(const std::array<double, ParameterSlots + 1>& a, const std::array<double, ParameterSlots + 1>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// The whole spectrum, nothing held, the fit shown and then the answer.
const char* const kFitAll = "l{Enter}{Enter}{Enter}";

TEST(FitFunction, FitsTheDemoSpectrumAndCThenShowsTheSameChiSquare) {
  ViewerRun v;
  DemoGauss(v);
  v.View(kFitAll);
  // scipy's least_squares on (f - y) / sqrt(f) over all 200 points: A 991.96948,
  // B 200.13238, C 14.996695, D 51.52915, errors 6.7628916, 0.08845762, 0.07642573,
  // 0.6825422; the chi-square 0.95547 at the start and 0.90988 at the end, over 196. Each
  // error to its one or two digits, the value to the same place; the data lie in the graph's
  // left half, so the panel, 250 pixels wide, stands at its right end.
  EXPECT_EQ(v.TextAt(400, 100), "X^2 Reduced : 0.955 -> 0.910");
  EXPECT_EQ(v.TextAt(400, 120), "A = 992 +- 7");
  EXPECT_EQ(v.TextAt(400, 136), "B = 200.13 +- 0.09");
  EXPECT_EQ(v.TextAt(400, 152), "C = 15.00 +- 0.08");
  EXPECT_EQ(v.TextAt(400, 168), "D = 51.5 +- 0.7");
  EXPECT_EQ(v.TextAt(400, 184), "Keep (Y/N) ? :");
  EXPECT_EQ(v.Count(390, 95, 639, 189, kWhite), 0);  // no point of the data under the panel
  EXPECT_TRUE(v.p.Settings.FunctionShown);
  EXPECT_GT(v.Count(0, 0, 639, 479, kWhite), 100);  // the curve, redrawn with the fit
  EXPECT_TRUE(v.s.con.Tones().empty());

  ViewerRun kept;
  DemoGauss(kept);
  kept.View(std::string(kFitAll) + "yc{Enter}{Enter}4{Enter}");
  EXPECT_EQ(kept.TextAt(10, 100), "X^2 Reduced : 0.910");
  EXPECT_NEAR(kept.p.Model.ParameterTable[1], 991.96948, 1e-4);

  ViewerRun put;
  DemoGauss(put);
  const auto before = put.p.Model.ParameterTable;
  put.View(std::string(kFitAll) + "nc{Enter}{Enter}4{Enter}");
  EXPECT_EQ(put.TextAt(10, 100), "X^2 Reduced : 0.955");
  EXPECT_TRUE(SameBits(put.p.Model.ParameterTable, before));
}

TEST(FitFunction, AnyAnswerButYPutsTheOldParametersBackBitForBit) {
  for (const char* answer : {"n", "{Esc}", "{Enter}", "{Left}", "Y"}) {
    ViewerRun v;
    DemoGauss(v);
    v.p.Model.ParameterTable[2] = 200.00000000000003;
    v.p.Model.ParameterTable[9] = std::numeric_limits<double>::denorm_min();  // unused
    const auto before = v.p.Model.ParameterTable;
    v.View(std::string(kFitAll) + answer);
    const bool keep = std::string(answer) == "Y";
    EXPECT_EQ(SameBits(v.p.Model.ParameterTable, before), !keep) << answer;
    EXPECT_EQ(v.p.Model.ParameterTable[9], before[9]);
    // The answer is taken whole, the scan code of an arrow with it: no key is left over, and
    // the picture is the viewer's own again.
    EXPECT_TRUE(v.TextsAt(10, 184).empty()) << answer;
    EXPECT_TRUE(v.TextsAt(384, 72).empty()) << answer;  // Left's scan code is no H
  }
}

TEST(FitFunction, HeldLettersInEitherCaseStayAndAreNotShown) {
  ViewerRun v;
  DemoGauss(v);
  v.p.Model.ParameterTable[2] = 200.5;
  v.View("l{Enter}{Enter}bD{Enter}y");
  EXPECT_EQ(v.p.Model.ParameterTable[2], 200.5);
  EXPECT_EQ(v.p.Model.ParameterTable[4], 50);
  EXPECT_NE(v.p.Model.ParameterTable[1], 1000);
  // Over 198 degrees of freedom now.
  ViewerRun w;
  DemoGauss(w);
  w.p.Model.ParameterTable[2] = 200.5;
  w.View("l{Enter}{Enter}bD{Enter}");
  EXPECT_EQ(w.TextAt(400, 120).substr(0, 4), "A = ");
  EXPECT_EQ(w.TextAt(400, 136).substr(0, 4), "C = ");
  EXPECT_EQ(w.TextAt(400, 152), "Keep (Y/N) ? :");

  ViewerRun asked;
  DemoGauss(asked);
  asked.View("l{Enter}{Enter}b");
  EXPECT_EQ(asked.TextAt(0, 20), "First channel ? :");
  EXPECT_EQ(asked.TextAt(0, 60), "Fixed parameters (A-D) ? :");
  EXPECT_EQ(asked.TextAt(300, 60), "b");  // the entry's echo, from text column 30 of row 6

  ViewerRun one;
  DemoGauss(one);
  one.Function("2", {50});
  one.View("l{Enter}{Enter}");
  EXPECT_EQ(one.TextAt(0, 60), "Fixed parameters (A) ? :");
}

// A range in the graph's right half puts the panel at its left.
TEST(FitFunction, ThePanelStandsInTheHalfWithoutTheData) {
  ViewerRun v;
  std::vector<std::pair<int, int>> points;
  // Every other channel: 300 points (a spectrum holds at most 420) over channels 1..599.
  for (int x = 1; x <= 599; x += 2)
    points.emplace_back(x, static_cast<int>(std::lround(1000 * std::exp(-0.5 * std::pow((x - 450) / 15.0, 2)) + 50)));
  v.SetPoints(points);
  v.Function("6+2", {900, 448, 14, 45});
  v.View("l400{Enter}500{Enter}{Enter}");
  EXPECT_EQ(v.TextAt(10, 120).substr(0, 4), "A = ");
  EXPECT_EQ(v.TextAt(10, 184), "Keep (Y/N) ? :");
}

// A refusal blanks the whole line of the question, and with it every letter typed.
TEST(FitFunction, ARefusalLeavesNoTypedLetterBesideIt) {
  ViewerRun v;
  DemoGauss(v);
  v.View("l150{Enter}250{Enter}abcdefghijklmn{Enter}");
  EXPECT_EQ(v.TextAt(0, 60), "Unknown parameter e");
  const int area = (639 - 250 + 1) * (85 - 60 + 1);
  EXPECT_EQ(v.Count(250, 60, 639, 85, 0), area);  // all black right of the message
}

TEST(FitFunction, WhatCannotBeFittedIsSaidWithTheErrorToneAndChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<int, int>> flat = {{1, 11}, {2, 12}, {3, 10}, {4, 11}, {5, 12},
                                                 {6, 10}, {7, 11}, {8, 12}, {9, 10}, {10, 11}};
  struct Case {
    const char* function;
    std::vector<double> parameters;
    std::vector<std::pair<int, int>> points;
    const char* keys;
    const char* expected;
    bool tone;
  } cases[] = {
      {"", {}, flat, "l", "No parameters to fit", true},
      {"6+2", {10, 3, 2, 5}, flat, "l{Enter}{Enter}e{Enter}", "Unknown parameter e", true},
      {"6+2", {10, 3, 2, 5}, flat, "l{Enter}{Enter}a1{Enter}", "Unknown parameter 1", true},
      {"6+2", {10, 3, 2, 5}, flat, "l{Enter}{Enter}a {Enter}", "Unknown parameter  ", true},
      {"6+2", {10, 3, 2, 5}, flat, "l{Enter}{Enter}{Esc}{Enter}", "Unknown parameter #27", true},
      {"6+2", {10, 3, 2, 5}, flat, "l2{Enter}4{Enter}{Enter}", "Too few points : 3 for 4 parameters", true},
      {"6+2", {10, 3, 2, 5}, flat, "l9{Enter}1{Enter}{Enter}", "Too few points : 0 for 4 parameters", true},
      {"6+2", {10, 3, 2, 5}, flat, "l{Enter}{Enter}dcba{Enter}", "All parameters fixed : nothing to fit", false},
      {"3", {2, 3}, flat, "l{Enter}{Enter}{Enter}", "The function is not positive at chn. 1 : no fit", true},
      // A line through a flat spectrum runs off along a valley: A to 0, B to minus infinity.
      {"3", {2, 0.5}, flat, "l{Enter}{Enter}{Enter}", "No convergence : parameters kept", true},
      {"6+2", {10, 3, 2, 5}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, "l{Enter}{Enter}{Enter}",
       "No convergence : parameters kept", true},
      {"6+2", {10, nan, 2, 5}, flat, "l{Enter}{Enter}{Enter}", "Parameter B is no number : no fit", true},
      {"2/2", {10, 0}, flat, "l{Enter}{Enter}{Enter}", "The function has no value at chn. 1 : no fit", true},
  };
  for (const Case& c : cases) {
    ViewerRun v;
    v.SetPoints(c.points);
    v.Function(c.function, {});
    for (size_t k = 0; k < c.parameters.size(); ++k) v.p.Model.ParameterTable[k + 1] = c.parameters[k];
    const auto before = v.p.Model.ParameterTable;
    v.View(c.keys);
    EXPECT_EQ(v.TextAt(0, 60), c.expected) << c.keys;
    EXPECT_TRUE(SameBits(v.p.Model.ParameterTable, before)) << c.keys;
    if (c.tone) {
      ASSERT_EQ(v.s.con.Tones().size(), 1u) << c.keys;
      EXPECT_EQ(v.s.con.Tones()[0].hz, 300);
      EXPECT_EQ(v.s.con.Tones()[0].ms, 120);  // 12 x DelayUnit
    } else {
      EXPECT_TRUE(v.s.con.Tones().empty()) << c.keys;
    }
    EXPECT_TRUE(v.TextsAt(10, 100).empty()) << c.keys;
  }
}

TEST(FitFunction, TheMessageStaysUntilAKeyWhichIsThenTheViewersNextCommand) {
  ViewerRun v;
  v.SetPoints({{1, 10}, {2, 11}});
  v.View("lh");
  EXPECT_TRUE(v.TextsAt(0, 60).empty());
  EXPECT_EQ(v.TextAt(384, 72), "Q,A =  Up-Down");
}

}  // namespace
