/*
 * Evaluates the model function by three routes that share one arithmetic and differ in what they
 * touch. Evaluate leaves the model alone, FunctionOf detaches a copy of the selection and
 * parameters, and EvaluateModel refreshes the cached reading and writes what it finds back into
 * the model. The cached reading serves only while it still matches the cells and length.
 */
#include "model/function.h"

#include "model/evaluation.h"
#include "model/formula.h"
#include "model/selection.h"

namespace {

void SetFormula(ModelState& m, std::string_view text) {
  // Compared first: the creation evaluates thousands of times and the text never changes.
  if (m.FormulaText != text) m.FormulaText.assign(text);
}

bool UserFunctionInForce(const ParsedSelection& s) { return s.userNumber >= 1 && s.userNumber <= 4; }

}  // namespace

double Evaluate(const ModelState& m, double x) {
  if (ParseIsCurrent(m)) return evaluation::ModelValue(m.Parsed, m.ParameterTable, x);
  return evaluation::ModelValue(ParseSelection(m), m.ParameterTable, x);
}

double ModelFunction::operator()(double x) const { return evaluation::ModelValue(selection, parameters, x); }

ModelFunction FunctionOf(const ModelState& m) {
  ModelFunction f{ParseIsCurrent(m) ? m.Parsed : ParseSelection(m), m.ParameterTable};
  ReplaceZeroWidths(f.selection, f.parameters);
  return f;
}

void ReplaceZeroWidths(const ParsedSelection& s, std::array<double, ParameterSlots + 1>& t) {
  if (s.user) return;
  for (int j = 0; j < s.terms; ++j) {
    const size_t i = static_cast<size_t>(j);
    const char code = s.codes[i];
    // A term that found no room carries code 0 and is skipped here, so first + 2 stays within the
    // 20 parameters; a Gaussian starting at 4 has its width in 6.
    if (code != '5' && code != '6') continue;
    double& width = t[static_cast<size_t>(s.first[i] + 2)];
    if (width == 0.0) width = code == '5' ? evaluation::kExponentialWidth : evaluation::kGaussianWidth;
  }
}

double EvaluateModel(ModelState& m, double x) {
  const ParsedSelection& s = ReadSelection(m);
  m.ParameterCount = s.parameterCount;
  if (s.user) {
    SetFormula(m, UserFormulaText(s.userNumber));
    if (UserFunctionInForce(s)) m.FunctionMaximum = 1.0;
  }
  return evaluation::ModelValue(s, m.ParameterTable, x);  // replaces zero widths where stored
}
