#include "common/random.h"

#include "common/cpu_features.h"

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

// XSH RR: xorshift the high bits down, then rotate by the top five bits.
uint32_t Output(uint64_t state) {
  auto xorshifted = static_cast<uint32_t>(((state >> 18) ^ state) >> 27);
  auto rotation = static_cast<uint32_t>(state >> 59);
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

// k steps of the generator at once: state * multiplier + increment, the pair that k single
// steps state * kMultiplier + inc compose to (by squaring, as a power is raised).
struct Jump {
  uint64_t multiplier = 1, increment = 0;
};

Jump JumpOf(uint64_t k, uint64_t inc) {
  Jump total, step{kMultiplier, inc};
  while (k > 0) {
    if (k & 1) total = {total.multiplier * step.multiplier, total.increment * step.multiplier + step.increment};
    step = {step.multiplier * step.multiplier, step.increment * (step.multiplier + 1)};
    k >>= 1;
  }
  return total;
}

// Steps run side by side in a refill.
constexpr size_t kLanes = 8;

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
  uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  return Output(old);
}

RandomRun::RandomRun(RandomGenerator& rng, bool wide) : rng_(rng), wide_(wide), blockEnd_(rng.state_) {}

RandomRun::~RandomRun() {
  if (taken_ == kBlock) {
    rng_.state_ = blockEnd_;
    return;
  }
  const Jump j = JumpOf(taken_, rng_.inc_);
  rng_.state_ = blockStart_ * j.multiplier + j.increment;
}

namespace {

// values.size() values from the generator at state s, whose single step is state *
// kMultiplier + inc; the state after the last of them.
uint64_t FillPlain(uint64_t s, uint64_t inc, std::span<uint32_t> values) {
  std::array<uint64_t, kLanes> lanes{};
  for (uint64_t& lane : lanes) {
    lane = s;
    s = s * kMultiplier + inc;
  }
  const Jump stride = JumpOf(kLanes, inc);
  for (size_t k = 0; k < values.size(); k += kLanes)
    for (size_t l = 0; l < kLanes; ++l) {
      values[k + l] = Output(lanes[l]);
      lanes[l] = lanes[l] * stride.multiplier + stride.increment;
    }
  return lanes[0];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELDMARK_WIDE_FILL 1
using Wide = uint64_t __attribute__((vector_size(32)));
using Words = uint32_t __attribute__((vector_size(32)));

// Output of the eight states in a and b, in that order: the xorshift in the 64-bit lanes,
// the rotation in 32-bit lanes, eight at a time.
__attribute__((target("avx2"), always_inline)) inline Words WideOutput(Wide a, Wide b) {
  const Wide xa = ((a >> 18) ^ a) >> 27, xb = ((b >> 18) ^ b) >> 27;
  const Words low = __builtin_bit_cast(Words, xa), high = __builtin_bit_cast(Words, xb);
  const Words xorshifted = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14);
  const Words wa = __builtin_bit_cast(Words, a), wb = __builtin_bit_cast(Words, b);
  const Words rotation = __builtin_shufflevector(wa, wb, 1, 3, 5, 7, 9, 11, 13, 15) >> 27;
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

// FillPlain four lanes to a register, for processors with 256-bit integer vectors: the same
// steps and the same output function, lane by lane, in four registers so that their
// multiplications overlap.
__attribute__((target("avx2"))) uint64_t FillWide(uint64_t s, uint64_t inc, std::span<uint32_t> values) {
  constexpr size_t kWidth = 4, kRegisters = 4, kStride = kWidth * kRegisters;
  std::array<Wide, kRegisters> states{};
  for (Wide& state : states)
    for (size_t l = 0; l < kWidth; ++l) {
      state[l] = s;
      s = s * kMultiplier + inc;
    }
  const Jump stride = JumpOf(kStride, inc);
  const Wide multiplier = Wide{} + stride.multiplier, increment = Wide{} + stride.increment;
  for (size_t k = 0; k < values.size(); k += kStride) {
    for (size_t r = 0; r < kRegisters; r += 2) {
      const Words out = WideOutput(states[r], states[r + 1]);
      __builtin_memcpy(values.data() + k + r * kWidth, &out, sizeof out);
    }
    for (Wide& state : states) state = state * multiplier + increment;
  }
  return states[0][0];
}
#endif

}  // namespace

bool RandomRun::WideAvailable() {
#ifdef VELDMARK_WIDE_FILL
  return CpuHasAvx2();
#else
  return false;
#endif
}

void RandomRun::Refill() {
  static_assert(kBlock % 16 == 0);
#ifdef VELDMARK_WIDE_FILL
  const uint64_t end = wide_ ? FillWide(blockEnd_, rng_.inc_, values_) : FillPlain(blockEnd_, rng_.inc_, values_);
#else
  const uint64_t end = FillPlain(blockEnd_, rng_.inc_, values_);
#endif
  blockStart_ = blockEnd_;
  blockEnd_ = end;
  taken_ = 0;
}

uint64_t RandomRun::Redraw(uint64_t product, uint32_t n) {
  // The rare rejections of Random, made as it makes them.
  const uint32_t threshold = RedrawBound(n);
  while (static_cast<uint32_t>(product) < threshold) product = static_cast<uint64_t>(Next()) * n;
  return product;
}
