#include "commands/heading.h"

#include <algorithm>
#include <string>

#include "kit/kit.h"
#include "output/heading.h"

namespace {

constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;
constexpr int kGreen = 2;
void Draw(Program& p, int first, int current) {
  Console& c = p.con;
  c.ClrScr();
  for (int row = 1; row <= HeadingRows; ++row) {
    const int line = first + row - 1;
    if (line == current) c.TextBackground(kGreen);
    if (line <= MaxHeadingLines) c.WriteVerbatim(HeadingOnView(p.Settings.HeadingLines[static_cast<size_t>(line)]));
    c.TextBackground(LightGrey);
    // No line end after the last row: it would scroll the frame.
    if (row < HeadingRows) c.WriteLn();
  }
}

// The new text of a line, typed up to Enter. It keeps 140 characters, more than the
// console's line input takes, and the keys past them are dropped. The echo stays inside
// the row: a longer text scrolls to the left, so the frame never wraps or scrolls. The
// keys do what they do at the console's line input: Backspace takes back the last
// character, Esc clears the text, other control keys and extended keys are ignored.
std::string ReadLineText(Console& c, int row) {
  std::string text;
  for (;;) {
    const uint8_t key = c.ReadKey();
    if (key == kEnter) break;
    if (key == 0) {
      c.ReadKey();  // the scan code
      continue;
    }
    if (key == kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key == kEsc) {
      text.clear();
    } else if (key < 32 || static_cast<int>(text.size()) >= HeadingLineLength) {
      continue;
    } else {
      text.push_back(static_cast<char>(key));
    }
    const std::string shown = TypedOnView(text);
    c.GotoXY(1, row);
    c.WriteVerbatim(shown);
    c.Write(std::string(static_cast<size_t>(HeadingShown) - shown.size(), ' '));
    c.GotoXY(static_cast<int>(shown.size()) + 1, row);
  }
  return text;
}

}  // namespace

void EditHeading(Program& p) {
  Console& c = p.con;
  SettingsState& s = p.Settings;
  int current = 1, first = 1;
  OpenPopup(p, 5, 10, 70, 9);
  for (;;) {
    Draw(p, first, current);
    const int row = current - first + 1;
    c.GotoXY(1, row);
    const uint8_t key = UpCase(c.ReadKey());
    if (key == kEsc) break;
    switch (key) {
      case 'H':
        if (current > 1) --current;
        break;
      case 'P':
        if (current < s.HeadingCount) ++current;
        break;
      case 'G':
        current = first = 1;
        break;
      case 'O':
        if (s.HeadingCount > 0) current = s.HeadingCount;
        first = std::max(1, s.HeadingCount - (HeadingRows - 1));
        break;
      case kEnter: {
        // The row being retyped keeps the current line's colour.
        c.TextBackground(kGreen);
        c.Write(std::string(HeadingShown, ' '));
        c.GotoXY(1, row);
        s.HeadingLines[static_cast<size_t>(current)] = ReadLineText(c, row);
        c.TextBackground(LightGrey);
        break;
      }
      default: break;
    }
    if (current < first) first = std::max(1, first - 1);
    if (current > first + HeadingRows - 1 && current <= s.HeadingCount) ++first;
  }
  ClosePopup(p);
}
