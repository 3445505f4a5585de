// veldmark fit [--range FIRST LAST] ... FILE...: the viewer's least-squares fit (key L).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "common/numbers.h"
#include "fit/model_fit.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark fit [--range FIRST LAST] [--function SEL] [--params A,B,...] [--fix LETTERS] "
    "[--weights pearson|none] [--format tsv|table|json] [--jobs N] [--files-from F] [FILE|DIR|-]...";

char Letter(int k) { return static_cast<char>('A' + k - 1); }

std::string Channel(double x) { return FormatInt(RoundHalfAway(x)); }

// Why a file gave no fit, in the words of the viewer's key L.
std::string FailureReason(const FitResult& r) {
  switch (r.outcome) {
    case FitOutcome::Fitted: break;
    case FitOutcome::NoParameters: return "no parameters to fit";
    case FitOutcome::NoFreeParameters: return "all parameters fixed: nothing to fit";
    case FitOutcome::TooFewPoints:
      return "too few points: " + FormatInt(r.points) + " for " + FormatInt(r.freeParameters) + " parameters";
    case FitOutcome::NotPositive:
      return "the function is not positive at chn. " + Channel(r.notPositiveX) +
             ": no fit (Pearson weights need it; --weights none does not)";
    case FitOutcome::NoConvergence: return "no convergence";
    case FitOutcome::BadValues:
      if (r.badParameter > 0) return std::string("parameter ") + Letter(r.badParameter) + " is no number: no fit";
      return "the function has no value at chn. " + Channel(r.badX) + ": no fit";
  }
  return {};
}

int RunFit(int argc, char** argv) {
  CLI::App app{"Fits the model function to the points of each file whose channels lie in FIRST..LAST, as the "
               "viewer's key L does, from the same start for every file: the parameters of MOLVIRA.CFG in the "
               "current folder (without one: 6+2 with A..D = 1000, 200, 15, 50), as --function and --params "
               "change them. Pearson weights minimise the chi-square of the viewer's key C; none is ordinary "
               "least squares, and the x2 columns then hold RSS / (n - k). One row per file: file points "
               "x2_before x2_after, then each parameter in use and its error (empty for a fixed one).",
               "veldmark fit"};
  std::string format, function, params, fix, weights = "pearson";
  std::array<int, 2> range{-32768, 32767};
  AddRangeOption(app, range);
  AddModelOptions(app, function, params);
  app.add_option("--fix", fix, "Letters of the parameters held at their start values, e.g. BC");
  app.add_option("--weights", weights, "pearson (counts) or none (ordinary least squares)")
      ->check(OneOf({"pearson", "none"}));
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark fit --range 120 280 --function 6+2 --params 900,200,10,40 --fix D runs/*.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  const auto ws = Workspace::Open();
  if (!ws) return ExitFileFailed;
  Program& p = ws->program();
  if (const std::string e = ApplyModelFlags(p.Model, function, params); !e.empty())
    return UsageError(app, e, kUsage);
  const int count = ParametersInUse(p);
  std::array<bool, ParameterSlots + 1> fixed{};
  if (char unknown = 0; !ReadHeldLetters(fix, count, fixed, unknown)) {
    const std::string letters = count > 0 ? std::string("A..") + Letter(count) : std::string("none");
    return UsageError(app, "--fix " + fix + ": the parameters in use are " + letters, kUsage);
  }
  if (count == 0) return UsageError(app, "the function has no parameters to fit", kUsage);
  if (std::count(fixed.begin() + 1, fixed.begin() + 1 + count, true) == count)
    return UsageError(app, "--fix " + fix + ": all the parameters in use are fixed: nothing to fit", kUsage);

  std::vector<std::string> columns = {"file", "points", "x2_before", "x2_after"};
  for (int k = 1; k <= count; ++k) {
    columns.push_back(std::string(1, Letter(k)));
    columns.push_back(std::string(1, Letter(k)) + "_error");
  }
  const FitWeights w = weights == "none" ? FitWeights::Unit : FitWeights::Pearson;
  std::vector<std::string> files;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  const auto row = [&](const SpectrumData& s, std::vector<TableCell>& cells) {
    FitRequest request = RangeRequest(s, range[0], range[1]);
    request.weights = w;
    request.fixed = fixed;
    const FitResult r = FitModel(p.Model, request);
    if (r.outcome != FitOutcome::Fitted) return FailureReason(r);
    cells.insert(cells.end(), {IntCell(r.points), RealCell(r.x2Before), RealCell(r.x2After)});
    for (int k = 1; k <= count; ++k) {
      const auto j = static_cast<size_t>(k);
      cells.push_back(RealCell(r.parameters[j]));
      cells.push_back(!fixed[j] && r.errorKnown[j] ? RealCell(r.errors[j]) : EmptyCell());
    }
    return std::string();
  };
  return WriteSpectrumTable(files, inputs.Jobs(), format, columns, row);
}

}  // namespace

const BatchCommand FitCommand = {"fit", "the least-squares fit of the model function (the viewer's key L)", kUsage,
                                 RunFit};
