#pragma once
// The two ways a trust-region solver turns J P = Q R into a step p within the radius
// |D p| <= delta: the Levenberg-Marquardt step, the least-squares solution of
// [J; sqrt(par) D] p = [-r; 0] with par chosen so that |D p| comes within a tenth of delta
// (Moré's iteration), and Powell's dogleg between the steepest-descent (Cauchy) step and the
// Gauss-Newton step.
//
// r is the factored matrix: R in its upper triangle (diagonal included) of the first n rows;
// its strict lower triangle of those rows is scratch. qtr is (Q^T r)'s first n entries; D
// (diag) and the step are in the original order of the parameters, pivots as the
// factorization left them. scratch holds 4 n entries.
#include <span>

#include "fit/pivoted_qr.h"

// Sets par (starting from its value on entry) and the step; the step is the direction that
// lowers the sum, -(J^T J + par D^2)^-1 J^T r.
void LevenbergMarquardtStep(ColumnMajor r, std::span<const int> pivots, std::span<const double> diag,
                            std::span<const double> qtr, double delta, double& par, std::span<double> step,
                            std::span<double> scratch);

// The dogleg step within delta.
void DoglegStep(ColumnMajor r, std::span<const int> pivots, std::span<const double> diag, std::span<const double> qtr,
                double delta, std::span<double> step, std::span<double> scratch);
