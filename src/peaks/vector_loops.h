#pragma once
// The inner loops of the filters, in the widest vectors the processor has: four doubles a
// step where it has AVX (asked once, at the first call), else two. Every lane computes in the
// order a scalar loop would and with the same instructions (no fused multiply-add), so the
// results are the same to the last bit whichever way runs.
#include <cstddef>
#include <span>

// out[i] = sum_j c[j] v[i + j] for i < n, the sum taken in the order of j from 0; v holds
// n + c.size() - 1 values.
void Convolve(std::span<const double> c, const double* v, double* out, size_t n);

// One SNIP clipping pass at distance p (2p < n = v.size()): next[i] = min(v[i], (v[i - p] +
// v[i + p]) / 2) where both neighbours exist, next[i] = v[i] nearer the ends.
void ClipPass(std::span<const double> v, std::span<double> next, size_t p);

// a[i] = sqrt(a[i]) for every a[i] >= 0.
void SquareRoots(std::span<double> a);

// The highest of 0 and -value[i] / deviation[i] over the arrays (of equal length, deviations > 0).
double HighestSignificance(std::span<const double> value, std::span<const double> deviation);
