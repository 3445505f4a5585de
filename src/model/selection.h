#pragma once
// FunctionSelection read as terms, operators and the parameters each term takes.
//
// FunctionSelection holds the composite form as codes in the odd cells (1, 3, 5, ...) and
// operators in the even cells, or the user form "U" and a two-character number. Whatever a
// hand-edited configuration puts there, nothing here reads beyond the 15 cells or the 20
// stored parameters.
#include <cstring>
#include <string_view>

#include "model/model_state.h"

// The selection as its cells say, the model left as it is. The cells after those in use
// count as blanks (for the user form never its three cells "Unn", so a user function
// outlives Delete last); a selection string of another length than 15 counts as cut or
// filled with blanks.
//
// Each term takes the next parameters in order. A character that is no code, or a term that
// would need a parameter beyond the 20 stored ones (only a hand-edited selection of more than
// five terms), is a term of value 0 that takes no parameter; an operator cell that holds none
// of the four operators subtracts.
ParsedSelection ParseSelection(const ModelState& m);
// Whether m.Parsed is the reading of m's cells and length as they are now. Asked at every
// evaluation, so it is here to be inlined.
inline bool ParseIsCurrent(const ModelState& m) {
  const ParsedSelection& s = m.Parsed;
  return s.valid && s.length == m.SelectionLength && m.FunctionSelection.size() == SelectionSize &&
         std::memcmp(s.cells.data(), m.FunctionSelection.data(), SelectionSize) == 0;
}
// Reads m's selection into m.Parsed and makes FunctionSelection what the reading saw: 15
// cells, blanks after those in use.
void ReadSelectionAgain(ModelState& m);
// m.Parsed, read again only when the cells or the length have changed.
inline const ParsedSelection& ReadSelection(ModelState& m) {
  if (!ParseIsCurrent(m)) ReadSelectionAgain(m);
  return m.Parsed;
}

// Parameters the term of a code uses ("2" constant 1, "3" linear 2, "4" parabolic 2,
// "5" exponential 3, "6" Gaussian 3, "7" sinusoidal 3); 0 for a character that is no code.
int TermParameters(char code);
// The parameters the function takes: those of its terms, or 2 for user functions 1..3 and 1
// for 4 and any other number. Within 0..20.
int ParameterCount(const ModelState& m);

// The selection as text, as MOLVIRA.CFG stores it ("6+2", "U02"): the cells are the text,
// cut to 15 and filled with blanks; SelectionLength counts the cells before the first blank.
void SetSelection(ModelState& m, std::string_view text);
