#include "generate/regular.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "model/model_of.h"

namespace {

TEST(AutomaticTolerance, EventsOverOneHundredRoundedPlusOne) {
  const struct {
    int events, tolerance;
  } cases[] = {{1000, 11}, {50, 2}, {149, 2}, {150, 3}, {1, 1}, {60000, 601}};
  for (const auto& t : cases) EXPECT_EQ(AutomaticTolerance(t.events), t.tolerance) << t.events;
}

struct Searched {
  RegularResult result;
  std::vector<std::pair<int64_t, int64_t>> trials;  // error, target
};

Searched Search(ModelState& m, const CreationBins& bins, int32_t events, int32_t tolerance) {
  Searched s;
  s.result = MakeRegular(m, bins, events, tolerance, [&](const RegularTrial& t) {
    s.trials.emplace_back(t.error, t.target);
  });
  return s;
}

std::vector<int> Counts(const SpectrumData& s) {
  std::vector<int> counts;
  for (int k = 1; k <= s.PointCount; ++k) counts.push_back(s.YData[k]);
  return counts;
}

// x + 1 on channels 0..3 (values 1..4, maximum 4), 20 events, tolerance 1 (the exact total),
// step 20 / 5 + 1 = 5. Each trial's scale is 5 x target / 16, the counts rounded:
//   target 20: 6 13 19 25 = 63, error 43; 15: 5 9 14 19 = 47, 27; 10: 3 6 9 13 = 31, 11;
//   5: 2 3 5 6 = 16, -4 (turn: step 3); 10: 11 (turn: step 2); 7: 2 4 7 9 = 22, 2;
//   5: -4 (turn: step 1); 7: 2 (turn: step 1, 0.5 rounds up); 6: 2 4 6 8 = 20, 0.
TEST(MakeRegular, TheSearchHalvesItsStepAtEveryTurn) {
  ModelState m = ModelOf("3", {1.0, -1.0});
  const Searched s = Search(m, BinsOf(RangeOf(0, 4), 1), 20, 1);
  const std::vector<std::pair<int64_t, int64_t>> want = {{43, 20}, {27, 15}, {11, 10}, {-4, 5}, {11, 10},
                                                         {2, 7},   {-4, 5},  {2, 7},   {0, 6}};
  EXPECT_EQ(s.trials, want);
  EXPECT_TRUE(s.result.within);
  EXPECT_EQ(Counts(s.result.spectrum), (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(s.result.spectrum.XData[4], 3);
  EXPECT_EQ(m.FunctionMaximum, 4.0);
}

TEST(MakeRegular, ToleranceAndTheTrialLimit) {
  const struct {
    const char* selection;
    std::initializer_list<double> parameters;
    int first, end, width;
    int32_t events, tolerance;
    size_t trials;
    bool within;
    int64_t closestError;
    std::vector<int> counts;
  } cases[] = {
      // The same x + 1: a tolerance of 12 stops at the third trial (error 11).
      {"3", {1.0, -1.0}, 0, 4, 1, 20, 12, 3, true, 11, {3, 6, 9, 13}},
      // A constant 10 on 100 bins, 1000 events: 50, 40, 30, 20, then 10 a bin, error 0.
      {"2", {10.0}, 0, 100, 1, 1000, 11, 5, true, 0, std::vector<int>(100, 10)},
      // One bin of value 1: every count is 5 x target, so no total is within 1 of 7 events;
      // the fourth trial (target 1, count 5, error -2) is the closest and is kept.
      {"2", {1.0}, 0, 1, 1, 7, 1, RegularTrialLimit, false, -2, {5}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.selection);
    ModelState m = ModelOf(t.selection, t.parameters);
    const Searched s = Search(m, BinsOf(RangeOf(t.first, t.end), static_cast<int16_t>(t.width)), t.events,
                              t.tolerance);
    EXPECT_EQ(s.trials.size(), t.trials);
    EXPECT_EQ(s.result.within, t.within);
    EXPECT_EQ(s.result.closestError, t.closestError);
    EXPECT_EQ(Counts(s.result.spectrum), t.counts);
    for (int k = s.result.spectrum.PointCount + 1; k <= MaxPoints; ++k)
      ASSERT_TRUE(s.result.spectrum.XData[k] == 0 && s.result.spectrum.YData[k] == 0) << k;
  }
}

TEST(MakeRegular, ABinPastTheLimitHoldsExactly32000) {
  // 1 + 999 x at channels 0 and 1: the second bin is 1000 times the first.
  ModelState m = ModelOf("2+3", {1.0, 999.0, 0.0});
  const Searched s = Search(m, BinsOf(RangeOf(0, 2), 1), 60000, AutomaticTolerance(60000));
  EXPECT_EQ(s.result.spectrum.YData[2], 32000);
  const int total = s.result.spectrum.YData[1] + s.result.spectrum.YData[2];
  EXPECT_LT(std::abs(total - 60000), AutomaticTolerance(60000));
}

}  // namespace
