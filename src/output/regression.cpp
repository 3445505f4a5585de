#include "output/regression.h"

#include <array>

#include "common/numbers.h"
#include "output/data_files.h"
#include "platform/dosfs.h"
#include "kit/kit.h"

namespace {

constexpr std::array<std::string_view, 4> kExtensions{"", "ROZ", "MRT", "TOV"};
constexpr std::array<std::string_view, 4> kPrograms{"", "ZOR.EXE", "MIRTA.EXE", "TOVA.EXE"};

bool KnownTarget(int16_t target) { return target >= 1 && target <= 3; }

// Only the Options dialog's choices have a file form; any other value can only come from
// a configuration edited by hand.
void ReportUnknownTarget(Program& p) {
  Console& c = p.con;
  if (c.WhereX() != 1) c.WriteLn();
  c.Write(" Unknown regression program " + FormatInt(p.Settings.RegressionTarget) + " : see Options");
  Beep(p, 300, 12);
}

// One point in the layout of the target program, added to the end of out.
void AppendDataLine(std::string& out, int16_t target, int16_t x, int16_t y) {
  if (target == 1) out += ' ';
  out += FormatInt(x);
  out += target == 1 ? "      " : target == 2 ? "," : "-";
  out += FormatInt(y);
  out += "\r\n";
}

}  // namespace

std::string_view RegressionExtension(int16_t target) { return KnownTarget(target) ? kExtensions[target] : ""; }

std::string_view RegressionProgram(int16_t target) { return KnownTarget(target) ? kPrograms[target] : ""; }

std::string RegressionFileName(std::string_view currentName, std::string_view extension) {
  const size_t dot = currentName.find('.');
  std::string name = dot == std::string_view::npos ? std::string() : std::string(currentName.substr(0, dot + 1));
  name += extension;
  if (name.size() > 12) name.resize(12);
  return name;
}

std::string FormatRegressionFile(const Program& p, int16_t target, int16_t endChannel) {
  const SettingsState& s = p.Settings;
  std::string out;
  for (int i = 1; i <= s.HeadingCount; ++i) out += s.HeadingLines[i] + "\r\n";
  // Leading points without counts tell the regression nothing; the end channel cuts the
  // tail. Whatever lies between is written as it stands, zero counts included.
  const SpectrumData& d = p.Spectrum;
  int first = 1;
  while (first <= d.PointCount && d.YData[first] == 0) ++first;
  int last = d.PointCount;
  while (last >= 1 && d.XData[last] > endChannel) --last;
  for (int i = first; i <= last; ++i) AppendDataLine(out, target, d.XData[i], d.YData[i]);
  return out;
}

bool WriteRegressionFile(Program& p, int16_t endChannel) {
  Console& c = p.con;
  const int16_t target = p.Settings.RegressionTarget;
  if (!KnownTarget(target)) {
    c.WriteLn();
    ReportUnknownTarget(p);
    return false;
  }
  const std::string name = RegressionFileName(p.CurrentName, RegressionExtension(target));
  c.WriteLn();
  c.Write(" Convert to ");
  c.WriteVerbatim(name);
  c.WriteLn(" ");
  // A spectrum saved under a regression extension (or a name the 12 characters cut into
  // one) would be lost under its own regression file.
  if (dosfs::SameName(name, p.CurrentName)) {
    ReportFileFailure(p, name, "holds the spectrum");
    return false;
  }
  const FileTarget to = ResolveTarget(InDataPath(p, name));
  const std::string error =
      to.error.empty() ? dosfs::WriteFileAtomic(to.path, FormatRegressionFile(p, target, endChannel)) : to.error;
  if (!error.empty()) {
    ReportFileFailure(p, name, error);
    return false;
  }
  return true;
}

void ProduceRegression(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 15, 8, 50, 3);
  c.WriteLn();
  const int16_t target = p.Settings.RegressionTarget;
  // Asked before the end channel, so that nobody answers a question for a file that
  // cannot be made.
  if (!KnownTarget(target)) {
    ReportUnknownTarget(p);
    ClosePopup(p);
    return;
  }
  c.WriteLn(" This option produce a file  *." + std::string(RegressionExtension(target)) + " for " +
            std::string(RegressionProgram(target)));
  c.Write(" End channel : ");
  int16_t endChannel = OpenEndChannel;
  EditInteger(p, endChannel);
  WriteRegressionFile(p, endChannel);
  ClosePopup(p);
}
