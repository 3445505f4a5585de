#include "generate/montecarlo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/model_of.h"

namespace {

int PointSum(const SpectrumData& s) {
  int total = 0;
  for (int k = 1; k <= s.PointCount; ++k) total += s.YData[k];
  return total;
}

TEST(AcceptanceThreshold, CountsTheAcceptanceNumbersBelowP) {
  // Worked by hand: the r in 0..grain with r / grain < p.
  const struct {
    double p;
    uint32_t grain, threshold;
  } cases[] = {
      {1.0, 1000, 1000},    // u = 1 is not below 1
      {1.5, 1000, 1001},    // every u
      {0.25, 1000, 250},    // 0 .. 0.249
      {1.0 / 3, 1000, 334}, // 0 .. 0.333
      {1e-9, 1000, 1},      // u = 0 only
      {0.0, 1000, 0},
      {-2.0, 1000, 0},
      {NAN, 1000, 0},
      {0.0004, 10000, 4},   // 0 .. 0.0003
      {1.0, 10000, 10000},
  };
  for (const auto& t : cases) EXPECT_EQ(AcceptanceThreshold(t.p, t.grain), t.threshold) << t.p;
}

TEST(DrawEvents, StopsAtTheEventsAndNeverFillsABinPastItsLimit) {
  RandomGenerator rng;
  rng.Seed(1);
  const std::vector<uint32_t> thresholds{0, 1000, 0};
  std::vector<int16_t> counts{0, 32760, 0};
  int calls = 0;
  const EventTally t = DrawEvents(rng, thresholds, 1, 20000, counts, [&](int32_t) { ++calls; });
  EXPECT_EQ(t.accepted, 20000);
  EXPECT_EQ(counts, (std::vector<int16_t>{0, 32767, 0}));
  EXPECT_EQ(t.dropped, 20000 - 7);
  EXPECT_GT(calls, 0);
  EXPECT_GE(t.trials, 20000);

  // No bin that could accept: nothing is drawn, so nothing can hang.
  const std::vector<uint32_t> none{0, 0};
  std::vector<int16_t> zero{0, 0};
  EXPECT_EQ(DrawEvents(rng, none, 1, 10, zero, [](int32_t) {}).trials, 0);
}

// The core on its own: the same trials, one by one, by a second generator from the same seed,
// with the acceptance test as the arithmetic states it (r / grain below the value over the
// maximum).
TEST(MakeMontecarlo, CountsAreThoseOfTheTrialsOneByOne) {
  for (int quality : {1, 3}) {
    SCOPED_TRACE(quality);
    // 3 (x - 20) at channels 10, 13, ..., 37: -30, -21, ..., 51; the maximum is 51.
    auto f = [](int x) { return 3.0 * (x - 20); };
    const int nb = 10, events = 3000;
    ModelState m = ModelOf("3", {3.0, 20.0});
    const CreationBins bins = BinsOf(RangeOf(10, 40), 3);
    RandomGenerator rng;
    rng.Seed(5);
    const MontecarloResult r = MakeMontecarlo(m, bins, quality, events, rng, [](int32_t) {});

    RandomGenerator g;
    g.Seed(5);
    std::vector<int> counts(nb + 1, 0);
    int64_t trials = 0;
    for (int accepted = 0; accepted < events; ++trials) {
      uint32_t i = 0;
      double u = 0;
      const int draws = quality > 1 ? quality : 1;
      const uint32_t grain = quality > 1 ? 10000 : 1000;
      for (int d = 0; d < draws; ++d) i = g.Random(nb) + 1;
      for (int d = 0; d < draws; ++d) u = g.Random(grain + 1) / static_cast<double>(grain);
      if (u < f(10 + 3 * (static_cast<int>(i) - 1)) / 51.0) {
        ++accepted;
        ++counts[i];
      }
    }
    for (int k = 1; k <= nb; ++k) {
      EXPECT_EQ(r.spectrum.XData[k], 10 + 3 * (k - 1));
      EXPECT_EQ(r.spectrum.YData[k], counts[static_cast<size_t>(k)]) << "bin " << k;
    }
    EXPECT_EQ(r.tally.accepted, events);
    EXPECT_EQ(r.tally.dropped, 0);
    EXPECT_EQ(r.tally.trials, trials);
    EXPECT_EQ(m.FunctionMaximum, 51.0);
  }
}

// Random(n) as its description gives it, from the raw values: the high word of value * n,
// unless its low word lies below 2^32 mod n; then the value is thrown away (counted in
// redrawn) and the next one taken.
uint32_t RandomFromValues(RandomGenerator& g, uint32_t n, int& redrawn) {
  const auto bound = static_cast<uint32_t>((uint64_t{1} << 32) % n);
  for (;;) {
    const uint64_t product = uint64_t{g.Next()} * n;
    if (static_cast<uint32_t>(product) >= bound) return static_cast<uint32_t>(product >> 32);
    ++redrawn;
  }
}

TEST(MakeMontecarlo, ValuesThrownAwayAreThrownAwayAsOneByOne) {
  // Quality 5 draws 2^32 mod 10001 = 7843 of every 2^32 acceptance values again: about
  // two of the million a spectrum of 60000 events takes. This seed makes some (checked
  // below), and the generator must still go on where the trials one by one leave it.
  auto f = [](int x) { return 3.0 * (x - 20); };
  const int nb = 10, events = 60000, quality = 5;
  const uint64_t seed = 3;
  ModelState m = ModelOf("3", {3.0, 20.0});
  RandomGenerator rng;
  rng.Seed(seed);
  const MontecarloResult r = MakeMontecarlo(m, BinsOf(RangeOf(10, 40), 3), quality, events, rng, [](int32_t) {});

  RandomGenerator g;
  g.Seed(seed);
  std::vector<int> counts(nb + 1, 0);
  int64_t trials = 0;
  int redrawn = 0;
  for (int accepted = 0; accepted < events; ++trials) {
    uint32_t i = 0, a = 0;
    for (int d = 0; d < quality; ++d) i = RandomFromValues(g, nb, redrawn) + 1;
    for (int d = 0; d < quality; ++d) a = RandomFromValues(g, 10001, redrawn);
    if (a / 10000.0 < f(10 + 3 * (static_cast<int>(i) - 1)) / 51.0) {
      ++accepted;
      ++counts[i];
    }
  }
  ASSERT_GT(redrawn, 0);
  for (int k = 1; k <= nb; ++k) EXPECT_EQ(r.spectrum.YData[k], counts[static_cast<size_t>(k)]) << "bin " << k;
  EXPECT_EQ(r.tally.trials, trials);
  EXPECT_EQ(rng.Next(), g.Next());
}

TEST(MakeMontecarlo, PointCountStopsAtTheLastBinWithACount) {
  // 50 - x over 0..100 in bins of 10: bins from channel 50 on are 0 or below, never drawn.
  ModelState m = ModelOf("3", {-1.0, 50.0});
  RandomGenerator rng;
  rng.Seed(3);
  const MontecarloResult r = MakeMontecarlo(m, BinsOf(RangeOf(0, 100), 10), 1, 500, rng, [](int32_t) {});
  EXPECT_EQ(r.spectrum.PointCount, 5);
  EXPECT_EQ(PointSum(r.spectrum), 500);
  for (int k = 1; k <= 5; ++k) EXPECT_GT(r.spectrum.YData[k], 0) << k;
  // The empty bins keep their channels; past the bins every slot is (0, 0).
  EXPECT_EQ(r.spectrum.XData[10], 90);
  EXPECT_EQ(r.spectrum.YData[10], 0);
  for (int k = 11; k <= MaxPoints; ++k) ASSERT_TRUE(r.spectrum.XData[k] == 0 && r.spectrum.YData[k] == 0) << k;
}

TEST(MakeMontecarlo, EventsPastAFullBinAreDroppedAndCounted) {
  // One bin: every event lands in it, and 40000 - 32767 cannot.
  ModelState m = ModelOf("2", {1.0});
  RandomGenerator rng;
  rng.Seed(11);
  const MontecarloResult r = MakeMontecarlo(m, BinsOf(RangeOf(0, 1), 1), 1, 40000, rng, [](int32_t) {});
  EXPECT_EQ(r.spectrum.PointCount, 1);
  EXPECT_EQ(r.spectrum.YData[1], 32767);
  EXPECT_EQ(r.tally.accepted, 40000);
  EXPECT_EQ(r.tally.dropped, 40000 - 32767);
}

}  // namespace
