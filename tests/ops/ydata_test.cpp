#include "ops/ydata.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "ops/ops_fixture.h"
#include "ops/xdata.h"
#include "platform/headless.h"

namespace {

using namespace ops_test;

std::vector<int> CountsOf(const SpectrumData& s) {
  std::vector<int> out;
  for (int i = 1; i <= s.PointCount; ++i) out.push_back(s.YData[i]);
  return out;
}

SpectrumData FromCounts(const std::vector<int>& counts) {
  Points points;
  for (size_t i = 0; i < counts.size(); ++i) points.emplace_back(static_cast<int>(i), counts[i]);
  return Make(points);
}

std::string FileOf(const Points& points) {
  std::string text = "MOLVIRA\r\n";
  for (const auto& [x, y] : points) text += std::to_string(x) + " " + std::to_string(y) + "\r\n";
  return text;
}

// Runs item on spectrum with keys, up to its end or to the first key the keys lack.
void RunItem(Session& s, const Points& spectrum, int item, const std::string& keys) {
  s.Configure();
  s.p.Spectrum = Make(spectrum);
  s.Keys(keys);
  try {
    YDataOperation(s.p, static_cast<int16_t>(item));
  } catch (const ScriptExhausted&) {
  }
}

void UseConstant(Program& p, double a) {
  p.Model.FunctionSelection = std::string("2").append(SelectionSize - 1, ' ');
  p.Model.SelectionLength = 1;
  p.Model.ParameterTable[1] = a;
}

// --- The merge of Add and Subtraction ---

TEST(Merge, EverySavedPointFindsItsChannelOrIsAppended) {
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
    SortPoints(s, 1, s.PointCount);
    EXPECT_EQ(r.lost, c.lost) << c.name;
    ASSERT_EQ(s.PointCount, MaxPoints) << c.name;
    for (int i = 1; i <= MaxPoints; ++i) ASSERT_EQ(s.XData[i], i - 1) << c.name;
  }
}

// --- Add a spectrum and Subtraction ---

TEST(AddSpectrum, AddsOrSubtractsTheFileAndSortsKeepingTheName) {
  struct Case {
    int item;
    Points after;
    const char* line;
    int64_t ms;  // the pause before the merge and the one at the end
  } cases[] = {
      {1, {{1, 10}, {2, 25}, {3, 7}}, " Addiction ...", 150},
      {2, {{1, 10}, {2, 15}, {3, -7}}, " Subtraction...", 140},
  };
  for (const Case& c : cases) {
    Session s;
    WriteFile("data/B.VLM", FileOf({{2, 5}, {3, 7}}));
    const int64_t start = s.con.MonotonicMicros();
    RunItem(s, {{2, 20}, {1, 10}}, c.item, "b.vlm{Enter}");
    EXPECT_EQ(PointsOf(s.p.Spectrum), c.after) << c.item;
    EXPECT_EQ(PointsOf(s.p.SavedSpectrum), (Points{{2, 20}, {1, 10}})) << c.item;
    EXPECT_EQ(s.p.CurrentName, "NONAME.VLM");
    EXPECT_TRUE(ShownAt(s, 0, 9, 14, c.line)) << c.item;
    EXPECT_TRUE(ShownAt(s, 1, 9, 14, " Sorting ... ")) << c.item;
    EXPECT_EQ(s.backend.pauses.size(), 2u) << c.item;
    EXPECT_EQ(s.con.MonotonicMicros() - start, c.ms * 1000) << c.item;
    EXPECT_TRUE(s.con.Tones().empty()) << c.item;
    EXPECT_EQ(s.Row(9), std::string(80, ' ')) << c.item;
  }
}

TEST(AddSpectrum, FilePanelShowsBeforeTheName) {
  Session s;
  WriteFile("data/B.VLM", FileOf({{1, 1}}));
  RunItem(s, {}, 1, "b");
  EXPECT_EQ(s.Text(1, 11, 14), "Current path :");  // the Load frame covers the rest
  EXPECT_EQ(s.Text(1, 13, 5), "B.VLM");
  EXPECT_EQ(s.Text(15, 9, 11), " File ? : b");
}

TEST(AddSpectrum, FailedLoadOnlySorts) {
  for (int item : {1, 2}) {
    Session s;
    RunItem(s, {{2, 20}, {1, 10}}, item, "none.vlm{Enter}");
    EXPECT_EQ(PointsOf(s.p.Spectrum), (Points{{1, 10}, {2, 20}})) << item;
    ASSERT_EQ(s.con.Tones().size(), 1u);
    EXPECT_EQ(s.con.Tones()[0].hz, 300);  // Load's own message
    EXPECT_TRUE(ShownAt(s, 1, 1, 1, " Sorting ... ")) << item;
  }
}

TEST(AddSpectrum, LostAndClippedPointsAreReportedUnderSorting) {
  Session s;
  Points former;
  for (int x = 0; x < MaxPoints; ++x) former.emplace_back(x, 30000);
  WriteFile("data/B.VLM", FileOf({{0, 10000}, {1000, 1}, {1001, 1}}));
  RunItem(s, former, 1, "b.vlm{Enter}");
  EXPECT_EQ(s.p.Spectrum.PointCount, MaxPoints);
  EXPECT_EQ(s.p.Spectrum.XData[MaxPoints], MaxPoints - 1);
  EXPECT_EQ(s.p.Spectrum.YData[1], 32767);
  EXPECT_TRUE(ShownAt(s, 1, 9, 14, " Points lost at the high end : 2 "));
  EXPECT_TRUE(ShownAt(s, 2, 9, 14, " Counts cut to -32768..32767 : 1 "));
  ASSERT_EQ(s.con.Tones().size(), 2u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
  EXPECT_EQ(s.con.Tones()[1].hz, 400);
}

// --- Filter ---

TEST(Filter, SubtractsTheRoundedFunctionOverTheRange) {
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
    Session s;
    s.Configure();
    s.p.Model.FunctionSelection = std::string(c.selection) + std::string(SelectionSize - 1, ' ');
    s.p.Model.SelectionLength = 1;
    s.p.Model.ParameterTable[1] = c.a;
    s.p.Model.ParameterTable[2] = c.b;
    s.p.Spectrum = Make(c.before);
    EXPECT_EQ(FilterPoints(s.p, c.first, c.last), c.clipped) << c.name;
    EXPECT_EQ(PointsOf(s.p.Spectrum), c.after) << c.name;
  }
}

TEST(Filter, AsksTheRangeAndShowsItsLineWithoutBeep) {
  Session s;
  s.Configure();
  UseConstant(s.p, 4);
  s.p.Spectrum = Make({{1, 10}, {3, 10}, {2, 10}});
  s.Keys("2{Enter}2{Enter}");
  YDataOperation(s.p, 3);
  // Not sorted: the range is the indices AskChannelRange finds in the order as it stands,
  // from the first channel of at least 2 to the last of at most 2.
  EXPECT_EQ(PointsOf(s.p.Spectrum), (Points{{1, 10}, {3, 6}, {2, 6}}));
  EXPECT_TRUE(ShownAt(s, 0, 8, 14, " Filtered function from spectrum ... "));
  EXPECT_EQ(s.backend.pauses.size(), 1u);
  EXPECT_TRUE(s.con.Tones().empty());
  EXPECT_EQ(PointsOf(s.p.SavedSpectrum), (Points{{1, 10}, {3, 10}, {2, 10}}));
}

// --- Delete ---

TEST(Delete, RemovesEveryPointOfTheCount) {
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
    for (int i = s.PointCount + 1; i <= MaxPoints; ++i) ASSERT_EQ(s.XData[i] | s.YData[i], 0);
  }
  // The channels go with their counts, in the order they had.
  SpectrumData s = Make({{9, 0}, {3, 5}, {1, 0}, {7, 6}});
  DeletePoints(s, 0);
  EXPECT_EQ(PointsOf(s), (Points{{3, 5}, {7, 6}}));
}

TEST(Delete, ReportsTheShareDeleted) {
  struct Case {
    std::vector<int> counts;
    const char* keys;
    size_t remaining;
    const char* line;
  } cases[] = {
      {{0, 5, 0, 0}, "0{Enter}", 1, " Deleted 75 % of data"},
      {{0, 5, 0, 0}, "9{Enter}", 4, " Deleted 0 % of data"},
      // An empty or unreadable entry deletes nothing, not the points of some count.
      {{0, 5, 0, 0}, "{Enter}", 4, " Deleted 0 % of data"},
      {{0, 5, 0, 0}, "x{Enter}", 4, " Deleted 0 % of data"},
      {{-32768, -32767, 0}, "{Enter}", 3, " Deleted 0 % of data"},
      {{}, "0{Enter}", 0, "                    "},  // only the empty line
      // 23 of 40 is 57.5 %, which 1 - 17/40 in binary puts just below the half.
      {[] {
         std::vector<int> counts(23, 0);
         counts.resize(40, 5);
         return counts;
       }(),
       "0{Enter}", 17, " Deleted 58 % of data"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    s.p.Spectrum = FromCounts(c.counts);
    s.Keys(c.keys);
    YDataOperation(s.p, 4);
    EXPECT_EQ(static_cast<size_t>(s.p.Spectrum.PointCount), c.remaining) << c.keys;
    EXPECT_TRUE(ShownAt(s, 0, 11, 10, " Y-value of data to delete ?  : "));
    EXPECT_TRUE(ShownAt(s, 0, 12, 10, c.line)) << c.keys;
    ASSERT_EQ(s.con.Tones().size(), 1u);
    EXPECT_EQ(s.con.Tones()[0].hz, 500);
  }
}

// --- Normalize ---

TEST(Normalize, ScalesToTheRequestedTotalCarryingSmallCounts) {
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

TEST(Normalize, AsksTheTotalOnALine) {
  struct Case {
    const char* keys;
    std::vector<int> after;
    const char* line;
    size_t tones;
  } cases[] = {
      {"20{Enter}", {5, 15}, " Operation completed ...", 0},
      {" 20 {Enter}", {5, 15}, " Operation completed ...", 0},
      {"2.5{Enter}", {10, 30}, " Not a whole number : spectrum unchanged", 1},
      {"{Enter}", {10, 30}, " Not a whole number : spectrum unchanged", 1},
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    s.p.Spectrum = FromCounts({10, 30});
    s.Keys(c.keys);
    YDataOperation(s.p, 5);
    EXPECT_EQ(CountsOf(s.p.Spectrum), c.after) << c.keys;
    EXPECT_TRUE(ShownAt(s, 0, 10, 10, " The spectrum has 40 events. ")) << c.keys;
    EXPECT_TRUE(ShownAt(s, 0, 11, 10, " How much events do you need ? : "));
    EXPECT_TRUE(ShownAt(s, 0, 12, 10, c.line)) << c.keys;
    EXPECT_EQ(s.con.Tones().size(), c.tones) << c.keys;
  }
}

// --- The menu ---

TEST(YDataMenu, EveryItemRunsItsOperation) {
  struct Case {
    const char* keys;  // from File > Save
    Points after;
  } cases[] = {
      {"{Right}{Right}{Right}A{Enter}b.vlm{Enter}", {{1, 11}, {2, 2}}},
      {"{Right}{Right}{Right}S{Enter}b.vlm{Enter}", {{1, 1}, {2, 2}}},
      {"{Right}{Right}{Right}F{Enter}{Enter}{Enter}", {{2, -2}, {1, 2}}},
      {"{Right}{Right}{Right}D{Enter}2{Enter}", {{1, 6}}},
      {"{Right}{Right}{Right}N{Enter}16{Enter}", {{2, 4}, {1, 12}}},
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    UseConstant(s.p, 4);
    WriteFile("data/B.VLM", FileOf({{1, 5}}));
    s.p.Spectrum = Make({{2, 2}, {1, 6}});
    s.Loop(c.keys);
    EXPECT_EQ(PointsOf(s.p.Spectrum), c.after) << c.keys;
    EXPECT_EQ(s.p.Shell.CurrentMenu, 4) << c.keys;
  }
}

}  // namespace
