// veldmark integral [--range FIRST LAST] [--energy] FILE...: the viewer's integral with Gauss on.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/energy.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "figures/integral.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark integral [--range FIRST LAST] [--energy] [--format tsv|table|json] [--jobs N] [--files-from F] "
    "[FILE|DIR|-]...";

// The viewer's "+-" after the mean channel is the spread of the peak; the error of its centre
// is that spread over the square root of the counts.
TableCell MeanChannelError(const IntegralFigures& f) {
  // A total of 0 would divide by zero, so the cell stays empty. The absolute value lets a negative
  // total through the square root. A spread of 4 channels with a total of 400 gives 4 / 20 = 0.2.
  if (f.total == 0) return EmptyCell();
  return RealCell(f.meanChannelError / std::sqrt(std::abs(f.total)));
}

int RunIntegral(int argc, char** argv) {
  CLI::App app{"One row per spectrum file (of any kind info reads, with all its points): the figures of the "
               "viewer's integral (key I) with Show > Gauss on, over the points whose channels lie in "
               "FIRST..LAST: the total count, the mean count per point with its error, the count-weighted mean "
               "channel, the spread of the channels about it, and the error of the mean channel, channel_spread / "
               "sqrt(|total|) (empty when the total is 0). first and last are the channels of the first and last point in "
               "the range, empty when no point is. --energy adds those channels and the mean channel with its spread and error "
               "in keV, by the file's energy calibration (empty when it has none).",
               "veldmark integral"};
  std::string format;
  std::vector<std::string> files;
  // Without --range the window spans every int, so no point with a channel in that span is left
  // out. The lower end is written as a subtraction because 2147483648 does not fit an int.
  std::array<int, 2> range{-2147483647 - 1, 2147483647};
  bool energy = false;
  AddRangeOption(app, range);
  app.add_flag("--energy", energy, "Add the channel figures in keV (first_keV last_keV mean_channel_keV "
                                   "channel_spread_keV mean_channel_error_keV)");
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark integral --range 150 250 data/GAUSS.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  // These names pair by position with the cells row appends: eight cells for the names after
  // "file", which row does not supply.
  std::vector<std::string> columns = {"file",         "first",           "last",
                                      "total",        "mean_value",      "mean_value_error",
                                      "mean_channel", "channel_spread",  "mean_channel_error"};
  // The same flag adds five names here and five cells in row. Both lists must change together, or
  // the keV figures land under the wrong headings.
  if (energy)
    columns.insert(columns.end(),
                   {"first_keV", "last_keV", "mean_channel_keV", "channel_spread_keV", "mean_channel_error_keV"});
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  // range and energy are captured by reference, so row may be used only while RunIntegral is still
  // running. It reads them and changes neither.
  const auto row = [&](const BatchSpectrum& s, std::vector<TableCell>& cells) {
    // Everything below works on this window, not on the whole spectrum, so first and last are the
    // outermost points found inside the range and not the limits that were asked for.
    const PointSpan<double> r = ChannelWindowOf(s.points(), range[0], range[1]);
    const IntegralFigures f = IntegralOf(r, true);
    const bool any = r.size() > 0;
    // The zeros only stand in for a window without points; the tests of any below keep them out of
    // the table.
    const double first = any ? r.x.front() : 0, last = any ? r.x.back() : 0;
    // The casts drop a fraction in these two cells, 150.5 becoming 150, while the keV cells
    // further down take the uncast values.
    cells.insert(cells.end(), {any ? IntCell(static_cast<int64_t>(first)) : EmptyCell(),
                               any ? IntCell(static_cast<int64_t>(last)) : EmptyCell(), RealCell(f.total),
                               RealCell(f.meanValue), RealCell(f.meanValueError), RealCell(f.meanChannel),
                               RealCell(f.meanChannelError), MeanChannelError(f)});
    if (energy) {
      const auto& c = s.calibration;
      // Spreads are passed along with the mean channel because a quadratic calibration has no
      // single keV per channel: it is slope + 2 * quadratic * channel, so a slope of 0.5 and a
      // quadratic of 0.001 make 0.7 at channel 100. The last cell repeats the formula of
      // MeanChannelError and its test for a total of 0.
      cells.insert(cells.end(), {any ? EnergyCell(c, first) : EmptyCell(), any ? EnergyCell(c, last) : EmptyCell(),
                                 EnergyCell(c, f.meanChannel), EnergySpreadCell(c, f.meanChannel, f.meanChannelError),
                                 f.total != 0 ? EnergySpreadCell(c, f.meanChannel,
                                                                 f.meanChannelError / std::sqrt(std::abs(f.total)))
                                              : EmptyCell()});
    }
    return std::string();
  };
  // The table writer's result becomes the exit code of the command.
  return WriteSpectrumTable(files, inputs.Jobs(), format, columns, row);
}

}  // namespace

// The command's name, its one-line summary, its usage text and the function that runs it, gathered
// for the code that picks a command.
const BatchCommand IntegralCommand = {"integral", "the viewer's integral with Gauss on, over a range of channels",
                                      kUsage, RunIntegral};
