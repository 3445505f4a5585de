#pragma once
// The LLS transform of SNIP, v = log(log(sqrt(y + 1) + 1) + 1) (Ryan et al.), which squeezes
// the high counts so that one clipping window clips small and large peaks alike, and its
// inverse y = (exp(exp(v) - 1) - 1)^2 - 1.
//
// Both run on a logarithm and an exponential of their own, within 2 ulp of the correctly
// rounded ones (the classic reduction to [sqrt(1/2), sqrt(2)) with a polynomial in
// ((m - 1) / (m + 1))^2, and to |r| <= ln(2) / 2 with a rational function): the library's
// calls cost as much as the rest of the search together, and these run four points a step
// where the processor has AVX2. Each lane does the same operations in the same order as the
// scalar form (no fused multiply-add), so every processor gives the same background to the
// bit.
#include <span>

// For counts >= 0 (up to 2^53).
double LlsTransform(double counts);
// For v of a transformed count, or between two of them.
double LlsInverse(double v);

// The same over arrays of equal length (out may be in).
void LlsTransform(std::span<const double> counts, std::span<double> out);
void LlsInverse(std::span<const double> v, std::span<double> out);
