/*
 * Takes counts to the LLS scale and back, for one value or a whole array. The array forms ask on
 * each call whether the processor has AVX2: if so, loops in steps of four do the bulk and leave
 * the last points, at most three, to the scalar loops, which otherwise take the whole array. Log4
 * and Exp4 repeat Log and Exp operation by operation, so a change to one, even a regrouped sum,
 * must be made in the other too, or a point's result would depend on its place in the array.
 */
#include "peaks/lls_transform.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELDMARK_X86 1
#endif

#include "common/cpu_features.h"

namespace {

constexpr double Ln2High = 6.93147180369123816490e-01;  // ln 2 with its low bits 0: k * Ln2High is exact
constexpr double Ln2Low = 1.90821492927058770002e-10;   // the rest of ln 2
constexpr double InverseLn2 = 1.44269504088896338700e+00;
constexpr double Sqrt2 = 1.4142135623730951;

// log(1 + f) = f - f^2/2 + s (f^2/2 + R(s^2)) with s = f / (2 + f): R's coefficients, those
// of 2 atanh(s) / s - 2 - ... fitted to the range (minimax).
constexpr double Lg1 = 6.666666666666735130e-01, Lg2 = 3.999999999940941908e-01, Lg3 = 2.857142874366239149e-01,
                 Lg4 = 2.222219843214978396e-01, Lg5 = 1.818357216161805012e-01, Lg6 = 1.531383769920937332e-01,
                 Lg7 = 1.479819860511658591e-01;

// exp(r) = 1 + 2r / (2 - c) with c = r - r^2 P(r^2), for |r| <= ln(2) / 2 (minimax).
constexpr double P1 = 1.66666666666666019037e-01, P2 = -2.77777777770155933842e-03, P3 = 6.61375632143793436117e-05,
                 P4 = -1.65339022054652515390e-06, P5 = 4.13813679705723846039e-08;

constexpr uint64_t MantissaBits = 0x000FFFFFFFFFFFFF, OneBits = 0x3FF0000000000000;

// log(x) for a positive normal x.
double Log(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  // For x = 12 the exponent field is 1026, so k = 3 and m = 1.5; the branch below turns that into
  // k = 4 and m = 0.75, and 0.75 * 2^4 is 12 again.
  double k = static_cast<double>(static_cast<int64_t>(bits >> 52) - 1023);
  double m = std::bit_cast<double>((bits & MantissaBits) | OneBits);
  // Brings m into the range the polynomial is fitted to. It also gives an x just below 1 k = 0, so
  // that its small logarithm is not the difference of two larger terms.
  if (m > Sqrt2) {
    m *= 0.5;
    k += 1;
  }
  const double f = m - 1, halfSquare = 0.5 * f * f, s = f / (2.0 + f), z = s * s, w = z * z;
  const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6)), t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
  return k * Ln2High - ((halfSquare - (s * (halfSquare + (t2 + t1)) + k * Ln2Low)) - f);
}

// exp(x) for |x| < 708.
double Exp(double x) {
  // The integer nearest to x / ln 2, halves going up as in Exp4: x = 1 gives floor(1.94) = 1 and r
  // = 0.307.
  const double k = std::floor(x * InverseLn2 + 0.5);
  const double high = x - k * Ln2High, low = k * Ln2Low, r = high - low, t = r * r;
  const double c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  const double y = 1 - ((low - (r * c) / (2.0 - c)) - high);
  // Builds 2^k straight in the exponent field. |x| < 708 keeps k within -1021 to 1021, so the
  // field stays within 2 to 2044, where the numbers are normal.
  return y * std::bit_cast<double>(static_cast<uint64_t>(static_cast<int64_t>(k) + 1023) << 52);
}

void TransformRest(std::span<const double> counts, std::span<double> out, size_t i) {
  for (; i < counts.size(); ++i) out[i] = LlsTransform(counts[i]);
}

void InverseRest(std::span<const double> v, std::span<double> out, size_t i) {
  for (; i < v.size(); ++i) out[i] = LlsInverse(v[i]);
}

#ifdef VELDMARK_X86

bool HasAvx2() {
  return CpuHasAvx2();
}

// Lets single functions use AVX2 whatever the rest of the file is built for; they may run only
// once HasAvx2 has said yes.
#define AVX2 __attribute__((target("avx2")))

AVX2 __m256d Add(__m256d a, __m256d b) { return _mm256_add_pd(a, b); }
AVX2 __m256d Sub(__m256d a, __m256d b) { return _mm256_sub_pd(a, b); }
AVX2 __m256d Mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
AVX2 __m256d Div(__m256d a, __m256d b) { return _mm256_div_pd(a, b); }
AVX2 __m256d Each(double v) { return _mm256_set1_pd(v); }

// Log, four lanes at a time.
AVX2 __m256d Log4(__m256d x) {
  const __m256i bits = _mm256_castpd_si256(x);
  // The biased exponent as a double: its bits under those of 2^52, less 2^52.
  const __m256i exponent = _mm256_or_si256(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(0x4330000000000000));
  // AVX2 cannot convert 64-bit integers to doubles, hence the detour: for x = 12 the bits read as
  // 2^52 + 1026, and the two subtractions leave exactly 3.
  __m256d k = Sub(Sub(_mm256_castsi256_pd(exponent), Each(0x1p52)), Each(1023));
  __m256d m = _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(MantissaBits)),
                                                  _mm256_set1_epi64x(OneBits)));
  const __m256d above = _mm256_cmp_pd(m, Each(Sqrt2), _CMP_GT_OQ);
  m = _mm256_blendv_pd(m, Mul(m, Each(0.5)), above);
  k = Add(k, _mm256_and_pd(above, Each(1)));
  const __m256d f = Sub(m, Each(1)), halfSquare = Mul(Mul(Each(0.5), f), f), s = Div(f, Add(Each(2.0), f));
  const __m256d z = Mul(s, s), w = Mul(z, z);
  const __m256d t1 = Mul(w, Add(Each(Lg2), Mul(w, Add(Each(Lg4), Mul(w, Each(Lg6))))));
  const __m256d t2 = Mul(z, Add(Each(Lg1), Mul(w, Add(Each(Lg3), Mul(w, Add(Each(Lg5), Mul(w, Each(Lg7))))))));
  return Sub(Mul(k, Each(Ln2High)),
             Sub(Sub(halfSquare, Add(Mul(s, Add(halfSquare, Add(t2, t1))), Mul(k, Each(Ln2Low)))), f));
}

// Exp, four lanes at a time.
AVX2 __m256d Exp4(__m256d x) {
  const __m256d k = _mm256_floor_pd(Add(Mul(x, Each(InverseLn2)), Each(0.5)));
  const __m256d high = Sub(x, Mul(k, Each(Ln2High))), low = Mul(k, Each(Ln2Low)), r = Sub(high, low), t = Mul(r, r);
  const __m256d p = Add(Each(P1), Mul(t, Add(Each(P2), Mul(t, Add(Each(P3), Mul(t, Add(Each(P4), Mul(t, Each(P5)))))))));
  const __m256d c = Sub(r, Mul(t, p));
  const __m256d y = Sub(Each(1), Sub(Sub(low, Div(Mul(r, c), Sub(Each(2.0), c))), high));
  // 2^k: k as an integer from the low bits of k + 1.5 * 2^52, then into the exponent.
  const __m256i ki = _mm256_sub_epi64(_mm256_castpd_si256(Add(k, Each(0x1.8p52))), _mm256_castpd_si256(Each(0x1.8p52)));
  // With 1.5 * 2^52 added, k of either sign stays where doubles are 1 apart, so the difference of
  // the bit patterns is k itself: k = -2 puts 1021 into the exponent field, which is 0.25.
  return Mul(y, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_add_epi64(ki, _mm256_set1_epi64x(1023)), 52)));
}

AVX2 void TransformQuads(std::span<const double> counts, std::span<double> out) {
  const __m256d one = _mm256_set1_pd(1);
  size_t i = 0;
  // Ten points make two steps, at 0 and 4, and leave 8 and 9 to TransformRest. Each step loads its
  // four points before it stores them, so out may be counts.
  for (; i + 4 <= counts.size(); i += 4) {
    const __m256d root = _mm256_sqrt_pd(Add(_mm256_loadu_pd(counts.data() + i), one));
    _mm256_storeu_pd(out.data() + i, Log4(Add(Log4(Add(root, one)), one)));
  }
  TransformRest(counts, out, i);
}

AVX2 void InverseQuads(std::span<const double> v, std::span<double> out) {
  const __m256d one = _mm256_set1_pd(1);
  size_t i = 0;
  for (; i + 4 <= v.size(); i += 4) {
    const __m256d root = Sub(Exp4(Sub(Exp4(_mm256_loadu_pd(v.data() + i)), one)), one);
    _mm256_storeu_pd(out.data() + i, Sub(Mul(root, root), one));
  }
  InverseRest(v, out, i);
}

#undef AVX2
#endif

}  // namespace

// For counts >= 0 both logarithms get arguments above 1, as Log needs: 0 counts give log(2) =
// 0.693, then log(1.693) = 0.527.
double LlsTransform(double counts) { return Log(Log(std::sqrt(counts + 1) + 1) + 1); }

double LlsInverse(double v) {
  const double root = Exp(Exp(v) - 1) - 1;
  return root * root - 1;
}

void LlsTransform(std::span<const double> counts, std::span<double> out) {
#ifdef VELDMARK_X86
  if (HasAvx2()) return TransformQuads(counts, out);
#endif
  TransformRest(counts, out, 0);
}

void LlsInverse(std::span<const double> v, std::span<double> out) {
#ifdef VELDMARK_X86
  if (HasAvx2()) return InverseQuads(v, out);
#endif
  InverseRest(v, out, 0);
}
