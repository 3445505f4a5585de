#include "model/formula.h"

#include "model/function.h"
#include "model/selection.h"

namespace {

// The term of code with its parameters from k on. "0" stands for a character that is no
// code, or a term without room for its parameters: the evaluation counts it as 0.
std::string TermText(char code, int k) {
  const std::string l1(1, ParameterLetter(k)), l2(1, ParameterLetter(k + 1)), l3(1, ParameterLetter(k + 2));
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

std::string CompositeText(const ParsedSelection& s) {
  std::string text;
  for (int j = 0; j < s.terms; ++j) {
    const size_t i = static_cast<size_t>(j);
    if (j > 0) text += OperatorText(s.ops[i]);
    text += TermText(s.codes[i], s.first[i]);
  }
  if (s.terms > 0) text += " .";
  if (text.size() > MaxFormulaText) text.resize(MaxFormulaText);
  return text;
}

}  // namespace

std::string_view UserFormulaText(int n) {
  switch (n) {
    case 1: return "(1/(Pi*A))*(1/(1 + ((x - B)/A))^2))";
    case 2: return "((AB)^x)*exp(-AB)/(x!)";
    case 3: return "((Bx)^A)*exp(-Bx)/(A!)";
    case 4: return "(A^x)*exp(-A)/(x!)";
    default: return {};
  }
}

std::string FormulaText(const ModelState& m) {
  const ParsedSelection s = ParseIsCurrent(m) ? m.Parsed : ParseSelection(m);
  return s.user ? std::string(UserFormulaText(s.userNumber)) : CompositeText(s);
}

void BuildFormulaText(ModelState& m) {
  if (ReadSelection(m).user) {
    EvaluateModel(m, 0.0);
    return;
  }
  m.FormulaText = FormulaText(m);
  m.ParameterCount = static_cast<int16_t>(ParameterCount(m));
}
