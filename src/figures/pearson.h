#pragma once
// Pearson's chi-square of counts against the model function, with the function's value as
// the expected count of each point: the one sum that key C shows and that the fit minimizes,
// so C over the points of a fit shows the fit's figure.
#include <cstdint>

#include "data/points.h"
#include "model/function.h"

// The sum over the points, in their order, of (f - y)^2 / f with f = f(x), or |y| where f
// is 0. Defined for counts of int16_t (a spectrum's) and double.
template <typename T>
double PearsonSum(const ModelFunction& f, PointSpan<T> points);

// A sum over points, reduced by the degrees of freedom: divided by points - parameters, or
// by points when parameters >= points; 0 for no points.
double ReducedChiSquare(double sum, int points, int parameters);
