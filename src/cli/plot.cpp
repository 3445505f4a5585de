// veldmark plot FILE... --out OUT.{png,svg,pdf}: a picture of each spectrum for a report.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "common/numbers.h"
#include "data/point_range.h"
#include "fit/model_fit.h"
#include "model/formula.h"
#include "model/function.h"
#include "model/selection.h"
#include "peaks/peak_search.h"
#include "platform/dosfs.h"
#include "plot/plot.h"
#include "plot/plot_points.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark plot --out OUT.png|OUT.svg|OUT.pdf|DIR [--kind png|svg|pdf] [--range FIRST LAST] [--log] "
    "[--points] [--errors] [--title TEXT] [--size W H] [--energy] [--curve] [--function SEL] [--params A,B,...] "
    "[--fit] [--fix LETTERS] [--weights pearson|none] [--peaks] [--format tsv|table|json] [--jobs N] [--files-from F] [FILE|DIR|-]...";

// The parser fills most of these; RunPlot then sets rangeGiven, may turn curve on, and has fixed
// filled from the letters in fix. After that the options are only read, and the plots of all files
// share them.
struct PlotOptions {
  std::string out, kind = "png", title, function, params, fix, weights = "pearson", format;
  std::array<int, 2> range{-2147483647 - 1, 2147483647};
  std::array<int, 2> size{1200, 800};
  bool rangeGiven = false, log = false, points = false, errors = false, energy = false;
  bool curve = false, fit = false, peaks = false;
  // Indexed by parameter number from 1, as FitBox reads it, hence the extra slot; slot 0 stands
  // for no parameter.
  std::array<bool, ParameterSlots + 1> fixed{};
};

// "value ± error" rounded as physicists quote it: the error to two significant digits when
// its leading three lie in 100..354, else to one (950..999 rounds up to two of 1000), and the
// value to the same decimal place.
std::string ValueWithError(double value, double error) {
  // An error of zero, NaN or infinity has no leading digits to round to, and log10 below would
  // give no usable exponent, so the value stands alone with six significant digits.
  if (!(error > 0) || !std::isfinite(error) || !std::isfinite(value)) return FormatSignificant(value, 6);
  // For 12.3456 with error 0.0234 the exponent is -2 and leading is 234, so two digits are kept:
  // place is -3, unit 0.001, and the text reads 12.346 ± 0.023.
  int exponent = static_cast<int>(std::floor(std::log10(error)));
  const double leading = error / std::pow(10.0, exponent - 2);
  // The limit is 354.5 and not 354 because leading still has its fraction: 354.4 counts as 354 and
  // keeps two digits, 354.6 counts as 355 and keeps one.
  int digits = leading < 354.5 ? 2 : 1;
  if (leading >= 949.5) {  // rounds up to 1000: two digits of the next power
    digits = 2;
    // An error of 0.0962 has leading 962 and exponent -2. Raised to -1, with two digits, it gives
    // place -2 and the text 0.10; without the step it would be quoted as 0.096, one digit too
    // many.
    ++exponent;
  }
  const int place = exponent - digits + 1;  // decimal exponent of the last digit kept
  const int decimals = std::max(0, -place);
  // Rounding to the unit is needed besides the decimals, which cannot go below zero: 56789 with
  // error 1234 has place 2 and unit 100, and reads 56800 ± 1200.
  const double unit = std::pow(10.0, place);
  return FormatFixed(std::round(value / unit) * unit, decimals) + " ± " +
         FormatFixed(std::round(error / unit) * unit, decimals);
}

// The lines of the fit's box: the reduced chi-square, the degrees of freedom and each
// parameter in use.
std::vector<std::string> FitBox(const FitResult& r, const PlotOptions& o) {
  std::vector<std::string> box = {"χ² reduced = " + FormatFixed(r.x2After, 3),
                                  "n − k = " + FormatInt(r.points - r.freeParameters)};
  for (int k = 1; k <= r.parameterCount; ++k) {
    const auto j = static_cast<size_t>(k);
    const std::string name = std::string(1, ParameterLetter(k)) + " = ";
    // A held parameter and one whose error the fit could not give are both shown without ±, but
    // only the held one is marked as fixed.
    if (o.fixed[j] || !r.errorKnown[j])
      box.push_back(name + FormatSignificant(r.parameters[j], 6) + (o.fixed[j] ? " (fixed)" : ""));
    else
      box.push_back(name + ValueWithError(r.parameters[j], r.errors[j]));
  }
  return box;
}

// (y - f) / sqrt(f) for counts, y - f for a least-squares fit without weights.
std::vector<double> Residuals(const ModelFunction& f, PointSpan<double> points, FitWeights weights) {
  std::vector<double> residuals;
  residuals.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const double expected = f(points.x[i]), deviation = points.y[i] - expected;
    // The test for a positive expected value keeps the square root and the division defined; where
    // the model is zero or negative the plain deviation is used instead. With 110 counts where the
    // model gives 100, the weighted residual is 10 / 10 = 1.
    residuals.push_back(weights == FitWeights::Pearson && expected > 0 ? deviation / std::sqrt(expected)
                                                                       : deviation);
  }
  return residuals;
}

// Where the picture of a spectrum goes: OUT itself, or in the folder OUT the file's own
// name with the kind's extension.
std::string OutputPath(const PlotOptions& o, bool intoFolder, const std::string& file) {
  if (!intoFolder) return o.out;
  // With OUT pics and kind svg, data/GAUSS.VLM goes to pics/GAUSS.svg. The extension is appended
  // to the stem, not put in place of one, so a name with more dots keeps them: run.1.vlm gives
  // run.1.svg.
  return (std::filesystem::path(o.out) / std::filesystem::path(file).stem()).string() + "." + o.kind;
}

// Makes the picture of one spectrum: Write picks the points, the private methods fill a
// PlotRequest from them, and the finished request is rendered and saved. The points, the fitted
// function and the residuals are members, so they last until RenderPlot has used the request. The
// options and the model are held by reference and must outlive the object.
class SpectrumPlot {
 public:
  SpectrumPlot(const PlotOptions& o, const ModelState& model) : o_(o), model_(model) {}

  // Draws s and writes it to path; why not, or empty. written: the points plotted.
  std::string Write(const BatchSpectrum& s, const std::string& path, int& written) {
    // Tested before anything else, since the calibration is read further down without another
    // test.
    if (o_.energy && !s.calibration) return "no energy calibration: --energy needs a calibrated detector file";
    const PointSpan<double> window = ChannelWindowOf(s.points(), o_.range[0], o_.range[1]);
    // The fit, the residuals, the peak search and the drawing all work on this copy, so --range
    // limits each of them alike.
    data_.x.assign(window.x.begin(), window.x.end());
    data_.y.assign(window.y.begin(), window.y.end());
    PlotRequest request = BaseRequest(path);
    if (o_.energy) {
      const EnergyCalibration& c = *s.calibration;
      request.calibration = Calibration{c.offset, c.slope, c.quadratic};
    }
    if (o_.fit) {
      // A fit goes before --curve: when both are asked for, only the fitted curve is drawn, not
      // the one of the start values. A fit that fails ends here, before anything is written to
      // path.
      if (std::string e = AddFit(request); !e.empty()) return e;
    } else if (o_.curve) {
      request.model.function = FunctionOf(model_);
    }
    if (o_.peaks) AddPeaks(request);
    const PlotBytes file = RenderPlot(request);
    if (!file.Ok()) return file.error;
    // Reached only with a complete picture in memory, so a failed fit or drawing leaves a file
    // already at path as it was.
    if (const std::string e = dosfs::WriteFileAtomic(path, file.bytes); !e.empty()) return "cannot write " + path + ": " + e;
    written = static_cast<int>(data_.x.size());
    return {};
  }

 private:
  PlotRequest BaseRequest(const std::string& path) const {
    PlotRequest request;
    request.points = data_.View();
    // The ending of path decides the format. RunPlot has already refused a single OUT whose ending
    // is not known, and a name made for a folder ends in the chosen kind.
    request.format = FormatFromPath(path).value_or(PlotFormat::Png);
    request.width = o_.size[0];
    request.height = o_.size[1];
    request.title = o_.title;
    request.logY = o_.log;
    request.style = o_.points ? PlotStyle::Points : PlotStyle::Steps;
    request.errorBars = o_.errors;
    // Channels 100..300 give an axis from 99.5 to 300.5, so the first and last steps are drawn in
    // full width. When FIRST is not below LAST, no axis range is set.
    if (o_.rangeGiven && o_.range[0] < o_.range[1])
      request.xRange = XRange{o_.range[0] - 0.5, o_.range[1] + 0.5};  // the channels' outer edges
    return request;
  }

  std::string AddFit(PlotRequest& request) {
    FitRequest fit;
    fit.x = data_.x;
    fit.y = data_.y;
    fit.weights = o_.weights == "none" ? FitWeights::Unit : FitWeights::Pearson;
    fit.fixed = o_.fixed;
    const FitResult r = FitModel(model_, fit);
    if (r.outcome != FitOutcome::Fitted) return FitFailureText(r, FitTextStyle::Batch);
    // The fitted values go into a copy of the function and model_ stays as it was, so each file's
    // fit begins at the same start values whatever the files before it gave. The parameters must
    // be replaced before the residuals are taken, or those would belong to the start curve.
    fitted_ = FunctionOf(model_);
    fitted_.parameters = r.parameters;
    request.model.function = fitted_;
    residuals_ = Residuals(fitted_, data_.View(), fit.weights);
    request.residuals = residuals_;
    request.textBox = FitBox(r, o_);
    return {};
  }

  void AddPeaks(PlotRequest& request) const {
    // Each peak is named in the x axis's own quantity: its energy on a calibrated axis.
    const PeakSearchResult found = SearchPeaks(data_.View());
    // The search runs on channels with its default options. The status is not looked at: when
    // there are no peaks the picture simply has no marks.
    for (const Peak& peak : found.peaks) {
      const double named = request.calibration ? request.calibration->Energy(peak.channel) : peak.channel;
      // The position stays a channel even on an energy axis; only the label is converted, to one
      // decimal place.
      request.peaks.push_back({peak.channel, FormatFixed(named, 1)});
    }
  }

  const PlotOptions& o_;
  const ModelState& model_;
  PlotPoints data_;
  ModelFunction fitted_;
  std::vector<double> residuals_;
};

// The parser writes straight into o, so o must live until the parse is over.
void AddPlotOptions(CLI::App& app, PlotOptions& o) {
  app.add_option("--out", o.out, "The picture (.png, .svg or .pdf), or a folder for one per FILE")->required();
  app.add_option("--kind", o.kind, "The kind of the pictures written into a folder (default png)")
      ->check(CLI::IsMember({"png", "svg", "pdf"}));
  AddRangeOption(app, o.range);
  app.add_flag("--log", o.log, "A logarithmic count axis; counts of 0 lie on its bottom edge");
  app.add_flag("--points", o.points, "A dot at each point instead of a histogram of steps");
  app.add_flag("--errors", o.errors, "Error bars of sqrt(count) above and below each count");
  app.add_option("--title", o.title, "A title above the plot");
  app.add_option("--size", o.size, "Width and height: pixels for PNG, points for SVG and PDF (default 1200 800)")
      ->type_name("W H")
      ->check(CLI::Range(100, 20000));
  app.add_flag("--energy", o.energy, "Energy (keV) on the x axis, from a calibrated detector file");
  app.add_flag("--curve", o.curve, "Draw the model function (also when --function or --params is given)");
  AddModelOptions(app, o.function, o.params);
  app.add_flag("--fit", o.fit, "Fit the model first; draw the fitted curve, the residuals and the parameters");
  app.add_option("--fix", o.fix, "With --fit: letters of the parameters held at their start values, e.g. BC");
  app.add_option("--weights", o.weights, "With --fit: pearson (counts) or none (ordinary least squares)")
      ->check(CLI::IsMember({"pearson", "none"}));
  app.add_flag("--peaks", o.peaks, "Mark the peaks the search finds, with their channels");
  AddFormatOption(app, o.format);
}

// Two inputs of one name would write one picture over the other in a folder.
std::string SharedStem(const std::vector<std::string>& files) {
  std::set<std::string> stems;
  // Folders and extensions do not count: a/RUN.VLM and b/RUN.DAT both have the stem RUN and would
  // clash. The first repeated stem is returned, or an empty string when all differ.
  for (const std::string& f : files)
    if (!stems.insert(std::filesystem::path(f).stem().string()).second) return std::filesystem::path(f).stem().string();
  return {};
}

int RunPlot(int argc, char** argv) {
  CLI::App app{"Draws each spectrum file as a plot for reading, with cairo: a histogram of steps (or points) "
               "with axes at nice numbers, labelled Channel and Counts, over the points whose channels lie in "
               "FIRST..LAST. The model function of MOLVIRA.CFG in the current folder (as --function and "
               "--params change it) is drawn with --curve; --fit fits it first, as veldmark fit does, and adds "
               "a panel of residuals and a box of the results. One row per file: file out points.",
               "veldmark plot"};
  PlotOptions o;
  std::vector<std::string> files;
  AddPlotOptions(app, o);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark plot --fit --function 6+2 --params 1000,200,15,50 --out g.pdf data/GAUSS.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  // Whether --range was given has to be noted apart, because o.range without it holds the limits
  // of int, which BaseRequest would otherwise turn into the ends of the axis.
  o.rangeGiven = app.count("--range") > 0;
  o.curve = o.curve || app.count("--function") > 0 || app.count("--params") > 0;

  const bool intoFolder = dosfs::KindOf(o.out) == dosfs::EntryKind::Folder;
  if (!intoFolder && files.size() > 1) return UsageError(app, "--out must be a folder for several files", kUsage);
  if (!intoFolder && !FormatFromPath(o.out))
    return UsageError(app, "--out " + o.out + ": the name must end in .png, .svg or .pdf, or be a folder", kUsage);
  // A clash matters only in a folder, where the name of the picture comes from the stem. It is
  // refused before any file is drawn.
  if (const std::string stem = SharedStem(files); intoFolder && !stem.empty())
    return UsageError(app, "two files are named " + stem + ": their pictures would share a name", kUsage);

  const auto ws = Workspace::Open();
  if (!ws) return ExitFileFailed;
  ModelState& model = ws->program().Model;
  if (const std::string e = ApplyModelFlags(model, o.function, o.params); !e.empty()) return UsageError(app, e, kUsage);
  // Counted after the flags are applied, since --function can change how many parameters are in
  // use and so which letters --fix may name.
  const int count = ParameterCount(model);
  if (char unknown = 0; !ReadHeldLetters(o.fix, count, o.fixed, unknown)) {
    // With four parameters the message says A..D, with zero it says none.
    const std::string letters = count > 0 ? std::string("A..") + ParameterLetter(count) : std::string("none");
    return UsageError(app, "--fix " + o.fix + ": the parameters in use are " + letters, kUsage);
  }

  // Each call returns the error of its file, or an empty string after adding the cells for out and
  // points. The model and the options are shared by all calls and must not be changed in here.
  return WriteSpectrumTable(files, inputs.Jobs(), o.format, {"file", "out", "points"},
                            [&](const BatchSpectrum& s, std::vector<TableCell>& cells) {
                              const std::string path = OutputPath(o, intoFolder, s.path);
                              int points = 0;
                              SpectrumPlot plot(o, model);  // its own buffers for each file
                              if (std::string e = plot.Write(s, path, points); !e.empty()) return e;
                              cells.insert(cells.end(), {TextCell(path), IntCell(points)});
                              return std::string();
                            });
}

}  // namespace

const BatchCommand PlotCommand = {"plot", "a picture of each spectrum (PNG, SVG or PDF), with a fit if asked",
                                  kUsage, RunPlot};
