#include "commands/data_editor.h"

#include <algorithm>
#include <string>

#include "common/numbers.h"
#include "kit/kit.h"

namespace {

constexpr int kPageRows = 22;
constexpr int kFirstRow = 2;
constexpr int kChannelColumn = 2;
constexpr int kCountColumn = 10;
constexpr int kTotalRow = 25;

// Keys: Enter, Esc, and the scan codes of the extended keys.
constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint8_t kUp = 72, kDown = 80, kPageUp = 73, kPageDown = 81, kHome = 71, kEnd = 79;

int PageOf(int point) { return (point - 1) / kPageRows + 1; }
int RowOf(int point) { return kFirstRow + (point - 1) % kPageRows; }
int FirstOf(int page) { return (page - 1) * kPageRows + 1; }
int LastPage(const SpectrumData& s) { return s.PointCount == 0 ? 1 : PageOf(s.PointCount); }

void DrawPoint(Console& c, const SpectrumData& s, int point) {
  const int row = RowOf(point);
  c.GotoXY(kChannelColumn, row);
  if (point > s.PointCount) {
    c.Write(std::string(20, ' '));
    return;
  }
  c.Write(FormatInt(s.XData[point]) + " :" + std::string(7, ' '));
  c.GotoXY(kCountColumn, row);
  c.Write(FormatInt(s.YData[point]) + std::string(9, ' '));
}

// Draws the whole page and returns its first point, where the cursor goes.
int ShowPage(Console& c, const SpectrumData& s, int page) {
  const int first = FirstOf(page);
  for (int point = first; point < first + kPageRows; ++point) DrawPoint(c, s, point);
  c.GotoXY(kChannelColumn, kTotalRow);
  if (page == LastPage(s))
    c.Write("Total of " + FormatInt(s.PointCount) + " data");
  else
    c.Write(std::string(25, ' '));
  return first;
}

}  // namespace

void EditData(Program& p) {
  Console& c = p.con;
  SpectrumData& s = p.Spectrum;
  c.FullWindow();
  c.TextBackground(Black);
  c.TextColor(LightCyan);
  c.ClrScr();
  int current = ShowPage(c, s, 1);
  // Down moves on to the next point, onto the next page from the last row of one.
  auto down = [&] {
    if (current >= s.PointCount) return;
    if (RowOf(current + 1) == kFirstRow)
      current = ShowPage(c, s, PageOf(current + 1));
    else
      ++current;
  };
  for (;;) {
    c.GotoXY(kCountColumn, RowOf(current));
    switch (c.ReadKey()) {
      case kEnter:
        // An empty spectrum has no point under the cursor to edit.
        if (s.PointCount == 0) break;
        c.Write(std::string(8, ' '));
        c.GotoXY(kCountColumn, RowOf(current));
        EditInteger(p, s.YData[current]);
        // The row shows the count as stored, also when the entry was empty or no number.
        DrawPoint(c, s, current);
        down();
        break;
      case kDown: down(); break;
      case kUp:
        if (RowOf(current) == kFirstRow)
          current = ShowPage(c, s, std::max(PageOf(current) - 1, 1));
        else
          --current;
        break;
      case kPageDown: current = ShowPage(c, s, std::min(PageOf(current) + 1, LastPage(s))); break;
      case kPageUp: current = ShowPage(c, s, std::max(PageOf(current) - 1, 1)); break;
      case kHome: current = ShowPage(c, s, 1); break;
      case kEnd: current = ShowPage(c, s, LastPage(s)); break;
      case kEsc: ClosePopup(p); return;
      default: break;
    }
  }
}
