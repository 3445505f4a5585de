#include "viewer/viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "viewer/view_mapping.h"
#include "viewer/viewer_fixture.h"

namespace {

void Mode(Program& p, int width, int height) {
  p.Settings.GraphWidth = static_cast<int16_t>(width);
  p.Settings.GraphHeight = static_cast<int16_t>(height);
}

// ---------------------------------------------------------------------------------------
// The picture.

TEST(ViewerPoints, DotsLieAtTheScaledChannelAndCountClampedAtTheEdges) {
  // 640 x 200: the zero line at row 180, and the bottom edge (row 200) lies on the screen.
  ViewerRun v({{100, 40}, {103, 5}, {107, 0}, {210, -100}, {220, 1000}});
  Mode(v.p, 640, 200);
  v.p.Settings.ZoomX = 1.5;
  v.p.Settings.ZoomY = 0.5;
  v.View("");
  EXPECT_EQ(v.p.Viewer.BaselineY, 180);
  EXPECT_EQ(v.p.Settings.CursorIndex, 0);  // the centre channel 313 is beyond the data
  EXPECT_EQ(v.At(0, 160), kCyan);          // 180 - 40 x 0.5
  EXPECT_EQ(v.At(5, 177), kCyan);          // 3 x 1.5 = 4.5 and 5 x 0.5 = 2.5 round away from 0
  EXPECT_EQ(v.At(4, 177) + v.At(5, 178), 0);
  EXPECT_EQ(v.At(11, 179), kCyan);                 // a count of 0 one pixel above the zero line
  EXPECT_EQ(v.At(165, 200), kCyan);                // 180 + 50 is below the graph: at its bottom edge
  EXPECT_EQ(v.Count(180, 0, 180, 479, kCyan), 0);  // far above: row -1, off the screen
  EXPECT_EQ(v.Count(0, 50, 200, 179, kCyan), 3);   // nothing but the dots
}

TEST(ViewerPoints, BarsAreOpenAndStandOnTheZeroLine) {
  ViewerRun v({{100, 40}, {110, 20}});
  v.p.Settings.ZoomX = 4;
  v.p.Settings.SwitchGraph = true;
  v.View("");
  // x = 0, w = 0 + 4, top 432 - 40: two sides of 41 pixels and the top between them.
  for (int y = 392; y <= 432; ++y) {
    EXPECT_EQ(v.At(0, y), kCyan) << y;
    EXPECT_EQ(v.At(4, y), kCyan) << y;
  }
  EXPECT_EQ(v.Count(0, 392, 4, 432, kCyan), 41 + 41 + 3);
  EXPECT_EQ(v.Count(0, 391, 4, 391, kCyan), 0);
  EXPECT_EQ(v.Count(40, 412, 44, 432, kCyan), 21 + 21 + 3);  // the second point, at x = 40
}

TEST(ViewerCursor, TakesTheNearestPointAndReadsItOut) {
  struct Case {
    std::vector<std::pair<int, int>> points;
    int centre;  // brought under the cursor with G
    std::string channel, value;
    int index;
  } cases[] = {
      {{{10, 7}, {20, 9}}, 15, "Channel : 10", "Value : 7", 1},  // equally near: the lower index
      {{{14, 3}, {17, 4}}, 15, "Channel : 14", "Value : 3", 1},
      {{{12, 3}, {17, 4}}, 15, "Channel : 17", "Value : 4", 2},
      {{{10, 1}, {12, 2}}, 15, "Channel : 15", "Value : 0", 0},  // beyond the data
      {{{-1234, 12345}}, -1234, "Channel : -1234", "Value : 12345", 1},
  };
  for (const Case& c : cases) {
    ViewerRun v;
    v.SetPoints(c.points);
    v.View(std::string("g").append(std::to_string(c.centre)).append("{Enter}"));
    EXPECT_EQ(v.p.Viewer.ViewLeftChannel, c.centre - 320);
    EXPECT_EQ(v.p.Settings.CursorIndex, c.index) << c.channel;
    EXPECT_EQ(v.TextAt(10, 460), c.channel);
    EXPECT_EQ(v.TextAt(448, 460), c.value);
  }
}

TEST(ViewerCursor, ThePointUnderItIsYellowAndTheMarkerSitsBelowTheMiddleOfItsBar) {
  ViewerRun v({{10, 7}, {20, 9}});
  v.View("g15{Enter}");
  // The view starts at -305: the point at 10 is at column 315, row 432 - 7.
  EXPECT_EQ(v.At(315, 425), kYellow);
  EXPECT_EQ(v.At(325, 423), kCyan);
  // The marker: centre (315 + 1, 434) (0.5 rounds up), radius 3.
  EXPECT_EQ(v.At(319, 434), kCyan);
  EXPECT_EQ(v.At(313, 434), kCyan);
  EXPECT_EQ(v.At(316, 437), kCyan);
  EXPECT_EQ(v.At(316, 434), 0);
}

TEST(ViewerCurve, DotsFollowTheFunctionAtTheStepOfTheZoom) {
  // Points at 0 and 100 space 50 channels on average; the constant 50 lies on row 382. The
  // curve starts at the left edge and, before any pan, ends at the last point's channel 100.
  struct Case {
    double zoom;
    std::vector<int> columns;
  } cases[] = {
      {1, {0, 36, 71}},  // step 50 / 1.4 = 35.71 channels
      {0.5, {0, 42}},    // step 50 / 0.6 = 83.33 channels, 41.67 pixels
      {64, {}},          // step 50 / 128 channels, 25 pixels: 0, 25, ..., 625
      {128, {}},         // no step is defined beyond 100: the same 25 pixels go on
  };
  for (Case& c : cases) {
    if (c.columns.empty())
      for (int x = 0; x <= 625; x += 25) c.columns.push_back(x);
    ViewerRun v({{0, 0}, {100, 0}});
    v.Function("2", {50});
    v.p.Settings.FunctionShown = true;
    v.p.Settings.ZoomX = c.zoom;
    v.View("");
    for (int x : c.columns) {
      EXPECT_EQ(v.At(x, 382), kWhite) << c.zoom << " at " << x;
      EXPECT_EQ(v.At(x, 383), kWhite) << c.zoom << " at " << x;
    }
    EXPECT_EQ(v.Count(0, 0, 639, 479, kWhite), 2 * static_cast<int>(c.columns.size())) << c.zoom;
  }
}

TEST(ViewerCurve, AlwaysEndsAndStepsForwardWhateverTheSpacing) {
  // One point: a mean spacing of 0 steps as a spacing of 1, a dot every 0.71 pixel.
  ViewerRun v({{10, 0}});
  v.Function("2", {50});
  v.p.Settings.FunctionShown = true;
  v.View("{Right}");
  EXPECT_EQ(v.p.Viewer.MeanSpacing, 0);
  EXPECT_EQ(v.Count(0, 382, 639, 382, kWhite), 640);

  // X falling: the spacing counts by its size.
  v.p.Viewer.MeanSpacing = -50;
  EXPECT_DOUBLE_EQ(CurveStep(v.p), 50 / 1.4);
  v.p.Viewer.MeanSpacing = 0;
  v.p.Settings.ZoomX = 200;
  EXPECT_DOUBLE_EQ(CurveStep(v.p), 1 / 400.0);
}

TEST(ViewerAxes, LieOnTheZeroLineAndOnChannelZero) {
  struct Case {
    int height;
    std::string keys;
    int row;
  } cases[] = {
      {480, "", 432},
      {480, "q", 384},
      {200, "", 180},
      {200, "aa", 200},  // the zero line at 220 is below the graph: the axis at its edge
  };
  for (const Case& c : cases) {
    ViewerRun v({{-100, 0}, {-50, 0}});
    Mode(v.p, 640, c.height);
    v.p.Settings.AxisOn = true;
    v.p.Settings.ZoomX = 2;
    v.View(c.keys);
    // Across the graph (where the readout's bars leave it).
    for (int x : {0, 300, 440}) EXPECT_EQ(v.At(x, c.row), kCyan) << c.keys << " " << x;
    // Channel 0 at column (0 - -100) x 2, from the top to the graph's bottom edge.
    for (int y : {0, 100, c.height - 21}) EXPECT_EQ(v.At(200, y), kCyan) << c.keys << " " << y;
    for (int y : {0, 100}) EXPECT_EQ(v.At(199, y) + v.At(201, y), 0) << c.keys << " " << y;
  }
}

TEST(ViewerHeader, NameAndZoomsAtTheTopAndTheReadoutAtTheBottomOfEachGraphSize) {
  struct Case {
    int width, height, nameX, zoomX, baseline;
  } cases[] = {
      {640, 480, 256, 448, 432},
      {650, 450, 260, 455, 405},
      {640, 200, 256, 448, 180},
      {450, 200, 180, 315, 180},
  };
  for (const Case& c : cases) {
    ViewerRun v({{100, 5}});
    Mode(v.p, c.width, c.height);
    v.View("");
    EXPECT_EQ(v.p.Viewer.BaselineY, c.baseline);
    EXPECT_EQ(v.TextAt(c.nameX, 0), "PEAK.VLM") << c.width;
    EXPECT_EQ(v.TextAt(c.zoomX, 0), "zoom X : 100%") << c.width;
    EXPECT_EQ(v.TextAt(c.zoomX, 16), "zoom Y : 100%") << c.width;
    EXPECT_EQ(v.TextAt(10, c.height - 20).rfind("Channel : ", 0), 0u) << c.width;
    EXPECT_EQ(v.TextAt(c.zoomX, c.height - 20).rfind("Value : ", 0), 0u) << c.width;
    // The name in yellow, the rest of the header in light cyan.
    EXPECT_GT(v.Count(c.nameX, 0, c.nameX + 100, 25, kYellow), 0) << c.width;
    EXPECT_EQ(v.Count(c.nameX, 0, c.nameX + 100, 25, kCyan), 0) << c.width;
    EXPECT_GT(v.Count(c.zoomX, 0, std::min(c.width, 640) - 1, 30, kCyan), 0) << c.width;
  }
}

// ---------------------------------------------------------------------------------------
// The keys.

TEST(ViewerKeys, ZoomKeysHalveAndDoubleAndTheHeaderFollows) {
  struct Case {
    const char* keys;
    double zoomX, zoomY;
    const char *textX, *textY;
  } cases[] = {
      {"z", 0.5, 1, "zoom X : 50%", "zoom Y : 100%"},
      {"xX", 4, 1, "zoom X : 400%", "zoom Y : 100%"},
      {"{Up}", 1, 2, "zoom X : 100%", "zoom Y : 200%"},
      {"{Down}{Down}{Down}", 1, 0.125, "zoom X : 100%", "zoom Y : 13%"},  // 12.5 rounds up
      {"zzzzzzzzzz", 1.0 / 1024, 1, "zoom X : 0%", "zoom Y : 100%"},
  };
  for (const Case& c : cases) {
    ViewerRun v({{100, 5}, {200, 6}});
    v.View(c.keys);
    EXPECT_EQ(v.p.Settings.ZoomX, c.zoomX) << c.keys;
    EXPECT_EQ(v.p.Settings.ZoomY, c.zoomY) << c.keys;
    EXPECT_EQ(v.TextAt(448, 0), c.textX) << c.keys;
    EXPECT_EQ(v.TextAt(448, 16), c.textY) << c.keys;
  }
}

TEST(ViewerKeys, QAndAMoveTheZeroLineByATenthOfTheHeight) {
  struct Case {
    const char* keys;
    int baseline;
  } cases[] = {{"q", 384}, {"qA", 432}, {"aa", 528}, {"Qqq", 288}};
  for (const Case& c : cases) {
    ViewerRun v({{100, 0}, {200, 0}});
    v.View(c.keys);
    EXPECT_EQ(v.p.Viewer.BaselineY, c.baseline) << c.keys;
    if (c.baseline < 480) {
      EXPECT_EQ(v.At(0, c.baseline - 1), kCyan) << c.keys;  // the count 0
    }
  }
}

TEST(ViewerKeys, PanMovesTheViewByTheStatedChannels) {
  struct Case {
    double zoom;
    const char* keys;
    int left;
  } cases[] = {
      {1, "{Right}", 100 + 11},     {1, "{PgUp}", 100 + 321}, {1, "{Left}", 100 - 11},
      {1, "{PgDn}", 100 - 321},     {4, "{Right}", 100 + 4},  {4, "{PgUp}", 100 + 81},
      {4, "{Left}{Left}", 100 - 8}, {1, "{End}", 400},        {1, "{PgUp}{Right}{Home}", 100},
      {0.5, "{Right}", 100 + 21},  // 10 / 0.5 = 20, + 1
  };
  for (const Case& c : cases) {
    ViewerRun v({{100, 5}, {250, 6}, {400, 7}});
    v.p.Settings.ZoomX = c.zoom;
    v.View(c.keys);
    EXPECT_EQ(v.p.Viewer.ViewLeftChannel, c.left) << c.zoom << " " << c.keys;
  }
}

TEST(ViewerKeys, GotoBringsTheChannelUnderTheCursor) {
  struct Case {
    double zoom;
    const char* keys;
    int left;
  } cases[] = {
      {1, "g500{Enter}", 180},
      {2, "g500{Enter}", 340},
      {1, "{Right}g{Enter}", 111},  // Enter alone: the view stays
      {1, "gabc{Enter}", 100},      // so does an entry that is no number
  };
  for (const Case& c : cases) {
    ViewerRun v({{100, 5}, {500, 77}});
    v.p.Settings.ZoomX = c.zoom;
    v.View(c.keys);
    EXPECT_EQ(v.p.Viewer.ViewLeftChannel, c.left) << c.keys;
  }
  ViewerRun v({{100, 5}, {500, 77}});
  v.View("g500{Enter}");
  EXPECT_EQ(v.TextAt(10, 460), "Channel : 500");
  EXPECT_EQ(v.TextAt(448, 460), "Value : 77");
  // The question, while it is asked, and its echo at text column 11, row 1.
  ViewerRun asking({{100, 5}});
  asking.View("g5");
  EXPECT_EQ(asking.TextAt(10, 10), "Channel ? :");
  EXPECT_EQ(asking.TextAt(110, 10), "5");
}

TEST(ViewerKeys, SAndFToggleTheStyleAndTheCurve) {
  ViewerRun v({{100, 40}, {200, 40}});
  v.Function("2", {20});
  v.View("sf");
  EXPECT_TRUE(v.p.Settings.SwitchGraph);
  EXPECT_TRUE(v.p.Settings.FunctionShown);
  EXPECT_EQ(v.At(0, 410), kCyan);   // the bar's side
  EXPECT_EQ(v.At(0, 412), kWhite);  // the curve at 432 - 20
  ViewerRun w({{100, 40}, {200, 40}});
  w.Function("2", {20});
  w.View("sfSF");
  EXPECT_FALSE(w.p.Settings.SwitchGraph);
  EXPECT_FALSE(w.p.Settings.FunctionShown);
  EXPECT_EQ(w.Count(0, 0, 639, 479, kWhite), 0);
  EXPECT_EQ(w.At(0, 410), 0);
}

TEST(ViewerKeys, TheZeroByteOfAnExtendedKeyDrawsOnceMoreOverTheSamePicture) {
  ViewerRun v({{100, 5}});
  v.s.backend.AppendKeys(std::string_view("\0", 1));
  v.View("");
  EXPECT_TRUE(v.p.Shell.ExtendedKeyPending);
  EXPECT_EQ(v.TextsAt(448, 0).size(), 2u);
  ViewerRun w({{100, 5}});
  w.View("{Right}");
  EXPECT_FALSE(w.p.Shell.ExtendedKeyPending);
  EXPECT_EQ(w.TextsAt(448, 0).size(), 1u);
  // A scan code acts only after the zero byte: 77 alone is the letter M.
  ViewerRun m({{100, 5}});
  m.View("M");
  EXPECT_EQ(m.p.Viewer.ViewLeftChannel, 100);
  EXPECT_EQ(m.TextAt(0, 20), "First channel ? :");
}

TEST(ViewerKeys, HelpListsTheKeysUntilTheNextKeyWhichThenActsOnAFreshPicture) {
  ViewerRun v({{100, 5}});
  v.View("h");
  // 0.6 x 640, 0.15 x 480 and 480 / 26 = 18.46, each rounded.
  const std::vector<std::pair<int, std::string>> lines = {
      {0, "Q,A =  Up-Down"},     {1, "Z,X = Zoom x"},   {2, "G   = Goto to"},
      {3, "S   = Switch graph"}, {4, "F   = Function"}, {6, "I    = Integrate"},
      {7, "C   = X^2 Reduced"},  {8, "E   = Error"},    {9, "M   = Maximum-minimum"},
      {10, "L   = Least squares fit"}, {11, "P   = Peaks"}};
  for (const auto& [k, text] : lines) EXPECT_EQ(v.TextAt(384, 72 + 18 * k), text) << k;
  EXPECT_TRUE(v.TextsAt(384, 72 + 18 * 5).empty());
  EXPECT_EQ(v.s.backend.pauses.size(), 1u);  // 10 x DelayUnit before the wait

  ViewerRun w({{100, 5}});
  w.View("hi");
  EXPECT_TRUE(w.TextsAt(384, 72).empty());
  EXPECT_EQ(w.TextAt(0, 20), "First channel ? :");
}

// ---------------------------------------------------------------------------------------
// Entry, exit and the odd cases.

TEST(Viewer, EscGoesBackToTheMainScreenThatTheMainLoopRedraws) {
  Session s;
  WriteFile("EGAVGA.BGI", "VELDMARK graphics driver\r\nMODE 640 480 16\r\n");
  s.Run("{Right}{Enter}zq{Esc}");  // an empty spectrum, as at start-up
  EXPECT_FALSE(s.ended);
  EXPECT_FALSE(s.p.Kit.GraphicsActive);
  EXPECT_FALSE(s.p.gfx.IsOpen());
  EXPECT_FALSE(s.con.ShowingGraphics());
  EXPECT_FALSE(s.p.Shell.ExtendedKeyPending);
  EXPECT_EQ(s.Text(4, 2, 12), "File  Show  ");
  EXPECT_EQ(s.Text(10, 4, 4), "View");  // the Show menu is still open on its first item
  EXPECT_EQ(s.Fg(10, 4), kYellow);
  EXPECT_EQ(s.p.Settings.ZoomX, 0.5);  // kept for the next view
}

TEST(Viewer, WithoutTheDriverFileTheProgramEndsWithErrorTwo) {
  Session s;
  EXPECT_EQ(s.Run("{Right}{Enter}x"), 0);
  EXPECT_TRUE(s.ended);
  const std::string message = " Error 2 : Cannot find EGAVGA.BGI file ... ";
  EXPECT_EQ(s.Row(1), message + std::string(80 - message.size(), ' '));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' ')) << row;
  EXPECT_FALSE(s.p.Kit.GraphicsActive);
  EXPECT_FALSE(s.p.gfx.IsOpen());
}

TEST(Viewer, AnEmptySpectrumOpensAnswersEveryKeyAndCloses) {
  ViewerRun v;
  v.p.Settings.FunctionShown = v.p.Settings.AxisOn = v.p.Settings.SwitchGraph = v.p.Settings.GaussOn = true;
  EXPECT_TRUE(v.View(
      "{Right}{End}{Home}{PgDn}zx{Up}qag7{Enter}i{Enter}{Enter}km{Enter}{Enter}kc{Enter}{Enter}{Enter}k"
      "e{Enter}{Enter}khk{Esc}"));
  // The view started at channel 0; the goto brought channel 7 under the cursor.
  EXPECT_EQ(v.TextAt(10, 460), "Channel : 7");
  EXPECT_EQ(v.TextAt(448, 460), "Value : 0");
  EXPECT_EQ(v.p.Settings.CursorIndex, 0);
}

TEST(Viewer, PanningBeyondTheDataShowsTheCentreChannelWithTheCountZero) {
  ViewerRun v({{100, 5}, {110, 6}});
  v.View("{End}{Right}");
  EXPECT_EQ(v.p.Viewer.ViewLeftChannel, 121);
  EXPECT_EQ(v.TextAt(10, 460), "Channel : 441");
  EXPECT_EQ(v.TextAt(448, 460), "Value : 0");
  ViewerRun w({{100, 5}, {110, 6}});
  w.View("{End}");
  EXPECT_EQ(w.At(0, 426), kCyan);  // the last point at the left edge
}

TEST(Viewer, TheScreenSaverInsideHandsTheViewerItsDrawingStateBack) {
  const auto picture = [](const char* keys) {
    ViewerRun v({{100, 40}, {300, 80}, {420, 10}});
    v.Function("2", {30});
    v.p.Settings.FunctionShown = v.p.Settings.AxisOn = v.p.Settings.SwitchGraph = true;
    v.View(keys);
    EXPECT_TRUE(v.p.gfx.IsOpen());
    EXPECT_TRUE(v.p.Kit.GraphicsActive);
    return std::vector<uint8_t>(v.Fb().Pixels().begin(), v.Fb().Pixels().end());
  };
  const auto plain = picture("k");
  const auto afterSaver = picture("{Wait 75}k");  // the saver starts after a minute
  EXPECT_TRUE(plain == afterSaver);
}

TEST(ViewerLimits, ExtremeZoomsKeepEveryPositionInRange) {
  struct Case {
    double zoom;
    int left;  // after one Right from channel 10
  } cases[] = {
      {0.0, 32767}, {1e-300, 32767}, {1e300, 11}, {std::numeric_limits<double>::infinity(), 11},
      {-2, 6},  // only a hand-edited configuration gives this: 10 / -2 = -5, + 1
  };
  for (const Case& c : cases) {
    ViewerRun v({{10, 5}, {20, 30000}, {30, -30000}});
    v.Function("2/2", {1, 0});  // 1E34 everywhere
    v.p.Settings.FunctionShown = v.p.Settings.AxisOn = v.p.Settings.SwitchGraph = true;
    v.p.Settings.GaussOn = true;
    v.p.Settings.ZoomX = c.zoom;
    v.p.Settings.ZoomY = 1 / c.zoom;
    EXPECT_TRUE(
        v.View("{Right}k{PgUp}{PgDn}{End}{Home}{Right}g-32768{Enter}i{Enter}{Enter}kc{Enter}{Enter}{Enter}k"
               "e{Enter}{Enter}k{Esc}"));
    ViewerRun w({{10, 5}});
    w.p.Settings.ZoomX = c.zoom;
    w.View("{Right}");
    EXPECT_EQ(w.p.Viewer.ViewLeftChannel, c.left) << c.zoom;
  }
  ViewerRun v({{10, 5}});
  v.View(std::string(700, 'q'));
  EXPECT_EQ(v.p.Viewer.BaselineY, -32768);
}

}  // namespace
