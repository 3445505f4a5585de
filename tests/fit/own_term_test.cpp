// A term formed from its own seeded parameters gives the very doubles the general evaluation
// gives on the whole table: its value and every derivative by one of its parameters, to the
// bit, in both branches of the exponential's cut-off and with a zero width replaced.
#include "fit/own_term.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/selection.h"

namespace {

using fit_terms::TermJet;

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Values of every size and sign, with zeros and the extremes that push exp past its limit.
double Draw(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  switch (kind(rng)) {
    case 0: return 0.0;
    case 1: return -0.0;
    case 2: return unit(rng) * 1e-300;
    case 3: return unit(rng) * 1e6;
    case 4: return std::ldexp(unit(rng), std::uniform_int_distribution<int>(-60, 60)(rng));
    default: return unit(rng) * 50.0;
  }
}

TEST(OwnTerm, SameDoublesAsTheGeneralEvaluation) {
  std::mt19937_64 rng(20261225);
  for (const char code : {'2', '3', '4', '5', '6', '7'}) {
    const int count = TermParameters(code);
    int cut = 0, kept = 0;
    for (int trial = 0; trial < 200000; ++trial) {
      // A term anywhere in the table, the last slots included.
      const int k = std::uniform_int_distribution<int>(1, ParameterSlots + 1 - count)(rng);
      evaluation::Parameters<double> values{};
      evaluation::Parameters<TermJet> general{};
      for (size_t s = 0; s < values.size(); ++s) general[s] = TermJet(values[s] = Draw(rng));
      for (int p = 0; p < count; ++p) {
        const size_t s = static_cast<size_t>(k + p);
        general[s] = TermJet(values[s], p);
      }
      const double x = Draw(rng);
      const TermJet expected = evaluation::TermValue(general, code, k, x);
      const TermJet own = fit_terms::OwnTerm(values, code, k, x);
      ASSERT_TRUE(SameBits(own.a, expected.a) || (std::isnan(own.a) && std::isnan(expected.a)))
          << code << " at trial " << trial << ": " << own.a << " vs " << expected.a;
      for (int p = 0; p < count; ++p) {
        const double o = own.v[static_cast<size_t>(p)], e = expected.v[static_cast<size_t>(p)];
        ASSERT_TRUE(SameBits(o, e) || (std::isnan(o) && std::isnan(e)))
            << code << " derivative " << p << " at trial " << trial << ": " << o << " vs " << e;
      }
      ++(expected.a == 0.0 && expected.v[0] == 0.0 ? cut : kept);
    }
    // Both sides of the cut-off are met, and plenty of each.
    EXPECT_GT(kept, 50000) << code;
    if (code == '5' || code == '6') {
      EXPECT_GT(cut, 10000) << code;
    }
  }
}

}  // namespace
