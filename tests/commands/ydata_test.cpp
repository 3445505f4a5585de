/*
 * Runs the commands that change a spectrum's counts and checks the points, the lines shown, the
 * pauses and the tones. Most tests pass an item number to YDataOperation, either through RunItem
 * or after preparing the session themselves; the last one reaches the same items through the
 * menus. Adding and subtracting read a second spectrum from a file that the test writes into data
 * first, and filtering needs a function chosen in the model beforehand. The index given to ShownAt
 * picks one of the screens held during the run, so it also checks the order in which messages
 * appear.
 */
#include "commands/ydata.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "commands/ops_fixture.h"
#include "ops/xdata.h"
#include "platform/headless.h"

namespace {

using namespace ops_test;

// Builds the text of a spectrum file: the header, then one "X Y" line for each point in the order
// given, with CR LF ends. Neither order nor range is checked, so a test can write any points it
// needs.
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

// Makes function 2 the whole selection, padded with blanks to SelectionSize, and puts a in entry 1
// of the parameter table. The filter then takes a from each count in its range: with a = 4, a
// count of 10 becomes 6.
void UseConstant(Program& p, double a) {
  p.Model.FunctionSelection = std::string("2").append(SelectionSize - 1, ' ');
  p.Model.SelectionLength = 1;
  p.Model.ParameterTable[1] = a;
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
    // The difference is compared to the microsecond, which works only with a clock moved by the
    // pauses alone and not by the time the test really takes.
    const int64_t start = s.con.MonotonicMicros();
    RunItem(s, {{2, 20}, {1, 10}}, c.item, "b.vlm{Enter}");
    // Channel 2 is in both spectra, so it becomes 20 + 5 or 20 - 5. Channel 3 is only in the file
    // and enters with 7, or with -7 when subtracting. SavedSpectrum keeps the points from before
    // the merge, still unsorted.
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

// The script ends after "b" without {Enter}, so the name question is still open and nothing has
// been loaded when the screen is read.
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
    // The failed load's message takes screen 0, which puts the sorting line on screen 1. Both
    // items give the same points, since there is nothing to add or subtract.
    EXPECT_TRUE(ShownAt(s, 1, 1, 1, " Sorting ... ")) << item;
  }
}

// The spectrum already fills the table with channels 0 to 419, so the new channels 1000 and 1001
// find no room and are dropped. On channel 0, 30000 + 10000 passes the limit and is cut to 32767.
// Each loss has its own screen and its own 400 Hz tone.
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

TEST(Filter, AsksTheRangeAndShowsItsLineWithoutBeep) {
  Session s;
  s.Configure();
  // The model is set between Configure and the run, a place RunItem does not offer, so its steps
  // are written out here.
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
         // 23 zeros, then resize adds 17 fives to reach 40 points.
         std::vector<int> counts(23, 0);
         counts.resize(40, 5);
         return counts;
       }(),
       "0{Enter}", 17, " Deleted 58 % of data"},
  };
  // Only counts equal to the typed value go: 0 removes three of the four points, which is 75 %,
  // and 9 matches none. Each case ends with the one 500 Hz tone, even when nothing was deleted or
  // the spectrum is empty.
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
  // The counts add up to 40, so asking for 20 halves each of them to 5 and 15. Blanks around the
  // number are accepted. An entry that is not a whole number leaves the counts alone and is the
  // only case with a tone.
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
  // Each case starts from channel 2 with count 2 and channel 1 with count 6. Adding the file's 5
  // gives 11 on channel 1, subtracting it gives 1. Empty answers filter the whole range, so 2 - 4
  // and 6 - 4 leave -2 and 2. Normalizing the total of 8 to 16 doubles both counts. Filter and
  // normalize keep the unsorted order.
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
