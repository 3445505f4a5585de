#pragma once
// The model function the spectrum is compared with: a composite of elementary terms joined
// by + - * /, or one of the predefined user functions, with its one evaluation routine.
//
// FunctionSelection holds the composite form as codes in the odd cells (1, 3, 5, ...) and
// operators in the even cells, or the user form "U" and a two-character number. Whatever a
// hand-edited configuration puts there, nothing here reads beyond the 15 cells or the 20
// stored parameters.
#include <string_view>

#include "program.h"

// The value of the current function at x. Sets ParameterCount; a zero width of an
// exponential or Gaussian term is replaced in ParameterTable (1E-20, 0.001); a user function
// sets FormulaText and, for 1..4, FunctionMaximum = 1. An empty selection gives 0.
double EvaluateFunction(Program& p, double x);
// The same for any model: EvaluateFunction is this on the program's Model. The arithmetic is
// model/evaluation.h, which the fit also runs with its trial parameters.
double EvaluateModel(ModelState& m, double x);

// The selection as its cells say, read again only when the cells or the length have changed.
// Reading it first blanks the cells after those in use (for the user form never its three
// cells "Unn", so a user function outlives Delete last) and keeps FunctionSelection 15 cells.
//
// Each term takes the next parameters in order. A character that is no code, or a term that
// would need a parameter beyond the 20 stored ones (only a hand-edited selection of more than
// five terms), is a term of value 0 that takes no parameter; an operator cell that holds none
// of the four operators subtracts.
const ParsedSelection& ReadSelection(ModelState& m);

// Parameters the term of a code uses ("2" constant 1, "3" linear 2, "4" parabolic 2,
// "5" exponential 3, "6" Gaussian 3, "7" sinusoidal 3); 0 for a character that is no code.
int TermParameters(char code);
