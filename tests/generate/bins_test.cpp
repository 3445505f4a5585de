/*
 * Checks the path from a channel range to a run that may start. BinsOf turns first channel, end
 * channel and width into a count and lower edges, CreationProblem answers with an empty text or
 * the reason these bins and this function cannot be used, and EventsFromAnswer reads the number of
 * events. The tables hold plain ints, narrowed only at the call, so the expected values are free
 * of 16-bit arithmetic.
 */
#include "generate/bins.h"

#include <gtest/gtest.h>

#include "model/model_of.h"

namespace {

// BinsOf does not clamp: zero and negative counts come back as they are, and CreationProblem is
// what turns them into "no bin".
TEST(CreationBins, CountIsTheSpanOverTheWidthRounded) {
  const struct {
    int first, end, width, count;
  } cases[] = {
      {0, 100, 10, 10},          // End itself is no bin channel: 0, 10, ..., 90
      {0, 95, 10, 10},           // 9.5 rounds up
      {0, 94, 10, 9},
      {0, 5, 10, 1},             // 0.5 rounds up
      {0, 4, 10, 0},
      {50, 10, 1, -40},          // reversed
      {-32768, 32767, 1000, 66}, // 65535 / 1000; in 16 bits the span would wrap to -1
      {32000, -32000, 10, -6400},// and this one to +1536 bins past channel 32767
  };
  for (const auto& t : cases) {
    SettingsState s;
    s.CreationFirstChannel = static_cast<int16_t>(t.first);
    s.CreationEndChannel = static_cast<int16_t>(t.end);
    const CreationBins b = BinsOf(s, static_cast<int16_t>(t.width));
    EXPECT_EQ(b.count, t.count) << t.first << ".." << t.end << " bin " << t.width;
  }
}

// Bins are numbered from 1, so bin k starts at first + (k - 1) * width: bin 4 is -7 + 3 * 5 = 8.
TEST(CreationBins, ChannelsAreTheLowerEdges) {
  SettingsState s;
  s.CreationFirstChannel = -7;
  s.CreationEndChannel = 13;
  const CreationBins b = BinsOf(s, 5);
  ASSERT_EQ(b.count, 4);
  EXPECT_EQ(b.Channel(1), -7);
  EXPECT_EQ(b.Channel(4), 8);
}

// An empty text means no problem. Widths of 0 and -3 go through BinsOf first, so it has to return
// for them too. In the last row 1e300 * 1e300 overflows a double to infinity.
TEST(CreationProblem, RangeWidthAndFunctionAreChecked) {
  const struct {
    int first, end, width;
    const char* selection;
    std::initializer_list<double> parameters;
    const char* problem;
  } cases[] = {
      {0, 100, 0, "2", {1}, " Bin dimension 0 : it must be 1 or more"},
      {0, 100, -3, "2", {1}, " Bin dimension -3 : it must be 1 or more"},
      {0, 4, 10, "2", {1}, " Chn. 0..4, bin 10 : no bin"},
      {50, 10, 1, "2", {1}, " Chn. 50..10, bin 1 : no bin"},
      {0, 421, 1, "2", {1}, " Chn. 0..421, bin 1 : 421 bins, 420 at most"},
      {-32768, 32767, 1, "2", {1}, " Chn. -32768..32767, bin 1 : 65535 bins, 420 at most"},
      {0, 420, 1, "2", {1}, ""},                                   // 420 bins fit
      {0, 100, 1, "2", {0}, " The function is not positive at any bin"},
      {0, 100, 1, "", {}, " The function is not positive at any bin"},  // no function: 0
      {0, 100, 1, "3", {-1, 0}, " The function is not positive at any bin"},  // -x, 0 at chn. 0
      {0, 100, 1, "3", {-1, 1}, ""},                               // -(x - 1): positive at chn. 0
      {0, 100, 1, "2*2", {1e300, 1e300}, " The function is not finite at chn. 0"},
  };
  for (const auto& t : cases) {
    ModelState m = ModelOf(t.selection, t.parameters);
    // A marker value: the check evaluates the function over the bins, and a maximum left behind by
    // that would replace the 42.
    m.FunctionMaximum = 42.0;
    const CreationBins b = BinsOf(RangeOf(t.first, t.end), static_cast<int16_t>(t.width));
    EXPECT_EQ(CreationProblem(m, b), t.problem) << t.first << ".." << t.end << " bin " << t.width << " f " << t.selection;
    EXPECT_EQ(m.FunctionMaximum, 42.0) << "the look ahead keeps the maximum";
  }
}

TEST(CreationProblem, AUserFunctionLeavesTheMaximumAsItWas) {
  ModelState m = ModelOf("U04", {2.0});
  m.FunctionMaximum = 42.0;
  EXPECT_EQ(CreationProblem(m, BinsOf(RangeOf(0, 100), 1)), "");
  EXPECT_EQ(m.FunctionMaximum, 42.0);
}

// The limit itself is accepted, and the text must be a number as a whole: 12abc gives 100, not 12.
TEST(EventsFromAnswer, OutOfRangeAndUnreadableAnswersGiveOneHundred) {
  const struct {
    const char* answer;
    int32_t limit, events;
  } cases[] = {
      {"1", 60000, 1},
      {"60000", 60000, 60000},
      {"250  ", 60000, 250},  // blanks after the number
      {"0", 60000, 100},
      {"-5", 60000, 100},
      {"60001", 60000, 100},
      {"99999999999", 60000, 100},  // past 32 bits
      {"12abc", 60000, 100},
      {"", 60000, 100},
      {"50000", 50000, 50000},  // the series' limit
      {"50001", 50000, 100},
  };
  for (const auto& t : cases) EXPECT_EQ(EventsFromAnswer(t.answer, t.limit), t.events) << t.answer;
}

}  // namespace
