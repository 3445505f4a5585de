// veldmark peaks [--range FIRST LAST] [--threshold S] [--energy] FILE...: the peak search of
// the viewer's key P.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/energy.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "peaks/peak_search.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark peaks [--range FIRST LAST] [--threshold S] [--energy] [--format tsv|table|json] [--jobs N] [--files-from F] [FILE|DIR|-]...";

// A search that ran and found nothing is no failure: the file has no rows and a line says so.
bool FoundNothing(PeakSearchStatus status) {
  // A status missing from this list counts as a failure: RunPeaks asks here first and then reports
  // anything but Found as the file's error. A new status for a search that ran properly but gave
  // no rows therefore belongs here.
  return status == PeakSearchStatus::NoPeaks || status == PeakSearchStatus::Flat ||
         status == PeakSearchStatus::AllZero;
}

// The seven cells stand in the order of the names RunPeaks puts after file in its columns, so a
// change of order here needs the same change there.
std::vector<TableCell> PeakRow(const BatchSpectrum& s, const Peak& peak, bool energy) {
  std::vector<TableCell> row = {RealCell(peak.channel), RealCell(peak.height),    RealCell(peak.sigma),
                                RealCell(peak.fwhm),    RealCell(peak.area),      RealCell(peak.areaError),
                                RealCell(peak.significance)};
  // The energy cell comes last, as energy_keV does among the columns; both hang on the same flag,
  // so a row and its header keep the same length.
  if (energy) row.push_back(EnergyCell(s.calibration, peak.channel));
  return row;
}

int RunPeaks(int argc, char** argv) {
  CLI::App app{"One row per peak that the search of the viewer's key P finds among the points of each file whose "
               "channels lie in FIRST..LAST: its centroid channel, height above the background, sigma, FWHM, net "
               "area with its error and significance (in standard deviations of the filtered counts), in the "
               "order of the channels. The background is estimated by SNIP and the peaks found by the smoothed "
               "second difference. A file in which no peak reaches the threshold has no rows and a line on "
               "stderr; one the search cannot run on (too few points for the peak width) fails.",
               "veldmark peaks"};
  std::vector<std::string> files;
  std::string format;
  // The whole range of int, so without --range no channel is cut off. The lowest value is written
  // as a difference because 2147483648 does not fit an int, and the minus sign would be applied
  // only after the literal is read.
  std::array<int, 2> range{-2147483647 - 1, 2147483647};
  PeakSearchOptions options;
  bool energy = false;
  AddRangeOption(app, range);
  app.add_option("--threshold", options.threshold, "Significance a peak must reach, in standard deviations (default 5)");
  app.add_flag("--energy", energy, "Add the column energy_keV, the centroid by the file's energy calibration "
                                   "(empty for a file without one)");
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Spectrum files, - for standard input, or folders of them", true);
  app.footer("Example:\n  veldmark peaks --range 100 300 --threshold 7 data/GAUSS.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);
  // Written as !(x > 0) rather than x <= 0 so that NaN is refused too, since every comparison with
  // NaN is false; infinity passes the first test and is stopped by the second.
  if (!(options.threshold > 0) || !std::isfinite(options.threshold))
    return UsageError(app, "--threshold must be a number above 0", kUsage);

  std::vector<std::string> columns = {"file", "channel", "height", "sigma", "fwhm", "area", "area_error",
                                      "significance"};
  if (energy) columns.push_back("energy_keV");
  // For each file the lambda returns the reason of a failure, or an empty string when the file is
  // done. It only reads what it captures and writes to its own out, so the result of one file does
  // not depend on another.
  return WriteSpectrumRows(files, inputs.Jobs(), format, columns, [&](const BatchSpectrum& s, SpectrumRows& out) {
    const PeakSearchResult found = SearchPeaks(ChannelWindowOf(s.points(), range[0], range[1]), options);
    if (FoundNothing(found.status)) {
      // The text goes into the note and not into the returned string, which is what keeps a file
      // without peaks from counting as failed.
      out.note = std::string(StatusText(found.status));
      return std::string();
    }
    if (found.status != PeakSearchStatus::Found) return std::string(StatusText(found.status));
    for (const Peak& peak : found.peaks) out.rows.push_back(PeakRow(s, peak, energy));
    return std::string();
  });
}

}  // namespace

const BatchCommand PeaksCommand = {"peaks", "the peak search of the viewer's key P, one row per peak", kUsage,
                                   RunPeaks};
