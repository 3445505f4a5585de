/*
 * Turns a menu position into a call of the command behind it, and holds the quit sequence. The
 * main loop passes a menu and an item number; the command works on the shared Program and control
 * comes back to the loop, except on quitting, which leaves by throwing ProgramExit. Loading also
 * records whether the file came in cut short, and quitting compares that record with the current
 * name to decide whether its question needs a warning.
 */
#include "shell/dispatch.h"

#include "commands/convert.h"
#include "commands/create.h"
#include "commands/data_editor.h"
#include "commands/heading.h"
#include "commands/regression.h"
#include "commands/series.h"
#include "commands/subfiles.h"
#include "commands/xdata.h"
#include "commands/ydata.h"
#include "commands/function.h"
#include "common/numbers.h"
#include "files/config.h"
#include "files/file_panel.h"
#include "files/options_dialog.h"
#include "files/load_save.h"
#include "files/video_mode.h"
#include "model/formula.h"
#include "model/function.h"
#include "platform/dosfs.h"
#include "kit/kit.h"
#include "viewer/viewer.h"

// Menu and item are joined into one number, so item 7 of menu 5 is case 57. This works only while
// items stay within 1 to 9: item 11 of menu 1 would give 21 and open the graph.
void Dispatch(Program& p, int menu, int item) {
  switch (menu * 10 + item) {
    case 11: SaveSpectrum(p, ""); return;
    case 12:
      LoadSpectrum(p);
      // Without LoadOk the current name and the cut record keep their earlier values.
      if (p.Files.LoadOk) {
        p.CurrentName = p.Files.NameInput;
        // A file of 500 points records its name and 500; one of exactly 420 clears the record, so
        // that a warning from an earlier load does not linger.
        const bool cut = p.Files.LoadedFilePoints > MaxPoints;
        p.Files.CutFileName = cut ? p.Files.NameInput : std::string();
        p.Files.CutFilePoints = cut ? p.Files.LoadedFilePoints : 0;
      }
      return;
    case 13: NewSpectrum(p); return;
    case 14: AskPath(p); return;
    // No return is needed: QuitProgram is declared noreturn, so control cannot fall into the next
    // case.
    case 15: QuitProgram(p);
    case 21: ViewGraph(p); return;
    case 22: p.Settings.AxisOn = !p.Settings.AxisOn; return;
    case 23: p.Settings.GaussOn = !p.Settings.GaussOn; return;
    case 24: EditData(p); return;
    case 31: ShiftXData(p); return;
    case 32: UniformXData(p); return;
    case 33: JoinXData(p); return;
    case 34: SelectXData(p); return;
    case 35: AmplifyXData(p); return;
    case 36: SortXData(p); return;
    case 41:
    case 42:
    case 43:
    case 44:
    case 45: YDataOperation(p, static_cast<int16_t>(item)); return;
    case 51: EditParameters(p); return;
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57: AppendTerm(p, static_cast<char>('0' + item)); return;  // the item's digit is the code
    case 58: DeleteLastTerm(p); return;
    case 59: AskUserSelection(p); return;
    case 61: ImportCommand(p, ImportMode::Plain); return;
    case 62: ImportCommand(p, ImportMode::Bin); return;
    case 63: MakeDataCommand(p, MakeMode::YData); return;
    case 64: MakeDataCommand(p, MakeMode::XData); return;
    case 71: ProduceRegression(p); return;
    case 72: EditHeading(p); return;
    case 73: DivideIntoSubFiles(p); return;
    case 81: MontecarloSpectrum(p, 0, p.Settings.BinDimension); return;
    case 82: RegularSpectrum(p, 0, p.Settings.BinDimension); return;
    case 83: SpectrumSeries(p, 0); return;
    case 84: SpectrumSeries(p, 1); return;
    case 85: CreationOptions(p); return;
    case 91: OptionsDialog(p); return;
    case 92: AskFilter(p); return;
    case 93: ChooseVideoMode(p); return;
    case 94: SaveConfiguration(p); return;
    default: return;  // no such item
  }
}

void QuitProgram(Program& p) {
  Console& c = p.con;
  // Saving over a file that was loaded cut short would keep only its first 420 points: the
  // question then says so, on a line of its own above it.
  const bool cut = !p.Files.CutFileName.empty() && dosfs::SameName(p.Files.CutFileName, p.CurrentName);
  OpenPopup(p, 15, 8, 50, cut ? 3 : 2);
  c.WriteLn();
  if (cut) {
    c.Write(" ");
    c.WriteVerbatim(p.CurrentName);
    c.WriteLn(" : only " + FormatInt(MaxPoints) + " of its " + FormatInt(p.Files.CutFilePoints) + " points loaded");
    Beep(p, 400, 3);
  }
  c.Write(" Save ");
  c.WriteVerbatim(p.CurrentName);
  c.WriteLn(" (Y/N) ? ");
  // The cursor comes to rest on the N of (Y/N): a name of 10 characters fills columns 7 to 16 and
  // the N stands in column 21. The row moves down by one when the warning is shown.
  c.GotoXY(static_cast<int>(p.CurrentName.size()) + 11, cut ? 3 : 2);
  const uint8_t key = UpCase(c.ReadKey());
  if (key == 'Y') {
    c.WriteLn();
    SaveSpectrum(p, p.CurrentName);
  }
  ClosePopup(p);
  // Thrown after the popup is closed; RunProgram catches it and returns the code.
  throw ProgramExit{0};
}
