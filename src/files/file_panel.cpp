#include "files/file_panel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/dosfs.h"
#include "kit/kit.h"

namespace {

constexpr int kPlaces = 52;
constexpr int kRowsPerColumn = 13;
constexpr int kFirstRow = 13;
constexpr std::array<int, 4> kColumns{1, 20, 40, 60};
// The last cell of a name that had to be cut shows this instead of the name's next byte,
// so a shortened name never passes for a whole one (a right-pointing triangle on the PC).
constexpr char kCutMark = '\x10';
constexpr std::string_view kSpectrumPattern = "*.VLM";

std::string InDataPath(const Program& p, std::string_view name) {
  return DataFilePath(p.Settings, name);
}

// Writes the name of place n (1..52) when filled places are in use. A name may run on to
// the right over the next column's place while that place on its row stays empty; when it
// is taken, the name stops one cell before it, so two names never run together. At the
// right edge it stops at column 80, or 79 on the bottom row, where writing the last cell
// would scroll the whole screen up and take the menu bar with it.
void WriteName(Console& c, int n, int filled, std::string_view name) {
  const int column = (n - 1) / kRowsPerColumn;
  const int col = kColumns[column];
  const int row = kFirstRow + (n - 1) % kRowsPerColumn;
  const bool neighbour = column + 1 < static_cast<int>(kColumns.size()) && n + kRowsPerColumn <= filled;
  const int last = neighbour ? kColumns[column + 1] - 2 : (row == ScreenRows ? ScreenCols - 1 : ScreenCols);
  const size_t room = static_cast<size_t>(last - col + 1);
  c.GotoXY(col, row);
  if (name.size() <= room) {
    c.WriteVerbatim(name);
  } else {
    c.WriteVerbatim(name.substr(0, room - 1));
    c.WriteVerbatim(std::string_view(&kCutMark, 1));
  }
}

void AskLine(Program& p, std::string_view prompt, size_t maxLength, std::string& target) {
  OpenPopup(p, 15, 8, 50, 2);
  p.con.WriteLn();
  p.con.Write(prompt);
  target = p.con.ReadLine(maxLength);
  ClosePopup(p);
}

}  // namespace

std::vector<std::string> FilePanelNames(Program& p) {
  dosfs::FolderCache& folder = p.Files.PanelFolder;
  // A folder that is missing, not a folder or unreadable simply lists nothing.
  std::vector<std::string> names = folder.FindFiles(InDataPath(p, kSpectrumPattern)).names;
  // The second listing belongs to the same drawing, so it may use the same reading. It leaves
  // out exactly what the first one took: every spectrum file shows once, and every other file
  // the filter matches shows too, whatever its letter case or the dots in its name. An empty
  // filter names no file.
  for (std::string& name : folder.FindFiles(InDataPath(p, p.Settings.FileFilter), true).names)
    if (!dosfs::Matches(kSpectrumPattern, name)) names.push_back(std::move(name));
  return names;
}

void DrawFilePanel(Program& p) {
  Console& c = p.con;
  c.GotoXY(1, 11);
  c.Write("Current path : ");
  c.WriteVerbatim(p.Settings.DataPath);
  c.WriteLn();
  c.GotoXY(63, 11);
  c.Write("Filter  : ");
  c.WriteVerbatim(p.Settings.FileFilter);
  c.WriteLn();

  const std::vector<std::string> names = FilePanelNames(p);
  const int filled = static_cast<int>(std::min<size_t>(names.size(), kPlaces));
  for (int n = 1; n < filled; ++n) WriteName(c, n, filled, names[n - 1]);
  // Every name from the 52nd on goes to the last place in its turn, so that place shows the
  // last name found. Only that one is written: the earlier ones would be covered anyway,
  // and a shorter name must not leave the tail of a longer one showing behind it.
  if (filled > 0) WriteName(c, filled, filled, names.back());
}

void AskPath(Program& p) { AskLine(p, " Path ? : ", 79, p.Settings.DataPath); }

void AskFilter(Program& p) { AskLine(p, " Filter ? : ", 15, p.Settings.FileFilter); }
