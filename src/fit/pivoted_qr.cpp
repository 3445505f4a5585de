/*
 * Reduces a matrix to R in place, one reflection per column, and replays those reflections on a
 * vector. FactorPivotedQr leaves each reflection's leading entry on the matrix's diagonal and R's
 * diagonal in a separate span, so ApplyQTranspose must run before a caller copies R's diagonal
 * over it. Norm is the plain root of a sum of squares, 0 for an empty span.
 */
#include "fit/pivoted_qr.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Rows from..m of column j, for Eigen's vectorized sums.
Eigen::Map<Eigen::VectorXd> Tail(ColumnMajor a, int j, int from) { return {&a(from, j), a.rows - from}; }

double ColumnTailNorm(ColumnMajor a, int j, int from) { return Tail(a, j, from).norm(); }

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
    // The column at j moves to place largest and takes its two norms along. Nothing is copied
    // back: diagonal[j] is set at the end of this step and scratch[j] is not read again.
    if (largest != j) {
      Tail(a, j, 0).swap(Tail(a, largest, 0));
      const size_t l = static_cast<size_t>(largest);
      diagonal[l] = diagonal[s];
      scratch[l] = scratch[s];
      std::swap(pivots[s], pivots[l]);
    }
    double norm = ColumnTailNorm(a, j, j);
    if (norm != 0.0) {
      // With a(j, j)'s sign on the norm, adding 1 cannot cancel: (3, 4) gives v = (1.6, 0.8), and
      // the reflection turns the column into (-5, 0), hence R's entry -norm.
      if (a(j, j) < 0.0) norm = -norm;
      Eigen::Map<Eigen::VectorXd> v = Tail(a, j, j);
      v /= norm;
      a(j, j) += 1.0;
      // The reflection applied to the columns right of j, and their remaining norms updated.
      for (int k = j + 1; k < n; ++k) {
        Eigen::Map<Eigen::VectorXd> column = Tail(a, k, j);
        const double t = v.dot(column) / a(j, j);
        column -= t * v;
        const size_t u = static_cast<size_t>(k);
        if (diagonal[u] == 0.0) continue;
        // A norm of 5 with 3 now in row j leaves 5 * sqrt(1 - 0.36) = 4 below it; the max keeps
        // rounding from putting a negative number under the root.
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
    // A reflection's leading entry is at least 1, so 0 here marks a column that had nothing left
    // to reflect.
    if (factored(j, j) == 0.0) continue;
    const Eigen::Map<Eigen::VectorXd> v = Tail(factored, j, j);
    Eigen::Map<Eigen::VectorXd> tail(b.data() + j, m - j);
    const double t = -v.dot(tail) / factored(j, j);
    tail += t * v;
  }
}
