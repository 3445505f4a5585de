#pragma once
// The model function as the user reads it: the formula after "y = " with the parameter
// letters, the list of parameter values beside the Function menu, and Function > Value.
#include "program.h"

constexpr size_t MaxFormulaText = 140;

// FormulaText from FunctionSelection and ParameterCount with it; no parameter is read or
// changed, except that a user function is evaluated once at x = 0 for its text.
void BuildFormulaText(Program& p);
// The formula on rows 17 and 18 and parameter values from row 4 on, on the main screen.
void ShowFunction(Program& p);
// Function > Value: an entry over each value ShowFunction wrote, parameters 1..ParameterCount.
void EditParameters(Program& p);
