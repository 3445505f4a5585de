#include "fit/pivoted_qr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

double ColumnTailNorm(ColumnMajor a, int j, int from) {
  return Norm({&a(from, j), static_cast<size_t>(a.rows - from)});
}

}  // namespace

double Norm(std::span<const double> v) {
  double sum = 0.0;
  for (double x : v) sum += x * x;
  return std::sqrt(sum);
}

void FactorPivotedQr(ColumnMajor a, std::span<int> pivots, std::span<double> diagonal, std::span<double> columnNorms,
                     std::span<double> scratch) {
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  const int n = a.cols, m = a.rows;
  for (int j = 0; j < n; ++j) {
    const size_t s = static_cast<size_t>(j);
    columnNorms[s] = ColumnTailNorm(a, j, 0);
    diagonal[s] = columnNorms[s];  // the norms left below the rows done, updated as they go
    scratch[s] = diagonal[s];      // the last norm formed afresh
    pivots[s] = j;
  }
  for (int j = 0; j < std::min(m, n); ++j) {
    const size_t s = static_cast<size_t>(j);
    int largest = j;
    for (int k = j + 1; k < n; ++k)
      if (diagonal[static_cast<size_t>(k)] > diagonal[static_cast<size_t>(largest)]) largest = k;
    if (largest != j) {
      for (int i = 0; i < m; ++i) std::swap(a(i, j), a(i, largest));
      const size_t l = static_cast<size_t>(largest);
      diagonal[l] = diagonal[s];
      scratch[l] = scratch[s];
      std::swap(pivots[s], pivots[l]);
    }
    double norm = ColumnTailNorm(a, j, j);
    if (norm != 0.0) {
      if (a(j, j) < 0.0) norm = -norm;
      for (int i = j; i < m; ++i) a(i, j) /= norm;
      a(j, j) += 1.0;
      // The reflection applied to the columns right of j, and their remaining norms updated.
      for (int k = j + 1; k < n; ++k) {
        double sum = 0.0;
        for (int i = j; i < m; ++i) sum += a(i, j) * a(i, k);
        const double t = sum / a(j, j);
        for (int i = j; i < m; ++i) a(i, k) -= t * a(i, j);
        const size_t u = static_cast<size_t>(k);
        if (diagonal[u] == 0.0) continue;
        const double share = a(j, k) / diagonal[u];
        diagonal[u] *= std::sqrt(std::max(0.0, 1.0 - share * share));
        // Cancellation has eaten the update's digits: form the norm again.
        const double ratio = diagonal[u] / scratch[u];
        if (0.05 * ratio * ratio <= kEpsilon) {
          diagonal[u] = ColumnTailNorm(a, k, j + 1);
          scratch[u] = diagonal[u];
        }
      }
    }
    diagonal[s] = -norm;
  }
}

void ApplyQTranspose(ColumnMajor factored, std::span<double> b) {
  const int m = factored.rows;
  for (int j = 0; j < std::min(m, factored.cols); ++j) {
    if (factored(j, j) == 0.0) continue;
    double sum = 0.0;
    for (int i = j; i < m; ++i) sum += factored(i, j) * b[static_cast<size_t>(i)];
    const double t = -sum / factored(j, j);
    for (int i = j; i < m; ++i) b[static_cast<size_t>(i)] += t * factored(i, j);
  }
}
