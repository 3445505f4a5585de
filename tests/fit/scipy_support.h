#pragma once
// What the tests against scipy share: the interpreter, a scatter every platform draws alike,
// and numbers written for JSON without loss.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

inline const char* const kPython = "/usr/bin/python3";

inline bool HasScipy() { return std::system((std::string(kPython) + " -c 'import scipy' 2>/dev/null").c_str()) == 0; }

// Normal scatter from the engine's own bits, so every platform draws the same.
inline double Normal(std::mt19937_64& engine) {
  const double u = static_cast<double>((engine() >> 11) + 1) * 0x1p-53;
  const double v = static_cast<double>(engine() >> 11) * 0x1p-53;
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
}

// A uniform number in [0, 1) from the engine's bits.
inline double Uniform(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * 0x1p-53; }

inline std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

inline std::string Numbers(const std::vector<double>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Number(v[i]);
  return s + "]";
}
