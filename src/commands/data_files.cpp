/*
 * Turns DOS-style names into POSIX paths, writes the spectrum to them and reports writes that
 * failed; errors travel as short strings, empty meaning success.
 */
#include "commands/data_files.h"

#include "files/load_save.h"
#include "platform/dosfs.h"
#include "kit/kit.h"

FileTarget ResolveTarget(std::string_view dosName) {
  const std::string name = dosfs::BaseName(dosName);
  if (name.empty() || dosfs::HasWildcards(name)) return {{}, "invalid name"};
  auto path = dosfs::Resolve(dosName);
  if (!path) return {{}, "no such folder"};
  return {std::move(*path), {}};
}

void ReportFileFailure(Program& p, std::string_view name, std::string_view reason, std::string_view note) {
  Console& c = p.con;
  // A line already begun is ended first, so the message starts at column 1.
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

std::string WriteSpectrumAs(const Program& p, std::string_view name) {
  const FileTarget to = ResolveTarget(DataFilePath(p.Settings, name));
  // An unresolved name returns here, before the spectrum is formatted.
  if (!to.error.empty()) return to.error;
  return dosfs::WriteFileAtomic(to.path, FormatSpectrumFile(p.Spectrum));
}
