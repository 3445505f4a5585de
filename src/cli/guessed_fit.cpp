#include "cli/guessed_fit.h"

#include "peaks/fit_start.h"
#include "peaks/peak_search.h"
#include "peaks/start_function.h"

GuessedFit FitFromPeaks(ModelState& m, const FitRequest& request) {
  GuessedFit g;
  const PeakSearchResult search = SearchPeaks(request.Points());
  if (search.status != PeakSearchStatus::Found) {
    g.failure = "no start for --guess: " + std::string(StatusText(search.status));
    return g;
  }
  UseFitStart(m, FitStartOnCounts(search, request.Points()), request.x);
  g.fit = FitModel(m, request);
  if (g.fit.outcome != FitOutcome::NoConvergence) return g;
  // The line a (x - b) turns its slope round only through b at infinity, so a start whose
  // slope, nearly 0, has the wrong sign never reaches the minimum: the fit creeps along the
  // valley of ever larger b. The start with the slope reversed lies on the minimum's side.
  ModelState turned = m;
  TurnLineRound(turned, request.x);
  if (FitResult again = FitModel(turned, request); again.outcome == FitOutcome::Fitted) {
    m = turned;
    g.fit = again;
  }
  return g;
}
