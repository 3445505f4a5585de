/*
 * Keeps the cells, a window and a cursor, the last two in absolute 1-based coordinates. Text
 * passes from Write to PutCell, which fills a cell and wraps, and on to LineFeed, which scrolls
 * the window's cells alone. Those two helpers leave version_ untouched; their public callers raise
 * it once per call.
 */
#include "platform/screen.h"

TextScreen::TextScreen() { cells_.fill(Cell{' ', Attr()}); }

void TextScreen::Window(int x1, int y1, int x2, int y2) {
  // Refusing a bad rectangle here keeps later cell indexes inside the array.
  if (x1 < 1 || y1 < 1 || x2 > ScreenCols || y2 > ScreenRows || x1 > x2 || y1 > y2) return;
  wx1_ = x1;
  wy1_ = y1;
  wx2_ = x2;
  wy2_ = y2;
  cx_ = x1;
  cy_ = y1;
  ++version_;
}

void TextScreen::ClrScr() {
  const Cell blank{' ', Attr()};
  for (int row = wy1_; row <= wy2_; ++row)
    for (int col = wx1_; col <= wx2_; ++col) cells_[(row - 1) * ScreenCols + (col - 1)] = blank;
  cx_ = wx1_;
  cy_ = wy1_;
  ++version_;
}

void TextScreen::GotoXY(int x, int y) {
  // In a window starting at column 11, x = 5 gives 11 + 5 - 1 = 15.
  const int col = wx1_ + x - 1, row = wy1_ + y - 1;
  if (x < 1 || y < 1 || col > wx2_ || row > wy2_) return;
  cx_ = col;
  cy_ = row;
  ++version_;
}

void TextScreen::LineFeed() {
  if (cy_ < wy2_) {
    ++cy_;
    return;
  }
  // Scroll the window up by one row; the new bottom row takes the current background.
  for (int row = wy1_; row < wy2_; ++row)
    for (int col = wx1_; col <= wx2_; ++col)
      cells_[(row - 1) * ScreenCols + (col - 1)] = cells_[row * ScreenCols + (col - 1)];
  for (int col = wx1_; col <= wx2_; ++col) cells_[(wy2_ - 1) * ScreenCols + (col - 1)] = Cell{' ', Attr()};
}

void TextScreen::PutCell(uint8_t ch) {
  cells_[(cy_ - 1) * ScreenCols + (cx_ - 1)] = Cell{ch, Attr()};
  // The wrap comes at once, so filling the window's bottom right cell already scrolls it.
  if (++cx_ > wx2_) {
    cx_ = wx1_;
    LineFeed();
  }
}

void TextScreen::Write(std::string_view text) {
  for (char c : text) {
    switch (static_cast<uint8_t>(c)) {
      case '\r': cx_ = wx1_; break;
      // The column stays, which is why WriteLn sends CR first.
      case '\n': LineFeed(); break;
      case '\b':
        if (cx_ > wx1_) --cx_;
        break;
      case 7: break;
      default: PutCell(static_cast<uint8_t>(c));
    }
  }
  ++version_;
}

void TextScreen::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextScreen::WriteVerbatim(std::string_view text) {
  for (char c : text) PutCell(static_cast<uint8_t>(c));
  ++version_;
}
