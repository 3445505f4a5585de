#include "model/function.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

#include "common/numbers.h"
#include "shell/kit.h"

namespace {

// The value that stands for "too large": a quotient by zero, user function 1 with A = 0,
// and the ceiling at which a power stops growing.
constexpr double kHuge = 1e34;
// exp is taken only below this magnitude of its argument; beyond it the value is 0.
constexpr double kExpLimit = 80.0;
// Replacement widths for a zero width, so that the quotient (x - b) / c exists.
constexpr double kExponentialWidth = 1e-20;
constexpr double kGaussianWidth = 0.001;

using Parameters = std::array<double, ParameterSlots + 1>;

double Quotient(double numerator, double denominator) {
  return denominator != 0.0 ? numerator / denominator : kHuge;
}

// The value of the term of code at x, its parameters from k on (they fit for every code;
// a term of value 0 may stand after the last parameter and reads none). A zero width is
// replaced where it is stored, so the display shows the width that was used.
double TermValue(Parameters& t, char code, int k, double x) {
  switch (code) {
    case '2': return t[k];
    case '3': return t[k] * (x - t[k + 1]);
    case '4': {
      const double d = x - t[k + 1];
      return t[k] * (d * d);
    }
    case '5': {
      if (t[k + 2] == 0.0) t[k + 2] = kExponentialWidth;
      const double u = (x - t[k + 1]) / t[k + 2];
      return std::fabs(u) < kExpLimit ? t[k] * std::exp(u) : 0.0;
    }
    case '6': {
      if (t[k + 2] == 0.0) t[k + 2] = kGaussianWidth;
      const double u = (x - t[k + 1]) / t[k + 2];
      const double e = -0.5 * (u * u);
      return std::fabs(e) < kExpLimit ? t[k] * std::exp(e) : 0.0;
    }
    case '7': return t[k] * std::sin(t[k + 1] * x + t[k + 2]);
    default: return 0.0;
  }
}

// The composite form. Products bind tighter than quotients and both tighter than sums, so
// the terms fall into groups between the additive operators, each group a chain of
// quotients of products. One pass left to right gives the same operations in the same
// order as reducing all products first, then all quotients, then the sums.
double EvaluateComposite(ModelState& m, const ParsedSelection& s, double x) {
  double sum = 0.0;        // the groups closed so far
  char join = '+';         // the operator before the open group
  double quotient = 0.0;   // the open group's quotient of the products closed so far
  bool dividing = false;
  double product = 0.0;    // the open product
  bool firstGroup = true;
  auto closeGroup = [&] {
    const double group = dividing ? Quotient(quotient, product) : product;
    sum = firstGroup ? group : (join == '+' ? sum + group : sum - group);
    firstGroup = false;
  };
  for (int j = 0; j < s.terms; ++j) {
    const size_t i = static_cast<size_t>(j);
    const double term = TermValue(m.ParameterTable, s.codes[i], s.first[i], x);
    if (j == 0) {
      product = term;
      continue;
    }
    const char op = s.ops[i];
    if (op == '*') {
      product *= term;
    } else if (op == '/') {
      quotient = dividing ? Quotient(quotient, product) : product;
      dividing = true;
      product = term;
    } else {
      closeGroup();
      join = op;
      dividing = false;
      product = term;
    }
  }
  if (s.terms > 0) closeGroup();
  m.ParameterCount = s.parameterCount;
  return sum;
}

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

// m! for the Poisson-like user functions: 1 for m <= 0, the product up to 29, and the fixed
// 3E32 from 30 on. The table is the same left-to-right product, formed once.
constexpr std::array<double, 30> kFactorials = [] {
  std::array<double, 30> f{};
  f[0] = 1.0;
  for (size_t i = 1; i < f.size(); ++i) f[i] = f[i - 1] * static_cast<double>(i);
  return f;
}();

double Factorial(int64_t m) {
  if (m <= 0) return 1.0;
  if (m >= 30) return 3e32;
  return kFactorials[static_cast<size_t>(m)];
}

// Past this many factors the power is finished in closed form. Every channel and every
// sensible exponent stays below it; beyond it only a base within a hair of +-1 is still
// multiplying (any other has reached 1E34 or 0 long before), and the step-by-step product
// would otherwise run for as long as a typed exponent of 1E15 asks.
constexpr int64_t kStepwiseFactors = int64_t{1} << 16;

// base^m as a product of m factors that stops growing once it is 1E34 or more (a negative
// product never stops it); 1 for m <= 0.
double Power(double base, int64_t m) {
  if (m <= 0) return 1.0;
  double product = base;
  int64_t factors = 1;
  const int64_t stepwise = std::min(m, kStepwiseFactors);
  while (factors < stepwise && product < kHuge && product != 0.0) {
    product *= base;
    ++factors;
  }
  if (factors == m || product >= kHuge || product == 0.0) return product;
  const double closed = product * std::pow(base, static_cast<double>(m - factors));
  return std::fabs(closed) >= kHuge ? kHuge : closed;
}

// base^m * exp(-base) / m!, 0 when exp's argument is 80 or more in magnitude.
double Poisson(double base, int64_t m) {
  if (!(std::fabs(base) < kExpLimit)) return 0.0;
  return Power(base, m) * std::exp(-base) / Factorial(m);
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
  const Parameters& t = m.ParameterTable;
  const double a = t[1], b = t[2];
  m.ParameterCount = n == 4 ? 1 : (n >= 1 && n <= 3 ? 2 : 1);
  SetFormula(m, UserFormulaText(n));
  if (n < 1 || n > 4) return 0.0;
  m.FunctionMaximum = 1.0;
  switch (n) {
    case 1: {
      if (a == 0.0) return kHuge;
      const double u = (x - b) / a;
      return (1.0 / (std::numbers::pi * a)) * (1.0 / (1.0 + u * u));
    }
    case 2: return Poisson(a * b, RoundHalfAway(x));
    case 3: return Poisson(b * x, RoundHalfAway(a));
    default: return Poisson(a, RoundHalfAway(x));
  }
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

double EvaluateFunction(Program& p, double x) {
  ModelState& m = p.Model;
  const ParsedSelection& s = ReadSelection(m);
  return s.user ? EvaluateUser(m, s.userNumber, x) : EvaluateComposite(m, s, x);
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
