// veldmark info FILE...: what each spectrum file holds.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "viewer/figures.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark info [--format tsv|table|json] [--jobs N] [--files-from F] [FILE|DIR|-]...";

int RunInfo(int argc, char** argv) {
  CLI::App app{"One row per spectrum file: its points, the channels of its first and last point, its total "
               "count, and its largest and smallest count with their channels (the figures of the viewer's "
               "keys I and M over the whole spectrum).",
               "veldmark info"};
  std::string format;
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark info data/*.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  const std::vector<std::string> columns = {"file", "points", "first_channel", "last_channel", "total",
                                           "max",  "max_channel", "min", "min_channel"};
  std::vector<std::string> files;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  const auto row = [](const SpectrumData& s, std::vector<TableCell>& cells) {
    const int n = s.PointCount;
    const IntegralFigures sum = IntegralOver(s, 1, n, false);
    const MaxMinFigures ext = MaxMinOver(s, 1, n);
    auto ifAny = [n](int v) { return n > 0 ? IntCell(v) : EmptyCell(); };
    cells.insert(cells.end(), {IntCell(n), ifAny(s.XData[1]), ifAny(s.XData[static_cast<size_t>(n)]),
                               IntCell(static_cast<int64_t>(sum.total)), ifAny(ext.max), ifAny(ext.maxChannel),
                               ifAny(ext.min), ifAny(ext.minChannel)});
    return std::string();
  };
  return WriteSpectrumTable(files, inputs.Jobs(), format, columns, row);
}

}  // namespace

const BatchCommand InfoCommand = {"info", "points, channels, total, maximum and minimum of spectrum files", kUsage,
                                  RunInfo};
