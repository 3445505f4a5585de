#include "peaks/start_function.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "model/selection.h"

namespace {

struct LinearTerm {
  double a = 0, b = 0;  // a (x - b)
};

// offset + slope x as a (x - b): exact while the slope is no 0; else the line through the
// level at the middle of x that rises by a thousandth of it across x, its zero far below
// the points so that the term keeps its sign over them.
LinearTerm AsLinearTerm(double offset, double slope, std::span<const double> x) {
  const double low = x.empty() ? 0.0 : *std::min_element(x.begin(), x.end());
  const double high = x.empty() ? 0.0 : *std::max_element(x.begin(), x.end());
  const double middle = (low + high) / 2;
  if (slope != 0 && std::isfinite(offset / slope)) return {slope, -offset / slope};
  const double level = offset + slope * middle;
  if (level == 0) return {0, middle};
  const double reach = 1000 * std::max(high - low, 1.0);
  return {level / reach, middle - reach};
}

}  // namespace

void UseFitStart(ModelState& m, const FitStartValues& start, std::span<const double> x) {
  std::string selection;
  size_t k = 1;
  // Four Gaussians and the line fill the nine cells the Function menu builds.
  const size_t gaussians = std::min(start.gaussians.size(), MostFitGaussians);
  for (size_t j = 0; j < gaussians; ++j) {
    const GaussianStart& g = start.gaussians[j];
    selection += "6+";
    m.ParameterTable[k++] = g.height;
    m.ParameterTable[k++] = g.centre;
    m.ParameterTable[k++] = g.sigma;
  }
  selection += '3';
  const LinearTerm line = AsLinearTerm(start.offset, start.slope, x);
  m.ParameterTable[k++] = line.a;
  m.ParameterTable[k] = line.b;
  SetSelection(m, selection);
}

void TurnLineRound(ModelState& m, std::span<const double> x) {
  if (x.empty()) return;
  const std::string_view selection(m.FunctionSelection.data(), static_cast<size_t>(m.SelectionLength));
  const size_t line = 3 * static_cast<size_t>(std::count(selection.begin(), selection.end(), '6')) + 1;
  const auto [low, high] = std::minmax_element(x.begin(), x.end());
  const double middle = (*low + *high) / 2;
  m.ParameterTable[line] = -m.ParameterTable[line];
  m.ParameterTable[line + 1] = 2 * middle - m.ParameterTable[line + 1];
}
