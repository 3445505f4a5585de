/*
 * Builds paths in the data folder, checks a DOS name before writing and prints the message when a
 * write fails; ResolveTarget returns either a path or a short reason worded to follow the colon in
 * ReportFileFailure.
 */
#include "output/data_files.h"

#include "platform/dosfs.h"
#include "kit/kit.h"

std::string InDataPath(const Program& p, std::string_view name) {
  return p.Settings.DataPath + "\\" + std::string(name);
}

FileTarget ResolveTarget(std::string_view dosName) {
  const std::string name = dosfs::BaseName(dosName);
  if (name.empty() || dosfs::HasWildcards(name)) return {{}, "invalid name"};
  auto path = dosfs::Resolve(dosName);
  if (!path) return {{}, "no such folder"};
  return {std::move(*path), {}};
}

void ReportFileFailure(Program& p, std::string_view name, std::string_view reason, std::string_view note) {
  Console& c = p.con;
  // Starts on a fresh row when the cursor stands in mid-line.
  if (c.WhereX() != 1) c.WriteLn();
  c.Write(" Cannot write ");
  c.WriteVerbatim(name);
  c.Write(" : ");
  c.Write(reason);
  if (!note.empty()) {
    c.WriteLn();
    c.Write(note);
  }
  Beep(p, 300, 12);
}
