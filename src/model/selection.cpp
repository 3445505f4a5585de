/*
 * Turns the selection's cells into a reading the evaluation can run on: either a user function's
 * number, or terms with their operators and first parameters. ParseSelection works on a padded
 * copy of the cells; ReadSelectionAgain stores the result and writes that copy back, so the next
 * ParseIsCurrent matches. SetSelection changes only the cells and the length, and a cached reading
 * that differs is noticed at its next use.
 */
#include "model/selection.h"

#include <algorithm>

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
    // A blank after a digit fails too: "U 2" gives 2, but "U2 " gives 0.
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return sign * value;
}

int UserParameters(int n) { return n >= 1 && n <= 3 ? 2 : 1; }

// The cells as the reading sees them: 15, blanks after those in use; the user form keeps
// its three cells whatever the length says.
std::array<char, SelectionSize> CellsInUse(const std::string& given, int length) {
  std::array<char, SelectionSize> cells;
  cells.fill(' ');
  std::copy_n(given.begin(), std::min(given.size(), cells.size()), cells.begin());
  const int keep = cells[0] == 'U' ? std::max(length, 3) : length;
  std::fill(cells.begin() + keep, cells.end(), ' ');
  return cells;
}

void ReadTerms(ParsedSelection& s, int length) {
  const auto& cells = s.cells;
  s.terms = 0;
  int k = 1;
  for (int pos = 1; pos <= length; pos += 2) {
    const size_t j = static_cast<size_t>(s.terms++);
    const char code = cells[static_cast<size_t>(pos - 1)];
    const int n = TermParameters(code);
    // After six Gaussians k is 19, so a seventh would need parameter 21 and becomes 0; k then
    // stays put, and a constant after it still gets 19.
    const bool fits = n > 0 && k + n - 1 <= ParameterSlots;
    s.codes[j] = fits ? code : '0';
    s.first[j] = k;
    if (fits) k += n;
    const char op = pos == 1 ? '+' : cells[static_cast<size_t>(pos - 2)];
    s.ops[j] = op == '*' || op == '/' || op == '+' ? op : '-';
  }
  s.parameterCount = static_cast<int16_t>(k - 1);
}

}  // namespace

ParsedSelection ParseSelection(const ModelState& m) {
  ParsedSelection s;
  const int length = std::clamp<int>(m.SelectionLength, 0, SelectionSize);
  s.cells = CellsInUse(m.FunctionSelection, length);
  // Kept unclamped because ParseIsCurrent compares it with SelectionLength itself; the clamped
  // value of an out-of-range length would never match and would force a new parse at every use.
  s.length = m.SelectionLength;
  s.user = s.cells[0] == 'U';
  if (s.user) {
    s.userNumber = static_cast<int16_t>(UserNumber(std::string_view(s.cells.data(), s.cells.size())));
    s.parameterCount = static_cast<int16_t>(UserParameters(s.userNumber));
  } else {
    ReadTerms(s, length);
  }
  s.valid = true;
  return s;
}

void ReadSelectionAgain(ModelState& m) {
  m.Parsed = ParseSelection(m);
  m.FunctionSelection.assign(m.Parsed.cells.begin(), m.Parsed.cells.end());
}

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

int ParameterCount(const ModelState& m) {
  const int count = ParseIsCurrent(m) ? m.Parsed.parameterCount : ParseSelection(m).parameterCount;
  return std::clamp(count, 0, ParameterSlots);
}

void SetSelection(ModelState& m, std::string_view text) {
  m.FunctionSelection.assign(text.substr(0, SelectionSize));
  m.FunctionSelection.resize(SelectionSize, ' ');
  // "U 2" gets length 1 here, yet still reads as user function 2, since CellsInUse keeps three
  // cells for it.
  const size_t blank = m.FunctionSelection.find(' ');
  m.SelectionLength = static_cast<int16_t>(blank == std::string::npos ? SelectionSize : blank);
}
