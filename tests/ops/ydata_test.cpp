/*
 * Checks the operations that work on counts: merging a loaded spectrum with the saved points,
 * finding an absent count, deleting by count, scaling to a total and subtracting a function.
 * Spectra come from point lists, or from FromCounts where the channels do not matter, and are
 * compared after the operation has changed them in place. The merge does not sort, so a test that
 * needs ascending channels calls SortPoints afterwards. Counts are expected to be computed in a
 * wider type and brought into 16 bits once, at the end.
 */
#include "ops/ydata.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ops/point_lists.h"
#include "ops/xdata.h"

namespace {

using namespace ops_test;

// --- The merge of Add and Subtraction ---

TEST(Merge, EverySavedPointFindsItsChannelOrIsAppended) {
  // The result is the saved count plus sign times the loaded one, so the sign also falls on loaded
  // points without a partner: with -1, channel 2 gives 20 - 5 = 15 and channel 3 turns from 7 to
  // -7. Loaded points keep their places and saved points without a partner follow behind them.
  // Several saved points of one channel add up on the same point, as 1 + 1 + 2 does in {4, 3}.
  struct Case {
    const char* name;
    Points loaded, saved;
    int sign;
    Points after;  // before the sort
    int clipped;
  } cases[] = {
      {"add with and without partners", {{2, 5}, {3, 7}}, {{1, 10}, {2, 20}}, 1,
       {{2, 25}, {3, 7}, {1, 10}}, 0},
      {"subtract", {{2, 5}, {3, 7}}, {{1, 10}, {2, 20}}, -1, {{2, 15}, {3, -7}, {1, 10}}, 0},
      {"channel 0 only in the former points", {{1, 1}}, {{0, 5}}, 1, {{1, 1}, {0, 5}}, 0},
      {"two former points of one channel", {{1, 1}}, {{4, 1}, {4, 2}}, 1, {{1, 1}, {4, 3}}, 0},
      {"a repeated channel of the file: the first one", {{4, 1}, {4, 2}}, {{4, 10}}, 1, {{4, 11}, {4, 2}}, 0},
      {"no partners at all", {{3, 3}}, {{1, 1}, {2, 2}}, 1, {{3, 3}, {1, 1}, {2, 2}}, 0},
      {"empty file", {}, {{1, 1}}, 1, {{1, 1}}, 0},
      {"both empty", {}, {}, 1, {}, 0},
      {"sum too large", {{1, 10000}}, {{1, 30000}}, 1, {{1, 32767}}, 1},
      {"difference too small", {{1, 10000}}, {{1, -30000}}, -1, {{1, -32768}}, 1},
      // -(-32768) does not fit alone, but the difference does.
      {"negated extreme that fits", {{1, -32768}}, {{1, -1}}, -1, {{1, 32767}}, 0},
      {"negated extreme alone", {{1, -32768}}, {{2, 0}}, -1, {{1, 32767}, {2, 0}}, 1},
  };
  for (const Case& c : cases) {
    SpectrumData s = Make(c.loaded);
    const MergeResult r = MergeSavedPoints(s, Make(c.saved), c.sign);
    EXPECT_EQ(PointsOf(s), c.after) << c.name;
    EXPECT_EQ(r.clipped, c.clipped) << c.name;
    EXPECT_EQ(r.lost, 0) << c.name;
  }
}

// Which points go is decided by channel, not by position. Channels -2 and -1 take two places and 0
// to 416 take 417, which leaves one place for the three points of channel 417: the count 2 stays,
// 3 and 4 go, and the points behind them close up.
TEST(Merge, ACutThroughAChannelKeepsItsFirstPoints) {
  // 417 points and three more of one channel in the file, two lower channels saved: 422.
  Points loaded;
  for (int x = 0; x < 417; ++x) loaded.emplace_back(x, 1);
  for (int y : {2, 3, 4}) loaded.emplace_back(417, y);
  SpectrumData s = Make(loaded);
  const MergeResult r = MergeSavedPoints(s, Make({{-1, 5}, {-2, 6}}), 1);
  EXPECT_EQ(r.lost, 2);
  ASSERT_EQ(s.PointCount, MaxPoints);
  // The order of the merge stays for the sort that follows.
  EXPECT_EQ(s.XData[1], 0);
  EXPECT_EQ(s.XData[417], 416);
  EXPECT_EQ(PointsOf(s).back(), std::make_pair(-2, 6));
  EXPECT_EQ(s.XData[418], 417);
  EXPECT_EQ(s.YData[418], 2);
  EXPECT_EQ(s.XData[419], -1);
}

TEST(Merge, MoreThan420PointsKeepTheLowestChannels) {
  // No channel is in both lists, so the merged size is the sum of the two counts, and lost is what
  // exceeds MaxPoints. Loaded and saved points are cut alike: with the file above, its ten points
  // go; with the file below, the ten highest saved ones do. What is left is channels 0 to 419 in
  // every case.
  struct Case {
    const char* name;
    int loadedFirst, loadedStep, loadedCount;
    int savedFirst, savedStep, savedCount;
    int lost;
  } cases[] = {
      {"interleaved", 0, 2, MaxPoints, 1, 2, MaxPoints, MaxPoints},
      {"file above", 1000, 1, 10, 0, 1, MaxPoints, 10},
      {"file below", 0, 1, 10, 10, 1, MaxPoints, 10},
      {"exactly full", 0, 1, 10, 10, 1, MaxPoints - 10, 0},
  };
  for (const Case& c : cases) {
    Points loaded, saved;
    for (int k = 0; k < c.loadedCount; ++k) loaded.emplace_back(c.loadedFirst + k * c.loadedStep, 2);
    for (int k = 0; k < c.savedCount; ++k) saved.emplace_back(c.savedFirst + k * c.savedStep, 1);
    SpectrumData s = Make(loaded);
    const MergeResult r = MergeSavedPoints(s, Make(saved), 1);
    // The saved points were appended behind the loaded ones, so the channels are in a row only
    // after this sort.
    SortPoints(s, 1, s.PointCount);
    EXPECT_EQ(r.lost, c.lost) << c.name;
    ASSERT_EQ(s.PointCount, MaxPoints) << c.name;
    for (int i = 1; i <= MaxPoints; ++i) ASSERT_EQ(s.XData[i], i - 1) << c.name;
  }
}

// --- Delete ---

TEST(AbsentCount, TheLowestCountNoPointHas) {
  // The search goes up from -32768 and the order of the counts must not matter. A spectrum has far
  // fewer points than there are 16-bit values, so some count is absent even when it is full.
  const struct {
    std::vector<int> counts;
    int absent;
  } cases[] = {
      {{}, -32768},
      {{5, 7}, -32768},
      {{-32768}, -32767},
      {{-32767, -32768, -32766}, -32765},
      {{-32768, -32766}, -32767},
  };
  for (const auto& t : cases) EXPECT_EQ(AbsentCount(FromCounts(t.counts)), t.absent) << t.counts.size();
}

TEST(Delete, RemovesEveryPointOfTheCount) {
  // Two counts of 0 side by side at the end catch a loop that closes the gap and then steps over
  // the point that moved into it.
  struct Case {
    std::vector<int> before;
    int v;
    std::vector<int> after;
  } cases[] = {
      {{0, 5, 0, 0}, 0, {5}},
      {{1, 2, 1}, 1, {2}},  // the last point too
      {{1, 2, 3}, 9, {1, 2, 3}},
      {{7, 7}, 7, {}},
      {{}, 0, {}},
  };
  for (const Case& c : cases) {
    SpectrumData s = FromCounts(c.before);
    EXPECT_EQ(DeletePoints(s, static_cast<int16_t>(c.v)), static_cast<int>(c.before.size() - c.after.size()));
    EXPECT_EQ(CountsOf(s), c.after);
    // The two values are joined by OR, which is 0 only if both are 0, so neither a channel nor a
    // count may remain above the new end.
    for (int i = s.PointCount + 1; i <= MaxPoints; ++i) ASSERT_EQ(s.XData[i] | s.YData[i], 0);
  }
  // The channels go with their counts, in the order they had.
  SpectrumData s = Make({{9, 0}, {3, 5}, {1, 0}, {7, 6}});
  DeletePoints(s, 0);
  EXPECT_EQ(PointsOf(s), (Points{{3, 5}, {7, 6}}));
}

// --- Normalize ---

TEST(Normalize, ScalesToTheRequestedTotalCarryingSmallCounts) {
  // Each count is multiplied by requested over total. Shares that round to 0 add up in a carry,
  // which gives one event on reaching 1 and then starts again from 0: seven counts of 1 scaled to
  // 3 are 3/7 each, the third brings the carry to 9/7, and the next event falls on the sixth. The
  // new total can miss the requested one, as 7.5 and 7.5 become 8 and 8 for 15. A total of 0
  // allows no factor, so the counts stay.
  struct Case {
    const char* name;
    std::vector<int> before;
    int32_t requested;
    std::vector<int> after;
    int clipped;
  } cases[] = {
      {"every count vanishes but the carry", {1, 1, 1, 1, 1, 1, 1}, 3, {0, 0, 1, 0, 0, 1, 0}, 0},
      {"a count that rounds adds no carry", {1, 1, 1, 10}, 2, {0, 0, 0, 2}, 0},
      {"plain", {10, 30}, 20, {5, 15}, 0},
      {"zeros stay", {0, 10, 0}, 5, {0, 5, 0}, 0},
      {"total 0 keeps the counts", {5, -5, 3, -3}, 100, {5, -5, 3, -3}, 0},
      {"opposite sign", {10, 30}, -20, {-5, -15}, 0},
      {"opposite sign, negative total", {-10, -30}, 20, {5, 15}, 0},
      {"too large", {1, 0, 1}, 2000000, {32767, 0, 32767}, 2},
      {"empty", {}, 10, {}, 0},
      // Exact fractions where binary ones fall short: ten carries of 0.1 add up to
      // 0.9999999999999999, and 11 × 15/22 to 7.4999... instead of 7.5.
      {"ten tenths make an event", std::vector<int>(10, 1), 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
      {"six sixths make an event", std::vector<int>(6, 1), 1, {0, 0, 0, 0, 0, 1}, 0},
      {"twelve sixths make two", std::vector<int>(12, 1), 2, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, 0},
      {"an exact half rounds up", {11, 11}, 15, {8, 8}, 0},
      {"a half beside a whole", {7, 21}, 34, {9, 26}, 0},
      {"negative total, exact half", {-11, -11}, 15, {8, 8}, 0},
  };
  for (const Case& c : cases) {
    SpectrumData s = FromCounts(c.before);
    EXPECT_EQ(NormalizePoints(s, c.requested), c.clipped) << c.name;
    EXPECT_EQ(CountsOf(s), c.after) << c.name;
  }
}

// --- Filter ---

TEST(Filter, SubtractsTheRoundedFunctionOverTheRange) {
  // The function value is rounded before it is subtracted, halves away from zero: 10 - 3 = 7 for
  // 2.5 and 10 + 3 = 13 for -2.5. It is taken at the channel of the point, not at its index. first
  // and last are inclusive indices, and a last below first changes nothing. A value such as 1e30
  // fits no integer type, so it has to be limited before any conversion.
  struct Case {
    const char* name;
    const char* selection;
    double a, b;
    Points before;
    int first, last;
    Points after;
    int clipped;
  } cases[] = {
      {"constant 2.5 rounds to 3", "2", 2.5, 0, {{1, 10}, {2, 10}, {3, 1}, {4, 10}}, 2, 3,
       {{1, 10}, {2, 7}, {3, -2}, {4, 10}}, 0},
      {"-2.5 rounds to -3", "2", -2.5, 0, {{1, 10}}, 1, 1, {{1, 13}}, 0},
      {"taken at the channel", "3", 1, 0, {{5, 10}, {-3, 10}}, 1, 2, {{5, 5}, {-3, 13}}, 0},
      {"empty range", "2", 5, 0, {{1, 10}, {2, 10}}, 2, 1, {{1, 10}, {2, 10}}, 0},
      {"range past the end", "2", 1, 0, {{1, 10}}, 2, 1, {{1, 10}}, 0},
      {"below the range", "2", 3, 0, {{1, -32767}, {2, 32767}}, 1, 2, {{1, -32768}, {2, 32764}}, 1},
      {"above the range", "2", -1, 0, {{1, 32767}}, 1, 1, {{1, 32767}}, 1},
      {"a huge value", "2", 1e30, 0, {{1, 0}}, 1, 1, {{1, -32768}}, 1},
  };
  for (const Case& c : cases) {
    ModelState m;
    // The selection is filled with blanks to its full size and SelectionLength tells how much of
    // it counts. Parameters start at index 1.
    m.FunctionSelection = std::string(c.selection) + std::string(SelectionSize - 1, ' ');
    m.SelectionLength = 1;
    m.ParameterTable[1] = c.a;
    m.ParameterTable[2] = c.b;
    SpectrumData s = Make(c.before);
    EXPECT_EQ(FilterPoints(s, m, c.first, c.last), c.clipped) << c.name;
    EXPECT_EQ(PointsOf(s), c.after) << c.name;
  }
}

}  // namespace
