#include "model/formula.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "model/function.h"

namespace {

char Letter(int k) { return static_cast<char>(64 + k); }

// The term of code with its parameters from k on. "0" stands for a character that is no
// code, or a term without room for its parameters: the evaluation counts it as 0.
std::string TermText(char code, int k) {
  const std::string l1(1, Letter(k)), l2(1, Letter(k + 1)), l3(1, Letter(k + 2));
  switch (code) {
    case '2': return l1;
    case '3': return l1 + "*(x-" + l2 + ")";
    case '4': return l1 + "*(x-" + l2 + ")^2";
    case '5': return l1 + "*exp((x-" + l2 + ")/" + l3 + ")";
    case '6': return l1 + "*exp(-0.5*((x-" + l2 + ")/" + l3 + ")^2)";
    case '7': return l1 + "*Sin(" + l2 + "*x + " + l3 + ")";
    default: return "0";
  }
}

std::string_view OperatorText(char op) {
  switch (op) {
    case '+': return " + ";
    case '*': return "*";
    case '/': return "/";
    default: return " - ";  // any other character was read as a minus
  }
}

}  // namespace

void BuildFormulaText(Program& p) {
  ModelState& m = p.Model;
  m.FormulaText.clear();
  const ParsedSelection& s = ReadSelection(m);
  if (s.user) {
    EvaluateFunction(p, 0.0);
    return;
  }
  for (int j = 0; j < s.terms; ++j) {
    const size_t i = static_cast<size_t>(j);
    if (j > 0) m.FormulaText += OperatorText(s.ops[i]);
    m.FormulaText += TermText(s.codes[i], s.first[i]);
  }
  if (s.terms > 0) m.FormulaText += " .";
  if (m.FormulaText.size() > MaxFormulaText) m.FormulaText.resize(MaxFormulaText);
  m.ParameterCount = s.parameterCount;
}
