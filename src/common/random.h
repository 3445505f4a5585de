#pragma once
// The program's one random generator (PCG32) with an unbiased Random(n).
#include <cstdint>

class RandomGenerator {
 public:
  void Seed(uint64_t seed);
  // A new start from the clock: the high-resolution time mixed with a counter, so two
  // seedings within the same hundredth never repeat a series. With a fixed base seed
  // (--seed N) the sequence of seedings is reproducible instead.
  void SeedFromClock(int64_t clockMicros);
  void FixBaseSeed(uint64_t seed);
  // A uniformly distributed whole number in 0..n-1; 0 for n = 0.
  uint32_t Random(uint32_t n);
  uint32_t Next();

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
  uint64_t inc_ = 0xda3e39cb94b95bdbULL;
  uint64_t reseeds_ = 0;
  bool fixed_ = false;
  uint64_t base_ = 0;
};
