/*
 * Moves settings between the program's state and its configuration file by way of a Configuration
 * value, which the text parser and formatter work on. Reading fills that value and spreads it back
 * over settings, model and shell; saving builds it afresh and writes the text. A failed read ends
 * the program, a failed save only shows a popup.
 */
#include "files/config.h"

#include "data/configuration.h"
#include "files/video_mode.h"
#include "kit/kit.h"
#include "model/selection.h"
#include "platform/dosfs.h"
#include "platform/text_reader.h"

namespace {

Configuration ConfigurationOf(const Program& p) {
  return {p.Settings, {p.Model.FunctionSelection, p.Model.SelectionLength, p.Model.ParameterTable},
          p.Shell.ExtendedKeyPending};
}

}  // namespace

void ParseConfiguration(TextScanner& in, Program& p) {
  // Starts from the current state, so whatever the parser leaves untouched keeps its present
  // value.
  Configuration c = ConfigurationOf(p);
  ParseConfigurationText(in, c);
  p.Settings = std::move(c.Settings);
  SetSelection(p.Model, c.Function.FunctionSelection);
  p.Model.ParameterTable = c.Function.ParameterTable;
  p.Shell.ExtendedKeyPending = c.ExtendedKeyPending;
  // Must follow the Settings assignment, as the graph size is derived from the VideoMode just
  // read.
  ApplyVideoMode(p);
}

std::string FormatConfiguration(const Program& p) { return FormatConfigurationText(ConfigurationOf(p)); }

void ReadConfiguration(Program& p) {
  TextReader in;
  const auto path = dosfs::FindFile(ConfigFileName);
  // A file that exists but will not open gets the same message as a missing one.
  if (!path || !in.Open(*path)) {
    p.con.WriteLn(" Error 1 : Cannot find MOLVIRA.CFG file ... ");
    throw ProgramExit{0};
  }
  ParseConfiguration(in, p);
  p.Settings.ConfigurationRead = true;
}

void SaveConfiguration(Program& p) {
  // Replace the file under the spelling it already has, so a folder never ends up with two.
  const std::string path = dosfs::FindFile(ConfigFileName).value_or(ConfigFileName);
  const std::string error = dosfs::WriteFileAtomic(path, FormatConfiguration(p));
  if (error.empty()) return;
  OpenPopup(p, 15, 8, 50, 2);
  p.con.WriteLn();
  p.con.Write(" Cannot save MOLVIRA.CFG : " + error);
  Beep(p, 300, 12);
  ClosePopup(p);
}
