// veldmark integral [--range FIRST LAST] FILE...: the viewer's integral with Gauss on.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "kit/kit.h"
#include "viewer/figures.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark integral [--range FIRST LAST] [--format tsv|table|json] [--jobs N] [--files-from F] "
    "[FILE|DIR|-]...";

// The viewer's "+-" after the mean channel is the spread of the peak; the error of its centre
// is that spread over the square root of the counts.
TableCell MeanChannelError(const IntegralFigures& f) {
  if (f.total == 0) return EmptyCell();
  return RealCell(f.meanChannelError / std::sqrt(std::abs(f.total)));
}

int RunIntegral(int argc, char** argv) {
  CLI::App app{"One row per spectrum file: the figures of the viewer's integral (key I) with Show > Gauss on, "
               "over the points whose channels lie in FIRST..LAST: the total count, the mean count per point "
               "with its error, the count-weighted mean channel, the spread of the channels about it, and the "
               "error of the mean channel, channel_spread / sqrt(|total|) (empty when the total is 0). first "
               "and last are the channels of the first and last point in the range, empty when no point is.",
               "veldmark integral"};
  std::string format;
  std::array<int, 2> range{-32768, 32767};
  AddRangeOption(app, range);
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark integral --range 150 250 data/GAUSS.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  const std::vector<std::string> columns = {"file",         "first",           "last",
                                           "total",        "mean_value",      "mean_value_error",
                                           "mean_channel", "channel_spread",  "mean_channel_error"};
  std::vector<std::string> files;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  const auto row = [&range](const SpectrumData& s, std::vector<TableCell>& cells) {
    const PointRange r = ChannelRangePoints(s, range[0], range[1]);
    const IntegralFigures f = IntegralOver(s, r.first, r.last, true);
    const bool any = r.first <= r.last;
    cells.insert(cells.end(), {any ? IntCell(s.XData[static_cast<size_t>(r.first)]) : EmptyCell(),
                               any ? IntCell(s.XData[static_cast<size_t>(r.last)]) : EmptyCell(),
                               RealCell(f.total), RealCell(f.meanValue), RealCell(f.meanValueError),
                               RealCell(f.meanChannel), RealCell(f.meanChannelError), MeanChannelError(f)});
    return std::string();
  };
  return WriteSpectrumTable(files, inputs.Jobs(), format, columns, row);
}

}  // namespace

const BatchCommand IntegralCommand = {"integral", "the viewer's integral with Gauss on, over a range of channels",
                                      kUsage, RunIntegral};
