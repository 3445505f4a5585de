#include "commands/function.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "kit/kit.h"
#include "model/formula.h"
#include "model/function.h"

namespace {

// Where the value of parameter i stands: ten at the left of the menus, the rest at the right.
int ParameterColumn(int i) { return i <= 10 ? 10 : 60; }
int ParameterRow(int i) { return i <= 10 ? 3 + i : i - 7; }

int ShownParameters(const ModelState& m) { return std::clamp<int>(m.ParameterCount, 0, ParameterSlots); }

}  // namespace

double EvaluateFunction(Program& p, double x) { return EvaluateModel(p.Model, x); }

void BuildFormulaText(Program& p) { BuildFormulaText(p.Model); }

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
    const std::string text = std::string(1, ParameterLetter(i)) + " : " + FormatFixed(m.ParameterTable[i], 3);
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

void AppendTerm(Program& p, char code) {
  ModelState& m = p.Model;
  // An even length (only from a hand-edited file) ends in an operator with no term after
  // it; the new operator takes that cell.
  int length = std::clamp<int>(m.SelectionLength, 0, SelectionSize);
  if (length > 0 && length % 2 == 0) --length;
  if (m.FunctionSelection.size() != SelectionSize) m.FunctionSelection.resize(SelectionSize, ' ');
  if (length == 0) {
    m.FunctionSelection[0] = code;
    m.SelectionLength = 1;
  } else if (length < 9) {
    const char op = AskOperation(p);
    m.FunctionSelection[static_cast<size_t>(length)] = op;
    m.FunctionSelection[static_cast<size_t>(length + 1)] = code;
    m.SelectionLength = static_cast<int16_t>(length + 2);
  }
}

void DeleteLastTerm(Program& p) {
  int16_t& length = p.Model.SelectionLength;
  length = length > 2 ? static_cast<int16_t>(length - 2) : int16_t{0};
}

char AskOperation(Program& p) {
  Console& c = p.con;
  const char fallback = p.Settings.DefaultOp;
  OpenPopup(p, 20, 12, 40, 2);
  c.WriteLn();
  c.Write(" Operation (+,-,*,/) ? : ");
  c.WriteVerbatim(std::string_view(&fallback, 1));  // the setting comes from the file
  c.GotoXY(26, 2);
  const char key = static_cast<char>(c.ReadKey());
  const char op = std::string_view("+-*/").find(key) != std::string_view::npos ? key : fallback;
  c.WriteVerbatim(std::string_view(&op, 1));
  c.Pause(DelayMs(p, 6));
  ClosePopup(p);
  return op;
}

void AskUserSelection(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 20, 16, 40, 2);
  c.WriteLn();
  c.Write(" Number of selection ? : ");
  // The entry offers no number, so Enter alone (or a typing that does not read) changes
  // nothing; every number typed, -32768 too, makes a selection.
  std::optional<int16_t> entry;
  EditInteger(p, entry);
  ClosePopup(p);
  if (!entry) return;
  const int16_t n = *entry;
  const std::string t = FormatInt(n).substr(0, 2);
  std::string cells = (n < 10 ? "U0" : "U") + t;
  cells.resize(3);  // "U0-5" for -5 keeps its first three cells
  cells.resize(SelectionSize, ' ');
  p.Model.FunctionSelection = cells;
  p.Model.SelectionLength = 3;
}
