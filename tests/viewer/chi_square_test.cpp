#include "viewer/chi_square.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "viewer/viewer_fixture.h"

namespace {

// Counts 4, 3, 5, ... at channels 0..9 against the line 2x: the point at 0, where the
// function is 0, adds its count; the others (f - y)^2 / f. In all 5.0853174603.
void LineData(ViewerRun& v) {
  v.SetPoints({{0, 4}, {1, 3}, {2, 5}, {3, 6}, {4, 9}, {5, 10}, {6, 11}, {7, 15}, {8, 16}, {9, 17}});
  v.Function("3", {2, 0});
}

TEST(MeasureChiSquare, ReducedByThePointsLessTheFittedParameters) {
  struct Case {
    const char* function;
    double a;
    std::vector<std::pair<int, int>> points;
    const char* keys;
    const char* expected;
  } cases[] = {
      {"2",
       100,
       {{1, 90}, {2, 110}, {3, 100}},
       "1{Enter}3{Enter}1{Enter}",
       "X^2 Reduced : 1.000"},  // (100 + 100 + 0) / 100, / 2
      {"2",
       0,
       {{1, 90}, {2, 110}, {3, 100}},
       "1{Enter}3{Enter}1{Enter}",
       "X^2 Reduced : 150.000"},  // (90 + 110 + 100) / 2
      {"2",
       100,
       {{1, 90}, {2, 110}, {3, 100}},
       "1{Enter}3{Enter}5{Enter}",
       "X^2 Reduced : 0.667"},  // 2 / 3: five parameters for three points
      {"2", 100, {{1, 90}, {2, 110}, {3, 100}}, "3{Enter}1{Enter}1{Enter}", "X^2 Reduced : 0.000"},
  };
  for (const Case& c : cases) {
    ViewerRun v;
    v.SetPoints(c.points);
    v.Function(c.function, {c.a});
    v.View(std::string("c") + c.keys);
    EXPECT_EQ(v.TextAt(10, 100), c.expected) << c.keys;
  }
}

TEST(MeasureChiSquare, AKnownDataSetAndTheParameterEntry) {
  struct Case {
    const char* parameters;
    const char* expected;
  } cases[] = {
      {"3", "X^2 Reduced : 0.726"},   // 5.0853 / 7
      {"", "X^2 Reduced : 0.509"},    // no entry: no fitted parameters, 5.0853 / 10
      {"12", "X^2 Reduced : 0.509"},  // as many as the points or more: divided by 10
      {"-3", "X^2 Reduced : 0.509"},  // fewer than none count as none
      {"x", "X^2 Reduced : 0.509"},
  };
  for (const Case& c : cases) {
    ViewerRun v;
    LineData(v);
    v.View(std::string("c0{Enter}9{Enter}") + c.parameters + "{Enter}");
    EXPECT_EQ(v.TextAt(10, 100), c.expected) << c.parameters;
    EXPECT_EQ(v.TextAt(0, 60), "Number of Parameters ? :");
  }
  ViewerRun v;
  LineData(v);
  v.View("c0{Enter}9{Enter}3");
  EXPECT_EQ(v.TextAt(240, 60), "3");  // the echo from text column 24, row 6
}

TEST(MeasureChiSquare, DrawsEachDeviationFromTheFunctionToThePoint) {
  ViewerRun v;
  LineData(v);
  v.p.Settings.ZoomX = 40;
  v.p.Settings.ZoomY = 10;
  v.View("c0{Enter}9{Enter}3{Enter}");
  // Channel 1: the function's row 432 - 20, the point's 432 - 30.
  EXPECT_EQ(v.Count(40, 402, 40, 412, kMagenta), 11);
  EXPECT_NE(v.At(40, 401), kMagenta);
  EXPECT_NE(v.At(40, 413), kMagenta);
  // Channel 0, where the function is 0: from the zero line up to the count 4.
  EXPECT_EQ(v.Count(0, 392, 0, 432, kMagenta), 41);
  // Channel 3 lies on the line: a single pixel.
  EXPECT_EQ(v.Count(120, 0, 120, 479, kMagenta), 1);
  EXPECT_EQ(v.At(120, 372), kMagenta);
  EXPECT_EQ(v.p.gfx.Color(), kCyan);
}

TEST(MeasureChiSquare, TurnsTheFunctionCurveOffUntilFTurnsItOn) {
  ViewerRun v;
  LineData(v);
  v.p.Settings.FunctionShown = true;
  v.View("c0{Enter}9{Enter}3{Enter}k");
  EXPECT_FALSE(v.p.Settings.FunctionShown);
  EXPECT_EQ(v.Count(0, 0, 639, 479, kWhite), 0);
  ViewerRun w;
  LineData(w);
  w.p.Settings.FunctionShown = true;
  w.View("c0{Enter}9{Enter}3{Enter}f");
  EXPECT_TRUE(w.p.Settings.FunctionShown);
  EXPECT_GT(w.Count(0, 0, 639, 479, kWhite), 0);
}

TEST(MeasureError, PlotsTheResidualsAroundTheMiddleAndReportsThem) {
  // The constant 10 against counts 15, 7, 5: residuals -5, 3, 5.
  ViewerRun v({{0, 15}, {1, 7}, {2, 5}});
  v.Function("2", {10});
  v.p.Settings.ZoomX = 100;
  v.p.Settings.ZoomY = 10;
  v.View("e0{Enter}2{Enter}");
  EXPECT_EQ(v.TextAt(320, 10), "Medium scart : 1.000");
  EXPECT_EQ(v.TextAt(320, 30), "Maximum scart : -5.00");  // the first of the two largest
  // Channel 1: 3 above the zero line at 240, 10 pixels a count; channel 2: 5 above.
  EXPECT_EQ(v.Count(100, 0, 100, 479, kCyan), 31);
  EXPECT_EQ(v.Count(100, 210, 100, 240, kCyan), 31);
  EXPECT_EQ(v.Count(200, 0, 200, 479, kCyan), 51);
  EXPECT_EQ(v.Count(200, 190, 200, 240, kCyan), 51);
  // The range lines at 0 and (2 - 0 + 1) x 100, in light cyan, and the zero line.
  EXPECT_EQ(v.Count(0, 0, 0, 479, kCyan), 480);
  EXPECT_EQ(v.Count(300, 0, 300, 479, kCyan), 480);
  EXPECT_EQ(v.Count(0, 240, 639, 240, kCyan), 640);
  // Everything else was wiped: above the texts only the two range lines are lit.
  EXPECT_EQ(v.Count(0, 0, 639, 9, 0), 640 * 10 - 20);
  EXPECT_EQ(v.At(100, 362), 0);  // where the point of channel 1 was
}

TEST(MeasureError, ResidualsOfAHugeFunctionValueEndAtTheEdges) {
  struct Case {
    const char* function;
    std::initializer_list<double> parameters;
    int top, bottom;  // the lit rows of channel 1's line
  } cases[] = {
      {"2/2", {1, 0}, 0, 240},         // 1 / 0 = 1E34 above every count: up to row 0
      {"2-2/2", {0, 1, 0}, 240, 479},  // -1E34: down to the bottom edge
  };
  for (const Case& c : cases) {
    ViewerRun v({{0, 5}, {1, 5}, {2, 5}});
    v.Function(c.function, c.parameters);
    v.p.Settings.ZoomX = 100;
    v.View("e0{Enter}2{Enter}");
    EXPECT_EQ(v.Count(100, c.top, 100, c.bottom, kCyan), c.bottom - c.top + 1) << c.function;
    EXPECT_EQ(v.Count(100, 0, 100, 479, kCyan), c.bottom - c.top + 1) << c.function;
  }
}

TEST(MeasureError, AnEmptyRangeReportsZeros) {
  ViewerRun v({{0, 15}, {1, 7}});
  v.Function("2", {10});
  v.View("e5{Enter}1{Enter}");
  EXPECT_EQ(v.TextAt(320, 10), "Medium scart : 0.000");
  EXPECT_EQ(v.TextAt(320, 30), "Maximum scart : 0.00");
}

}  // namespace
