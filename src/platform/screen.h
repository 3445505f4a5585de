#pragma once
// The 80 x 25 text screen and the console semantics the program relies on: an output window
// with (1, 1) at its top left, text and background colours of the 16-colour PC palette,
// writing with wrap and scroll inside the window. Backends only show the cells.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/colours.h"

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // background in the high nibble, foreground in the low one
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  TextScreen();

  // Window in absolute 1-based coordinates; an invalid rectangle is ignored. The cursor goes to (1, 1).
  void Window(int x1, int y1, int x2, int y2);
  void FullWindow() { Window(1, 1, ScreenCols, ScreenRows); }
  void TextColor(int colour) { fg_ = static_cast<uint8_t>(colour & 15); }
  void TextBackground(int colour) { bg_ = static_cast<uint8_t>(colour & 15); }
  int TextColour() const { return fg_; }
  int BackgroundColour() const { return bg_; }

  void ClrScr();                 // the window, in the background colour; cursor to (1, 1)
  void GotoXY(int x, int y);     // relative to the window; ignored when outside it
  int WhereX() const { return cx_ - wx1_ + 1; }
  int WhereY() const { return cy_ - wy1_ + 1; }

  // CR goes to column 1, LF one row down (scrolling at the bottom), BS one column left within
  // the row, BEL sounds nothing here; every other byte is a character cell.
  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});
  void Write(char c) { Write(std::string_view(&c, 1)); }
  // Every byte as a character cell, control characters included (for names from the disk).
  void WriteVerbatim(std::string_view text);

  // Absolute 1-based access for presenters and tests.
  const Cell& At(int col, int row) const { return cells_[(row - 1) * ScreenCols + (col - 1)]; }
  int CursorCol() const { return cx_; }
  int CursorRow() const { return cy_; }
  int WindowLeft() const { return wx1_; }
  int WindowTop() const { return wy1_; }
  int WindowRight() const { return wx2_; }
  int WindowBottom() const { return wy2_; }
  // Grows on every change of a cell or of the cursor, so presenters can skip unchanged frames.
  uint64_t Version() const { return version_; }

 private:
  void PutCell(uint8_t ch);
  void LineFeed();
  uint8_t Attr() const { return static_cast<uint8_t>(bg_ << 4 | fg_); }

  std::array<Cell, ScreenCols * ScreenRows> cells_{};
  int wx1_ = 1, wy1_ = 1, wx2_ = ScreenCols, wy2_ = ScreenRows;
  int cx_ = 1, cy_ = 1;
  uint8_t fg_ = LightGrey, bg_ = Black;
  uint64_t version_ = 0;
};
