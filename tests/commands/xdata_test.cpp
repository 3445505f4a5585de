/*
 * Runs the commands that change a spectrum's channels on scripted keys and checks three results:
 * the points left in the spectrum, the lines shown and the tones sounded. RunHandler prepares a
 * session and calls one handler directly, while the menu test at the end sends its keys through
 * the main loop to reach the same operations. Lines are checked with ShownAt on a screen held
 * during the run, because a handler may have cleared its rows by the time it returns. Where a
 * warning appears, its 400 Hz tone is the first one sounded.
 */
#include "commands/xdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "commands/ops_fixture.h"
#include "ops/xdata.h"
#include "platform/headless.h"
#include "kit/kit.h"

namespace {

using namespace ops_test;

// Runs a handler on spectrum with keys, up to its end or to the first key the keys lack.
template <typename Handler>
void RunHandler(Session& s, const Points& spectrum, const std::string& keys, Handler handler) {
  s.Configure();
  s.p.Spectrum = Make(spectrum);
  s.Keys(keys);
  // Running out of keys is a normal way to stop: the exception leaves the handler in the middle of
  // a question, and the test can then read the screen as it stood there.
  try {
    handler(s.p);
  } catch (const ScriptExhausted&) {
  }
}

// --- Traslation ---

TEST(Shift, ReportsCountAndSignedShift) {
  Session s;
  RunHandler(s, {{3, 1}, {4, 2}}, "-5{Enter}", ShiftXData);
  EXPECT_TRUE(ShownAt(s, 0, 9, 12, " Shift x-data of : -5   "));
  EXPECT_TRUE(ShownAt(s, 0, 10, 12, " Shifted 2 data of -5 "));
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 500);
  EXPECT_EQ(s.con.Tones()[0].ms, 50);
  EXPECT_EQ(s.Row(10), std::string(80, ' '));  // cleared for the main loop
}

// 32000 + 1000 and 32700 + 1000 both pass 32767 and stop there, while 0 + 1000 fits, so 3 points
// are shifted and 2 are cut. The two points that end on channel 32767 stay separate, each with its
// own count.
TEST(Shift, ClippedChannelsAddAWarningUnderTheReport) {
  Session s;
  RunHandler(s, {{32000, 1}, {32700, 2}, {0, 3}}, "1000{Enter}", ShiftXData);
  EXPECT_EQ(PointsOf(s.p.Spectrum), (Points{{32767, 1}, {32767, 2}, {1000, 3}}));
  EXPECT_TRUE(ShownAt(s, 0, 9, 12, " Shifted 3 data of 1000"));
  EXPECT_TRUE(ShownAt(s, 0, 10, 12, " Channels cut to -32768..32767 : 2 "));
  ASSERT_EQ(s.con.Tones().size(), 2u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
  EXPECT_EQ(s.con.Tones()[1].hz, 500);
}

// --- Uniform ---

TEST(Uniform, ReportsAndWarnsOfLostPoints) {
  Session s;
  RunHandler(s, {{0, 1}, {10, 1}}, "{Enter}", UniformXData);
  // The prompt line and the empty line have scrolled up by the time of the beep.
  EXPECT_TRUE(ShownAt(s, 0, 8, 10, std::string(20, ' ')));
  EXPECT_TRUE(ShownAt(s, 0, 9, 10, " Uniformed 11 data with 1 "));
  EXPECT_EQ(s.con.Tones().size(), 1u);

  // No {Enter} follows the 3, so the run ends inside the question and the live screen still holds
  // the prompt with the typed digit.
  Session prompt;
  RunHandler(prompt, {{0, 1}, {10, 1}}, "3", UniformXData);
  const std::string typed = " Maximum \"dx\" without data ? : 3";
  EXPECT_EQ(prompt.Text(10, 9, static_cast<int>(typed.size())), typed);

  // The table is full from the start: channel 0 and then 3 to 421, 420 points in all. Filling
  // channels 1 and 2 would make 422, so the two highest points drop out and the count stays at
  // 420.
  Session full;
  Points points{{0, 1}};
  for (int x = 3; x < 3 + MaxPoints - 1; ++x) points.emplace_back(x, 1);
  RunHandler(full, points, "1{Enter}", UniformXData);
  EXPECT_TRUE(ShownAt(full, 0, 8, 10, " Uniformed 420 data with 1"));
  EXPECT_TRUE(ShownAt(full, 0, 9, 10, " Points lost at the high end : 2 "));
  ASSERT_EQ(full.con.Tones().size(), 2u);
  EXPECT_EQ(full.con.Tones()[0].hz, 400);
}

// --- Joint ---

TEST(Joint, ReportsTheShareJoined) {
  struct Case {
    Points points;
    std::string line;
  } cases[] = {
      {{{2, 1}, {2, 2}, {2, 3}, {5, 4}}, " Jointed 50 % of data"},
      {{{1, 1}}, " Jointed 0 % of data"},
      {{}, std::string(20, ' ')},  // only the empty line
  };
  Points big;  // 420 points, 400 of them joined into others: 95.2 %
  for (int i = 0; i < MaxPoints; ++i) big.emplace_back(i < 20 ? i : 0, 1);
  for (const Case& c : cases) {
    Session s;
    RunHandler(s, c.points, "", JoinXData);
    EXPECT_TRUE(ShownAt(s, 0, 13, 14, c.line));
    EXPECT_EQ(s.con.Tones().size(), 1u);
  }
  // Channels 0 to 19 get one point each and the other 400 points lie on channel 0. Joining leaves
  // 20 points, and the first holds 1 + 400 = 401. The arrays count from 1, so YData[1] is that
  // first point.
  Session s;
  RunHandler(s, big, "", JoinXData);
  EXPECT_TRUE(ShownAt(s, 0, 13, 14, " Jointed 95 % of data"));
  EXPECT_EQ(s.p.Spectrum.PointCount, 20);
  EXPECT_EQ(s.p.Spectrum.YData[1], 401);
}

// --- Select ---

TEST(Select, KeepsTheRangeAndReportsTheShareCut) {
  struct Case {
    const char* keys;
    Points after;
    const char* line;
  } cases[] = {
      {"3{Enter}5{Enter}", {{3, 3}, {4, 4}, {5, 5}}, " Cutted 70 % of data"},
      {"20{Enter}30{Enter}", {}, " Cutted 100 % of data"},
      {"6{Enter}4{Enter}", {}, " Cutted 100 % of data"},  // first above last
      {"{Enter}{Enter}", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}},
       " Cutted 0 % of data"},
  };
  for (const Case& c : cases) {
    Session s;
    // Unsorted on purpose: the range is taken on the sorted points.
    RunHandler(s, {{10, 10}, {9, 9}, {8, 8}, {7, 7}, {6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}}, c.keys,
               SelectXData);
    EXPECT_EQ(PointsOf(s.p.Spectrum), c.after) << c.keys;
    EXPECT_TRUE(ClearAboveCount(s.p.Spectrum)) << c.keys;
    EXPECT_TRUE(ShownAt(s, 0, 9, 12, c.line)) << c.keys;
  }
  // With no points there is no share to work out, so the line stays blank instead of dividing by
  // zero, but the closing tone still sounds.
  Session empty;
  RunHandler(empty, {}, "1{Enter}5{Enter}", SelectXData);
  EXPECT_TRUE(ShownAt(empty, 0, 9, 12, std::string(10, ' ')));
  EXPECT_EQ(empty.con.Tones().size(), 1u);
}

// Shares that are exact halves, which 1 - kept / N0 in binary puts just below the half.
TEST(Select, ExactHalvesRoundUp) {
  // Each first number is how many of the 40 points are kept: 17 kept means 23 cut, which is 57.5 %
  // and must be shown as 58. The others are 22.5, 7.5 and 32.5 %.
  const std::pair<int, const char*> cases[] = {
      {17, " Cutted 58 % of data"}, {31, " Cutted 23 % of data"}, {37, " Cutted 8 % of data"},
      {27, " Cutted 33 % of data"}};
  for (const auto& [kept, line] : cases) {
    Points forty;
    for (int x = 1; x <= 40; ++x) forty.emplace_back(x, x);
    Session s;
    RunHandler(s, forty, "1{Enter}" + std::to_string(kept) + "{Enter}", SelectXData);
    EXPECT_EQ(s.p.Spectrum.PointCount, kept);
    EXPECT_TRUE(ShownAt(s, 0, 9, 12, line)) << kept;
  }
}

// --- Amplify ---

TEST(Amplify, OneChannelOnlyChangesNothingAndSaysWhy) {
  for (const Points& points : {Points{{4, 1}}, Points{{4, 1}, {4, 2}}}) {
    Session s;
    RunHandler(s, points, "3{Enter}", AmplifyXData);
    // The handler sorts even when it amplifies nothing, so the expected points are sorted too
    // before the comparison.
    SpectrumData expected = Make(points);
    SortPoints(expected, 1, expected.PointCount);
    EXPECT_EQ(PointsOf(s.p.Spectrum), PointsOf(expected));
    EXPECT_TRUE(ShownAt(s, 0, 9, 10, " All data on one channel : nothing amplified"));
    ASSERT_EQ(s.con.Tones().size(), 2u);
    EXPECT_EQ(s.con.Tones()[0].hz, 400);
    EXPECT_EQ(s.con.Tones()[1].hz, 500);
  }
}

// The line gives the factor applied, which can differ from the one typed: 0.5 on channels 10 to 16
// is reported as 0.67.
TEST(Amplify, ReportsTheFactorUsedWithTwoDecimals) {
  struct Case {
    Points points;
    const char* keys;
    const char* line;
  } cases[] = {
      {{{3, 0}, {5, 0}, {7, 0}, {9, 0}}, "1.5{Enter}", " Amplified X-Data of a factor 1.50"},
      {{{10, 0}, {12, 0}, {14, 0}, {16, 0}}, "0.5{Enter}", " Amplified X-Data of a factor 0.67"},
      {{{0, 0}, {100, 0}}, "12{Enter}", " Amplified X-Data of a factor 12.00"},
      {{{0, 0}, {100, 0}}, "x{Enter}", " Amplified X-Data of a factor 1.00"},  // kept 1.0
  };
  for (const Case& c : cases) {
    Session s;
    RunHandler(s, c.points, c.keys, AmplifyXData);
    EXPECT_TRUE(ShownAt(s, 0, 9, 10, c.line)) << c.keys;
  }
}

// --- Sort ---

TEST(SortCommand, ReportsTheCount) {
  Session s;
  RunHandler(s, {{5, 1}, {3, 2}, {5, 3}, {1, 4}}, "", SortXData);
  // The two points on channel 5 keep their former order, count 1 before count 3: equal channels
  // must not be swapped.
  EXPECT_EQ(PointsOf(s.p.Spectrum), (Points{{1, 4}, {3, 2}, {5, 1}, {5, 3}}));
  EXPECT_TRUE(ShownAt(s, 0, 13, 14, " Sorted 4 data. "));
  Session empty;
  RunHandler(empty, {}, "", SortXData);
  EXPECT_TRUE(ShownAt(empty, 0, 13, 14, " Sorted 0 data. "));
}

// --- The menu ---

TEST(XDataMenu, EveryItemRunsItsOperation) {
  // The order of these points shows which operations sort. Shifting by 2 leaves them as 5, 3, 4,
  // while selecting 2 to 3 and amplifying by 2 return them in rising order. Select is reached with
  // three {Down} keys because S runs the sort. Two steps right from File end on menu 3, which must
  // still be current after the operation.
  const Points three{{3, 1}, {1, 2}, {2, 3}};
  struct Case {
    const char* keys;  // from File > Save
    Points before, after;
  } cases[] = {
      {"{Right}{Right}T{Enter}2{Enter}", three, {{5, 1}, {3, 2}, {4, 3}}},
      {"{Right}{Right}U{Enter}{Enter}", {{3, 3}, {1, 2}}, {{1, 2}, {2, 0}, {3, 3}}},
      {"{Right}{Right}J{Enter}", {{2, 1}, {1, 2}, {2, 3}}, {{1, 2}, {2, 4}}},
      {"{Right}{Right}{Down}{Down}{Down}{Enter}2{Enter}3{Enter}", three, {{2, 3}, {3, 1}}},
      {"{Right}{Right}A{Enter}2{Enter}", three, {{2, 2}, {4, 3}, {6, 1}}},
      {"{Right}{Right}S{Enter}", three, {{1, 2}, {2, 3}, {3, 1}}},
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    s.p.Spectrum = Make(c.before);
    s.Loop(c.keys);
    EXPECT_EQ(PointsOf(s.p.Spectrum), c.after) << c.keys;
    EXPECT_EQ(s.p.Shell.CurrentMenu, 3) << c.keys;
  }
}

}  // namespace
