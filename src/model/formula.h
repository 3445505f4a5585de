#pragma once
// The model function as the user reads it: the formula after "y = " with the parameter
// letters.
#include "program.h"

constexpr size_t MaxFormulaText = 140;

// FormulaText from FunctionSelection and ParameterCount with it; no parameter is read or
// changed, except that a user function is evaluated once at x = 0 for its text.
void BuildFormulaText(Program& p);
