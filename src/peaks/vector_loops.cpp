#include "peaks/vector_loops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELDMARK_X86 1
#endif

#include "common/cpu_features.h"

namespace {

// Two doubles that the compiler keeps in one vector register (SSE2 on every x86-64; other
// targets split it), so that these loops run two points a step even where the optimizer
// does not vectorize on its own.
typedef double Pair __attribute__((vector_size(16)));
typedef long long PairMask __attribute__((vector_size(16)));

Pair LoadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void StorePair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// The smaller of each pair of lanes, as std::min(a, b) takes it: b where b < a, else a.
Pair Smaller(Pair a, Pair b) {
  const PairMask bLess = b < a;
  return reinterpret_cast<Pair>((reinterpret_cast<PairMask>(b) & bLess) | (reinterpret_cast<PairMask>(a) & ~bLess));
}

// The outputs from i on, one at a time.
void ConvolveRest(std::span<const double> c, const double* v, double* out, size_t i, size_t n) {
  for (; i < n; ++i) {
    double sum = 0;
    for (size_t j = 0; j < c.size(); ++j) sum += c[j] * v[i + j];
    out[i] = sum;
  }
}

// Blocks of outputs held in registers over all taps, so that the loads are shared and no
// partial sum goes to memory and back.
void ConvolvePairs(std::span<const double> c, const double* v, double* out, size_t n) {
  constexpr size_t Block = 8;
  size_t i = 0;
  for (; i + Block <= n; i += Block) {
    Pair s0{}, s1{}, s2{}, s3{};
    for (size_t j = 0; j < c.size(); ++j) {
      const double* p = v + i + j;
      const Pair cj{c[j], c[j]};
      s0 += cj * LoadPair(p);
      s1 += cj * LoadPair(p + 2);
      s2 += cj * LoadPair(p + 4);
      s3 += cj * LoadPair(p + 6);
    }
    StorePair(out + i, s0);
    StorePair(out + i + 2, s1);
    StorePair(out + i + 4, s2);
    StorePair(out + i + 6, s3);
  }
  ConvolveRest(c, v, out, i, n);
}

void ClipPairs(const double* in, double* out, size_t p, size_t end) {
  size_t i = p;
  for (; i + 2 <= end; i += 2) StorePair(out + i, Smaller(LoadPair(in + i), 0.5 * (LoadPair(in + i - p) + LoadPair(in + i + p))));
  for (; i < end; ++i) out[i] = std::min(in[i], 0.5 * (in[i - p] + in[i + p]));
}

void RootsPairs(double* a, size_t n) {
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(a + i, _mm_sqrt_pd(_mm_loadu_pd(a + i)));
#endif
  for (; i < n; ++i) a[i] = std::sqrt(a[i]);
}

double HighestRest(std::span<const double> value, std::span<const double> deviation, size_t i, double top) {
  for (; i < value.size(); ++i) top = std::max(top, -value[i] / deviation[i]);
  return top;
}

#ifdef VELDMARK_X86

bool HasAvx() {
  return CpuHasAvx();
}

__attribute__((target("avx"))) void ConvolveQuads(std::span<const double> c, const double* v, double* out, size_t n) {
  constexpr size_t Block = 16;
  size_t i = 0;
  for (; i + Block <= n; i += Block) {
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (size_t j = 0; j < c.size(); ++j) {
      const double* p = v + i + j;
      const __m256d cj = _mm256_set1_pd(c[j]);
      s0 = _mm256_add_pd(s0, _mm256_mul_pd(cj, _mm256_loadu_pd(p)));
      s1 = _mm256_add_pd(s1, _mm256_mul_pd(cj, _mm256_loadu_pd(p + 4)));
      s2 = _mm256_add_pd(s2, _mm256_mul_pd(cj, _mm256_loadu_pd(p + 8)));
      s3 = _mm256_add_pd(s3, _mm256_mul_pd(cj, _mm256_loadu_pd(p + 12)));
    }
    _mm256_storeu_pd(out + i, s0);
    _mm256_storeu_pd(out + i + 4, s1);
    _mm256_storeu_pd(out + i + 8, s2);
    _mm256_storeu_pd(out + i + 12, s3);
  }
  ConvolveRest(c, v, out, i, n);
}

// _mm256_min_pd(x, y) is x < y ? x : y, so (mean, here) gives std::min(here, mean).
__attribute__((target("avx"))) void ClipQuads(const double* in, double* out, size_t p, size_t end) {
  const __m256d half = _mm256_set1_pd(0.5);
  size_t i = p;
  for (; i + 4 <= end; i += 4) {
    const __m256d mean = _mm256_mul_pd(half, _mm256_add_pd(_mm256_loadu_pd(in + i - p), _mm256_loadu_pd(in + i + p)));
    _mm256_storeu_pd(out + i, _mm256_min_pd(mean, _mm256_loadu_pd(in + i)));
  }
  for (; i < end; ++i) out[i] = std::min(in[i], 0.5 * (in[i - p] + in[i + p]));
}

__attribute__((target("avx"))) void RootsQuads(double* a, size_t n) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(a + i, _mm256_sqrt_pd(_mm256_loadu_pd(a + i)));
  for (; i < n; ++i) a[i] = std::sqrt(a[i]);
}

// The maximum is exact whatever the order, so four running maxima give the scalar loop's.
__attribute__((target("avx"))) double HighestQuads(std::span<const double> value, std::span<const double> deviation) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  __m256d top = _mm256_setzero_pd();
  size_t i = 0;
  for (; i + 4 <= value.size(); i += 4) {
    const __m256d minus = _mm256_xor_pd(_mm256_loadu_pd(value.data() + i), sign);
    top = _mm256_max_pd(top, _mm256_div_pd(minus, _mm256_loadu_pd(deviation.data() + i)));
  }
  alignas(32) double lanes[4];
  _mm256_store_pd(lanes, top);
  return HighestRest(value, deviation, i, std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3])));
}

#else

bool HasAvx() { return false; }
double HighestQuads(std::span<const double> value, std::span<const double> deviation) {
  return HighestRest(value, deviation, 0, 0);
}
void ConvolveQuads(std::span<const double> c, const double* v, double* out, size_t n) { ConvolvePairs(c, v, out, n); }
void ClipQuads(const double* in, double* out, size_t p, size_t end) { ClipPairs(in, out, p, end); }
void RootsQuads(double* a, size_t n) { RootsPairs(a, n); }

#endif

}  // namespace

void Convolve(std::span<const double> c, const double* v, double* out, size_t n) {
  if (HasAvx()) ConvolveQuads(c, v, out, n);
  else ConvolvePairs(c, v, out, n);
}

void ClipPass(std::span<const double> v, std::span<double> next, size_t p) {
  const size_t end = v.size() - p;
  std::memcpy(next.data(), v.data(), p * sizeof(double));
  std::memcpy(next.data() + end, v.data() + end, p * sizeof(double));
  if (HasAvx()) ClipQuads(v.data(), next.data(), p, end);
  else ClipPairs(v.data(), next.data(), p, end);
}

void SquareRoots(std::span<double> a) {
  if (HasAvx()) RootsQuads(a.data(), a.size());
  else RootsPairs(a.data(), a.size());
}

double HighestSignificance(std::span<const double> value, std::span<const double> deviation) {
  return HasAvx() ? HighestQuads(value, deviation) : HighestRest(value, deviation, 0, 0);
}
