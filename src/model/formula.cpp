#include "model/formula.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "model/function.h"
#include "kit/kit.h"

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

// Where the value of parameter i stands: ten at the left of the menus, the rest at the right.
int ParameterColumn(int i) { return i <= 10 ? 10 : 60; }
int ParameterRow(int i) { return i <= 10 ? 3 + i : i - 7; }

int ShownParameters(const ModelState& m) { return std::clamp<int>(m.ParameterCount, 0, ParameterSlots); }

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

void ShowFunction(Program& p) {
  Console& c = p.con;
  const ModelState& m = p.Model;
  c.FullWindow();
  c.TextBackground(Black);
  c.TextColor(LightCyan);
  c.GotoXY(2, 17);
  BuildFormulaText(p);
  const std::string_view formula = m.FormulaText;
  c.Write("y = ");
  c.Write(formula.substr(0, 70));
  c.WriteLn();
  c.Write("     ");
  if (formula.size() > 70) c.Write(formula.substr(70));
  for (int i = 1; i <= ShownParameters(m); ++i) {
    const int col = ParameterColumn(i);
    c.GotoXY(col, ParameterRow(i));
    // A value too long for the row is cut at the screen's edge rather than wrapping over
    // the parameters below it.
    const std::string text = std::string(1, Letter(i)) + " : " + FormatFixed(m.ParameterTable[i], 3);
    c.Write(std::string_view(text).substr(0, static_cast<size_t>(ScreenCols - col + 1)));
  }
}

void EditParameters(Program& p) {
  Console& c = p.con;
  c.FullWindow();
  c.TextColor(Yellow);
  for (int i = 1; i <= ShownParameters(p.Model); ++i) {
    c.GotoXY(ParameterColumn(i) + 4, ParameterRow(i));
    EditReal(p, p.Model.ParameterTable[i]);
  }
  c.TextColor(LightCyan);
}
