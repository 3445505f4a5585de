#pragma once
// The arithmetic of the model function, written once for any number type: plain reals for
// Evaluate, and the fit's dual numbers (a value with its derivatives by parameters
// or by the terms' values), so the fit minimizes exactly the function the rest of the
// program shows.
//
// A number type T here needs +, -, *, / with itself and with double, and exp, sin and pow
// (T, double) found by argument-dependent lookup; its plain value is .a unless it is an
// arithmetic type. Every guard (the limit on exp's argument, the quotient by zero, the
// power's ceiling) looks at the plain value only, so each guard picks the same branch as
// for reals, and within a branch the derivatives are those of the formula taken there.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <type_traits>

#include "common/numbers.h"
#include "model/model_state.h"

namespace evaluation {

// The value that stands for "too large": a quotient by zero, user function 1 with A = 0,
// and the ceiling at which a power stops growing.
constexpr double kHuge = 1e34;
// exp is taken only below this magnitude of its argument; beyond it the value is 0.
constexpr double kExpLimit = 80.0;
// Replacement widths for a zero width, so that the quotient (x - b) / c exists.
constexpr double kExponentialWidth = 1e-20;
constexpr double kGaussianWidth = 0.001;

template <typename T>
using Parameters = std::array<T, ParameterSlots + 1>;
// The number type of a table of parameters, const or not.
template <typename Table>
using NumberOf = typename std::remove_const_t<Table>::value_type;

template <typename T>
double ValueOf(const T& v) {
  if constexpr (std::is_arithmetic_v<T>)
    return v;
  else
    return v.a;
}

template <typename T>
T Quotient(const T& numerator, const T& denominator) {
  return ValueOf(denominator) != 0.0 ? numerator / denominator : T(kHuge);
}

// The width a term divides by, a zero one taken as its replacement. In a table that can be
// written (the model's own, in EvaluateModel) the replacement is also stored, so the display
// shows the width that was used; a const table only uses it, and gives the same value. The
// replacement is a constant: its derivative is 0, as for a width stored there.
template <typename W>
std::remove_const_t<W> Width(W& stored, double replacement) {
  using T = std::remove_const_t<W>;
  if (ValueOf(stored) != 0.0) return stored;
  if constexpr (!std::is_const_v<W>) stored = T(replacement);
  return T(replacement);
}

// The value of the term of code at x, its parameters from k on (they fit for every code;
// a term of value 0 may stand after the last parameter and reads none).
template <typename Table, typename T = NumberOf<Table>>
T TermValue(Table& t, char code, int k, double x) {
  using std::exp, std::sin;
  const size_t i = static_cast<size_t>(k);
  switch (code) {
    case '2': return t[i];
    case '3': return t[i] * (x - t[i + 1]);
    case '4': {
      const T d = x - t[i + 1];
      return t[i] * (d * d);
    }
    case '5': {
      const T u = (x - t[i + 1]) / Width(t[i + 2], kExponentialWidth);
      return std::fabs(ValueOf(u)) < kExpLimit ? t[i] * exp(u) : T(0.0);
    }
    case '6': {
      const T u = (x - t[i + 1]) / Width(t[i + 2], kGaussianWidth);
      const T e = -0.5 * (u * u);
      return std::fabs(ValueOf(e)) < kExpLimit ? t[i] * exp(e) : T(0.0);
    }
    case '7': return t[i] * sin(t[i + 1] * x + t[i + 2]);
    default: return T(0.0);
  }
}

// The composite form's operators over the values of its terms. Products bind tighter than
// quotients and both tighter than sums, so the terms fall into groups between the additive
// operators, each group a chain of quotients of products. One pass left to right gives the
// same operations in the same order as reducing all products first, then all quotients,
// then the sums.
template <typename T>
T CombineTerms(const ParsedSelection& s, const T* terms) {
  T sum(0.0);              // the groups closed so far
  char join = '+';         // the operator before the open group
  T quotient(0.0);         // the open group's quotient of the products closed so far
  bool dividing = false;
  T product(0.0);          // the open product
  bool firstGroup = true;
  auto closeGroup = [&] {
    const T group = dividing ? Quotient(quotient, product) : product;
    sum = firstGroup ? group : (join == '+' ? sum + group : sum - group);
    firstGroup = false;
  };
  for (int j = 0; j < s.terms; ++j) {
    const size_t i = static_cast<size_t>(j);
    const T& term = terms[i];
    if (j == 0) {
      product = term;
      continue;
    }
    const char op = s.ops[i];
    if (op == '*') {
      product *= term;
    } else if (op == '/') {
      quotient = dividing ? Quotient(quotient, product) : product;
      dividing = true;
      product = term;
    } else {
      closeGroup();
      join = op;
      dividing = false;
      product = term;
    }
  }
  if (s.terms > 0) closeGroup();
  return sum;
}

// The composite form at x: its terms, then their combination. No term reads another's
// parameters, so the order of the two steps changes no value.
template <typename Table, typename T = NumberOf<Table>>
T CompositeValue(const ParsedSelection& s, Table& t, double x) {
  std::array<T, ParsedSelection::MaxTerms> terms;
  for (int j = 0; j < s.terms; ++j) {
    const size_t i = static_cast<size_t>(j);
    terms[i] = TermValue(t, s.codes[i], s.first[i], x);
  }
  return CombineTerms(s, terms.data());
}

// m! for the Poisson-like user functions: 1 for m <= 0, the product up to 29, and the fixed
// 3E32 from 30 on. The table is the same left-to-right product, formed once.
constexpr std::array<double, 30> kFactorials = [] {
  std::array<double, 30> f{};
  f[0] = 1.0;
  for (size_t i = 1; i < f.size(); ++i) f[i] = f[i - 1] * static_cast<double>(i);
  return f;
}();

inline double Factorial(int64_t m) {
  if (m <= 0) return 1.0;
  if (m >= 30) return 3e32;
  return kFactorials[static_cast<size_t>(m)];
}

// Past this many factors the power is finished in closed form. Every channel and every
// sensible exponent stays below it; beyond it only a base within a hair of +-1 is still
// multiplying (any other has reached 1E34 or 0 long before), and the step-by-step product
// would otherwise run for as long as a typed exponent of 1E15 asks.
constexpr int64_t kStepwiseFactors = int64_t{1} << 16;

// base^m as a product of m factors that stops growing once it is 1E34 or more (a negative
// product never stops it); 1 for m <= 0.
template <typename T>
T Power(const T& base, int64_t m) {
  using std::pow;
  if (m <= 0) return T(1.0);
  T product = base;
  int64_t factors = 1;
  const int64_t stepwise = std::min(m, kStepwiseFactors);
  while (factors < stepwise && ValueOf(product) < kHuge && ValueOf(product) != 0.0) {
    product *= base;
    ++factors;
  }
  if (factors == m || ValueOf(product) >= kHuge || ValueOf(product) == 0.0) return product;
  const T closed = product * pow(base, static_cast<double>(m - factors));
  return std::fabs(ValueOf(closed)) >= kHuge ? T(kHuge) : closed;
}

// base^m * exp(-base) / m!, 0 when exp's argument is 80 or more in magnitude.
template <typename T>
T Poisson(const T& base, int64_t m) {
  using std::exp;
  if (!(std::fabs(ValueOf(base)) < kExpLimit)) return T(0.0);
  return Power(base, m) * exp(-base) / Factorial(m);
}

// User function n (1..4) with A = a and B = b; 0 for any other n.
template <typename T>
T UserValue(int n, const T& a, const T& b, double x) {
  switch (n) {
    case 1: {
      if (ValueOf(a) == 0.0) return T(kHuge);
      const T u = (x - b) / a;
      return (1.0 / (std::numbers::pi * a)) * (1.0 / (1.0 + u * u));
    }
    case 2: return Poisson(a * b, RoundHalfAway(x));
    case 3: return Poisson(b * x, RoundHalfAway(ValueOf(a)));  // A counts only rounded
    case 4: return Poisson(a, RoundHalfAway(x));
    default: return T(0.0);
  }
}

// The value at x of the selection s with the parameters t (1-based), t const or not.
template <typename Table, typename T = NumberOf<Table>>
T ModelValue(const ParsedSelection& s, Table& t, double x) {
  return s.user ? UserValue(s.userNumber, t[1], t[2], x) : CompositeValue(s, t, x);
}

}  // namespace evaluation
