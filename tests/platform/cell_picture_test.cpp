#include "platform/cell_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/braille.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/image_scale.h"

namespace {

struct Device {
  HeadlessBackend backend;
  Console con{backend};
  Graphics g{con};
  Device() { g.SetFillStyle(FillStyle::Empty, 0); }
  const Framebuffer& fb() const { return g.Screen(); }
};

// The cells of a picture as one string per row.
std::vector<std::u32string> Rows(const std::vector<TermCell>& cells, int columns) {
  std::vector<std::u32string> rows;
  for (size_t i = 0; i < cells.size(); i += static_cast<size_t>(columns)) {
    std::u32string row;
    for (int c = 0; c < columns; ++c) row += cells[i + static_cast<size_t>(c)].glyph;
    rows.push_back(row);
  }
  return rows;
}

const TermCell& CellAt(const std::vector<TermCell>& cells, int columns, int row, int col) {
  return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col)];
}

// A dot's block along an axis of size pixels split into n dots: [i * size / n, (i + 1) * size / n).
int DotOf(int p, int size, int n) {
  int i = 0;
  while ((i + 1) * size / n <= p) ++i;
  return i;
}

TEST(Braille, EachLitPixelLightsTheDotOfItsBlock) {
  // 80 x 25 cells are 160 x 100 dots: 4 pixels a dot across, 4.8 down.
  struct Case {
    int x, y;
    int row, col;
    char32_t glyph;
  };
  for (const Case& c : {Case{0, 0, 0, 0, U'\u2801'}, Case{4, 0, 0, 0, U'\u2808'}, Case{3, 4, 0, 0, U'\u2802'},
                        Case{7, 9, 0, 0, U'\u2820'}, Case{0, 18, 0, 0, U'\u2840'}, Case{639, 479, 24, 79, U'\u2880'},
                        Case{320, 240, 12, 40, U'\u2804'}}) {
    Device d;
    d.g.SetColor(11);
    d.g.Line(c.x, c.y, c.x, c.y);
    const auto cells = CellPicture(d.fb(), CellForm::Braille, 80, 25);
    int lit = 0;
    for (const TermCell& cell : cells) lit += cell.glyph != U' ';
    EXPECT_EQ(lit, 1) << c.x << "," << c.y;
    EXPECT_EQ(CellAt(cells, 80, c.row, c.col).glyph, c.glyph) << c.x << "," << c.y;
    EXPECT_EQ(CellAt(cells, 80, c.row, c.col).attr, 0x0B) << c.x << "," << c.y;
  }
}

TEST(Braille, ThinLinesSurviveAtEverySize) {
  // A one-pixel baseline and a one-pixel vertical line, at 80 x 25 and at 300 x 100.
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{300, 100}, std::pair{160, 50}}) {
    Device d;
    d.g.SetColor(11);
    d.g.Line(0, 432, 639, 432);
    d.g.Line(321, 0, 321, 479);
    const auto cells = CellPicture(d.fb(), CellForm::Braille, columns, rows);
    const int dotRow = DotOf(432, 480, 4 * rows), dotCol = DotOf(321, 640, 2 * columns);
    const char32_t across = 0x2800 + (dotRow % 4 == 3 ? 0xC0 : (0x09 << (dotRow % 4)));
    const char32_t down = 0x2800 + (dotCol % 2 == 0 ? 0x47 : 0xB8);
    for (int col = 0; col < columns; ++col) {
      if (col == dotCol / 2) continue;
      ASSERT_EQ(CellAt(cells, columns, dotRow / 4, col).glyph, across) << columns << " col " << col;
    }
    for (int row = 0; row < rows; ++row) {
      if (row == dotRow / 4) continue;
      ASSERT_EQ(CellAt(cells, columns, row, dotCol / 2).glyph, down) << columns << " row " << row;
    }
  }
}

TEST(Braille, APixelLightsEveryDotItStandsForWhenDotsOutnumberPixels) {
  // 400 x 150 cells are 800 x 600 dots, 0.8 pixels each: pixel 0 is the first pixel of dots
  // 0 and 1 along either axis (0 * 0.8 and 1 * 0.8 both fall in it); pixel 639 is only dot
  // 799's (798 * 0.8 = 638.4), pixel 479 only dot 599's.
  Device d;
  d.g.SetColor(11);
  d.g.Line(0, 0, 0, 0);
  d.g.Line(639, 479, 639, 479);
  const auto cells = CellPicture(d.fb(), CellForm::Braille, 400, 150);
  EXPECT_EQ(CellAt(cells, 400, 0, 0).glyph, U'\u281B');
  EXPECT_EQ(CellAt(cells, 400, 149, 399).glyph, U'\u2880');
  int lit = 0;
  for (const TermCell& c : cells) lit += c.glyph != U' ';
  EXPECT_EQ(lit, 2);
}

TEST(Braille, TheMostTellingColourOfACellWins) {
  struct Case {
    std::vector<std::pair<uint8_t, int>> pixels;  // colour, how many
    uint8_t colour;
  };
  const std::vector<Case> cases = {
      {{{11, 5}, {15, 1}}, 15}, {{{15, 5}, {13, 1}}, 13}, {{{13, 5}, {14, 1}}, 14},
      {{{11, 5}, {2, 1}}, 11},  {{{2, 3}, {4, 1}}, 4},    {{{4, 3}, {2, 1}}, 2},
      {{{2, 1}, {4, 1}}, 4},    {{{9, 2}}, 9},
  };
  for (const Case& c : cases) {
    Device d;
    // All inside the first cell (8 x 19 pixels at 80 x 25), one pixel each.
    int at = 0;
    for (const auto& [colour, count] : c.pixels) {
      d.g.SetColor(colour);
      for (int k = 0; k < count; ++k, ++at) d.g.Line(at % 8, at / 8, at % 8, at / 8);
    }
    const auto cells = CellPicture(d.fb(), CellForm::Braille, 80, 25);
    EXPECT_EQ(cells[0].attr, c.colour) << static_cast<int>(c.colour);
  }
}

TEST(TextLayer, TextsStandAsCharactersInTheirColourWithoutTheirStrokes) {
  Device d;
  d.g.SetColor(14);
  d.g.OutTextXY(256, 0, "GAUSS.VLM");
  d.g.SetColor(11);
  d.g.OutTextXY(448, 0, "zoom X : 100%");
  d.g.OutTextXY(448, 16, "zoom Y : 100%");
  d.g.OutTextXY(10, 460, "Channel : 420");
  // 80 x 25: 8 pixels a column; row edges at 0, 19, 38, ... 460 (every 19.2 pixels, cut).
  // At 160 x 50: 4 pixels a column, row edges at 0, 9, 19, 28, ... 460.
  struct Place {
    int row, col;
    std::u32string text;
    uint8_t attr;
  };
  for (const auto& [size, places] :
       {std::pair{std::pair{80, 25}, std::vector<Place>{{0, 32, U"GAUSS.VLM", 0x0E},
                                                       {0, 56, U"zoom X : 100%", 0x0B},
                                                       {1, 56, U"zoom Y : 100%", 0x0B},
                                                       {24, 1, U"Channel : 420", 0x0B}}},
        std::pair{std::pair{160, 50}, std::vector<Place>{{0, 64, U"GAUSS.VLM", 0x0E},
                                                        {0, 112, U"zoom X : 100%", 0x0B},
                                                        {2, 112, U"zoom Y : 100%", 0x0B},
                                                        {48, 2, U"Channel : 420", 0x0B}}}}) {
    const auto [columns, rows] = size;
    const auto cells = CellPicture(d.fb(), CellForm::Braille, columns, rows);
    const auto lines = Rows(cells, columns);
    size_t shown = 0;
    for (const Place& p : places) {
      EXPECT_EQ(lines[static_cast<size_t>(p.row)].substr(static_cast<size_t>(p.col), p.text.size()), p.text)
          << columns << " row " << p.row;
      EXPECT_EQ(CellAt(cells, columns, p.row, p.col).attr, p.attr);
      for (char32_t ch : p.text) shown += ch != U' ';
    }
    // Nothing of the letters' strokes shows as dots beside the characters.
    size_t marks = 0;
    for (const TermCell& c : cells) marks += c.glyph != U' ';
    EXPECT_EQ(marks, shown) << columns;
  }
}

TEST(TextLayer, ABarOverTheMiddleOfATextOrAClearRemovesItAndTheDumpKeepsIt) {
  // "AB" at (100, 100): letters 5 and 6 pixels wide (18 and 21 font units at 9/32), so its
  // rectangle is (100, 100)-(110, 109) and its middle (105, 104).
  struct Case {
    PixelRect bar;
    bool stays;
  };
  for (const Case& c : {Case{{0, 0, 639, 479}, false}, Case{{105, 104, 105, 104}, false},
                        Case{{100, 100, 104, 109}, true}, Case{{106, 100, 200, 109}, true},
                        Case{{100, 105, 110, 130}, true}, Case{{90, 95, 120, 104}, false}}) {
    Device d;
    d.g.OutTextXY(100, 100, "AB");
    d.g.Bar(c.bar.left, c.bar.top, c.bar.right, c.bar.bottom);
    EXPECT_EQ(d.fb().Layer().Texts().size(), c.stays ? 1u : 0u) << c.bar.left << "," << c.bar.top;
    ASSERT_EQ(d.fb().Texts().size(), 1u);  // what --gtext writes is every text drawn
  }
  Device d;
  d.g.OutTextXY(100, 100, "AB");
  d.g.ClearDevice();
  EXPECT_TRUE(d.fb().Layer().Texts().empty());
  EXPECT_TRUE(d.fb().Texts().empty());
}

TEST(TextLayer, TheLaterTextWinsWhereTwoMeet) {
  Device d;
  d.g.OutTextXY(80, 200, "1111");
  d.g.SetColor(13);
  d.g.OutTextXY(80, 200, "22");
  const auto cells = CellPicture(d.fb(), CellForm::Braille, 80, 25);
  // Column 10, row 10 (pixel row 204 lies in 192..210).
  EXPECT_EQ(Rows(cells, 80)[10].substr(10, 4), U"2211");
  EXPECT_EQ(CellAt(cells, 80, 10, 10).attr, 0x0D);
  EXPECT_EQ(CellAt(cells, 80, 10, 12).attr, 0x0F);
}

TEST(TextLayer, KeyHelpLinesEachGetARowOfTheirOwn) {
  // The viewer's key help: nine lines 18 pixels apart from row 72, every 19.2 pixels a text
  // row at 80 x 25; a line that would share a row with the one above moves down.
  Device d;
  const std::vector<int> ks = {0, 1, 2, 3, 4, 6, 7, 8, 9};
  for (int k : ks) d.g.OutTextXY(384, 72 + 18 * k, "line " + std::to_string(k));
  const auto lines = Rows(CellPicture(d.fb(), CellForm::Braille, 80, 25), 80);
  for (size_t i = 0; i < ks.size(); ++i) {
    const std::string want = "line " + std::to_string(ks[i]);
    EXPECT_EQ(lines[4 + i].substr(48, 6), std::u32string(want.begin(), want.end())) << want;
  }
}

TEST(TextLayer, TypedCharactersReadAsOneWordAndBackspaceTakesThemBack) {
  // The entry echo: one text per key, 10 pixels apart, and a bar where a character went.
  for (const auto& [columns, rows, col] : {std::tuple{80, 25, 20}, std::tuple{300, 100, 75}}) {
    Device d;
    d.g.OutTextXY(0, 20, "First channel ? :");
    d.g.OutTextXY(160, 20, "1");
    d.g.OutTextXY(170, 20, "2");
    d.g.Bar(170, 20, 180, 40);  // Backspace
    d.g.OutTextXY(170, 20, "5");
    d.g.OutTextXY(180, 20, "0");
    d.g.OutTextXY(190, 20, "7");
    const auto lines = Rows(CellPicture(d.fb(), CellForm::Braille, columns, rows), columns);
    const size_t row = static_cast<size_t>(DotOf(24, 480, rows));
    EXPECT_EQ(lines[row].substr(0, 17), U"First channel ? :") << columns;
    EXPECT_EQ(lines[row].substr(static_cast<size_t>(col) - 1, 6), U" 1507 ") << columns;
  }
}

TEST(TextLayer, ATextAtTheRightEdgeMovesLeftToBeReadWholeAndOneOffTheScreenIsNotShown) {
  Device d;
  d.g.OutTextXY(600, 300, "Maximum scart : -1234.50");
  d.g.OutTextXY(640, 100, "beyond the right");
  d.g.OutTextXY(10, -10, "above the top");
  const auto cells = CellPicture(d.fb(), CellForm::Braille, 80, 25);
  const auto lines = Rows(cells, 80);
  EXPECT_EQ(lines[15].substr(56), U"Maximum scart : -1234.50");
  int marks = 0;
  for (const TermCell& c : cells) marks += c.glyph != U' ';
  EXPECT_EQ(marks, 21);  // the letters of the one text on the screen
}

TEST(CellForms, AsciiAndHalfBlocksShowTheSameTextsOverTheirOwnPicture) {
  Device d;
  d.g.SetColor(11);
  d.g.Line(0, 432, 639, 432);   // the lower half of its cells at 80 x 25: '.'
  d.g.Line(0, 364, 0, 383);     // the whole of cell row 19 (pixel rows 364..383): ':'
  d.g.Line(639, 0, 639, 0);     // the upper half: '\''
  d.g.SetColor(14);
  d.g.OutTextXY(256, 0, "NAME");
  const auto ascii = Rows(CellPicture(d.fb(), CellForm::Ascii, 80, 25), 80);
  EXPECT_EQ(ascii[22], std::u32string(80, U'.'));
  EXPECT_EQ(ascii[19][0], U':');
  EXPECT_EQ(ascii[0][79], U'\'');
  EXPECT_EQ(ascii[0].substr(32, 4), U"NAME");
  const auto blocks = CellPicture(d.fb(), CellForm::HalfBlocks, 80, 25);
  EXPECT_EQ(Rows(blocks, 80)[0].substr(32, 4), U"NAME");
  EXPECT_EQ(CellAt(blocks, 80, 0, 32).attr, 0x0E);
  // 480 pixels over 50 half rows: row 432 is the top of half row 45, the bottom of cell 22.
  EXPECT_EQ(CellAt(blocks, 80, 22, 5).glyph, U'\u2580');
  EXPECT_EQ(CellAt(blocks, 80, 22, 5).attr, 0xB0);
  // At 160 x 50 the letters take 23 pixels, six columns, but the text four: the strokes
  // beyond it do not show.
  const auto wide = CellPicture(d.fb(), CellForm::HalfBlocks, 160, 50);
  EXPECT_EQ(Rows(wide, 160)[0].substr(64, 6), U"NAME  ");
  EXPECT_EQ(CellAt(wide, 160, 0, 68).attr, 0x00);
}

TEST(PictureSize, ShrinksToFitOrGrowsByWholeFactorsKeepingTheShape) {
  struct Case {
    int areaWidth, areaHeight;
    ImageSize size;
  };
  for (const Case& c : {Case{640, 480, {640, 480}}, Case{1279, 959, {640, 480}}, Case{1280, 960, {1280, 960}},
                        Case{2000, 1000, {1280, 960}}, Case{640, 425, {566, 425}}, Case{639, 900, {639, 479}},
                        Case{0, 0, {640, 480}}, Case{800, 0, {640, 480}}})
    EXPECT_EQ(PictureSize(640, 480, c.areaWidth, c.areaHeight), c.size) << c.areaWidth << "x" << c.areaHeight;
}

TEST(PictureSize, AWholeFactorMakesEveryPixelASharpSquare) {
  const std::vector<uint8_t> pixels = {1, 0, 0, 14, 0, 0};  // 3 x 2
  const IndexedImage big = Resample({pixels, 3, 2}, 9, 4);
  ASSERT_EQ(big.pixels.size(), 36u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(big.View().At(x, y), pixels[static_cast<size_t>(y / 2 * 3 + x / 3)]) << x << "," << y;
}

}  // namespace
