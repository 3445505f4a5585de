#pragma once
// The model function as the user reads it: the formula after "y = " with the parameter
// letters.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/model_state.h"

constexpr size_t MaxFormulaText = 140;

// The letter of parameter k: A for 1, B for 2, and so on.
constexpr char ParameterLetter(int k) { return static_cast<char>(64 + k); }

// The formula of m's function, at most 140 characters; m is not changed. A composite shows
// its terms with their letters and operators and ends in " ."; a user function 1..4 its
// fixed text; any other user number, and an empty selection, nothing.
std::string FormulaText(const ModelState& m);
// The fixed text of user function n, empty for a number outside 1..4.
std::string_view UserFormulaText(int n);

// FormulaText and ParameterCount of m from its selection, the cells tidied (ReadSelection);
// no parameter is read or changed, except that a user function is evaluated once at x = 0
// (EvaluateModel), which sets its text, its count and FunctionMaximum.
void BuildFormulaText(ModelState& m);
