#pragma once
// A term of the composite form as a dual number of its own (at most three) parameters, each
// seeded at its place. Component k of a dual result is formed from component k of its operands
// alone, so seeding a fixed parameter too changes no component a free one reads; and with the
// seeds known where the term is compiled, the multiplications by one and the additions of
// minus zero the general table carries out fall away, while every other operation (those by
// zero included, which rounding does not allow to drop) stays as it was, in the same order.
// The same doubles come out as from the term evaluated on the whole seeded table.
#include <array>
#include <cmath>
#include <cstddef>

#include "fit/dual.h"
#include "model/evaluation.h"

namespace fit_terms {

using TermJet = dual::Dual<3>;

// The Gaussian and the exponential term written out as the general evaluation writes them,
// so that they are compiled here, with their seeds in view.
inline TermJet PeakTerm(char code, const TermJet& a, const TermJet& b, const TermJet& width, double x) {
  using evaluation::kExpLimit, evaluation::Width;
  if (code == '5') {
    const TermJet u = (x - b) / Width(width, evaluation::kExponentialWidth);
    return std::fabs(u.a) < kExpLimit ? a * exp(u) : TermJet(0.0);
  }
  const TermJet u = (x - b) / Width(width, evaluation::kGaussianWidth);
  const TermJet e = -0.5 * (u * u);
  return std::fabs(e.a) < kExpLimit ? a * exp(e) : TermJet(0.0);
}

// The term of code at x, its parameters values[k], values[k + 1], ... A term reads only its
// own, so the values past them (another term's, or 0 past the table) are never used.
inline TermJet OwnTerm(const evaluation::Parameters<double>& values, char code, int k, double x) {
  const size_t i = static_cast<size_t>(k);
  const auto at = [&](size_t p) { return i + p < values.size() ? values[i + p] : 0.0; };
  const TermJet a(at(0), 0), b(at(1), 1), c(at(2), 2);
  switch (code) {
    case '2': return a;
    case '3': return a * (x - b);
    case '5':
    case '6': return PeakTerm(code, a, b, c, x);
    default: {
      const std::array<TermJet, 3> own{a, b, c};
      return evaluation::TermValue(own, code, 0, x);
    }
  }
}

}  // namespace fit_terms
