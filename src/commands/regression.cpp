#include "commands/regression.h"

#include <string>

#include "commands/data_files.h"
#include "common/numbers.h"
#include "output/regression.h"
#include "platform/dosfs.h"
#include "kit/kit.h"

namespace {

// Only the Options dialog's choices have a file form; any other value can only come from
// a configuration edited by hand.
void ReportUnknownTarget(Program& p) {
  Console& c = p.con;
  if (c.WhereX() != 1) c.WriteLn();
  c.Write(" Unknown regression program " + FormatInt(p.Settings.RegressionTarget) + " : see Options");
  Beep(p, 300, 12);
}

}  // namespace

bool WriteRegressionFile(Program& p, int16_t endChannel) {
  Console& c = p.con;
  const int16_t target = p.Settings.RegressionTarget;
  if (RegressionExtension(target).empty()) {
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
  const FileTarget to = ResolveTarget(DataFilePath(p.Settings, name));
  const std::string content = FormatRegressionFile(HeadingInUse(p.Settings), p.Spectrum, target, endChannel);
  const std::string error = to.error.empty() ? dosfs::WriteFileAtomic(to.path, content) : to.error;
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
  if (RegressionExtension(target).empty()) {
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
