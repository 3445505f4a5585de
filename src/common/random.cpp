#include "common/random.h"

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// The stream of the published PCG32 reference run, so that Seed(42) can be checked
// against its well-known first outputs.
constexpr uint64_t kStream = 54;

// SplitMix64's finaliser: a bijection that spreads every input bit over the whole word,
// so neighbouring clock readings or counters give unrelated seeds.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// For a fixed first word, distinct counters always give distinct seeds (both steps are
// bijections in the counter), so reseeds never repeat a series.
uint64_t Combine(uint64_t word, uint64_t counter) { return Mix(word ^ Mix(counter)); }

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (kStream << 1) | 1;
  Next();
  state_ += seed;
  Next();
}

void RandomGenerator::SeedFromClock(int64_t clockMicros) {
  ++reseeds_;
  uint64_t word = fixed_ ? base_ : static_cast<uint64_t>(clockMicros);
  Seed(Combine(word, reseeds_));
}

void RandomGenerator::FixBaseSeed(uint64_t seed) {
  // The series starts over from the base at once, so draws made before the first
  // reseed are reproducible too.
  fixed_ = true;
  base_ = seed;
  reseeds_ = 0;
  Seed(Combine(base_, reseeds_));
}

uint32_t RandomGenerator::Random(uint32_t n) {
  if (n == 0) return 0;
  // Lemire's multiply-and-reject: the high word of draw * n is uniform over 0..n-1 once
  // the (2^32 mod n) low words that would favour some results are thrown away.
  uint64_t product = static_cast<uint64_t>(Next()) * n;
  auto low = static_cast<uint32_t>(product);
  if (low < n) {
    uint32_t threshold = static_cast<uint32_t>(-n) % n;
    while (low < threshold) {
      product = static_cast<uint64_t>(Next()) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

uint32_t RandomGenerator::Next() {
  // XSH RR: xorshift the high bits down, then rotate by the top five bits.
  uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  auto rotation = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}
