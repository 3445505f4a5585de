#include "model/function.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/numbers.h"
#include "model/evaluation.h"

namespace {

// Cells 2 and 3 read as a decimal number: leading blanks, an optional sign, digits to the
// end. Anything else does not read, and counts as 0.
int UserNumber(std::string_view cells) {
  const std::string_view text = cells.substr(1, 2);
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  int sign = 1;
  if (text[i] == '+' || text[i] == '-') {
    sign = text[i] == '-' ? -1 : 1;
    ++i;
  }
  if (i == text.size()) return 0;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return sign * value;
}

std::string_view UserFormulaText(int n) {
  switch (n) {
    case 1: return "(1/(Pi*A))*(1/(1 + ((x - B)/A))^2))";
    case 2: return "((AB)^x)*exp(-AB)/(x!)";
    case 3: return "((Bx)^A)*exp(-Bx)/(A!)";
    case 4: return "(A^x)*exp(-A)/(x!)";
    default: return {};
  }
}

void SetFormula(ModelState& m, std::string_view text) {
  // Compared first: the creation evaluates thousands of times and the text never changes.
  if (m.FormulaText != text) m.FormulaText.assign(text);
}

double EvaluateUser(ModelState& m, int n, double x) {
  evaluation::Parameters<double>& t = m.ParameterTable;
  m.ParameterCount = n == 4 ? 1 : (n >= 1 && n <= 3 ? 2 : 1);
  SetFormula(m, UserFormulaText(n));
  if (n < 1 || n > 4) return 0.0;
  m.FunctionMaximum = 1.0;
  return evaluation::UserValue(n, t[1], t[2], x);
}

// Blanks the cells after those in use; the user form keeps its three cells whatever the
// length says. Returns the number of cells in use, within 0..15.
int TidySelection(ModelState& m) {
  std::string& cells = m.FunctionSelection;
  if (cells.size() != SelectionSize) cells.resize(SelectionSize, ' ');
  const int length = std::clamp<int>(m.SelectionLength, 0, SelectionSize);
  const int keep = cells[0] == 'U' ? std::max(length, 3) : length;
  std::fill(cells.begin() + keep, cells.end(), ' ');
  return length;
}

void Parse(ModelState& m, ParsedSelection& s) {
  const int length = TidySelection(m);
  const std::string& cells = m.FunctionSelection;
  std::copy(cells.begin(), cells.end(), s.cells.begin());
  s.length = m.SelectionLength;
  s.user = cells[0] == 'U';
  s.userNumber = static_cast<int16_t>(s.user ? UserNumber(cells) : 0);
  s.terms = 0;
  int k = 1;
  for (int pos = 1; pos <= length; pos += 2) {
    const size_t j = static_cast<size_t>(s.terms++);
    const char code = cells[static_cast<size_t>(pos - 1)];
    const int n = TermParameters(code);
    const bool fits = n > 0 && k + n - 1 <= ParameterSlots;
    s.codes[j] = fits ? code : '0';
    s.first[j] = k;
    if (fits) k += n;
    const char op = pos == 1 ? '+' : cells[static_cast<size_t>(pos - 2)];
    s.ops[j] = op == '*' || op == '/' || op == '+' ? op : '-';
  }
  s.parameterCount = static_cast<int16_t>(k - 1);
  s.valid = true;
}

bool Current(const ModelState& m, const ParsedSelection& s) {
  return s.valid && s.length == m.SelectionLength && m.FunctionSelection.size() == SelectionSize &&
         std::memcmp(s.cells.data(), m.FunctionSelection.data(), SelectionSize) == 0;
}

}  // namespace

int TermParameters(char code) {
  switch (code) {
    case '2': return 1;
    case '3':
    case '4': return 2;
    case '5':
    case '6':
    case '7': return 3;
    default: return 0;
  }
}

const ParsedSelection& ReadSelection(ModelState& m) {
  if (!Current(m, m.Parsed)) Parse(m, m.Parsed);
  return m.Parsed;
}

double EvaluateModel(ModelState& m, double x) {
  const ParsedSelection& s = ReadSelection(m);
  if (s.user) return EvaluateUser(m, s.userNumber, x);
  m.ParameterCount = s.parameterCount;
  return evaluation::CompositeValue(s, m.ParameterTable, x);
}

double EvaluateFunction(Program& p, double x) { return EvaluateModel(p.Model, x); }
