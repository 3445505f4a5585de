#include "commands/create.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "commands/frame_pacer.h"
#include "creation.h"
#include "generate/montecarlo.h"
#include "generate/bins.h"
#include "generate/regular.h"
#include "harness.h"

namespace {

// The interactive popup (10, 14, 60, 3): window rows 14..17.
constexpr int kPopupTop = 14;

// The fourth row of a run: the label, then the count from column 27 on.
std::string CountRow(const std::string& digits) { return " Events simulated : " + std::string(6, ' ') + digits; }

int PointSum(const SpectrumData& s) {
  int total = 0;
  for (int k = 1; k <= s.PointCount; ++k) total += s.YData[k];
  return total;
}

// The interactive form from Create > Montecarlo: First 0, End 100, bin 10, 1000 events.
TEST(Montecarlo, InteractiveRunOnTenBins) {
  Creator c;
  c.Function("2", {5.0});
  c.Keys("Y1000{Enter}");
  ASSERT_TRUE(MontecarloSpectrum(c.p, 0, 10));
  const SpectrumData& s = c.p.Spectrum;
  ASSERT_EQ(s.PointCount, 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(s.XData[k], 10 * (k - 1));
  EXPECT_EQ(PointSum(s), 1000);
  for (int k = 11; k <= MaxPoints; ++k) ASSERT_TRUE(s.XData[k] == 0 && s.YData[k] == 0) << k;
  EXPECT_EQ(c.p.Model.FunctionMaximum, 5.0);

  // The warning, then the three closing tones.
  const auto& tones = c.con.Tones();
  ASSERT_EQ(tones.size(), 4u);
  const int want[][2] = {{400, 30}, {300, 50}, {400, 50}, {300, 100}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tones[i].hz, want[i][0]);
    EXPECT_EQ(tones[i].ms, want[i][1]);
  }
  // The popup while the first closing tone sounds: two lines of the run scrolled the
  // question up; the count stands at column 27 and ends at events - 1.
  const size_t f = c.backend.frames.size() - 3;
  EXPECT_EQ(c.FrameRow(f, kPopupTop, 1), " How many events ? : 1000");
  EXPECT_EQ(c.FrameRow(f, kPopupTop, 2), " Simulation of 1000 events from chn. 0 to chn.100");
  EXPECT_EQ(c.FrameRow(f, kPopupTop, 3), " with bin of 10.");
  EXPECT_EQ(c.FrameRow(f, kPopupTop, 4), CountRow("999"));
  // Closed at the end.
  EXPECT_EQ(c.con.WindowTop(), 1);
  EXPECT_EQ(c.con.At(10, 14).attr, 0x0B);
}

TEST(Montecarlo, TheAnswerSetsTheEvents) {
  const struct {
    const char* answer;
    int events;
  } cases[] = {{"0", 100}, {"-5", 100}, {"60001", 100}, {"abc", 100}, {"", 100}, {"60000", 60000}, {"37", 37}};
  for (const auto& t : cases) {
    Creator c;
    c.Function("2", {1.0});
    c.Keys(std::string("Y") + t.answer + "{Enter}");
    ASSERT_TRUE(MontecarloSpectrum(c.p, 0, 1)) << t.answer;
    EXPECT_EQ(PointSum(c.p.Spectrum), t.events) << t.answer;
  }
}

TEST(Montecarlo, AnyKeyButYLeavesTheSpectrum) {
  for (const char* key : {"N", "{Esc}", "{Enter}", "y"}) {
    Creator c;
    c.Function("2", {1.0});
    c.p.Spectrum = FullSpectrum();
    c.Keys(key);
    c.Keys("10{Enter}");
    const bool made = MontecarloSpectrum(c.p, 0, 1);
    if (std::string(key) == "y") {  // the answer is upper-cased
      EXPECT_TRUE(made);
      EXPECT_EQ(PointSum(c.p.Spectrum), 10);
      continue;
    }
    EXPECT_FALSE(made) << key;
    EXPECT_TRUE(SameSpectrum(c.p.Spectrum, FullSpectrum())) << key;
    EXPECT_EQ(c.con.Tones().size(), 1u) << key;  // the warning's tone only
  }
}

// The series' form: no warning, no question, no popup; the lines go to the caller's window,
// whose fourth row takes the progress count.
TEST(Montecarlo, SeriesFormWritesIntoTheCallersWindow) {
  Creator c;
  c.Function("2", {1.0});
  c.SeriesWindow(10);
  ASSERT_TRUE(MontecarloSpectrum(c.p, 500, 10));
  EXPECT_EQ(PointSum(c.p.Spectrum), 500);
  EXPECT_EQ(c.WindowRow(1, 1), " 1 FILE ON 1 TO GENERATE");
  EXPECT_EQ(c.WindowRow(1, 2), " Simulation of 500 events from chn. 0 to chn.100");
  EXPECT_EQ(c.WindowRow(1, 3), " with bin of 10.");
  EXPECT_EQ(c.WindowRow(1, 4), CountRow("499"));
  EXPECT_EQ(c.con.WindowTop(), 1);  // still the caller's window
  EXPECT_EQ(c.con.WindowBottom(), 10);
  EXPECT_EQ(c.con.Tones().size(), 3u);  // the closing tones only
}

TEST(Montecarlo, TrailingEmptyBinsAreCutEmptyOnesBelowStay) {
  // 50 - x: positive below channel 50, 0 at 50, negative above.
  Creator c;
  c.Function("3", {-1.0, 50.0});
  c.p.Spectrum = FullSpectrum();
  ASSERT_TRUE(MontecarloSpectrum(c.p, 20000, 1));
  const SpectrumData& s = c.p.Spectrum;
  EXPECT_LE(s.PointCount, 50);
  EXPECT_GE(s.PointCount, 45);  // channel 49 has a chance of 1/50 per trial's bin
  EXPECT_EQ(PointSum(s), 20000);
  EXPECT_NE(s.YData[s.PointCount], 0);
  // Every bin keeps its channel; the entries past the bins are (0, 0).
  for (int k = 1; k <= 100; ++k) EXPECT_EQ(s.XData[k], k - 1);
  for (int k = s.PointCount + 1; k <= 100; ++k) ASSERT_EQ(s.YData[k], 0) << k;
  for (int k = 101; k <= MaxPoints; ++k) ASSERT_TRUE(s.XData[k] == 0 && s.YData[k] == 0) << k;

  // Bins without a chance below the last filled one stay as points with 0 counts.
  Creator d;
  d.Function("3", {1.0, 20.0});  // x - 20 over the channels 10, 15, ..., 35
  d.Range(10, 40, 1);
  ASSERT_TRUE(MontecarloSpectrum(d.p, 3000, 5));
  ASSERT_EQ(d.p.Spectrum.PointCount, 6);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(d.p.Spectrum.YData[k], 0);
  EXPECT_EQ(d.p.Spectrum.XData[3], 20);
}

// Chi-square goodness of fit of the counts against the exact acceptance chances. A trial
// picks bin i with chance 1/nb and accepts it with chance t_i / (grain + 1), t_i being the
// number of acceptance numbers r / grain below p_i; so an accepted event lies in bin i with
// chance t_i / sum t. The expected t_i are worked out below from the function by hand, and
// the fit is judged at the 0.1 % level (critical values of the chi-square distribution).
double Critical(int degrees) {
  const double table[] = {0, 10.828, 13.816, 16.266, 18.467, 20.515};
  return table[degrees];
}

// r / grain < num / den for r = 0..grain, counted in integers.
uint32_t Below(int64_t num, int64_t den, int64_t grain) {
  uint32_t n = 0;
  for (int64_t r = 0; r <= grain; ++r)
    if (r * den < num * grain) ++n;
  return n;
}

TEST(Montecarlo, CountsFollowTheAcceptanceChances) {
  // The Lorentzian user function 1 at A = 0.1, B = 2; every trial divides by 1.0.
  auto lorentz = [](double x) { return 1.0 / (std::numbers::pi * 0.1) / (1.0 + ((x - 2) / 0.1) * ((x - 2) / 0.1)); };
  auto below = [](double v) {
    uint32_t n = 0;
    for (int r = 0; r <= 1000; ++r)
      if (r / 1000.0 < v) ++n;
    return n;
  };
  const struct {
    const char* what;
    const char* selection;
    std::vector<double> parameters;
    int first, end, bin, quality;
    std::vector<uint32_t> expected;  // t_i per bin
    double maximum;                  // FunctionMaximum afterwards
  } cases[] = {
      // x - 20 at 10, 15, ..., 35: -10, -5, 0, 5, 10, 15; p = 1/3, 2/3, 1 for the last three.
      {"linear, quality 1", "3", {1, 20}, 10, 40, 5, 1, {0, 0, 0, Below(1, 3, 1000), Below(2, 3, 1000), 1000}, 15},
      // 1 + 2499 x at 0 and 1: p = 1/2500 and 1. In steps of 1/10000 four values are below
      // 1/2500; in steps of 1/1000 only u = 0 is.
      {"two bins, quality 3", "2+3", {1, 2499, 0}, 0, 2, 1, 3, {Below(1, 2500, 10000), 10000}, 2500},
      {"two bins, quality 1", "2+3", {1, 2499, 0}, 0, 2, 1, 1, {Below(1, 2500, 1000), 1000}, 2500},
      {"quality 0 acts as 1", "2+3", {1, 2499, 0}, 0, 2, 1, 0, {1, 1000}, 2500},
      // The peak of 3.18 at channel 2 is above the divisor 1.0, so every u accepts there.
      {"user function 1", "U01", {0.1, 2}, 0, 3, 1, 1, {below(lorentz(0)), below(lorentz(1)), 1001}, 1.0},
  };
  constexpr int kRuns = 20;
  constexpr int kEvents = 5000;
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    const size_t nb = t.expected.size();
    std::vector<int64_t> observed(nb, 0);
    for (int run = 0; run < kRuns; ++run) {
      Creator c;
      c.p.Settings.DelayUnit = 0;
      c.Function(t.selection, {});
      for (size_t k = 0; k < t.parameters.size(); ++k) c.p.Model.ParameterTable[k + 1] = t.parameters[k];
      c.Range(t.first, t.end, t.quality);
      c.p.Rng.FixBaseSeed(1000 + static_cast<uint64_t>(run));
      ASSERT_TRUE(MontecarloSpectrum(c.p, kEvents, static_cast<int16_t>(t.bin)));
      const SpectrumData& s = c.p.Spectrum;
      int total = 0;
      for (size_t k = 0; k < nb; ++k) {
        observed[k] += s.YData[k + 1];
        total += s.YData[k + 1];
      }
      ASSERT_EQ(total, kEvents) << "run " << run;
      ASSERT_EQ(s.PointCount, static_cast<int>(nb));
      EXPECT_DOUBLE_EQ(c.p.Model.FunctionMaximum, t.maximum);
    }
    double sum = 0;
    for (uint32_t e : t.expected) sum += e;
    const double n = static_cast<double>(kRuns) * kEvents;
    double chi2 = 0;
    int cells = 0;
    for (size_t k = 0; k < nb; ++k) {
      if (t.expected[k] == 0) {
        EXPECT_EQ(observed[k], 0) << "bin " << k + 1 << " has no chance";
        continue;
      }
      const double e = n * t.expected[k] / sum;
      chi2 += (observed[k] - e) * (observed[k] - e) / e;
      ++cells;
    }
    EXPECT_LT(chi2, Critical(cells - 1)) << "chi-square with " << cells - 1 << " degrees of freedom";
  }
}

// The trials written out one by one, on a generator seeded as the command seeds its own:
// draw the bin and u (quality times each above quality 1), evaluate, divide, compare. The
// command must give the very same counts, so its shortcuts change nothing.
TEST(Montecarlo, CountsAreThoseOfTheTrialsOneByOne) {
  for (int quality : {1, 3}) {
    SCOPED_TRACE(quality);
    // 3 (x - 20) at channels 10, 13, ..., 37: -30, -21, ..., 51; the maximum is 51.
    auto f = [](int x) { return 3.0 * (x - 20); };
    const int nb = 10, events = 3000;
    Creator c;
    c.p.Settings.DelayUnit = 0;
    c.Function("3", {3.0, 20.0});
    c.Range(10, 40, quality);
    c.p.Rng.FixBaseSeed(77);
    ASSERT_TRUE(MontecarloSpectrum(c.p, events, 3));

    RandomGenerator g;
    g.FixBaseSeed(77);
    g.SeedFromClock(0);  // with a fixed base the clock reading does not count
    std::vector<int> counts(nb + 1, 0);
    for (int accepted = 0; accepted < events;) {
      uint32_t i = 0;
      double u = 0;
      if (quality > 1) {
        for (int d = 0; d < quality; ++d) i = g.Random(nb) + 1;
        for (int d = 0; d < quality; ++d) u = g.Random(10001) / 10000.0;
      } else {
        i = g.Random(nb) + 1;
        u = g.Random(1001) / 1000.0;
      }
      if (u < f(10 + 3 * (static_cast<int>(i) - 1)) / 51.0) {
        ++accepted;
        ++counts[i];
      }
    }
    for (int k = 1; k <= nb; ++k) EXPECT_EQ(c.p.Spectrum.YData[k], counts[static_cast<size_t>(k)]) << "bin " << k;
  }
}

TEST(Montecarlo, SeedsAreFreshAndReproducible) {
  auto run = [](Creator& c) {
    c.p.Settings.DelayUnit = 0;
    c.Function("2", {1.0});
    EXPECT_TRUE(MontecarloSpectrum(c.p, 2000, 1));
    return c.p.Spectrum;
  };
  // The headless clock stands still: two spectra at the same clock reading still differ.
  Creator a;
  const SpectrumData first = run(a), second = run(a);
  EXPECT_FALSE(SameSpectrum(first, second));
  // A fixed base seed repeats the whole series of spectra.
  Creator b, d;
  b.p.Rng.FixBaseSeed(99);
  d.p.Rng.FixBaseSeed(99);
  const SpectrumData b1 = run(b), b2 = run(b), d1 = run(d), d2 = run(d);
  EXPECT_TRUE(SameSpectrum(b1, d1));
  EXPECT_TRUE(SameSpectrum(b2, d2));
  EXPECT_FALSE(SameSpectrum(b1, b2));
}

TEST(Montecarlo, AFullBinStopsAtItsLimitWithOneWarning) {
  Creator c;
  c.Function("2", {1.0});
  c.Range(0, 1, 1);  // one bin
  c.SeriesWindow(8);
  ASSERT_TRUE(MontecarloSpectrum(c.p, 40000, 1));
  EXPECT_EQ(c.p.Spectrum.PointCount, 1);
  EXPECT_EQ(c.p.Spectrum.YData[1], 32767);
  EXPECT_EQ(c.WindowRow(1, 4), CountRow("39999"));
  EXPECT_EQ(c.WindowRow(1, 5), " 7233 events dropped : a bin holds 32767 at most");
  const auto& tones = c.con.Tones();
  ASSERT_EQ(tones.size(), 4u);
  EXPECT_EQ(tones[3].hz, 400);
  EXPECT_EQ(tones[3].ms, 120);
}

TEST(Montecarlo, ProgressIsShownAtMostOnceAFrameAndExactAtTheEnd) {
  Creator c;
  c.p.Settings.DelayUnit = 0;
  c.Function("2", {1.0});
  c.SeriesWindow(6);
  c.backend.clockStep = 10000;  // 10 ms per clock reading
  ASSERT_TRUE(MontecarloSpectrum(c.p, 60000, 1));
  // Frames: the lines before the first trial, the paced progress, then the exact final
  // count (and the same screen again at each tone).
  const auto& frames = c.backend.frames;
  std::vector<int64_t> counts;
  std::vector<int64_t> times;
  for (const auto& f : frames) {
    const std::string row = Creator::RowOf(f.screen, 1, 4);
    ASSERT_EQ(row.substr(0, 19), " Events simulated :");
    const std::string digits = row.size() > 26 ? row.substr(26) : "";
    counts.push_back(digits.empty() ? -1 : std::stoll(digits));
    times.push_back(f.micros);
  }
  ASSERT_GE(counts.size(), 4u);
  EXPECT_EQ(counts.front(), -1);  // nothing accepted yet
  EXPECT_EQ(counts.back(), 59999);
  size_t last = 0;
  while (counts[last] != 59999) ++last;
  EXPECT_GE(last, 3u) << "some progress is shown on the way";
  for (size_t i = 1; i < last; ++i) {
    EXPECT_GT(counts[i], counts[i - 1]);
    EXPECT_GE(times[i] - times[i - 1], FramePacer::kFrameMicros);
  }
}

TEST(Montecarlo, RefusedSettingsLeaveTheSpectrumWithAMessage) {
  // Both generators, both forms: the message in the window with the error tone; no question.
  const struct {
    int first, end, bin;
    double constant;
    const char* message;
  } cases[] = {
      {0, 100, 0, 1.0, " Bin dimension 0 : it must be 1 or more"},
      {0, 4, 10, 1.0, " Chn. 0..4, bin 10 : no bin"},
      {0, 500, 1, 1.0, " Chn. 0..500, bin 1 : 500 bins, 420 at most"},
      {0, 100, 1, 0.0, " The function is not positive at any bin"},
  };
  const std::function<bool(Program&, int32_t, int16_t)> commands[] = {MontecarloSpectrum, RegularSpectrum};
  for (const auto& command : commands) {
    for (const auto& t : cases) {
      SCOPED_TRACE(t.message);
      Creator c;
      c.Function("2", {t.constant});
      c.Range(t.first, t.end, 1);
      c.p.Spectrum = FullSpectrum();
      c.p.Model.FunctionMaximum = 3.0;
      c.Keys("Y");  // the warning only: a question would run out of keys
      EXPECT_FALSE(command(c.p, 0, static_cast<int16_t>(t.bin)));
      EXPECT_TRUE(SameSpectrum(c.p.Spectrum, FullSpectrum()));
      EXPECT_EQ(c.p.Model.FunctionMaximum, 3.0);
      ASSERT_EQ(c.con.Tones().size(), 2u);
      EXPECT_EQ(c.con.Tones()[1].hz, 300);
      EXPECT_EQ(c.FrameRow(c.backend.frames.size() - 1, kPopupTop, 2), t.message);
      EXPECT_EQ(c.con.WindowTop(), 1);  // the popup is closed

      Creator d;
      d.Function("2", {t.constant});
      d.Range(t.first, t.end, 1);
      d.p.Spectrum = FullSpectrum();
      d.SeriesWindow(6);
      EXPECT_FALSE(command(d.p, 100, static_cast<int16_t>(t.bin)));
      EXPECT_TRUE(SameSpectrum(d.p.Spectrum, FullSpectrum()));
      EXPECT_EQ(d.WindowRow(1, 2), t.message);
    }
  }
}

TEST(Montecarlo, CreateMenuRunsIt) {
  Session s;
  s.Configure();
  s.p.Model.FunctionSelection = std::string("2").append(SelectionSize - 1, ' ');
  s.p.Model.SelectionLength = 1;
  s.p.Model.ParameterTable[1] = 1.0;
  s.Loop("{Left}{Left}{Enter}Y321{Enter}");
  EXPECT_EQ(PointSum(s.p.Spectrum), 321);
  EXPECT_EQ(s.p.Spectrum.XData[1], 0);  // TestConfig: First 0, End 100, bin 1
}

}  // namespace
