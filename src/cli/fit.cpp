// veldmark fit [--range FIRST LAST] ... FILE...: the viewer's least-squares fit (key L).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/energy.h"
#include "cli/guessed_fit.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "fit/model_fit.h"
#include "model/formula.h"
#include "model/function.h"
#include "model/selection.h"
#include "peaks/fit_start.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark fit [--range FIRST LAST] [--function SEL] [--params A,B,...] [--fix LETTERS] "
    "[--weights pearson|poisson|none] [--guess] [--energy] [--format tsv|table|json] [--jobs N] [--files-from F] "
    "[FILE|DIR|-]...";

// The most parameters a start from the peak search takes: four Gaussians and a line.
constexpr int kMostGuessedParameters = 3 * static_cast<int>(MostFitGaussians) + 2;

// Why a file gave no fit, in the words of the viewer's key L.
std::string FailureReason(const FitResult& r) {
  std::string reason = FitFailureText(r, FitTextStyle::Batch);
  if (r.outcome == FitOutcome::NotPositive) reason += " (Pearson and Poisson weights need it; --weights none does not)";
  return reason;
}

// A parameter that is a channel (a term's b: its centre or origin) or a width in channels (c
// of an exponential or a Gaussian), which --energy gives in keV as well.
struct ChannelParameter {
  // The parameter's number counted from 1, so it serves both ParameterLetter and the arrays of
  // FitResult.
  int index = 0;
  int positionIndex = 0;  // the b it is a width at; its own index for a b
  bool width = false;
};

// Finds the channel parameters from the terms of the selection: first holds the number of a term's
// a, so its b is one further and its c two. For 6+2 the Gaussian has A, B and C, which gives {2,
// 2, false} for the centre B and {3, 2, true} for the width C; the term 2 adds nothing.
std::vector<ChannelParameter> ChannelParameters(ModelState& m) {
  std::vector<ChannelParameter> out;
  const ParsedSelection& s = ReadSelection(m);
  // A user function has no terms to tell channels from other parameters, so --energy adds no
  // columns for it.
  if (s.user) return out;
  for (int t = 0; t < s.terms; ++t) {
    const char code = s.codes[static_cast<size_t>(t)];
    const int b = s.first[static_cast<size_t>(t)] + 1;
    if (code >= '3' && code <= '6') out.push_back({b, b, false});
    if (code == '5' || code == '6') out.push_back({b + 1, b, true});
  }
  return out;
}

// The points of a file whose channels lie in first..last, as the fit takes them.
FitRequest WindowRequest(const BatchSpectrum& s, int first, int last) {
  // The points are copied into the request, which therefore owns them; weights and fixed are left
  // for the caller to set.
  const PointSpan<double> w = ChannelWindowOf(s.points(), first, last);
  FitRequest q;
  q.x.assign(w.x.begin(), w.x.end());
  q.y.assign(w.y.begin(), w.y.end());
  return q;
}

// --guess: the start key P makes from the search over the points to fit, in place of the
// model's function; the reason when the search gives none.
int RunFit(int argc, char** argv) {
  // Everything that holds for all files is settled first: the options, the model, the fixed
  // letters and the column heads. Only then are the files fitted, one call of row each. The heads
  // are made before any file is read, so a row must push exactly one cell for each column, in the
  // same order, whatever its fit gave.
  CLI::App app{"Fits the model function to the points of each file whose channels lie in FIRST..LAST, as the "
               "viewer's key L does, from the same start for every file: the parameters of MOLVIRA.CFG in the "
               "current folder (without one: 6+2 with A..D = 1000, 200, 15, 50), as --function and --params "
               "change them. Pearson weights minimise the chi-square of the viewer's key C; poisson minimises "
               "Baker and Cousins' likelihood chi-square 2 sum [f - y + y ln(y/f)], unbiased for low counts where "
               "Pearson's sum lifts the background, with errors from the Fisher information and that sum over "
               "n - k in the x2 columns (so they differ from key C's); none is ordinary least squares, and the x2 "
               "columns then hold RSS / (n - k). Files of every kind info reads are "
               "fitted over all their points. One row per file: file points x2_before x2_after, then each "
               "parameter in use and its error (empty for a fixed one); with --energy, then each parameter that "
               "is a channel (a term's centre or origin, an exponential's or Gaussian's width) and its error in "
               "keV, by the file's energy calibration (empty when it has none). --guess starts each file from its own "
               "peaks instead.",
               "veldmark fit"};
  std::string format, function, params, fix, weights = "pearson";
  std::vector<std::string> files;
  // The whole range of int, so that without --range no channel is left out. The lowest value is
  // written as a difference because 2147483648 alone does not fit an int.
  std::array<int, 2> range{-2147483647 - 1, 2147483647};
  bool energy = false;
  AddRangeOption(app, range);
  AddModelOptions(app, function, params);
  auto* inKeV = app.add_flag("--energy", energy, "Add the parameters that are channels in keV (B_keV B_error_keV ...)");
  auto* held = app.add_option("--fix", fix, "Letters of the parameters held at their start values, e.g. BC");
  bool guess = false;
  // The search chooses both the function and its start values, so it cannot be combined with
  // options that set these or that name parameters by letter.
  app.add_flag("--guess", guess,
               "Start each file from the peak search over the points to fit: up to four Gaussians (the most "
               "significant peaks) on a linear background, 6+6+...+3, as key P makes it; the function column "
               "then says which, and the parameters it does not use are empty")
      ->excludes(held)
      ->excludes(app.get_option("--function"))
      ->excludes(app.get_option("--params"))
      ->excludes(inKeV);  // the guessed functions differ from file to file, and so would the keV columns
  app.add_option("--weights", weights,
                 "pearson (counts, as key C), poisson (the likelihood, for low counts) or none (ordinary least "
                 "squares)")
      ->check(OneOf({"pearson", "poisson", "none"}));
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark fit --range 120 280 --function 6+2 --params 900,200,10,40 --fix D runs/*.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  const auto ws = Workspace::Open();
  if (!ws) return ExitFileFailed;
  Program& p = ws->program();
  // Changes p.Model in place, and must run before the parameters are counted, since --function can
  // change their number.
  if (const std::string e = ApplyModelFlags(p.Model, function, params); !e.empty())
    return UsageError(app, e, kUsage);
  // The number of parameters the table has columns for. With --guess it is the most a file can
  // need, 3 * 4 + 2 = 14 (A to N), as the function is not known until each file is searched.
  const int count = guess ? kMostGuessedParameters : ParameterCount(p.Model);
  // Slot 0 stays unused, as parameters count from 1.
  std::array<bool, ParameterSlots + 1> fixed{};
  if (char unknown = 0; !ReadHeldLetters(fix, count, fixed, unknown)) {
    const std::string letters = count > 0 ? std::string("A..") + ParameterLetter(count) : std::string("none");
    return UsageError(app, "--fix " + fix + ": the parameters in use are " + letters, kUsage);
  }
  // Has to come before the next check, which would take 0 fixed of 0 parameters for all of them
  // fixed.
  if (count == 0) return UsageError(app, "the function has no parameters to fit", kUsage);
  if (std::count(fixed.begin() + 1, fixed.begin() + 1 + count, true) == count)
    return UsageError(app, "--fix " + fix + ": all the parameters in use are fixed: nothing to fit", kUsage);

  std::vector<std::string> columns = {"file", "points", "x2_before", "x2_after"};
  // Position 2 lies between points and x2_before, where row pushes the selection.
  if (guess) columns.insert(columns.begin() + 2, "function");
  for (int k = 1; k <= count; ++k) {
    columns.push_back(std::string(1, ParameterLetter(k)));
    columns.push_back(std::string(1, ParameterLetter(k)) + "_error");
  }
  // Read once from p.Model for all files. This holds because --guess, which gives each file a
  // function of its own, excludes --energy.
  const std::vector<ChannelParameter> inChannels = energy ? ChannelParameters(p.Model) : std::vector<ChannelParameter>();
  for (const ChannelParameter& c : inChannels) {
    columns.push_back(std::string(1, ParameterLetter(c.index)) + "_keV");
    columns.push_back(std::string(1, ParameterLetter(c.index)) + "_error_keV");
  }
  const FitWeights w = weights == "none"      ? FitWeights::Unit
                       : weights == "poisson" ? FitWeights::Poisson
                                              : FitWeights::Pearson;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  // Fills the cells of one file and returns an empty string, or returns the reason there is no
  // fit. Both failure returns come before the first push, so a failed file leaves no partial row.
  const auto row = [&](const BatchSpectrum& s, std::vector<TableCell>& cells) {
    FitRequest request = WindowRequest(s, range[0], range[1]);
    request.weights = w;
    request.fixed = fixed;
    // A copy for each file: FitFromPeaks puts the guessed function into it, and the next file must
    // still start from the unchanged p.Model.
    ModelState start = p.Model;
    GuessedFit guessed;
    if (guess) {
      guessed = FitFromPeaks(start, request);
      if (!guessed.failure.empty()) return guessed.failure;
    }
    // FitFromPeaks has already made the fit, so with --guess it is taken over and not run again.
    const FitResult r = guess ? guessed.fit : FitModel(start, request);
    if (r.outcome != FitOutcome::Fitted) return FailureReason(r);
    cells.push_back(IntCell(r.points));
    if (guess) cells.push_back(TextCell(start.FunctionSelection.substr(0, static_cast<size_t>(start.SelectionLength))));
    cells.insert(cells.end(), {RealCell(r.x2Before), RealCell(r.x2After)});
    for (int k = 1; k <= count; ++k) {
      const auto j = static_cast<size_t>(k);
      // Keeps the columns aligned when a guess uses fewer parameters: one Gaussian and a line use
      // 5 of 14, so F to N get 18 empty cells.
      if (k > r.parameterCount) {
        cells.insert(cells.end(), {EmptyCell(), EmptyCell()});
        continue;
      }
      cells.push_back(RealCell(r.parameters[j]));
      cells.push_back(!fixed[j] && r.errorKnown[j] ? RealCell(r.errors[j]) : EmptyCell());
    }
    for (const ChannelParameter& c : inChannels) {
      const auto j = static_cast<size_t>(c.index);
      // The channel at which the calibration's slope is taken: the term's b for a width, the
      // parameter itself for a b. With offset 0, slope 0.5 and quadratic 0.001, a centre at 200
      // lies at 140 keV, and a width of 15 there becomes (0.5 + 0.4) * 15 = 13.5 keV.
      const double at = r.parameters[static_cast<size_t>(c.positionIndex)];
      const bool known = !fixed[j] && r.errorKnown[j];
      cells.push_back(c.width ? EnergySpreadCell(s.calibration, at, r.parameters[j])
                              : EnergyCell(s.calibration, r.parameters[j]));
      // An error is a spread for a centre as well as for a width, so it is scaled by the slope and
      // never gets the offset. The error of a width leaves out that of its centre.
      cells.push_back(known ? EnergySpreadCell(s.calibration, at, r.errors[j]) : EmptyCell());
    }
    return std::string();
  };
  return WriteSpectrumTable(files, inputs.Jobs(), format, columns, row);
}

}  // namespace

// The extern declaration in commands.h gives this const external linkage; without that include it
// would be local to this file.
const BatchCommand FitCommand = {"fit", "the least-squares fit of the model function (the viewer's key L)", kUsage,
                                 RunFit};
