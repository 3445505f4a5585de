#include "commands/data_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/headless.h"
#include "kit/kit.h"

namespace {

// Points 1..count at channels 100 + i with counts 10 i.
SpectrumData Numbered(int count) {
  SpectrumData s;
  for (int i = 1; i <= count; ++i) {
    s.XData[i] = static_cast<int16_t>(100 + i);
    s.YData[i] = static_cast<int16_t>(10 * i);
  }
  s.PointCount = static_cast<int16_t>(count);
  return s;
}

// Runs the editor with keys, up to the key the keys lack or to Esc.
bool Edit(Session& s, const SpectrumData& spectrum, const std::string& keys) {
  s.Configure();
  s.p.Spectrum = spectrum;
  s.Keys(keys);
  try {
    EditData(s.p);
  } catch (const ScriptExhausted&) {
    return false;
  }
  return true;
}

// The 20 cells from column 2 of the row of a point shown as the editor draws it.
std::string PointRow(int x, int y) {
  std::string row = std::to_string(x) + " :" + std::string(7, ' ');
  row.resize(8, ' ');
  row += std::to_string(y) + std::string(9, ' ');
  row.resize(20, ' ');
  return row;
}

// The 20 cells from column 2 of a screen row.
std::string Shows(const Session& s, int row) { return s.Text(2, row, 20); }

int CursorPoint(const Session& s, int page) {
  EXPECT_EQ(s.con.CursorCol(), 10);
  return (page - 1) * 22 + s.con.CursorRow() - 1;
}

TEST(DataEditor, RowsShowChannelAndCount) {
  Session s;
  SpectrumData d;
  d.PointCount = 3;
  d.XData = {0, -32768, 7, 12345};
  d.YData = {0, -32768, 0, 5};
  Edit(s, d, "");
  EXPECT_EQ(s.Text(1, 2, 21), " -32768 :-32768      ");
  EXPECT_EQ(s.Text(1, 3, 21), " 7 :     0           ");
  EXPECT_EQ(s.Text(1, 4, 21), " 12345 : 5           ");
  EXPECT_EQ(s.Row(1), std::string(80, ' '));
  EXPECT_EQ(s.Text(2, 25, 15), "Total of 3 data");
  EXPECT_EQ(s.Fg(2, 2), LightCyan);
  EXPECT_EQ(s.Bg(2, 2), Black);
  EXPECT_EQ(CursorPoint(s, 1), 1);
}

TEST(DataEditor, PagesOf22PointsWithTheTotalOnTheLast) {
  Session s;
  Edit(s, Numbered(30), "");
  for (int i = 1; i <= 22; ++i) ASSERT_EQ(Shows(s, i + 1), PointRow(100 + i, 10 * i)) << i;
  EXPECT_EQ(s.Text(1, 25, 80), std::string(80, ' '));

  Session two;
  Edit(two, Numbered(30), "{PgDn}");
  for (int i = 23; i <= 30; ++i) ASSERT_EQ(Shows(two, i - 21), PointRow(100 + i, 10 * i)) << i;
  for (int row = 10; row <= 23; ++row) ASSERT_EQ(Shows(two, row), std::string(20, ' ')) << row;
  EXPECT_EQ(two.Text(2, 25, 17), "Total of 30 data ");
  EXPECT_EQ(CursorPoint(two, 2), 23);

  // Back on page 1 the total line is wiped again.
  Session back;
  Edit(back, Numbered(30), "{PgDn}{PgUp}");
  EXPECT_EQ(back.Text(1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(Shows(back, 9), PointRow(108, 80));
}

TEST(DataEditor, CursorKeys) {
  struct Case {
    const char* keys;
    int count;
    int page, point;  // the page shown and the point under the cursor
  } cases[] = {
      {"{Down}{Down}", 30, 1, 3},
      {"PP", 30, 1, 3},  // the scan code's letter acts like the key
      {"pq{Up}", 30, 1, 1},  // lower case does nothing; Up on page 1's first row stays
      {"{Down}{Up}", 30, 1, 1},
      {"{End}", 44, 2, 23},
      {"{End}{PgDn}", 44, 2, 23},
      {"{End}{Down}{Down}{PgDn}", 44, 2, 23},
      {"{End}{Up}", 30, 1, 1},  // Up from point 23
      {"{End}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{PgUp}", 30, 1, 1},  // from point 30
      {"{End}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 30, 2, 30},  // stops at the last
      {"{End}{Home}", 30, 1, 1},
      {"{PgUp}", 30, 1, 1},
      {"{PgDn}{PgDn}{PgDn}", 30, 2, 23},
      {"IQGOHP", 50, 2, 24},  // the letters of PgUp, PgDn, Home, End, Up, Down, in turn
  };
  for (const Case& c : cases) {
    Session s;
    Edit(s, Numbered(c.count), c.keys);
    EXPECT_EQ(CursorPoint(s, c.page), c.point) << c.keys;
    const int first = (c.page - 1) * 22 + 1;
    EXPECT_EQ(Shows(s, 2), PointRow(100 + first, 10 * first)) << c.keys;
  }
}

TEST(DataEditor, DownFromTheLastRowShowsTheNextPage) {
  Session s;
  std::string keys;
  for (int i = 0; i < 22; ++i) keys += "{Down}";
  Edit(s, Numbered(30), keys);
  EXPECT_EQ(CursorPoint(s, 2), 23);
  EXPECT_EQ(Shows(s, 2), PointRow(123, 230));
  EXPECT_EQ(Shows(s, 10), std::string(20, ' '));
}

TEST(DataEditor, EnterStoresTheCountAndMovesDown) {
  struct Case {
    const char* keys;
    int point;   // the point edited
    int stored;  // its count afterwards
    int cursor;  // the point under the cursor afterwards
  } cases[] = {
      {"{Enter}-7{Enter}", 1, -7, 2},
      {"{Enter}abc{Enter}", 1, 10, 2},  // not a number: kept
      {"{Enter}{Enter}", 1, 10, 2},     // empty: kept
      {"{Enter}$10{Enter}", 1, 16, 2},
      {"{End}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}5{Enter}", 30, 5, 30},  // the last stays
  };
  for (const Case& c : cases) {
    Session s;
    Edit(s, Numbered(30), c.keys);
    EXPECT_EQ(s.p.Spectrum.YData[c.point], c.stored) << c.keys;
    const int page = (c.cursor - 1) / 22 + 1;
    EXPECT_EQ(CursorPoint(s, page), c.cursor) << c.keys;
    // The row shows the count as stored, whatever was typed.
    EXPECT_EQ(Shows(s, (c.point - 1) % 22 + 2), PointRow(100 + c.point, c.stored)) << c.keys;
    EXPECT_EQ(s.p.Spectrum.XData[c.point], 100 + c.point);
    EXPECT_EQ(s.p.Spectrum.PointCount, 30);
  }
}

TEST(DataEditor, EnterOnRow22StoresAndShowsTheNextPage) {
  Session s;
  Edit(s, Numbered(30), std::string(21, 'P') + "{Enter}99{Enter}");
  EXPECT_EQ(s.p.Spectrum.YData[22], 99);
  EXPECT_EQ(CursorPoint(s, 2), 23);
  EXPECT_EQ(Shows(s, 2), PointRow(123, 230));
}

TEST(DataEditor, WhileEditingTheOldValueIsBlanked) {
  Session s;
  Edit(s, Numbered(3), "{Down}{Enter}4");
  EXPECT_EQ(s.Text(1, 3, 21), " 102 :   4           ");
}

TEST(DataEditor, EmptySpectrum) {
  Session s;
  Edit(s, SpectrumData{}, "{Enter}5{Enter}{Down}{PgDn}{End}");
  for (int row = 2; row <= 23; ++row) ASSERT_EQ(Shows(s, row), std::string(20, ' ')) << row;
  EXPECT_EQ(s.Text(2, 25, 16), "Total of 0 data ");
  EXPECT_EQ(CursorPoint(s, 1), 1);
  EXPECT_EQ(s.p.Spectrum.PointCount, 0);
  EXPECT_EQ(s.p.Spectrum.YData[1], 0);
}

TEST(DataEditor, EscReturnsWithTheScreenClearedAndNothingElseChanged) {
  Session s;
  SpectrumData d = Numbered(5);
  d.XData[2] = 200;  // out of order, and it stays so
  EXPECT_TRUE(Edit(s, d, "{Down}{Enter}1{Enter}{Esc}"));
  EXPECT_EQ(s.p.Spectrum.XData[2], 200);
  EXPECT_EQ(s.p.Spectrum.YData[2], 1);
  EXPECT_EQ(s.p.Spectrum.PointCount, 5);
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(s.Row(row), std::string(80, ' '));
  EXPECT_TRUE(s.con.Tones().empty());
}

TEST(DataEditor, ShowEditOpensIt) {
  Session s;
  s.Configure();
  s.p.Spectrum = Numbered(3);
  s.Loop("{Right}E{Enter}{Enter}8{Enter}{Esc}");
  EXPECT_EQ(s.p.Spectrum.YData[1], 8);
  EXPECT_EQ(s.p.Shell.CurrentMenu, 2);
  EXPECT_EQ(s.p.Shell.CurrentItem, 4);
  EXPECT_EQ(s.Text(10, 2, 4), "Show");  // the main screen again
}

}  // namespace
