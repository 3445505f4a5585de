#include "viewer/peaks_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "model/selection.h"
#include "viewer/viewer_fixture.h"

namespace {

// The demo's GAUSS.VLM: one Gaussian of height about 990 at channel 200, sigma 15, on a flat
// background of about 50, channels 100..300. The view starts at channel 100, zoom Y 0.25.
std::vector<std::pair<int, int>> GaussPoints() {
  std::ifstream in(std::string(VELDMARK_DEMO) + "/data/GAUSS.VLM");
  std::string header;
  std::getline(in, header);
  std::vector<std::pair<int, int>> points;
  int x, y;
  while (in >> x >> y) points.emplace_back(x, y);
  return points;
}

void DemoGauss(ViewerRun& v) {
  v.SetPoints(GaussPoints());
  v.p.Settings.ZoomY = 0.25;
}

std::string Selection(const ModelState& m) { return m.FunctionSelection.substr(0, static_cast<size_t>(m.SelectionLength)); }

// Whatever function and parameters were there before, P and Y then L fit the peak: the
// values scipy's least_squares reaches for a Gaussian plus a(x - b) with Pearson weights
// over all 201 points, A 991.973, B 200.1268, C 14.99658, D 0.0042826, E -11832.3, the
// reduced chi-square 0.91339 over 196.
TEST(FindPeaks, YMakesTheStartFromWhichLFitsThePeakWhateverWasThere) {
  struct Before {
    const char* selection;
    std::vector<double> parameters;
  } cases[] = {{"6+2", {-23.6, 50, 3, 0}}, {"3", {2, 3}}, {"", {}}, {"U02", {1, 1}}, {"6+6+6", {1, 2, 0, 4, 5, 6, 7, 8, 9}}};
  const std::string keys = "P0{Enter}420{Enter}YL0{Enter}420{Enter}{Enter}";
  for (const Before& b : cases) {
    ViewerRun shown, kept;
    for (ViewerRun* v : {&shown, &kept}) {
      DemoGauss(*v);
      v->Function(b.selection, {});
      for (size_t k = 0; k < b.parameters.size(); ++k) v->p.Model.ParameterTable[k + 1] = b.parameters[k];
    }
    shown.View(keys);
    EXPECT_EQ(Selection(shown.p.Model), "6+3") << b.selection;
    // The fitted range's middle lies in the left half of the graph, so L's results stand in
    // the right half, from x = 400.
    const std::string chi = shown.TextAt(400, 100);
    ASSERT_GT(chi.size(), 9u) << b.selection;
    EXPECT_EQ(chi.substr(chi.size() - 8), "-> 0.913") << b.selection << ": " << chi;
    kept.View(keys + "Y");
    const auto& t = kept.p.Model.ParameterTable;
    EXPECT_NEAR(t[1], 991.973, 0.01) << b.selection;
    EXPECT_NEAR(t[2], 200.1268, 1e-3) << b.selection;
    EXPECT_NEAR(t[3], 14.99658, 1e-4) << b.selection;
    EXPECT_NEAR(t[4] * (200 - t[5]), 0.0042826 * (200 + 11832.3), 0.01) << b.selection;  // the background at 200
  }
}

// Y's line is the one the fit will end near: the least-squares line through the counts less
// the start's Gaussian, each count weighted 1 / max(count, 1), not the clipped background.
TEST(FindPeaks, YStartsTheLineOnTheCountsLessThePeakWithPearsonWeights) {
  ViewerRun v;
  DemoGauss(v);
  v.View("P0{Enter}420{Enter}Y");
  const auto& t = v.p.Model.ParameterTable;
  ASSERT_EQ(Selection(v.p.Model), "6+3");
  double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [x, y] : GaussPoints()) {
    const double u = (x - t[2]) / t[3], rest = y - t[1] * std::exp(-0.5 * u * u), w = 1.0 / std::max(y, 1);
    sw += w;
    sx += w * x;
    sy += w * rest;
    sxx += w * x * x;
    sxy += w * x * rest;
  }
  const double slope = (sw * sxy - sx * sy) / (sw * sxx - sx * sx), offset = (sy - slope * sx) / sw;
  // a (x - b) = offset + slope x
  EXPECT_NEAR(t[4], slope, 1e-9 * std::abs(slope));
  EXPECT_NEAR(-t[4] * t[5], offset, 1e-9 * std::abs(offset));
}

TEST(FindPeaks, MarksThePeakAndListsItWithItsDigitsAndTheStartGoesToTheParameters) {
  ViewerRun v;
  DemoGauss(v);
  v.Function("6+2", {1000, 200, 15, 50});
  v.View("p0{Enter}420{Enter}");
  // The left panel would reach row 157 and hide the top of the peak (1111 counts at row
  // 432 - 278 = 154, column 100), so the lines stand where the key help does.
  EXPECT_EQ(v.TextAt(384, 100), "Peaks : 1");
  const std::string line = v.TextAt(384, 120);
  // With about 37,000 net counts the centroid's error is near 15 / 192 = 0.08 and the
  // sigma's 15 / 272 = 0.06: two decimals; the height's, sqrt(1040) = 32: whole counts.
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(chn\. (\d+\.\d\d)  height (\d+)  sigma (\d+\.\d\d))"))) << line;
  EXPECT_NEAR(std::stod(m[1]), 200.13, 0.5 * 15);
  EXPECT_NEAR(std::stod(m[2]), 992, 40);
  EXPECT_NEAR(std::stod(m[3]), 15.0, 1.0);
  EXPECT_EQ(v.TextAt(384, 136), "Use as function (Y/N) ? :");
  EXPECT_TRUE(v.TextsAt(10, 100).empty());
  // The mark: a yellow line above the top and the channel above it, centred on column 100.
  EXPECT_GT(v.Count(100, 100, 100, 153, kYellow), 10);
  bool channelShown = false;
  for (const DrawnText& t : v.Fb().Texts()) channelShown |= t.text == m[1].str() && t.y < 154 && t.x < 100;
  EXPECT_TRUE(channelShown);
  EXPECT_TRUE(v.s.con.Tones().empty());

  ViewerRun used;
  DemoGauss(used);
  used.Function("6+2", {1000, 200, 15, 50});
  used.View("p0{Enter}420{Enter}y");
  const auto& t = used.p.Model.ParameterTable;
  EXPECT_EQ(Selection(used.p.Model), "6+3");
  EXPECT_EQ(ParameterCount(used.p.Model), 5);
  EXPECT_NEAR(t[1], 992, 40);
  EXPECT_NEAR(t[2], 200.13, 0.5 * 15);
  EXPECT_NEAR(t[3], 15, 1);
  EXPECT_NEAR(t[4] * (200 - t[5]), 51.5, 3);  // the line at the peak: the background's level
  EXPECT_TRUE(used.p.Settings.FunctionShown);
  EXPECT_GT(used.Count(0, 0, 639, 479, kWhite), 100);  // the start's curve, in the next picture
}

TEST(FindPeaks, TheLinesStandAtTheLeftWhereTheyHideNoneOfTheRangesData) {
  ViewerRun v;
  DemoGauss(v);
  v.View("{Down}p0{Enter}420{Enter}");  // zoom Y 0.125: the top at row 293
  EXPECT_EQ(v.TextAt(10, 100), "Peaks : 1");
  EXPECT_TRUE(v.TextsAt(384, 100).empty());
}

TEST(FindPeaks, TenPeaksAreCountedAndTheEightMostSignificantListedByChannel) {
  // Heights 100, 200, ..., 1000 at channels 20, 60, ..., 380, sigma 3, on a background of 20.
  std::vector<std::pair<int, int>> points;
  for (int x = 0; x < 400; ++x) {
    double y = 20;
    for (int k = 0; k < 10; ++k) y += 100 * (k + 1) * std::exp(-0.5 * std::pow((x - 20 - 40 * k) / 3.0, 2));
    points.emplace_back(x, static_cast<int>(std::lround(y)));
  }
  ViewerRun v;
  v.SetPoints(points);
  v.p.Settings.ZoomY = 0.1;
  v.View("p{Enter}{Enter}");
  const int column = v.TextsAt(10, 100).empty() ? 384 : 10;
  EXPECT_EQ(v.TextAt(column, 100), "Peaks : 10");
  for (int k = 0; k < 8; ++k) {
    const std::string line = v.TextAt(column, 120 + 16 * k);
    ASSERT_EQ(line.rfind("chn. ", 0), 0u) << k << ": " << line;
    EXPECT_NEAR(std::stod(line.substr(5)), 100 + 40 * k, 0.5) << line;  // the two lowest left out
  }
  EXPECT_EQ(v.TextAt(column, 120 + 16 * 8), "Use as function (Y/N) ? :");

  ViewerRun used;
  used.SetPoints(points);
  used.View("p{Enter}{Enter}y");
  EXPECT_EQ(Selection(used.p.Model), "6+6+6+6+3");  // the four highest
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(used.p.Model.ParameterTable[3 * k + 2], 260 + 40 * k, 0.5) << k;
}

TEST(FindPeaks, AnyAnswerButYChangesNothing) {
  for (const char* answer : {"n", "{Esc}", "{Enter}", "{Left}"}) {
    ViewerRun v;
    DemoGauss(v);
    v.Function("6+2", {1000, 200, 15, 50});
    const ModelState before = v.p.Model;
    v.View(std::string("p0{Enter}420{Enter}") + answer);
    EXPECT_EQ(v.p.Model.FunctionSelection, before.FunctionSelection) << answer;
    EXPECT_EQ(v.p.Model.SelectionLength, before.SelectionLength) << answer;
    EXPECT_EQ(std::memcmp(v.p.Model.ParameterTable.data(), before.ParameterTable.data(), sizeof before.ParameterTable), 0);
    EXPECT_FALSE(v.p.Settings.FunctionShown) << answer;
    EXPECT_TRUE(v.TextsAt(384, 72).empty()) << answer;  // the scan code of Left is no H
  }
}

TEST(FindPeaks, WhereNothingIsFoundItSaysWhyWithTheErrorToneAndChangesNothing) {
  std::vector<std::pair<int, int>> line, zeros, flat;
  for (int i = 0; i < 60; ++i) {
    line.emplace_back(i, 100 + 2 * i);
    zeros.emplace_back(i, 0);
    flat.emplace_back(i, 7);
  }
  struct Case {
    std::vector<std::pair<int, int>> points;
    const char* keys;
    const char* expected;
  } cases[] = {
      {line, "p{Enter}{Enter}", "No peaks found in the range"},
      {zeros, "p{Enter}{Enter}", "All counts are 0"},
      {flat, "p{Enter}{Enter}", "All counts are the same"},
      {line, "p10{Enter}12{Enter}", "Too few points for the peak width"},
      {{{5, 100}}, "p{Enter}{Enter}", "Too few points for the peak width"},
      {line, "p30{Enter}20{Enter}", "Too few points for the peak width"},  // a reversed range holds none
  };
  for (const Case& c : cases) {
    ViewerRun v;
    v.SetPoints(c.points);
    v.Function("6+2", {1, 2, 3, 4});
    const ModelState before = v.p.Model;
    v.View(c.keys);
    EXPECT_EQ(v.TextAt(0, 60), c.expected) << c.keys;
    ASSERT_EQ(v.s.con.Tones().size(), 1u) << c.keys;
    EXPECT_EQ(v.s.con.Tones()[0].hz, 300);
    EXPECT_TRUE(v.TextsAt(10, 100).empty()) << c.keys;
    EXPECT_EQ(v.p.Model.FunctionSelection, before.FunctionSelection);
    // The line stays until a key, which is then the viewer's own.
    ViewerRun next;
    next.SetPoints(c.points);
    next.View(std::string(c.keys) + "h");
    EXPECT_TRUE(next.TextsAt(0, 60).empty()) << c.keys;
    EXPECT_EQ(next.TextAt(384, 72), "Q,A =  Up-Down") << c.keys;
  }
}

}  // namespace
