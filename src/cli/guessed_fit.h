#pragma once
// fit --guess for one spectrum: the start from the peak search over the points, and the fit
// from it.
#include <string>

#include "fit/model_fit.h"
#include "model/model_state.h"

struct GuessedFit {
  std::string failure;  // why there is no start ("" when the search found one)
  FitResult fit;        // valid when failure is empty
};

// Replaces m's function and parameters with the start (up to four Gaussians on a line,
// 6+...+3) and fits it to the request's points; m then holds the start the fit came from.
[[nodiscard]] GuessedFit FitFromPeaks(ModelState& m, const FitRequest& request);
