#include "commands/create.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creation.h"
#include "generate/regular.h"
#include "harness.h"

namespace {

std::string Trace(int error, int target) {
  return "Error : " + std::to_string(error) + " ---> trying with : " + std::to_string(target);
}

// The window's rows from..to, without the empty ones at the end.
std::vector<std::string> Rows(const Creator& c, int from, int to) {
  std::vector<std::string> rows;
  for (int r = from; r <= to; ++r) rows.push_back(c.WindowRow(1, r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// A constant 10 over 100 bins, 1000 events: the first guess gives 50 a bin.
TEST(Regular, ConstantFunctionWalksDownToTheEvents) {
  Creator c;
  c.Function("2", {10.0});
  c.p.Spectrum = FullSpectrum();
  c.SeriesWindow(20);
  ASSERT_TRUE(RegularSpectrum(c.p, 1000, 1));
  // Scales 5 x target / (100 x 10): counts 50, 40 (39.95), 30 (29.9), 20 (19.85), 10 (9.8);
  // the step of 1000 / 5 + 1 = 201 keeps its size while the direction holds.
  const std::vector<std::string> want = {
      " Generation of ABOUT 1000 events from chn. 0 to chn.100",
      " with bin of 1.",
      " Please wait ...",
      Trace(4000, 1000),
      Trace(3000, 799),
      Trace(2000, 598),
      Trace(1000, 397),
      Trace(0, 196),
  };
  EXPECT_EQ(Rows(c, 2, 20), want);
  const SpectrumData& s = c.p.Spectrum;
  ASSERT_EQ(s.PointCount, 100);
  for (int k = 1; k <= 100; ++k) {
    ASSERT_EQ(s.XData[k], k - 1);
    ASSERT_EQ(s.YData[k], 10);
  }
  for (int k = 101; k <= MaxPoints; ++k) ASSERT_TRUE(s.XData[k] == 0 && s.YData[k] == 0) << k;
  EXPECT_EQ(c.p.Model.FunctionMaximum, 10.0);
  EXPECT_TRUE(c.con.Tones().empty());  // no tone marks the end
}

// x + 1 on channels 0..3 (values 1..4, maximum 4), 20 events; the automatic tolerance 1
// asks for the exact total and the step is 5. Each trial's scale is 5 x target / 16:
//   target 20: 6.25  -> 6.25 12.5 18.75 25      -> 6 13 19 25 = 63, error 43, over
//   target 15: 4.6875 -> 5 9 14 19 = 47, error 27, over
//   target 10: 3.125  -> 3 6 9 13 = 31, error 11, over
//   target  5: 1.5625 -> 2 3 5 6 = 16, error -4: the direction turns, target 5 + 5 = 10, step 3
//   target 10: error 11, turns: target 10 - 3 = 7, step 2
//   target  7: 2.1875 -> 2 4 7 9 = 22, error 2, same direction: target 5
//   target  5: error -4, turns: target 7, step 1
//   target  7: error 2, turns: target 6, step 1 (0.5 rounds up)
//   target  6: 1.875  -> 2 4 6 8 = 20, error 0: done.
TEST(Regular, TraceFollowsTheHalvingStepsWorkedByHand) {
  Creator c;
  c.Function("3", {1.0, -1.0});
  c.Range(0, 4, 1);
  c.SeriesWindow(24);
  ASSERT_TRUE(RegularSpectrum(c.p, 20, 1));
  const std::vector<std::string> want = {
      " Generation of ABOUT 20 events from chn. 0 to chn.4",
      " with bin of 1.",
      " Please wait ...",
      Trace(43, 20), Trace(27, 15), Trace(11, 10), Trace(-4, 5), Trace(11, 10),
      Trace(2, 7),   Trace(-4, 5),  Trace(2, 7),   Trace(0, 6),
  };
  EXPECT_EQ(Rows(c, 2, 24), want);
  const SpectrumData& s = c.p.Spectrum;
  ASSERT_EQ(s.PointCount, 4);
  EXPECT_EQ((std::vector<int>{s.YData[1], s.YData[2], s.YData[3], s.YData[4]}), (std::vector<int>{2, 4, 6, 8}));
}

TEST(Regular, InteractiveFormAsksEventsAndTolerance) {
  // The same function; a tolerance of 12 stops at the third trial (error 11).
  Creator c;
  c.Function("3", {1.0, -1.0});
  c.Range(0, 4, 1);
  c.Keys("Y20{Enter}12{Enter}");
  ASSERT_TRUE(RegularSpectrum(c.p, 0, 1));
  const SpectrumData& s = c.p.Spectrum;
  EXPECT_EQ((std::vector<int>{s.YData[1], s.YData[2], s.YData[3], s.YData[4]}), (std::vector<int>{3, 6, 9, 13}));
  // The popup (10, 14, 60, 3) as last shown: the trace has scrolled everything else away.
  const size_t f = c.backend.frames.size() - 1;
  EXPECT_EQ(c.FrameRow(f, 14, 1), Trace(43, 20));
  EXPECT_EQ(c.FrameRow(f, 14, 2), Trace(27, 15));
  EXPECT_EQ(c.FrameRow(f, 14, 3), Trace(11, 10));
  EXPECT_EQ(c.FrameRow(f, 14, 4), "");
  EXPECT_EQ(c.con.WindowTop(), 1);  // closed

  // An empty tolerance entry takes the automatic one, here 1: the exact total.
  Creator d;
  d.Function("3", {1.0, -1.0});
  d.Range(0, 4, 1);
  d.Keys("Y20{Enter}{Enter}");
  ASSERT_TRUE(RegularSpectrum(d.p, 0, 1));
  EXPECT_EQ(d.p.Spectrum.YData[4], 8);
}

TEST(Regular, TheGenerationLineFollowsTheToleranceEntry) {
  Creator c;
  c.Function("2", {1.0});
  c.Keys("Y100{Enter}5{Enter}");
  ASSERT_TRUE(RegularSpectrum(c.p, 0, 1));
  // The popup as shown before the first trial. The words went on behind the entry at
  // column 26, so 36 characters fitted there and the rest wrapped onto the next row.
  const RecordingBackend::Frame* shown = nullptr;
  for (const auto& frame : c.backend.frames)
    if (Creator::RowOf(frame.screen, 14, 3) == " Please wait ...") shown = &frame;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Creator::RowOf(shown->screen, 14, 1), " chn. 0 to chn.100");
  EXPECT_EQ(Creator::RowOf(shown->screen, 14, 2), " with bin of 1.");
  EXPECT_EQ(Creator::RowOf(shown->screen, 14, 4), "");
}

TEST(Regular, ABinPastTheLimitHoldsExactly32000) {
  // 1 + 999 x at channels 0 and 1: the second bin is 1000 times the first.
  Creator c;
  c.Function("2+3", {1.0, 999.0, 0.0});
  c.Range(0, 2, 1);
  c.SeriesWindow(6);
  ASSERT_TRUE(RegularSpectrum(c.p, 60000, 1));
  EXPECT_EQ(c.p.Spectrum.YData[2], 32000);
  const int total = c.p.Spectrum.YData[1] + c.p.Spectrum.YData[2];
  EXPECT_LT(std::abs(total - 60000), AutomaticTolerance(60000));
}

// One bin of value 1: every count is 5 x target, so no total is within 1 of 7 events.
// target 7, 5, 3, 1 (error -2, turn), 3, 2 (error 3), then 1 and 2 alternate for ever;
// the 10000th trial (target 2, error 3) is not the closest, the fourth (error -2) is.
TEST(Regular, AHopelessSearchGivesUpAndKeepsTheClosestTrial) {
  Creator c;
  c.Function("2", {1.0});
  c.Range(0, 1, 1);
  c.SeriesWindow(6);
  ASSERT_TRUE(RegularSpectrum(c.p, 7, 1));
  EXPECT_EQ(c.p.Spectrum.PointCount, 1);
  EXPECT_EQ(c.p.Spectrum.YData[1], 5);
  EXPECT_EQ(c.WindowRow(1, 5), Trace(3, 2));
  EXPECT_EQ(c.WindowRow(1, 6), " Stopped after 10000 trials : closest kept, error -2");
  ASSERT_EQ(c.con.Tones().size(), 1u);
  EXPECT_EQ(c.con.Tones()[0].hz, 400);
}

TEST(Regular, BinsWithoutCountsStay) {
  // 50 - x over First 0, End 100, bin 10: the bins from channel 50 on are 0 or below.
  Creator c;
  c.Function("3", {-1.0, 50.0});
  c.SeriesWindow(24);
  ASSERT_TRUE(RegularSpectrum(c.p, 1000, 10));
  const SpectrumData& s = c.p.Spectrum;
  ASSERT_EQ(s.PointCount, 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(s.XData[k], 10 * (k - 1));
  EXPECT_EQ(s.YData[6], 0);
  EXPECT_LT(s.YData[10], 0);  // the function's own sign: the counts follow it
}

TEST(Regular, AnyKeyButYLeavesTheSpectrum) {
  Creator c;
  c.Function("2", {1.0});
  c.p.Spectrum = FullSpectrum();
  c.Keys("N");
  EXPECT_FALSE(RegularSpectrum(c.p, 0, 1));
  EXPECT_TRUE(SameSpectrum(c.p.Spectrum, FullSpectrum()));
}

TEST(Regular, CreateMenuRunsIt) {
  Session s;
  s.Configure();
  s.p.Model.FunctionSelection = std::string("2").append(SelectionSize - 1, ' ');
  s.p.Model.SelectionLength = 1;
  s.p.Model.ParameterTable[1] = 2.0;
  s.Loop("{Left}{Left}{Down}{Enter}Y500{Enter}{Enter}");
  EXPECT_EQ(s.p.Spectrum.PointCount, 100);
  for (int k = 1; k <= 100; ++k) ASSERT_EQ(s.p.Spectrum.YData[k], 5);
}

}  // namespace
