#include "common/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace {

std::vector<uint32_t> Draw(RandomGenerator& rng, int count) {
  std::vector<uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(rng.Next());
  return values;
}

TEST(RandomTest, SeedFortyTwoGivesThePublishedReferenceOutputs) {
  // The published PCG32 demo run (seed 42, stream 54).
  RandomGenerator rng;
  rng.Seed(42);
  const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                          0x83d2f293, 0xbfa4784b, 0xcbed606e};
  EXPECT_EQ(Draw(rng, 6), expected);
}

TEST(RandomTest, SameSeedSameSeriesOtherSeedOtherSeries) {
  RandomGenerator a;
  RandomGenerator b;
  a.Seed(12345);
  b.Seed(12345);
  std::vector<uint32_t> first = Draw(a, 100);
  EXPECT_EQ(first, Draw(b, 100));
  a.Seed(12346);
  EXPECT_NE(first, Draw(a, 100));
}

TEST(RandomTest, ClockSeedingsWithTheSameTimeDiffer) {
  RandomGenerator rng;
  rng.SeedFromClock(1'000'000);
  std::vector<uint32_t> first = Draw(rng, 8);
  rng.SeedFromClock(1'000'000);
  EXPECT_NE(first, Draw(rng, 8));
}

TEST(RandomTest, FixedBaseSeedMakesReseedingReproducible) {
  auto run = [](uint64_t base, int64_t clock_offset) {
    RandomGenerator rng;
    rng.FixBaseSeed(base);
    std::vector<uint32_t> values = Draw(rng, 4);
    for (int64_t reseed = 0; reseed < 3; ++reseed) {
      rng.SeedFromClock(clock_offset + reseed * 7919);  // the clock must not matter
      std::vector<uint32_t> more = Draw(rng, 4);
      values.insert(values.end(), more.begin(), more.end());
    }
    return values;
  };
  std::vector<uint32_t> first = run(7, 0);
  EXPECT_EQ(first, run(7, 123'456'789));
  EXPECT_NE(first, run(8, 0));
  // Each reseed starts a new series rather than repeating the previous one.
  EXPECT_NE(std::vector<uint32_t>(first.begin() + 4, first.begin() + 8),
            std::vector<uint32_t>(first.begin() + 8, first.begin() + 12));
}

TEST(RandomTest, RandomStaysInRange) {
  RandomGenerator rng;
  rng.Seed(1);
  EXPECT_EQ(rng.Random(0), 0u);
  for (uint32_t n : {1u, 2u, 3u, 6u, 7u, 100u, 65535u, 0x80000000u, 0x80000001u, 0xFFFFFFFFu}) {
    for (int i = 0; i < 1000; ++i) ASSERT_LT(rng.Random(n), n) << n;
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(rng.Random(1), 0u);
}

TEST(RandomTest, DieRollsAreEven) {
  // Chi-square with 5 degrees of freedom; 30 lies beyond the 99.99% point (about 25.7),
  // and the fixed seed keeps the test deterministic.
  RandomGenerator rng;
  rng.Seed(2024);
  std::array<int, 6> counts{};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts.at(rng.Random(6));
  double chi_square = 0;
  for (int count : counts) {
    double diff = count - kDraws / 6.0;
    chi_square += diff * diff / (kDraws / 6.0);
  }
  EXPECT_LT(chi_square, 30.0);
}

TEST(RandomTest, LargeRangesAreNotBiased) {
  // n = 3 * 2^30 exposes both classic shortcuts: draw % n yields values below 2^30 half
  // the time, and the unrejected (draw * n) >> 32 yields multiples of 3 half the time.
  // Both shares are a third when the draws are uniform.
  RandomGenerator rng;
  rng.Seed(99);
  constexpr uint32_t kN = 3u << 30;
  constexpr int kDraws = 30000;
  int below = 0;
  int multiples = 0;
  for (int i = 0; i < kDraws; ++i) {
    uint32_t r = rng.Random(kN);
    below += r < (1u << 30);
    multiples += r % 3 == 0;
  }
  EXPECT_NEAR(below / double(kDraws), 1.0 / 3, 0.03);
  EXPECT_NEAR(multiples / double(kDraws), 1.0 / 3, 0.03);
}

// The ways of making blocks that this processor can run.
std::vector<bool> Fills() {
  if (RandomRun::WideAvailable()) return {false, true};
  return {false};
}

TEST(RandomRunTest, GivesTheGeneratorsValuesAndLeavesItAfterTheLastTaken) {
  // Runs that stop before, at and after the end of a block of values made ahead, and
  // across several blocks.
  for (const bool wide : Fills())
    for (int taken : {0, 1, 7, 511, 512, 513, 1024, 1500, 4099}) {
      RandomGenerator alone, shared;
      alone.Seed(77);
      shared.Seed(77);
      std::vector<uint32_t> values;
      {
        RandomRun run(shared, wide);
        for (int i = 0; i < taken; ++i) values.push_back(run.Next());
      }
      EXPECT_EQ(values, Draw(alone, taken)) << taken << " wide " << wide;
      EXPECT_EQ(Draw(shared, 3), Draw(alone, 3)) << taken << " wide " << wide;
    }
}

TEST(RandomRunTest, RandomAndValuesReadInPlaceFollowTheGenerator) {
  // 2^31 + 1 throws away nearly half of the values, so redraws cross the blocks' ends.
  const std::array<uint32_t, 5> ranges = {6, 0x80000001u, 0, 1001, 3u << 30};
  RandomGenerator alone, shared;
  alone.Seed(5);
  shared.Seed(5);
  {
    RandomRun run(shared);
    for (size_t i = 0; i < 3000; ++i) {
      const uint32_t n = ranges[i % ranges.size()];
      ASSERT_EQ(run.Random(n), alone.Random(n)) << i;
      if (i % 7 == 0) {
        const std::span<const uint32_t> ahead = run.Ahead();
        ASSERT_FALSE(ahead.empty());
        const size_t k = std::min(ahead.size(), i % 4 + 1);
        for (size_t j = 0; j < k; ++j) ASSERT_EQ(ahead[j], alone.Next()) << i;
        run.Take(k);
      }
    }
  }
  EXPECT_EQ(Draw(shared, 3), Draw(alone, 3));
}

TEST(RandomRunTest, RedrawBoundIsTwoToThe32ModN) {
  const std::array<std::array<uint32_t, 2>, 5> cases = {
      {{1, 0}, {6, 4}, {1001, 620}, {10001, 7843}, {0x80000001u, 0x7FFFFFFFu}}};
  for (const auto& [n, bound] : cases) EXPECT_EQ(RandomRun::RedrawBound(n), bound) << n;
}

}  // namespace
