#include "commands/subfiles.h"

#include <array>
#include <optional>
#include <string>

#include "commands/data_files.h"
#include "commands/frame_pacer.h"
#include "common/numbers.h"
#include "output/numbered_files.h"
#include "output/subfiles.h"
#include "platform/atomic_writer.h"
#include "platform/dosfs.h"
#include "kit/kit.h"

namespace {

constexpr std::string_view kKept = " Nothing divided : the spectrum keeps its counts";

// A file's name as the user typed it: its path without the data folder, so that a common
// name that reaches into another folder is shown whole.
std::string Typed(const Program& p, const std::string& path) {
  const size_t skip = p.Settings.DataPath.size() + 1;
  return skip < path.size() ? path.substr(skip) : dosfs::BaseName(path);
}

}  // namespace

void DivideIntoSubFiles(Program& p) {
  Console& c = p.con;
  SpectrumData& s = p.Spectrum;
  OpenPopup(p, 5, 8, 70, 3);
  c.WriteLn();
  c.Write(" Into how many files do you want divide actual spectrum (1-10) ? : ");
  int16_t entered = 0;
  EditInteger(p, entered);
  const int n = entered >= 1 && entered <= MaxSubFiles ? entered : 2;
  // The answer stands at the end of a long row; the next question gets a row of its own
  // rather than breaking at the frame's edge.
  if (c.WhereX() != 1) c.WriteLn();
  c.Write(" Common name of files (max 6 characters) ? : ");
  const std::string common = c.ReadLine(6);

  std::array<std::string, MaxSubFiles + 1> paths;
  for (int k = 1; k <= n; ++k) {
    paths[k] = SubFilePath(p.Settings.DataPath, common, k);
    // A data path that leaves no room for the numbers would send two files' shares to one
    // file, and the shares on disk would no longer add up.
    for (int m = 1; m < k; ++m) {
      if (paths[m] == paths[k]) {
        ReportFileFailure(p, Typed(p, paths[k]), "data path too long", kKept);
        ClosePopup(p);
        return;
      }
    }
  }

  // Every file is made before a count moves, so a name that cannot be created costs the
  // spectrum nothing. Each goes to a temporary file that takes its name only when complete.
  std::array<std::optional<dosfs::AtomicWriter>, MaxSubFiles + 1> files;
  for (int k = 1; k <= n; ++k) {
    const FileTarget to = ResolveTarget(paths[k]);
    std::string error = to.error;
    if (error.empty()) error = files[k].emplace().Open(to.path);
    if (!error.empty()) {
      ReportFileFailure(p, Typed(p, paths[k]), error, kKept);
      ClosePopup(p);
      return;  // the temporary files go with their writers
    }
    files[k]->Write(SubFileHeader);
  }

  p.Rng.SeedFromClock(c.MonotonicMicros());
  c.Write(" I'm dividing data ... ");
  const int progressRow = c.WhereY();
  const std::array<int16_t, MaxPoints + 1> counts = s.YData;
  FramePacer pacer(c);
  for (int j = 1; j <= s.PointCount; ++j) {
    if (s.YData[j] <= 0) continue;
    const SubFileShares shares = DealCount(p.Rng, s.YData[j], n);
    s.YData[j] = 0;
    for (int k = 1; k <= n; ++k) files[k]->Write(SubFileLine(s.XData[j], shares[k]));
    c.GotoXY(30, progressRow);
    c.Write(FormatInt(SubFileProgress(j, s.PointCount)) + " %  ");
    if (pacer.Due()) pacer.Show();
  }

  c.WriteLn();
  for (int k = 1; k <= n; ++k) {
    c.WriteVerbatim(paths[k]);
    c.WriteLn();
    if (const std::string error = files[k]->Commit(); !error.empty()) {
      // The files before this one are whole and stay; the rest are dropped with their
      // writers. The counts go back, so that nothing of the spectrum is lost.
      s.YData = counts;
      ReportFileFailure(p, Typed(p, paths[k]), error, " The spectrum keeps its counts");
      break;
    }
  }
  ClosePopup(p);
}
