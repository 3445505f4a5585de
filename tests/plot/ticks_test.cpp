/*
 * Checks how axes get their ends, tick positions and labels, mostly through tables of inputs and
 * expected results. On a linear axis the step is chosen first, the span is then rounded out to it,
 * and the ticks are laid at its multiples. On a logarithmic axis the span is rounded to 1-2-5
 * numbers or to decades, and the number of intervals that fit decides which ticks get labels.
 */
#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An input and the number it should be rounded to, shared by the step and the bounds tests.
struct StepCase {
  double raw, step;
};

// A number already in the series stays, but the least excess moves on to the next: 2 would stay 2,
// while 2.0001 gives 5. 99999 crosses into the next decade.
TEST(NiceStep, IsTheSmallestOneTwoFiveStepNotBelowTheRawOne) {
  const StepCase cases[] = {{1, 1},        {0.3, 0.5},     {3, 5},        {7, 10},       {1.5, 2},
                            {20, 20},      {0.011, 0.02},  {2.0001, 5},   {5, 5},        {1234, 2000},
                            {1638.4, 2000}, {0.00042, 0.0005}, {99999, 100000}};
  for (const StepCase& c : cases) EXPECT_DOUBLE_EQ(NiceStep(c.raw), c.step) << c.raw;
}

TEST(LinearTicks, CoverTheRoundedSpanWithLabelsOfTheStepsDecimals) {
  struct Case {
    double lo, hi;
    int intervals;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // 1000 / 10 = 100 a step.
      {0, 1000, 10, {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
      // 16384 / 8 = 2048 gives 5000; rounded out to 0..20000.
      {0, 16384, 8, {"0", "5000", "10000", "15000", "20000"}},
      // 20 / 10 = 2 a step; -3..17 rounded out to -4..18.
      {-3, 17, 10, {"-4", "-2", "0", "2", "4", "6", "8", "10", "12", "14", "16", "18"}},
      // 1 / 5 = 0.2: one decimal each, 0 too.
      {0, 1, 5, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      // 0.1 / 4 = 0.025 gives 0.05: two decimals.
      {-0.05, 0.05, 4, {"-0.05", "0.00", "0.05"}},
  };
  for (const Case& c : cases) {
    // The same step has to go to the rounding and to the ticks, or the ends of the span would not
    // fall on ticks.
    const double step = LinearStep(c.lo, c.hi, c.intervals);
    const AxisSpan span = RoundOutward(c.lo, c.hi, step);
    std::vector<std::string> labels;
    for (const Tick& t : LinearTicks(span.lo, span.hi, step)) labels.push_back(t.label);
    EXPECT_EQ(labels, c.labels) << c.lo << ".." << c.hi;
  }
}

TEST(LinearTicks, InsideAnUnroundedSpanOnlyTheMultiplesWithinIt) {
  std::vector<double> values;
  // The first multiple of 10 from -0.5 up is 0, the last up to 99.5 is 90; neither end gets a tick
  // of its own.
  for (const Tick& t : LinearTicks(-0.5, 99.5, 10)) values.push_back(t.value);
  EXPECT_EQ(values, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST(NiceBounds, AreTheNearestOneTwoFiveNumbers) {
  const StepCase below[] = {{1, 1}, {3, 2}, {0.07, 0.05}, {999, 500}, {1000, 1000}, {19.9, 10}};
  // Rounds down, so 999 drops to 500 although 1000 is nearer; NiceAbove rounds up, so 5.1 goes to
  // 10.
  for (const StepCase& c : below) EXPECT_DOUBLE_EQ(NiceBelow(c.raw), c.step) << c.raw;
  const StepCase above[] = {{3, 5}, {5, 5}, {5.1, 10}, {0.011, 0.02}, {1100, 2000}};
  for (const StepCase& c : above) EXPECT_DOUBLE_EQ(NiceAbove(c.raw), c.step) << c.raw;
}

TEST(LogSpan, EndsAtOneTwoFiveNumbersUpToThreeDecadesElseAtDecades) {
  struct Case {
    double lo, hi, end0, end1;
  };
  const Case cases[] = {
      {1, 1000, 1, 1000},      // exactly three decades
      {3, 40, 2, 50},          // 2 .. 50
      {0.5, 1100, 0.1, 1e4},   // 0.5 .. 2000 would be 3.6 decades
      {10, 10, 10, 20},        // one value: a span all the same
  };
  for (const Case& c : cases) {
    // For 3 .. 40 the ends 2 and 50 are 1.4 decades apart and stay. A single value of 10 would
    // give equal ends, so the upper one moves on to 20.
    const AxisSpan s = LogSpan(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(s.lo, c.end0) << c.lo << ".." << c.hi;
    EXPECT_DOUBLE_EQ(s.hi, c.end1) << c.lo << ".." << c.hi;
  }
}

struct LogCase {
  double lo, hi;
  int intervals;
  std::vector<std::string> majors;
  int minors;
};

TEST(LogTicks, OneTwoFiveOnShortAxesDecadesOnLongOnes) {
  const LogCase cases[] = {
      {2, 50, 10, {"2", "5", "10", "20", "50"}, 0},
      // Five decades: each labelled, 2..9 between them (8 a decade).
      {0.1, 1e4, 10, {"0.1", "1", "10", "100", "1000", "10000"}, 40},
      // Twelve decades on five intervals: 12 / 5 = 2.4 gives every fifth, no minors.
      {1, 1e12, 5, {"1", "100000", "10\u00b9\u2070"}, 0},
      // 1-2-5 would give 10 ticks where 4 intervals fit: decades instead.
      {1, 1000, 4, {"1", "10", "100", "1000"}, 24},
  };
  // Majors are compared by their labels and minors only by number: 1 .. 1000 has three decades
  // with 8 minors each, 24 in all.
  for (const LogCase& c : cases) {
    std::vector<std::string> majors;
    int minors = 0;
    for (const Tick& t : LogTicks(c.lo, c.hi, c.intervals)) {
      if (t.major) {
        majors.push_back(t.label);
      } else {
        ++minors;
        // A minor tick carries no text.
        EXPECT_TRUE(t.label.empty());
      }
    }
    EXPECT_EQ(majors, c.majors) << c.lo << ".." << c.hi;
    EXPECT_EQ(minors, c.minors) << c.lo << ".." << c.hi;
  }
}

TEST(LogLabel, PlainFromAThousandthToTenThousandsElseAPowerOfTen) {
  // An exact power drops the factor, so 1e6 is a bare power of ten while 2e7 keeps its 2. The
  // plain form is still expected at 500000 and at 0.001, the power form from 1e6 up and at 1e-4.
  // The escapes are superscript digits, the superscript minus and the times sign.
  const std::pair<double, const char*> cases[] = {
      {0.001, "0.001"}, {0.02, "0.02"}, {0.5, "0.5"}, {1, "1"}, {200, "200"}, {500000, "500000"},
      {1e6, "10\u2076"}, {2e7, "2\u00d710\u2077"}, {1e-4, "10\u207b\u2074"}, {5e-5, "5\u00d710\u207b\u2075"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(LogLabel(value), text) << value;
}

}  // namespace
