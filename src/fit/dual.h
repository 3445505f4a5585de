#pragma once
// Forward-mode dual numbers: a value a and its N partial derivatives v, carried through the
// model's arithmetic so that the fit gets its Jacobian exact to rounding. The math functions
// live beside the type and are found by argument-dependent lookup, as the evaluation
// templates call them (using std::exp; exp(u)).
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace dual {

// f(k) for k = 0..N-1, written out: the derivatives are a handful of numbers, and a loop the
// compiler keeps costs more than the arithmetic in it.
template <int N, typename F>
inline void Each(F&& f) {
  [&]<size_t... k>(std::index_sequence<k...>) { (f(k), ...); }(std::make_index_sequence<static_cast<size_t>(N)>{});
}

template <int N>
struct Dual {
  double a = 0.0;
  std::array<double, N> v{};

  Dual() = default;
  // A constant: every derivative 0.
  explicit Dual(double value) : a(value) {}
  // The variable k itself: derivative 1 by k, 0 by the others.
  Dual(double value, int k) : a(value) { v[static_cast<size_t>(k)] = 1.0; }

  Dual& operator+=(const Dual& o) {
    a += o.a;
    Each<N>([&](size_t k) { v[k] += o.v[k]; });
    return *this;
  }
  Dual& operator-=(const Dual& o) {
    a -= o.a;
    Each<N>([&](size_t k) { v[k] -= o.v[k]; });
    return *this;
  }
  Dual& operator*=(const Dual& o) {
    Each<N>([&](size_t k) { v[k] = v[k] * o.a + a * o.v[k]; });
    a *= o.a;
    return *this;
  }
  Dual& operator/=(const Dual& o) {
    const double inverse = 1.0 / o.a;
    a *= inverse;
    Each<N>([&](size_t k) { v[k] = (v[k] - a * o.v[k]) * inverse; });
    return *this;
  }
  Dual& operator+=(double s) {
    a += s;
    return *this;
  }
  Dual& operator-=(double s) {
    a -= s;
    return *this;
  }
  Dual& operator*=(double s) {
    a *= s;
    Each<N>([&](size_t k) { v[k] *= s; });
    return *this;
  }
  Dual& operator/=(double s) { return *this *= 1.0 / s; }
};

// The value f(a) with the derivative slope = f'(a) passed on by the chain rule.
template <int N>
Dual<N> Chain(const Dual<N>& x, double value, double slope) {
  Dual<N> r(value);
  Each<N>([&](size_t k) { r.v[k] = slope * x.v[k]; });
  return r;
}

template <int N> Dual<N> operator+(const Dual<N>& x) { return x; }
template <int N> Dual<N> operator-(const Dual<N>& x) { return Chain(x, -x.a, -1.0); }

template <int N> Dual<N> operator+(Dual<N> x, const Dual<N>& y) { return x += y; }
template <int N> Dual<N> operator-(Dual<N> x, const Dual<N>& y) { return x -= y; }
template <int N> Dual<N> operator*(Dual<N> x, const Dual<N>& y) { return x *= y; }
template <int N> Dual<N> operator/(Dual<N> x, const Dual<N>& y) { return x /= y; }

template <int N> Dual<N> operator+(Dual<N> x, double s) { return x += s; }
template <int N> Dual<N> operator-(Dual<N> x, double s) { return x -= s; }
template <int N> Dual<N> operator*(Dual<N> x, double s) { return x *= s; }
template <int N> Dual<N> operator/(Dual<N> x, double s) { return x /= s; }

template <int N> Dual<N> operator+(double s, Dual<N> x) { return x += s; }
template <int N> Dual<N> operator-(double s, const Dual<N>& x) { return Chain(x, s - x.a, -1.0); }
template <int N> Dual<N> operator*(double s, Dual<N> x) { return x *= s; }
template <int N> Dual<N> operator/(double s, const Dual<N>& x) {
  const double q = s / x.a;
  return Chain(x, q, -q / x.a);
}

// Comparisons look at the values only.
template <int N> bool operator<(const Dual<N>& x, const Dual<N>& y) { return x.a < y.a; }
template <int N> bool operator>(const Dual<N>& x, const Dual<N>& y) { return x.a > y.a; }
template <int N> bool operator<=(const Dual<N>& x, const Dual<N>& y) { return x.a <= y.a; }
template <int N> bool operator>=(const Dual<N>& x, const Dual<N>& y) { return x.a >= y.a; }
template <int N> bool operator==(const Dual<N>& x, const Dual<N>& y) { return x.a == y.a; }
template <int N> bool operator<(const Dual<N>& x, double s) { return x.a < s; }
template <int N> bool operator>(const Dual<N>& x, double s) { return x.a > s; }
template <int N> bool operator<=(const Dual<N>& x, double s) { return x.a <= s; }
template <int N> bool operator>=(const Dual<N>& x, double s) { return x.a >= s; }
template <int N> bool operator==(const Dual<N>& x, double s) { return x.a == s; }

template <int N>
Dual<N> exp(const Dual<N>& x) {
  const double e = std::exp(x.a);
  return Chain(x, e, e);
}
template <int N> Dual<N> log(const Dual<N>& x) { return Chain(x, std::log(x.a), 1.0 / x.a); }
template <int N> Dual<N> sin(const Dual<N>& x) { return Chain(x, std::sin(x.a), std::cos(x.a)); }
template <int N> Dual<N> cos(const Dual<N>& x) { return Chain(x, std::cos(x.a), -std::sin(x.a)); }
template <int N>
Dual<N> sqrt(const Dual<N>& x) {
  const double root = std::sqrt(x.a);
  return Chain(x, root, 0.5 / root);
}
// |x|: the derivative's sign follows the value's, +1 at 0.
template <int N> Dual<N> abs(const Dual<N>& x) { return Chain(x, std::fabs(x.a), x.a < 0.0 ? -1.0 : 1.0); }
template <int N> Dual<N> fabs(const Dual<N>& x) { return abs(x); }
template <int N> Dual<N> pow(const Dual<N>& x, double p) { return Chain(x, std::pow(x.a, p), p * std::pow(x.a, p - 1.0)); }
// s^y = exp(y ln s), for s > 0.
template <int N>
Dual<N> pow(double s, const Dual<N>& y) {
  const double value = std::pow(s, y.a);
  return Chain(y, value, value * std::log(s));
}
// x^y for x > 0: both bases of change, y x^(y-1) dx + x^y ln x dy.
template <int N>
Dual<N> pow(const Dual<N>& x, const Dual<N>& y) {
  const double value = std::pow(x.a, y.a);
  Dual<N> r(value);
  const double byX = y.a * std::pow(x.a, y.a - 1.0), byY = value * std::log(x.a);
  Each<N>([&](size_t k) { r.v[k] = byX * x.v[k] + byY * y.v[k]; });
  return r;
}

}  // namespace dual
