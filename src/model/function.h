#pragma once
// The model function the spectrum is compared with: a composite of elementary terms joined
// by + - * /, or one of the predefined user functions, and its evaluation. The arithmetic is
// model/evaluation.h, which the fit also runs with its trial parameters.
#include <array>

#include "model/model_state.h"

// The value of m's function at x; m is not changed. A zero width of an exponential or
// Gaussian term counts as its replacement (1E-20, 0.001); an empty selection gives 0.
double Evaluate(const ModelState& m, double x);

// The model function as a value: a reading of the selection with the parameters, zero
// widths replaced. It evaluates without any model at hand, so sums over many points and the
// fit's trial parameters need no copy of the model.
struct ModelFunction {
  ParsedSelection selection;
  std::array<double, ParameterSlots + 1> parameters{};  // 1..20
  double operator()(double x) const;
};
ModelFunction FunctionOf(const ModelState& m);

// Writes the replacement of every zero width of an exponential or Gaussian term of s into t.
void ReplaceZeroWidths(const ParsedSelection& s, std::array<double, ParameterSlots + 1>& t);

// Evaluate with what an evaluation leaves in the model: the cells tidied and read
// (ReadSelection), ParameterCount, the zero widths replaced in ParameterTable, and for a user
// function FormulaText and, for 1..4, FunctionMaximum = 1.
double EvaluateModel(ModelState& m, double x);
