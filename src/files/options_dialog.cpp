#include "files/options_dialog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/numbers.h"
#include "kit/kit.h"
#include "platform/keys.h"

namespace {

constexpr std::array<std::string_view, 4> kTargetLabels{"", " ZOR.EXE  ", " MIRTA.EXE", " TOVA.EXE "};
constexpr std::string_view kNoLabel = "          ";

// Bytes a text line of the configuration cannot carry: a line feed would end the line and
// 1Ah would end the whole file when it is read back.
bool Storable(uint8_t key) { return key != '\n' && key != key::CtrlZ; }

// Writes a row's label and value, then leaves the cursor on the first cell of the value.
void StartRow(Console& c, int row, std::string_view label, std::string_view value) {
  c.GotoXY(1, row);
  c.Write(label);
  c.WriteVerbatim(value);
  c.GotoXY(15, row);
}

}  // namespace

void EditChar(Program& p, char& value) {
  Console& c = p.con;
  const int x = c.WhereX(), y = c.WhereY();
  for (;;) {
    const uint8_t key = c.ReadKey();
    // The cell shows the value: Enter leaves it, so the last key typed stays in view.
    if (key == key::Enter) return;
    if (!Storable(key)) continue;
    c.GotoXY(x, y);
    const char ch = static_cast<char>(key);
    c.WriteVerbatim(std::string_view(&ch, 1));  // Esc, Backspace and the rest as glyphs
    value = ch;
  }
}

void ChooseRegressionTarget(Program& p) {
  Console& c = p.con;
  int16_t& target = p.Settings.RegressionTarget;
  const int x = c.WhereX(), y = c.WhereY();
  const int16_t entered = target;
  for (;;) {
    c.GotoXY(x, y);
    // A value from another configuration outside 1..3 has no label; a key brings it in range.
    c.Write(target >= 1 && target <= 3 ? kTargetLabels[target] : kNoLabel);
    const uint8_t key = UpCase(c.ReadKey());
    // Only the scan code of an arrow is looked at, so H and P (the same codes) move too.
    if (key == scan::Up && target > 1) target = std::min<int16_t>(static_cast<int16_t>(target - 1), 3);
    else if (key == scan::Down && target < 3) target = std::max<int16_t>(static_cast<int16_t>(target + 1), 1);
    else if (key == key::Enter) return;
    else if (key == key::Esc) {
      target = entered;
      return;
    }
  }
}

void OptionsDialog(Program& p) {
  Console& c = p.con;
  SettingsState& s = p.Settings;
  OpenPopup(p, 40, 8, 25, 8);
  StartRow(c, 2, " Separator  : ", std::string_view(&s.Separator, 1));
  EditChar(p, s.Separator);
  StartRow(c, 3, " Delay      : ", FormatInt(s.DelayUnit));
  EditInteger(p, s.DelayUnit);
  StartRow(c, 4, " dx of 1:1  : ", FormatFixed(s.DxOneToOne, 2));
  EditReal(p, s.DxOneToOne);
  StartRow(c, 5, " Default Op.: ", std::string_view(&s.DefaultOp, 1));
  EditChar(p, s.DefaultOp);
  StartRow(c, 6, " Regression : ", "");
  ChooseRegressionTarget(p);
  ClosePopup(p);
}
