#pragma once
// The QR factorization with column pivoting that the trust-region steps and the errors share:
// J P = Q R, by Householder reflections in place, the column of largest remaining norm
// brought forward at each step, so that R's diagonal falls in magnitude and a rank the data
// leave short shows as a tail of tiny diagonal entries.
#include <span>

// An m x n matrix in column-major order, a view on storage owned elsewhere.
struct ColumnMajor {
  double* data = nullptr;
  int rows = 0, cols = 0;
  double& operator()(int i, int j) const { return data[static_cast<size_t>(j) * static_cast<size_t>(rows) + static_cast<size_t>(i)]; }
};

// The Euclidean norm of v.
double Norm(std::span<const double> v);

// Factors a in place: R's strict upper triangle in a's, R's diagonal in diagonal, the
// reflections' vectors below; pivots[j] the original column now at place j; columnNorms the
// norms of a's columns before (by original index). Every span holds a.cols entries, scratch
// too.
void FactorPivotedQr(ColumnMajor a, std::span<int> pivots, std::span<double> diagonal, std::span<double> columnNorms,
                     std::span<double> scratch);

// Q^T b by the reflections of a factored matrix: b (a.rows entries) overwritten; its first
// a.cols entries are then Q^T b's.
void ApplyQTranspose(ColumnMajor factored, std::span<double> b);
