/*
 * Runs the operations that work on channels over small spectra and compares the points they leave,
 * mostly through tables of cases built with Make and read back with PointsOf. The operations
 * change the spectrum in place, with its points at indices 1 to PointCount. UniformPoints,
 * JoinPoints and AmplifyPoints are expected to sort unsorted input themselves, so the order
 * SortPoints gives to equal channels shows in a result of UniformPoints as well, while ShiftPoints
 * leaves the order alone. Results that do not fit in 16 bits are expected at the nearest limit and
 * counted as clipped.
 */
#include "ops/xdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "ops/point_lists.h"

namespace {

using namespace ops_test;

// The sort is not stable, and its exact order among equal channels is part of what is checked. The
// expected values fit a partition that exchanges equal channels from both ends: counts 1 2 3 4 on
// one channel become 4 3 2 1, then the halves are exchanged again to 3 4 and 1 2. A stable sort
// would order the channels just as well and still fail here.
TEST(SortPoints, EqualChannelsComeOutInTheOrderOfThePartition) {
  struct Case {
    const char* name;
    Points before, after;
  } cases[] = {
      {"mixed", {{5, 1}, {3, 2}, {5, 3}, {1, 4}}, {{1, 4}, {3, 2}, {5, 1}, {5, 3}}},
      {"four on one channel", {{7, 1}, {7, 2}, {7, 3}, {7, 4}}, {{7, 3}, {7, 4}, {7, 1}, {7, 2}}},
      {"three on one channel", {{7, 1}, {7, 2}, {7, 3}}, {{7, 3}, {7, 2}, {7, 1}}},
      {"two on one channel swap", {{7, 1}, {7, 2}}, {{7, 2}, {7, 1}}},
      {"signed", {{0, 1}, {-32768, 2}, {32767, 3}, {-1, 4}}, {{-32768, 2}, {-1, 4}, {0, 1}, {32767, 3}}},
      {"one point", {{9, 9}}, {{9, 9}}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SpectrumData s = Make(c.before);
    SortPoints(s, 1, s.PointCount);
    EXPECT_EQ(PointsOf(s), c.after) << c.name;
  }
}

TEST(SortPoints, FullSpectrumEndsAscendingWithEveryPairKept) {
  std::mt19937 rng(7);
  // Odd rounds draw from 30 channels, so a full spectrum is crowded with equal ones; even rounds
  // draw from the whole range -32768 to 32767. The count is the index of the point, which makes
  // every pair distinct and a swapped or doubled count visible.
  for (int round = 0; round < 20; ++round) {
    Points points;
    for (int i = 0; i < MaxPoints; ++i)
      points.emplace_back(static_cast<int>(rng() % (round % 2 ? 30 : 65536)) - (round % 2 ? 0 : 32768), i);
    SpectrumData s = Make(points);
    SortPoints(s, 1, s.PointCount);
    Points sorted = PointsOf(s);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    // The order among equal channels is left out of this check: sorting both lists by channel and
    // count leaves just the question whether the same pairs are there.
    std::sort(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, points);  // the counts stay with their channels
  }
}

// Both bounds are 1-based and inclusive: 2 to 3 exchanges channels 8 and 7, while 9 and 6 stay at
// the ends although they are out of order.
TEST(SortPoints, SortsOnlyTheGivenIndices) {
  SpectrumData s = Make({{9, 1}, {8, 2}, {7, 3}, {6, 4}});
  SortPoints(s, 2, 3);
  EXPECT_EQ(PointsOf(s), (Points{{9, 1}, {7, 3}, {8, 2}, {6, 4}}));
}

// --- Traslation ---

TEST(Shift, MovesEveryChannelAndClipsAtTheEnds) {
  // A channel past the end stops at the limit and its count is kept: 32760 + 10 = 32770 becomes
  // 32767, and clipped goes up by one.
  struct Case {
    Points before;
    int shift;
    Points after;
    int clipped;
  } cases[] = {
      {{{3, 1}, {4, 2}}, -5, {{-2, 1}, {-1, 2}}, 0},
      {{{4, 1}, {3, 2}}, 10, {{14, 1}, {13, 2}}, 0},  // not re-sorted
      {{{32760, 1}, {-32760, 2}}, 10, {{32767, 1}, {-32750, 2}}, 1},
      {{{32760, 1}, {-32760, 2}}, -10, {{32750, 1}, {-32768, 2}}, 1},
      {{}, 7, {}, 0},
  };
  for (const Case& c : cases) {
    SpectrumData s = Make(c.before);
    EXPECT_EQ(ShiftPoints(s, static_cast<int16_t>(c.shift)), c.clipped);
    EXPECT_EQ(PointsOf(s), c.after) << c.shift;
  }
}

// --- Uniform ---

TEST(Uniform, FillsHolesWiderThanTheGap) {
  // Fillers with count 0 are set dx apart from the lower point until the rest of the hole is no
  // wider than dx: from 0 to 10 with dx 3 they stand at 3, 6 and 9, and the last step of 1 stays.
  // dxUsed is the gap reported back, which is 1 when the one asked for is below 1.
  struct Case {
    const char* name;
    Points before;
    int dx;
    Points after;
    int dxUsed;
  } cases[] = {
      {"holes of 3", {{0, 5}, {10, 6}}, 3, {{0, 5}, {3, 0}, {6, 0}, {9, 0}, {10, 6}}, 3},
      {"gap 0 means 1", {{0, 5}, {3, 6}}, 0, {{0, 5}, {1, 0}, {2, 0}, {3, 6}}, 1},
      {"negative gap means 1", {{0, 5}, {2, 6}}, -4, {{0, 5}, {1, 0}, {2, 6}}, 1},
      {"a gap of exactly dx stays", {{0, 5}, {3, 6}}, 3, {{0, 5}, {3, 6}}, 3},
      {"sorted first", {{10, 6}, {0, 5}}, 5, {{0, 5}, {5, 0}, {10, 6}}, 5},
      {"equal channels need nothing", {{4, 1}, {4, 2}}, 1, {{4, 2}, {4, 1}}, 1},
      {"one point", {{4, 1}}, 1, {{4, 1}}, 1},
      {"none", {}, 1, {}, 1},
      // 16-bit sums would wrap at the top and keep inserting below the last point.
      {"whole range", {{-32768, 1}, {32767, 2}}, 32767,
       {{-32768, 1}, {-1, 0}, {32766, 0}, {32767, 2}}, 32767},
      {"near the top", {{32760, 1}, {32767, 2}}, 5, {{32760, 1}, {32765, 0}, {32767, 2}}, 5},
  };
  for (const Case& c : cases) {
    SpectrumData s = Make(c.before);
    const UniformResult r = UniformPoints(s, static_cast<int16_t>(c.dx));
    EXPECT_EQ(PointsOf(s), c.after) << c.name;
    EXPECT_EQ(r.dx, c.dxUsed) << c.name;
    EXPECT_EQ(r.lost, 0) << c.name;
  }
}

// The points lost are the fillers less the free places. A hole from channel 1 to 9 needs nine
// fillers, and with no place free nine points go; channels 1 to 3 need three, and with one place
// free two go. Either way the spectrum ends full with the channels in a row.
TEST(Uniform, FullSpectrumLosesItsHighestPoints) {
  struct Case {
    const char* name;
    int below;  // points before the hole: channels 0..below-1
    int from;   // the rest start here, one channel apart, up to the full count
    int count;
    int lost;
  } cases[] = {
      {"full: every filler pushes one off", 1, 10, MaxPoints, 9},
      {"room for one of three", 1, 4, MaxPoints - 1, 2},
      {"room for all", 1, 3, MaxPoints - 2, 0},
  };
  for (const Case& c : cases) {
    Points points;
    for (int x = 0; x < c.below; ++x) points.emplace_back(x, 1000 + x);
    // The count is 1000 plus the channel, so a point that moved up without its count, or a filler
    // in the wrong place, shows below.
    for (int x = c.from; static_cast<int>(points.size()) < c.count; ++x) points.emplace_back(x, 1000 + x);
    SpectrumData s = Make(points);
    const UniformResult r = UniformPoints(s, 1);
    EXPECT_EQ(r.lost, c.lost) << c.name;
    ASSERT_EQ(s.PointCount, MaxPoints) << c.name;
    // Channels 0..419 in a row: the fillers (count 0) in the hole, the rest as they were.
    for (int i = 1; i <= MaxPoints; ++i) {
      ASSERT_EQ(s.XData[i], i - 1) << c.name;
      const bool filler = i - 1 >= c.below && i - 1 < c.from;
      ASSERT_EQ(s.YData[i], filler ? 0 : 1000 + i - 1) << c.name;
    }
  }
}

// --- Joint ---

TEST(Joint, OnePointPerChannelWithTheSum) {
  // joined is the number of points that disappeared and clipped the number of channels whose total
  // did not fit: three points on channel 2 leave one point and joined 2, and 30000 + 30000 leaves
  // 32767 and clipped 1.
  struct Case {
    const char* name;
    Points before, after;
    int joined, clipped;
  } cases[] = {
      {"a run of three", {{2, 1}, {2, 2}, {2, 3}, {5, 4}}, {{2, 6}, {5, 4}}, 2, 0},
      {"repeats apart", {{5, 1}, {2, 2}, {5, 3}, {2, 4}, {9, 0}}, {{2, 6}, {5, 4}, {9, 0}}, 2, 0},
      {"no repeats", {{1, 1}, {3, 3}}, {{1, 1}, {3, 3}}, 0, 0},
      {"one point", {{1, 1}}, {{1, 1}}, 0, 0},
      {"none", {}, {}, 0, 0},
      {"sum too large", {{1, 30000}, {1, 30000}}, {{1, 32767}}, 1, 1},
      {"sum too small", {{1, -30000}, {1, -30000}, {2, 1}}, {{1, -32768}, {2, 1}}, 1, 1},
      // The sort puts 32767 first; a sum clipped at every step would end at 32762.
      {"total fits", {{1, -5}, {1, 1}, {1, 32767}}, {{1, 32763}}, 2, 0},
  };
  for (const Case& c : cases) {
    SpectrumData s = Make(c.before);
    const JoinResult r = JoinPoints(s);
    EXPECT_EQ(PointsOf(s), c.after) << c.name;
    EXPECT_EQ(r.joined, c.joined) << c.name;
    EXPECT_EQ(r.clipped, c.clipped) << c.name;
    EXPECT_TRUE(ClearAboveCount(s)) << c.name;
  }
}

// --- Select ---

TEST(SelectPoints, KeepsTheIndicesWithinTheSpectrumMovedToTheFront) {
  const Points five{{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}};
  const struct {
    int first, last;
    Points kept;
  } cases[] = {
      {2, 4, {{11, 2}, {12, 3}, {13, 4}}},
      {1, 5, five},
      {-3, 1, {{10, 1}}},           // indices below 1 are brought to 1
      {4, 99, {{13, 4}, {14, 5}}},  // and past the count to the count
      {3, 3, {{12, 3}}},
      {4, 2, {}},                   // last before first: no point
      {6, 9, {}},
  };
  for (const auto& t : cases) {
    SpectrumData s = Make(five);
    // A first index past the count must not be brought down to it: with five points, 6 to 9 keeps
    // nothing, where a first index lowered to 5 would keep the last point.
    SelectPoints(s, t.first, t.last);
    EXPECT_EQ(PointsOf(s), t.kept) << t.first << ".." << t.last;
    EXPECT_TRUE(ClearAboveCount(s)) << t.first << ".." << t.last;
  }
}

// --- Amplify ---

TEST(Amplify, ScalesAndKeepsChannelsIncreasing) {
  // A factor below the number of points over the span of channels is raised to that value.
  // Channels 10 to 16 with four points give 4/6, so 0.5 becomes 1/1.5 and 10, 12, 14, 16 go to 7,
  // 8, 9, 11. Rounding can still put two points on one channel; the later one then moves up: 0, 1,
  // 1, 2 with factor 2 gives 0, 2, 2, 4 and ends as 0, 2, 3, 4.
  struct Case {
    const char* name;
    Points before;
    double factor;
    std::vector<int> after;
    double used;
  } cases[] = {
      {"halves round away from zero", {{3, 0}, {5, 0}, {7, 0}, {9, 0}}, 1.5, {5, 8, 11, 14}, 1.5},
      {"too small a factor", {{10, 0}, {12, 0}, {14, 0}, {16, 0}}, 0.5, {7, 8, 9, 11}, 1 / 1.5},
      {"collisions move up", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 1, {0, 2, 3, 4}, 2},
      {"shrinking that keeps spacing", {{0, 0}, {100, 0}, {200, 0}}, 0.5, {0, 50, 100}, 0.5},
      {"negative channels", {{-3, 0}, {-1, 0}}, 1.5, {-5, -2}, 1.5},
      {"negative factor", {{0, 0}, {10, 0}}, -1, {0, 2}, 0.2},
      {"sorted first", {{9, 0}, {3, 0}, {7, 0}, {5, 0}}, 1.5, {5, 8, 11, 14}, 1.5},
      // The span is 65535 channels, so the mean spacing is far above 1.
      {"whole range", {{32767, 0}, {-32768, 0}}, 1, {-32768, 32767}, 1},
      {"empty", {}, 0.25, {}, 1},
  };
  for (const Case& c : cases) {
    SpectrumData s = Make(c.before);
    const AmplifyResult r = AmplifyPoints(s, c.factor);
    std::vector<int> channels;
    for (const auto& [x, y] : PointsOf(s)) channels.push_back(x);
    EXPECT_EQ(channels, c.after) << c.name;
    EXPECT_TRUE(r.applied) << c.name;
    EXPECT_DOUBLE_EQ(r.factor, c.used) << c.name;
    EXPECT_EQ(r.clipped, 0) << c.name;
  }
}

// The three points are sorted before they are scaled, each with its count; 20000 × 2 = 40000 does
// not fit and ends at 32767.
TEST(Amplify, CountsStayWithTheirChannelsAndTopChannelsClip) {
  SpectrumData s = Make({{20000, 7}, {0, 5}, {10000, 6}});
  const AmplifyResult r = AmplifyPoints(s, 2);
  EXPECT_EQ(PointsOf(s), (Points{{0, 5}, {20000, 6}, {32767, 7}}));
  EXPECT_EQ(r.clipped, 1);
}

}  // namespace
