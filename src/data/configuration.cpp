/*
 * Turns the settings text into a Configuration and a Configuration back into text. Both directions
 * go by position alone: the parser takes lines and number tokens in the order in which the
 * formatter writes them, so a setting added on one side needs the same place on the other. The
 * fields that follow from others are worked out by Derive after the last line is read.
 */
#include "data/configuration.h"

#include "common/numbers.h"

namespace {

// Numbers are a stream: a missing number (the end of the file) or one that does not read
// counts as 0, the only sensible value for a setting the file does not give.
int16_t ReadInt(TextScanner& in) { return ParseInt16(in.ReadToken()).value_or(0); }
double ReadReal(TextScanner& in) { return ParseReal(in.ReadToken()).value_or(0.0); }
// On is exactly 1; a 0, a 2 or a missing number reads as off.
bool ReadFlag(TextScanner& in) { return ReadInt(in) == 1; }

// The trailing blank lets five flags be joined into one line and still be read as separate
// numbers.
std::string Flag(bool on) { return on ? "1 " : "0 "; }

void ReadHeading(TextScanner& in, SettingsState& s) {
  in.SkipLine();  // "--- BEGIN"
  s.HeadingCount = 0;
  while (!in.Eof() && s.HeadingCount < MaxHeadingLines) {
    std::string line = in.ReadLine(140);
    if (line == "--- END") break;
    // Lines are numbered from 1, so the count is raised before the store; entries past
    // HeadingCount keep whatever an earlier parse left there.
    s.HeadingLines[++s.HeadingCount] = std::move(line);
  }
}

void Derive(Configuration& c) {
  SettingsState& s = c.Settings;
  s.ZoomXText = FormatInt(RoundHalfAway(100 * s.ZoomX));
  s.ZoomYText = FormatInt(RoundHalfAway(100 * s.ZoomY));
  // A mode the dialog cannot offer starts at the first one, 640 x 480.
  if (s.VideoMode < 1 || s.VideoMode > 4) s.VideoMode = 1;
  StoredFunction& f = c.Function;
  const size_t blank = f.FunctionSelection.find(' ');
  // A selection "ABC" padded to 15 characters gives 3; one that fills all 15 has no blank and
  // gives 15.
  f.SelectionLength = static_cast<int16_t>(blank == std::string::npos ? StoredSelectionSize : blank);
}

}  // namespace

void ParseConfigurationText(TextScanner& in, Configuration& c) {
  SettingsState& s = c.Settings;
  StoredFunction& f = c.Function;
  s.DataPath = in.ReadLine(79);
  f.FunctionSelection = in.ReadLine(StoredSelectionSize);
  f.FunctionSelection.resize(StoredSelectionSize, ' ');
  const std::string ops = in.ReadLine(2);
  s.DefaultOp = ops.size() > 0 ? ops[0] : ' ';
  s.Separator = ops.size() > 1 ? ops[1] : ' ';
  s.ZoomX = ReadReal(in);
  s.ZoomY = ReadReal(in);
  in.SkipLine();
  for (int row = 0; row < 4; ++row) {
    // Row 0 fills slots 1..5 and row 3 slots 16..20; slot 0 is not used.
    for (int k = 1; k <= 5; ++k) f.ParameterTable[row * 5 + k] = ReadReal(in);
    in.SkipLine();
  }
  s.GaussOn = ReadFlag(in);
  s.AxisOn = ReadFlag(in);
  c.ExtendedKeyPending = ReadFlag(in);
  s.FunctionShown = ReadFlag(in);
  s.SwitchGraph = ReadFlag(in);
  in.SkipLine();
  s.RegressionTarget = ReadInt(in);
  s.CursorIndex = ReadInt(in);
  s.DelayUnit = ReadInt(in);
  s.DxOneToOne = ReadReal(in);
  s.VideoMode = ReadInt(in);
  // The numbers above were taken as tokens, so the reader still stands on their line; without this
  // skip FileFilter would get the rest of that line, not the next one.
  in.SkipLine();
  s.FileFilter = in.ReadLine(15);
  s.CreationFirstChannel = ReadInt(in);
  s.CreationEndChannel = ReadInt(in);
  s.BinDimension = ReadInt(in);
  s.RandomQuality = ReadInt(in);
  in.SkipLine();
  ReadHeading(in, s);
  Derive(c);
}

void ParseConfigurationText(std::string_view text, Configuration& c) {
  TextInMemory in(text);
  ParseConfigurationText(in, c);
}

std::string FormatConfigurationText(const Configuration& c) {
  const SettingsState& s = c.Settings;
  const StoredFunction& f = c.Function;
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(s.DataPath);
  std::string selection = f.FunctionSelection;
  selection.resize(StoredSelectionSize, ' ');
  line(selection + std::string(11, ' ') + ".");
  line(std::string{s.DefaultOp, s.Separator});
  line(FormatReal(s.ZoomX) + " " + FormatReal(s.ZoomY));
  for (int row = 0; row < 4; ++row) {
    std::string text;
    for (int k = 1; k <= 5; ++k) text += FormatReal(f.ParameterTable[row * 5 + k]) + " ";
    line(text);
  }
  line(Flag(s.GaussOn) + Flag(s.AxisOn) + Flag(c.ExtendedKeyPending) + Flag(s.FunctionShown) +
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
