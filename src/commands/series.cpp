/*
 * Edits the creation settings in place and runs batches of spectra from them. A series checks the
 * creation settings and the regression target before the first spectrum is generated. Each pass
 * then generates one, writes it under the next numbered name, makes that name current and, on
 * request, writes its regression file. The first failure closes the popup and ends the series.
 */
#include "commands/series.h"

#include <array>
#include <string>

#include "commands/create.h"
#include "commands/data_files.h"
#include "commands/regression.h"
#include "common/numbers.h"
#include "generate/bins.h"
#include "output/numbered_files.h"
#include "output/regression.h"
#include "kit/kit.h"

void CreationOptions(Program& p) {
  Console& c = p.con;
  SettingsState& s = p.Settings;
  struct Setting {
    std::string_view label;
    // A reference into p.Settings, so an edit changes the live setting and nothing is copied back.
    int16_t& value;
  };
  const std::array<Setting, 4> settings{{
      {" First Channel  : ", s.CreationFirstChannel},
      {" End Channel    : ", s.CreationEndChannel},
      {" Bin dimension  : ", s.BinDimension},
      {" Random quality : ", s.RandomQuality},
  }};
  OpenPopup(p, 40, 12, 25, 5);
  int row = 2;
  for (const Setting& setting : settings) {
    c.GotoXY(1, row);
    c.Write(setting.label);
    c.Write(FormatInt(setting.value));
    // Each label fills columns 1 to 18, so column 19 is the first character of the value just
    // shown; a label of another length would put the cursor elsewhere.
    c.GotoXY(19, row);
    EditInteger(p, setting.value);
    ++row;
  }
  if (s.RandomQuality < 1 || s.RandomQuality > 5) s.RandomQuality = 1;
  ClosePopup(p);
}

void SpectrumSeries(Program& p, int16_t kind) {
  Console& c = p.con;
  const SettingsState& s = p.Settings;
  if (AskEraseConfirm(p) != 'Y') return;
  OpenPopup(p, 10, 10, 60, 10);
  c.WriteLn();
  // Settings that give no spectrum are said before the questions, not after them.
  if (const std::string problem = CreationProblem(p.Model, BinsOf(s, s.BinDimension)); !problem.empty()) {
    ReportProblem(p, problem);
    ClosePopup(p);
    return;
  }
  c.Write(" How many spectrum do you wish simulate : ");
  int16_t count = 0;  // an empty answer makes no spectrum
  EditInteger(p, count);
  c.WriteLn();
  c.Write(" How many events in every spectrum ? : ");
  const int32_t events = AskEvents(p, MaxSeriesEvents);
  c.Write(" Common name of files (max 6 characters) ? : ");
  const std::string common = c.ReadLine(6);
  c.Write(" Produce files for ROZ (Y/N) ? : ");
  const std::string answer = c.ReadLine(255);
  const bool regression = !answer.empty() && UpCase(static_cast<uint8_t>(answer[0])) == 'Y';
  c.Write(" End channel in ROZ files : ");
  int16_t endChannel = OpenEndChannel;  // an empty answer writes every point
  if (regression) {
    EditInteger(p, endChannel);
    // Every regression file would fail alike: better no spectrum than a series cut short.
    if (RegressionExtension(s.RegressionTarget).empty()) {
      // Called here for its error report: without an extension for the target it writes no file.
      WriteRegressionFile(p, endChannel);
      ClosePopup(p);
      return;
    }
  }

  // A count of 0 or less skips the loop and goes straight to the closing beep.
  for (int k = 1; k <= count; ++k) {
    c.ClrScr();
    c.Write(" ");
    c.WriteLn(FormatInt(k) + " FILE ON " + FormatInt(count) + " TO GENERATE");
    const std::string name = SeriesFileName(common, k);
    const bool made = kind == 0 ? MontecarloSpectrum(p, events, s.BinDimension)
                                : RegularSpectrum(p, events, s.BinDimension);
    if (!made) {  // it has said why
      ClosePopup(p);
      return;
    }
    if (const std::string error = WriteSpectrumAs(p, name); !error.empty()) {
      ReportFileFailure(p, name, error);
      ClosePopup(p);
      return;
    }
    // Set only once the spectrum is on disk, and before WriteRegressionFile, which works from
    // CurrentName.
    p.CurrentName = name;
    c.WriteLn();
    if (regression) {
      if (!WriteRegressionFile(p, endChannel)) {
        ClosePopup(p);
        return;
      }
    } else {
      c.Write(" ");
      c.WriteVerbatim(name);
    }
    c.Pause(DelayMs(p, 3));
  }
  // This tone marks a series that ran to its end; the early returns above skip it.
  Beep(p, 400, 8);
  c.Pause(DelayMs(p, 10));
  ClosePopup(p);
}
