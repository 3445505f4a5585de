// MOLVIRA.CFG on any bytes: every setting read stays inside what the program can hold
// (selection, heading, path and filter lengths, a video mode it offers), and writing the
// settings out and reading that back gives the same settings again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/numbers.h"
#include "files/config.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/text_reader.h"
#include "input_file.h"

namespace {

InputFile& Input() {
  static InputFile file;
  return file;
}

void Parse(Program& p) {
  TextReader in;
  if (!in.Open(Input().Path())) std::abort();
  ParseConfiguration(in, p);
}

void CheckLimits(const Program& p) {
  const SettingsState& s = p.Settings;
  if (p.Model.SelectionLength < 0 || p.Model.SelectionLength > SelectionSize) std::abort();
  if (p.Model.FunctionSelection.size() != SelectionSize) std::abort();
  if (s.HeadingCount < 0 || s.HeadingCount > MaxHeadingLines) std::abort();
  for (int i = 1; i <= s.HeadingCount; ++i)
    if (s.HeadingLines[i].size() > 140) std::abort();
  if (s.DataPath.size() > 79 || s.FileFilter.size() > 15) std::abort();
  if (s.VideoMode < 1 || s.VideoMode > 4) std::abort();
}

// Reals as the file keeps them (its 17-character form); everything else exactly.
bool SameSettings(const Program& a, const Program& b) {
  const SettingsState& x = a.Settings;
  const SettingsState& y = b.Settings;
  auto real = [](double u, double v) { return FormatReal(u) == FormatReal(v); };
  for (int i = 1; i <= ParameterSlots; ++i)
    if (!real(a.Model.ParameterTable[i], b.Model.ParameterTable[i])) return false;
  for (int i = 1; i <= x.HeadingCount && i <= y.HeadingCount; ++i)
    if (x.HeadingLines[i] != y.HeadingLines[i]) return false;
  return x.DataPath == y.DataPath && x.FileFilter == y.FileFilter && x.DefaultOp == y.DefaultOp &&
         x.Separator == y.Separator && real(x.ZoomX, y.ZoomX) && real(x.ZoomY, y.ZoomY) &&
         real(x.DxOneToOne, y.DxOneToOne) && x.GaussOn == y.GaussOn && x.AxisOn == y.AxisOn &&
         a.Shell.ExtendedKeyPending == b.Shell.ExtendedKeyPending && x.FunctionShown == y.FunctionShown &&
         x.SwitchGraph == y.SwitchGraph && x.RegressionTarget == y.RegressionTarget &&
         x.CursorIndex == y.CursorIndex && x.DelayUnit == y.DelayUnit && x.VideoMode == y.VideoMode &&
         x.GraphWidth == y.GraphWidth && x.GraphHeight == y.GraphHeight &&
         x.CreationFirstChannel == y.CreationFirstChannel && x.CreationEndChannel == y.CreationEndChannel &&
         x.BinDimension == y.BinDimension && x.RandomQuality == y.RandomQuality &&
         x.HeadingCount == y.HeadingCount && a.Model.FunctionSelection == b.Model.FunctionSelection &&
         a.Model.SelectionLength == b.Model.SelectionLength;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once: a Program takes longer to build than the parse takes, and the parse sets
  // every setting compared here, so nothing of the input before shows through.
  static HeadlessBackend backend;
  static Console console(backend);
  static Program first(console), second(console);
  Input().Write(data, size);
  Parse(first);
  CheckLimits(first);

  const std::string text = FormatConfiguration(first);
  Input().Write(text.data(), text.size());
  Parse(second);
  CheckLimits(second);
  if (!SameSettings(first, second)) std::abort();
  // Written once more it is the same text: nothing drifts from one save to the next.
  if (FormatConfiguration(second) != text) std::abort();
  return 0;
}
