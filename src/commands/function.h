#pragma once
// The program's model function as its commands use it: the one evaluation routine with the
// traces it leaves in the shared state, the formula and the parameter list beside the
// Function menu, the parameter editor, and the actions that build the selection term by term.
#include "program.h"

// The value of the program's function at x, with what an evaluation leaves in the model
// (EvaluateModel): the cells tidied and read, ParameterCount set, a zero width of an
// exponential or Gaussian term replaced in ParameterTable (1E-20, 0.001); a user function
// sets FormulaText and, for 1..4, FunctionMaximum = 1. An empty selection gives 0.
double EvaluateFunction(Program& p, double x);

// FormulaText from FunctionSelection and ParameterCount with it (BuildFormulaText of the
// model): no parameter is read or changed, except that a user function is evaluated once at
// x = 0 for its text.
void BuildFormulaText(Program& p);

// The formula on rows 17 and 18 and parameter values from row 4 on, on the main screen.
void ShowFunction(Program& p);
// Function > Value: an entry over each value ShowFunction wrote, parameters 1..ParameterCount.
void EditParameters(Program& p);

// Function > Constant .. Sinusoidal: appends the term of code "2".."7", asking the operator
// before every term but the first; a full selection (9 cells) stays as it is.
void AppendTerm(Program& p, char code);
// Function > Delete last: drops the last term and the operator before it.
void DeleteLastTerm(Program& p);
// The operator prompt: "+", "-", "*" or "/" as pressed, DefaultOp for any other key.
char AskOperation(Program& p);
// Function > User: asks the number of a user function and stores the user form. Enter on
// an empty (or unreadable) entry leaves the function as it was.
void AskUserSelection(Program& p);
