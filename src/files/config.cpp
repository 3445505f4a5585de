#include "files/config.h"

#include "common/numbers.h"
#include "files/video_mode.h"
#include "model/selection.h"
#include "platform/dosfs.h"
#include "platform/text_reader.h"
#include "kit/kit.h"

namespace {

// Numbers are a stream: a missing number (the end of the file) or one that does not read
// counts as 0, the only sensible value for a setting the file does not give.
int16_t ReadInt(TextReader& in) { return ParseInt16(in.ReadToken()).value_or(0); }
double ReadReal(TextReader& in) { return ParseReal(in.ReadToken()).value_or(0.0); }
bool ReadFlag(TextReader& in) { return ReadInt(in) == 1; }

std::string Flag(bool on) { return on ? "1 " : "0 "; }

}  // namespace

void ParseConfiguration(TextReader& in, Program& p) {
  SettingsState& s = p.Settings;
  ModelState& m = p.Model;
  s.DataPath = in.ReadLine(79);
  SetSelection(m, in.ReadLine(SelectionSize));
  const std::string ops = in.ReadLine(2);
  s.DefaultOp = ops.size() > 0 ? ops[0] : ' ';
  s.Separator = ops.size() > 1 ? ops[1] : ' ';
  s.ZoomX = ReadReal(in);
  s.ZoomY = ReadReal(in);
  in.SkipLine();
  for (int row = 0; row < 4; ++row) {
    for (int k = 1; k <= 5; ++k) m.ParameterTable[row * 5 + k] = ReadReal(in);
    in.SkipLine();
  }
  s.GaussOn = ReadFlag(in);
  s.AxisOn = ReadFlag(in);
  p.Shell.ExtendedKeyPending = ReadFlag(in);
  s.FunctionShown = ReadFlag(in);
  s.SwitchGraph = ReadFlag(in);
  in.SkipLine();
  s.RegressionTarget = ReadInt(in);
  s.CursorIndex = ReadInt(in);
  s.DelayUnit = ReadInt(in);
  s.DxOneToOne = ReadReal(in);
  s.VideoMode = ReadInt(in);
  in.SkipLine();
  s.FileFilter = in.ReadLine(15);
  s.CreationFirstChannel = ReadInt(in);
  s.CreationEndChannel = ReadInt(in);
  s.BinDimension = ReadInt(in);
  s.RandomQuality = ReadInt(in);
  in.SkipLine();
  in.SkipLine();  // "--- BEGIN"
  s.HeadingCount = 0;
  while (!in.Eof() && s.HeadingCount < MaxHeadingLines) {
    std::string line = in.ReadLine(140);
    if (line == "--- END") break;
    s.HeadingLines[++s.HeadingCount] = std::move(line);
  }

  s.ZoomXText = FormatInt(RoundHalfAway(100 * s.ZoomX));
  s.ZoomYText = FormatInt(RoundHalfAway(100 * s.ZoomY));
  // A mode the dialog cannot offer starts at the first one, 640 x 480.
  if (s.VideoMode < 1 || s.VideoMode > 4) s.VideoMode = 1;
  ApplyVideoMode(p);
}

std::string FormatConfiguration(const Program& p) {
  const SettingsState& s = p.Settings;
  const ModelState& m = p.Model;
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(s.DataPath);
  std::string selection = m.FunctionSelection;
  selection.resize(SelectionSize, ' ');
  line(selection + std::string(11, ' ') + ".");
  line(std::string{s.DefaultOp, s.Separator});
  line(FormatReal(s.ZoomX) + " " + FormatReal(s.ZoomY));
  for (int row = 0; row < 4; ++row) {
    std::string text;
    for (int k = 1; k <= 5; ++k) text += FormatReal(m.ParameterTable[row * 5 + k]) + " ";
    line(text);
  }
  line(Flag(s.GaussOn) + Flag(s.AxisOn) + Flag(p.Shell.ExtendedKeyPending) + Flag(s.FunctionShown) +
       Flag(s.SwitchGraph));
  line(FormatInt(s.RegressionTarget) + " " + FormatInt(s.CursorIndex) + " " + FormatInt(s.DelayUnit) + " " +
       FormatReal(s.DxOneToOne) + " " + FormatInt(s.VideoMode));
  line(s.FileFilter);
  line(FormatInt(s.CreationFirstChannel) + " " + FormatInt(s.CreationEndChannel) + " " +
       FormatInt(s.BinDimension) + " " + FormatInt(s.RandomQuality));
  line("--- BEGIN");
  for (int i = 1; i <= s.HeadingCount; ++i) line(s.HeadingLines[i]);
  line("--- END");
  return out;
}

void ReadConfiguration(Program& p) {
  TextReader in;
  const auto path = dosfs::FindFile(ConfigFileName);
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
