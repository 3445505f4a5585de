// veldmark info FILE...: what each spectrum file holds.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "figures/integral.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark info [--format tsv|table|json] [--jobs N] [--files-from F] [FILE|DIR|-]...";

// Counts and channels are whole numbers in most files, and are written as such.
TableCell NumberCell(double v) {
  // 9e15 lies just under 2^53, so each whole double below it is exact and the cast to int64_t
  // cannot overflow. NaN and the infinities fail the first comparison and go to RealCell. So
  // 1200.0 is written as an integer, 12.5 as a real number.
  return std::abs(v) < 9e15 && v == std::trunc(v) ? IntCell(static_cast<int64_t>(v)) : RealCell(v);
}

// A time the file does not give leaves its cell empty, which keeps it apart from a time of 0.
TableCell OptionalCell(const std::optional<double>& v) { return v ? RealCell(*v) : EmptyCell(); }

// "offset slope quadratic", as energy = offset + slope * channel + quadratic * channel^2.
TableCell CalibrationCell(const std::optional<EnergyCalibration>& c) {
  if (!c) return EmptyCell();
  // The three figures share one text cell, parted by single blanks, and borrow RealCell's text so
  // that they are formatted like the real numbers in the other columns.
  return TextCell(RealCell(c->offset).text + " " + RealCell(c->slope).text + " " + RealCell(c->quadratic).text);
}

int RunInfo(int argc, char** argv) {
  CLI::App app{"One row per spectrum file (the program's own, an analyser's IAEA SPE, Ortec CHN, Canberra CNF "
               "or MCA, or N42 XML, or a text of counts after a header), with every point it holds: its points, "
               "the channels of its first and last point, its total count, and its largest and smallest count "
               "with their channels (the figures of the viewer's keys I and M over the whole spectrum); then "
               "the file's format, the live and real time in seconds and the energy calibration (offset slope "
               "quadratic, in keV) when the file gives them.",
               "veldmark info"};
  std::string format;
  std::vector<std::string> files;
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark info data/*.VLM spectra/*.spe");
  // Parsing has to come after every option is registered and before Collect, because it is what
  // fills format and the fields of inputs. A returned code ends the run here.
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);

  // The names must stay in step with the cells that row appends. There are thirteen names and
  // twelve cells: row does not supply "file", so its first cell belongs under "points".
  const std::vector<std::string> columns = {"file",        "points", "first_channel", "last_channel",
                                           "total",       "max",    "max_channel",   "min",
                                           "min_channel", "format", "live_s",        "real_s",
                                           "calibration"};
  const auto row = [](const BatchSpectrum& s, std::vector<TableCell>& cells) {
    const PointSpan<double> points = s.points();
    const size_t n = points.size();
    // Only the total is read from these figures; the means and spreads, which the integral command
    // asks for with true, are not used here.
    const IntegralFigures sum = IntegralOf(points, false);
    const MaxMinOfPoints<double> ext = MaxMinOf(points);
    // Blanks the figures that have no meaning without points. It cannot guard its own argument,
    // which is evaluated before the call, so front() and back() below need their own test of n.
    // The total does not pass through it and is written even for an empty spectrum.
    auto ifAny = [n](double v) { return n > 0 ? NumberCell(v) : EmptyCell(); };
    cells.insert(cells.end(), {IntCell(static_cast<int64_t>(n)), ifAny(n > 0 ? s.x.front() : 0),
                               ifAny(n > 0 ? s.x.back() : 0), NumberCell(sum.total), ifAny(ext.max),
                               ifAny(ext.maxChannel), ifAny(ext.min), ifAny(ext.minChannel), TextCell(s.format),
                               OptionalCell(s.liveTime), OptionalCell(s.realTime), CalibrationCell(s.calibration)});
    return std::string();
  };
  return WriteSpectrumTable(files, inputs.Jobs(), format, columns, row);
}

}  // namespace

// RunInfo and kUsage are local to this file, so this record is how the rest of the program reaches
// them.
const BatchCommand InfoCommand = {"info",
                                  "points, channels, total, maximum and minimum, format, times and calibration of "
                                  "spectrum files",
                                  kUsage, RunInfo};
