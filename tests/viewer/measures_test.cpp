/*
 * Scripted key presses run the viewer's range prompt and its two measurements, and the tests read
 * the outcome back from the drawn texts and the pixels of the screen. The first test opens the
 * graphics itself and calls the prompt directly, so it can look at the range the prompt stores.
 * The others go through View, whose keys run out while the viewer waits, which leaves the
 * measurement standing on the screen to be checked. Each case builds its own ViewerRun, so no
 * settings carry over.
 */
#include "viewer/measures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "viewer/viewer_fixture.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

TEST(GraphRangePrompt, AsksOnTheGraphicsScreenAndMarksTheEdgesOfTheRange) {
  struct Case {
    double zoom, dx;
    const char* keys;
    // The indexes count the spectrum's points from 1: channels 105 to 110 take in 106 and 110,
    // points 3 and 4. For 120 to 99 the first index is 6, one past the five points, and the last
    // is 0, so a loop from first to last does nothing.
    int firstPixel, lastPixel, first, last;
  } cases[] = {
      {2, 1, "105{Enter}110{Enter}", 10, 22, 3, 4},    // (105 - 100) x 2, (110 - 100 + 1) x 2
      {2, 2.5, "105{Enter}110{Enter}", 10, 25, 3, 4},  // a point 2.5 channels wide
      {1.5, 1, "101{Enter}110{Enter}", 2, 17, 2, 4},   // 1.5 and 16.5 round away from 0
      {1, 1, "120{Enter}99{Enter}", 20, 0, 6, 0},      // nothing there: an empty range
  };
  for (const Case& c : cases) {
    ViewerRun v({{100, 1}, {104, 2}, {106, 3}, {110, 4}, {112, 5}});
    std::string error;
    ASSERT_TRUE(v.p.gfx.Open(error));
    v.p.Kit.GraphicsActive = true;
    v.p.gfx.SetFillStyle(FillStyle::Empty, 0);
    // A colour other than the yellow of the range lines, so the check after the prompt can tell
    // that the drawing colour was put back.
    v.p.gfx.SetColor(kCyan);
    StartView(v.p);
    v.p.Settings.ZoomX = c.zoom;
    v.p.Settings.DxOneToOne = c.dx;
    v.s.Keys(c.keys);
    AskChannelRange(v.p, 1);
    EXPECT_EQ(v.p.Kit.RangeFirstPixel, c.firstPixel) << c.keys;
    EXPECT_EQ(v.p.Kit.RangeLastPixel, c.lastPixel) << c.keys;
    EXPECT_EQ(v.p.Kit.RangeFirst, c.first) << c.keys;
    EXPECT_EQ(v.p.Kit.RangeLast, c.last) << c.keys;
    EXPECT_EQ(v.Count(c.firstPixel, 0, c.firstPixel, 479, kYellow), 480) << c.keys;
    EXPECT_EQ(v.Count(c.lastPixel, 0, c.lastPixel, 479, kYellow), 480) << c.keys;
    // Two lines of 480 pixels and no other yellow; this needs the two edges of each case to fall
    // in different columns.
    EXPECT_EQ(v.Count(0, 0, 639, 479, kYellow), 960) << c.keys;
    EXPECT_EQ(v.p.gfx.Color(), kCyan);
    EXPECT_EQ(v.TextAt(0, 20), "First channel ? :");
    EXPECT_EQ(v.TextAt(0, 40), "Last channel  ? :");
    EXPECT_EQ(v.TextsAt(160, 20).at(0), std::string(1, c.keys[0]));  // echo from text column 16
    EXPECT_GT(v.Count(0, 20, 200, 60, kCyan), 0);                    // the questions, in the drawing colour
  }
}

TEST(MeasureIntegral, TotalMeanCountAndMeanChannel) {
  const Points peak = {{10, 100}, {11, 400}, {12, 100}};
  struct Case {
    Points points;
    bool gauss;
    const char* keys;
    // The error of the mean value is the root of the total over the number of points: sqrt(600) /
    // 3 = 8.16 for the peak. Without the Gauss switch the mean channel stays 0, and the spread
    // becomes sqrt((100 x 100 + 400 x 121 + 100 x 144) / 599) = 11.02.
    const char *total, *value, *channel;
  } cases[] = {
      {peak, true, "10{Enter}12{Enter}", "Total = 600.0", "Medium value = 200.00 +- 8.16",
       "Medium channel = 11.00 +- 0.58"},  // sqrt(200 / 599)
      {peak, false, "10{Enter}12{Enter}", "Total = 600.0", "Medium value = 200.00 +- 8.16",
       "Medium channel = 0.00 +- 11.02"},  // the spread about channel 0
      {peak, true, "{Enter}{Enter}", "Total = 600.0", "Medium value = 200.00 +- 8.16",
       "Medium channel = 11.00 +- 0.58"},  // empty entries: the whole spectrum
      {{{10, 100}, {11, 25}, {12, 100}},
       true,
       "11{Enter}11{Enter}",
       "Total = 25.0",
       "Medium value = 25.00 +- 5.00",
       "Medium channel = 11.00 +- 0.00"},
      {{{5, 2}, {7, -1}},
       true,
       "5{Enter}7{Enter}",
       "Total = 1.0",
       "Medium value = 0.50 +- 0.50",
       "Medium channel = 3.00 +- 2.83"},  // total 1: sqrt |Q| = sqrt 8
      {peak, true, "12{Enter}10{Enter}", "Total = 0.0", "Medium value = 0.00 +- 0.00",
       "Medium channel = 0.00 +- 0.00"},  // the first channel above the last
  };
  for (const Case& c : cases) {
    ViewerRun v;
    v.SetPoints(c.points);
    v.p.Settings.GaussOn = c.gauss;
    v.View(std::string("i") + c.keys);
    EXPECT_EQ(v.TextAt(10, 80), c.total) << c.keys;
    EXPECT_EQ(v.TextAt(10, 125), c.value) << c.keys;
    EXPECT_EQ(v.TextAt(10, 100), c.channel) << c.keys;
  }
}

TEST(MeasureIntegral, GaussDrawsTheNormalCurveOfTheRangeOverTheBars) {
  // Mean channel 11, spread sqrt(200 / 599), on 10 pixels a channel from channel 10: the
  // dots every 2 pixels (2 x 1 / 10 rounds to 0, below 1) from the first range line on,
  // each at 432 - 0.5 x 600 x 10 / (sqrt(2 pi) x 10 D) x exp(-((x - 10) / (10 D))^2 / 2).
  ViewerRun v({{10, 100}, {11, 400}, {12, 100}});
  v.p.Settings.GaussOn = true;
  v.p.Settings.ZoomX = 10;
  v.p.Settings.ZoomY = 0.5;
  v.View("i10{Enter}12{Enter}");
  // At x = 10, the mean channel, the exponent is 0: 3000 / (2.5066 x 5.778) = 207 rows above the
  // baseline 432, which gives 225. The rows on either side mirror each other about that column.
  const std::vector<std::pair<int, int>> dots = {{2, 353},  {4, 311},  {6, 269},  {8, 237},  {10, 225},
                                                 {12, 237}, {14, 269}, {16, 311}, {18, 353}, {20, 386},
                                                 {22, 408}, {24, 421}, {26, 428}, {28, 430}, {30, 431}};
  // Each dot is two pixels high. The one at x = 30 falls on the last range line, which leaves 14
  // dots for the count between the lines.
  for (const auto& [x, y] : dots) {
    EXPECT_EQ(v.At(x, y), kYellow) << x;
    EXPECT_EQ(v.At(x, y + 1), kYellow) << x;
  }
  // Nothing else yellow between the two range lines (0 and 30), and drawing is cyan again.
  EXPECT_EQ(v.Count(1, 0, 29, 479, kYellow), 2 * 14);
  EXPECT_EQ(v.p.gfx.Color(), kCyan);

  // With the switch left off, the same range draws its two edge lines but no curve between them.
  ViewerRun off({{10, 100}, {11, 400}, {12, 100}});
  off.p.Settings.ZoomX = 10;
  off.View("i10{Enter}12{Enter}");
  EXPECT_EQ(off.Count(1, 0, 29, 479, kYellow), 0);
}

TEST(MeasureMaxMin, ReportsTheFirstOfEqualExtremesWithItsChannel) {
  struct Case {
    Points points;
    const char* keys;
    // The last two cases keep to the ends of the 16-bit counts: a search for the maximum that
    // started from 0 would miss -32100, and one for the minimum that started below 32000 would
    // miss that.
    const char *maximum, *minimum;
  } cases[] = {
      {{{1, 3}, {2, 7}, {3, 7}, {4, 2}}, "1{Enter}4{Enter}", "Maximum : 7 in 2", "Minimum  : 2 in 4"},
      {{{1, 3}, {2, 7}, {3, 7}, {4, 2}}, "3{Enter}2{Enter}", "Maximum : 0 in 0", "Minimum  : 0 in 0"},
      {{{1, -32768}, {2, -32100}}, "1{Enter}2{Enter}", "Maximum : -32100 in 2", "Minimum  : -32768 in 1"},
      {{{1, 32000}, {2, 32767}}, "1{Enter}2{Enter}", "Maximum : 32767 in 2", "Minimum  : 32000 in 1"},
  };
  for (const Case& c : cases) {
    ViewerRun v;
    v.SetPoints(c.points);
    v.View(std::string("m") + c.keys);
    EXPECT_EQ(v.TextAt(10, 70), c.maximum) << c.keys;
    EXPECT_EQ(v.TextAt(10, 90), c.minimum) << c.keys;
  }
}

TEST(Measurements, StayOnTheScreenUntilTheNextKeyWhichThenActs) {
  ViewerRun v({{1, 3}, {2, 7}});
  // The z does two things: it ends the wait on the results and, as a command, halves the
  // horizontal zoom from 1 to 0.5.
  v.View("m1{Enter}2{Enter}z");
  EXPECT_EQ(v.p.Settings.ZoomX, 0.5);
  EXPECT_TRUE(v.TextsAt(10, 70).empty());  // a fresh picture
}

}  // namespace
