#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Cells(const TextScreen& s, int col, int row, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out += static_cast<char>(s.At(col + i, row).ch);
  return out;
}

TEST(TextScreen, WritingWrapsAtTheWindowEdgeAndScrollsInsideIt) {
  TextScreen s;
  s.GotoXY(1, 1);
  s.Write("outside");
  s.Window(10, 5, 14, 6);  // 5 columns, 2 rows
  s.Write("abcdefg");
  EXPECT_EQ(Cells(s, 10, 5, 5), "abcde");
  EXPECT_EQ(Cells(s, 10, 6, 5), "fg   ");
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 2);
  s.Write("hijkl");  // fills row 2 and wraps below the window: it scrolls
  EXPECT_EQ(Cells(s, 10, 5, 5), "fghij");
  EXPECT_EQ(Cells(s, 10, 6, 5), "kl   ");
  EXPECT_EQ(Cells(s, 1, 1, 7), "outside");  // nothing outside the window moves
  EXPECT_EQ(Cells(s, 15, 5, 1), " ");
}

TEST(TextScreen, ControlCharactersMoveTheCursor) {
  TextScreen s;
  s.Window(5, 3, 20, 10);
  s.Write("abc\rX");
  EXPECT_EQ(Cells(s, 5, 3, 3), "Xbc");
  s.Write("\nY");  // LF keeps the column
  EXPECT_EQ(Cells(s, 6, 4, 1), "Y");
  s.Write("\b\bZ");  // BS stops at the window's left edge
  EXPECT_EQ(Cells(s, 5, 4, 2), "ZY");
  s.Write("\x07");
  EXPECT_EQ(s.WhereX(), 2);
  s.WriteVerbatim("\r\n");  // names from the disk: every byte is a cell
  EXPECT_EQ(s.At(6, 4).ch, '\r');
  EXPECT_EQ(s.At(7, 4).ch, '\n');
}

TEST(TextScreen, WindowGotoAndClearAreRelative) {
  TextScreen s;
  s.Window(10, 5, 20, 8);
  s.TextBackground(1);
  s.TextColor(14);
  s.ClrScr();
  EXPECT_EQ(s.At(10, 5).attr, 0x1E);
  EXPECT_EQ(s.At(20, 8).attr, 0x1E);
  EXPECT_EQ(s.At(21, 8).attr, 0x07);
  EXPECT_EQ(s.At(10, 9).attr, 0x07);
  s.GotoXY(3, 2);
  EXPECT_EQ(s.CursorCol(), 12);
  EXPECT_EQ(s.CursorRow(), 6);
  s.GotoXY(12, 1);  // outside the window: ignored
  EXPECT_EQ(s.CursorCol(), 12);
  s.Window(0, 1, 5, 5);  // not on the screen: ignored
  EXPECT_EQ(s.WindowLeft(), 10);
  s.FullWindow();
  EXPECT_EQ(s.WindowRight(), ScreenCols);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreen, WriteLnAtTheBottomRowScrollsWithTheBackground) {
  TextScreen s;
  s.Window(1, 1, 4, 2);
  s.TextBackground(7);
  s.WriteLn("ab");
  s.WriteLn("cd");
  EXPECT_EQ(Cells(s, 1, 1, 2), "cd");
  EXPECT_EQ(s.At(1, 2).attr >> 4, 7);
  EXPECT_EQ(s.WhereY(), 2);
}

TEST(TextScreen, VersionChangesWithEveryChange) {
  TextScreen s;
  const uint64_t v = s.Version();
  s.Write("x");
  EXPECT_GT(s.Version(), v);
  const uint64_t w = s.Version();
  s.GotoXY(5, 5);
  EXPECT_GT(s.Version(), w);
}

}  // namespace
