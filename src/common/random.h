#pragma once
// The program's one random generator (PCG32) with an unbiased Random(n).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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
  friend class RandomRun;
  uint64_t state_ = 0x853c49e6748fea9bULL;
  uint64_t inc_ = 0xda3e39cb94b95bdbULL;
  uint64_t reseeds_ = 0;
  bool fixed_ = false;
  uint64_t base_ = 0;
};

// A long run of draws from one generator, for loops that draw millions of numbers: the next
// values are worked out ahead in blocks, several steps of the generator side by side (one
// value after another would wait on each multiplication in turn), and handed out in the very
// order the generator's own Next and Random give them. When the run ends the generator goes
// on right after the last value taken, as if it had made them all itself.
class RandomRun {
 public:
  // wide: make the blocks with 256-bit vectors, which needs a processor that has them (the
  // default where it has); otherwise with plain 64-bit arithmetic. Both give the same values.
  static bool WideAvailable();
  explicit RandomRun(RandomGenerator& rng, bool wide = WideAvailable());
  ~RandomRun();
  RandomRun(const RandomRun&) = delete;
  RandomRun& operator=(const RandomRun&) = delete;

  uint32_t Next() {
    if (taken_ == kBlock) Refill();
    return values_[taken_++];
  }
  // As RandomGenerator::Random, drawing the same values.
  uint32_t Random(uint32_t n) {
    if (n == 0) return 0;
    uint64_t product = static_cast<uint64_t>(Next()) * n;
    if (static_cast<uint32_t>(product) < n) product = Redraw(product, n);
    return static_cast<uint32_t>(product >> 32);
  }
  // The values made ahead and not taken yet, at least one (a block is made when none is
  // left); Take(k) takes the first k of them, as k calls of Next would. A loop that reads
  // them in place keeps its position in a register instead of in this object.
  std::span<const uint32_t> Ahead() {
    if (taken_ == kBlock) Refill();
    return std::span<const uint32_t>(values_).subspan(taken_);
  }
  void Take(size_t k) { taken_ += k; }
  // Random(n), n > 0, makes of a value v the number (v * n) >> 32 in one draw, unless the
  // low word of v * n lies below this bound: then it draws again.
  static uint32_t RedrawBound(uint32_t n) { return static_cast<uint32_t>(-n) % n; }

 private:
  static constexpr size_t kBlock = 512;
  void Refill();
  uint64_t Redraw(uint64_t product, uint32_t n);

  RandomGenerator& rng_;
  bool wide_;
  uint64_t blockStart_ = 0;  // the generator's state before values_[0]
  uint64_t blockEnd_;        // and after the last of them
  size_t taken_ = kBlock;    // all taken: the next Next refills
  std::array<uint32_t, kBlock> values_;
};
