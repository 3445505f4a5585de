// veldmark fit [--range FIRST LAST] ... FILE...: the viewer's least-squares fit (key L).
#include <array>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "fit/model_fit.h"
#include "model/formula.h"
#include "model/selection.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark fit [--range FIRST LAST] [--function SEL] [--params A,B,...] [--fix LETTERS] "
    "[--weights pearson|poisson|none] [--format tsv|table|json] FILE...";

// Why a file gave no fit, in the words of the viewer's key L.
std::string FailureReason(const FitResult& r) {
  std::string reason = FitFailureText(r, FitTextStyle::Batch);
  if (r.outcome == FitOutcome::NotPositive) reason += " (Pearson and Poisson weights need it; --weights none does not)";
  return reason;
}

int RunFit(int argc, char** argv) {
  CLI::App app{"Fits the model function to the points of each file whose channels lie in FIRST..LAST, as the "
               "viewer's key L does, from the same start for every file: the parameters of MOLVIRA.CFG in the "
               "current folder (without one: 6+2 with A..D = 1000, 200, 15, 50), as --function and --params "
               "change them. Pearson weights minimise the chi-square of the viewer's key C; poisson minimises "
               "Baker and Cousins' likelihood chi-square 2 sum [f - y + y ln(y/f)], unbiased for low counts where "
               "Pearson's sum lifts the background, with errors from the Fisher information and that sum over "
               "n - k in the x2 columns (so they differ from key C's); none is ordinary least squares, and the x2 "
               "columns then hold RSS / (n - k). One row per file: file points "
               "x2_before x2_after, then each parameter in use and its error (empty for a fixed one).",
               "veldmark fit"};
  std::vector<std::string> files;
  std::string format, function, params, fix, weights = "pearson";
  std::array<int, 2> range{-32768, 32767};
  AddRangeOption(app, range);
  AddModelOptions(app, function, params);
  app.add_option("--fix", fix, "Letters of the parameters held at their start values, e.g. BC");
  app.add_option("--weights", weights,
                 "pearson (counts, as key C), poisson (the likelihood, for low counts) or none (ordinary least "
                 "squares)")
      ->check(CLI::IsMember({"pearson", "poisson", "none"}));
  AddFormatOption(app, format);
  app.add_option("FILE", files, "Spectrum files")->required();
  app.footer("Example:\n  veldmark fit --range 120 280 --function 6+2 --params 900,200,10,40 --fix D runs/*.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  const auto ws = Workspace::Open();
  if (!ws) return ExitFileFailed;
  Program& p = ws->program();
  if (const std::string e = ApplyModelFlags(p.Model, function, params); !e.empty())
    return UsageError(app, e, kUsage);
  const int count = ParameterCount(p.Model);
  std::array<bool, ParameterSlots + 1> fixed{};
  if (char unknown = 0; !ReadHeldLetters(fix, count, fixed, unknown)) {
    const std::string letters = count > 0 ? std::string("A..") + ParameterLetter(count) : std::string("none");
    return UsageError(app, "--fix " + fix + ": the parameters in use are " + letters, kUsage);
  }

  std::vector<std::string> columns = {"file", "points", "x2_before", "x2_after"};
  for (int k = 1; k <= count; ++k) {
    columns.push_back(std::string(1, ParameterLetter(k)));
    columns.push_back(std::string(1, ParameterLetter(k)) + "_error");
  }
  const FitWeights w = weights == "none"      ? FitWeights::Unit
                       : weights == "poisson" ? FitWeights::Poisson
                                              : FitWeights::Pearson;
  return WriteSpectrumTable(files, format, columns, [&](const SpectrumData& s, std::vector<TableCell>& cells) {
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
  });
}

}  // namespace

const BatchCommand FitCommand = {"fit", "the least-squares fit of the model function (the viewer's key L)", kUsage,
                                 RunFit};
