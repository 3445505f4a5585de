#pragma once
// The least-squares fit of the model function to points of a spectrum, free of any screen:
// points and a model in; parameters, their errors and the reduced chi-square out.
//
// Pearson weights minimize the chi-square the viewer's C measures, sum (f - y)^2 / f with the
// function value as the expected count, so that C over the same points afterwards shows the
// fitted value. Unit weights minimize the plain sum of squares (f - y)^2, for data that are
// no counts. Poisson weights minimize Baker and Cousins' likelihood chi-square,
// 2 sum [f - y + y ln(y / f)] (2 f where y is 0), which holds for low counts where Pearson's
// sum is biased; its errors come from the inverse of the Fisher information sum grad f grad f^T / f
// at the minimum, and the x2 it reports is that sum over n - k.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/points.h"
#include "model/model_state.h"

enum class FitWeights { Pearson, Unit, Poisson };

struct FitOptions {
  FitWeights weights = FitWeights::Pearson;
  std::array<bool, ParameterSlots + 1> fixed{};  // 1-based: fixed[1] holds A
};

// Points to fit with their options, held: the points already in the range, reals of any
// number.
struct FitRequest : FitOptions {
  std::vector<double> x, y;
  PointSpan<double> Points() const { return {x, y}; }
};

enum class FitOutcome {
  Fitted,            // parameters, errors and both chi-squares are valid
  NoParameters,      // the function has no parameters at all
  NoFreeParameters,  // every parameter is held
  TooFewPoints,      // points <= free parameters
  NotPositive,       // Pearson, Poisson: the function is not positive at notPositiveX at the start
  NoConvergence,     // the solver gave up within its bounds, or (Pearson) every count is 0,
                     // where the chi-square falls with the function towards 0 without end
  BadValues,         // a free parameter is no number (badParameter), or at badX a function
                     // value or a count is none (also 1E34, the stand-in for "too large")
};

struct FitResult {
  FitOutcome outcome = FitOutcome::BadValues;
  int points = 0, freeParameters = 0, parameterCount = 0;
  double notPositiveX = 0.0;       // NotPositive: where
  int badParameter = 0;            // BadValues: that parameter, 0 when it is a value at badX
  double badX = 0.0;
  // reduced chi-square as C computes it (Unit: RSS/(n-k), Poisson: the likelihood's)
  double x2Before = 0.0, x2After = 0.0;
  // 1-based; the held ones as the evaluation reads them (a zero width replaced)
  std::array<double, ParameterSlots + 1> parameters{}, errors{};
  std::array<bool, ParameterSlots + 1> errorKnown{};
};

// Fits the free parameters of model to the points, starting from its ParameterTable; model
// is not changed. Unless the outcome is Fitted, parameters are the start as they were. Only
// as many points as both x and y hold are taken.
FitResult FitModel(const ModelState& model, PointSpan<double> points, const FitOptions& options);
// The same on the request's points and options.
FitResult FitModel(const ModelState& model, const FitRequest& request);

// How a failed fit is told: on the graph screen, a sentence with " : " before what follows
// from it; in the batch commands' error lines, lower case with ": ".
enum class FitTextStyle { Screen, Batch };
// Why the fit gave no result; empty for Fitted.
std::string FitFailureText(const FitResult& r, FitTextStyle style);

// The points of a spectrum whose channels lie in first..last, as the viewer's range commands
// take them.
FitRequest RangeRequest(const SpectrumData& s, int first, int last);
// The points first..last by index (none when last < first).
FitRequest PointsRequest(const SpectrumData& s, int first, int last);

// Marks held in fixed the parameters that letters name (A the first, letter case ignored).
// False, with the character in unknown, at the first one that names none of the count
// parameters in use.
bool ReadHeldLetters(std::string_view letters, int count, std::array<bool, ParameterSlots + 1>& fixed,
                     char& unknown);
