#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/stroke_font.h"

namespace {

struct Device {
  HeadlessBackend backend;
  Console con{backend};
  Graphics g{con};
};

// The glyphs as the font file gives them, read here independently of the build's generator:
// per record, 3 columns of pair count after the 5-column number, then letter pairs.
struct FileGlyph {
  int left, right;
  std::vector<hershey::Point> points;
};
std::vector<FileGlyph> ReadFontFile() {
  std::ifstream in("/usr/share/hershey-fonts/futural.jhf");
  std::vector<FileGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 10) continue;
    const std::string data = line.substr(8);
    FileGlyph g{data[0] - 'R', data[1] - 'R', {}};
    for (size_t i = 2; i + 1 < data.size(); i += 2)
      g.points.push_back(
          data.compare(i, 2, " R") == 0
              ? hershey::kPenUp
              : hershey::Point{static_cast<int8_t>(data[i] - 'R'), static_cast<int8_t>(data[i + 1] - 'R')});
    glyphs.push_back(g);
  }
  return glyphs;
}

TEST(StrokeFont, TableIsTheFontFileInAsciiOrder) {
  const std::vector<FileGlyph> file = ReadFontFile();
  ASSERT_EQ(file.size(), 96u);
  for (size_t c = 0; c < file.size(); ++c) {
    const hershey::Glyph& g = hershey::kGlyphs[c];
    EXPECT_EQ(g.left, file[c].left) << c + 32;
    EXPECT_EQ(g.right, file[c].right) << c + 32;
    ASSERT_EQ(g.count, file[c].points.size()) << c + 32;
    for (size_t k = 0; k < file[c].points.size(); ++k)
      EXPECT_EQ(hershey::kPoints[g.first + k], file[c].points[k]) << c + 32 << " point " << k;
  }
}

TEST(StrokeFont, EveryGlyphDrawsInsideItsTenPixelCell) {
  for (int ch = 32; ch <= 127; ++ch) {
    Device d;
    const std::string text(1, static_cast<char>(ch));
    d.g.OutTextXY(100, 200, text);
    const int advance = stroke_font::Advance(static_cast<uint8_t>(ch));
    EXPECT_GT(advance, 0) << ch;
    EXPECT_LE(advance, stroke_font::kCellSize) << ch;
    int lit = 0;
    for (int y = 0; y < Framebuffer::Height; ++y) {
      for (int x = 0; x < Framebuffer::Width; ++x) {
        if (d.g.Screen().Pixel(x, y) == 0) continue;
        ++lit;
        EXPECT_TRUE(x >= 100 && x <= 100 + advance && x < 100 + stroke_font::kCellSize) << ch << " at " << x;
        EXPECT_TRUE(y >= 200 && y < 200 + stroke_font::kCellSize) << ch << " at row " << y;
      }
    }
    EXPECT_TRUE(ch == ' ' || lit > 0) << ch;
  }
}

TEST(StrokeFont, AdvancesAreTheGlyphWidthsScaledNineThirtySeconds) {
  // Widths in font units from the file: space 16, "I" 8, "m" 30, "W" 24, "0" 20.
  EXPECT_EQ(stroke_font::Advance(' '), 5);     // 4.5 rounds up
  EXPECT_EQ(stroke_font::Advance('I'), 2);     // 2.25
  EXPECT_EQ(stroke_font::Advance('m'), 8);     // 8.44
  EXPECT_EQ(stroke_font::Advance('W'), 7);     // 6.75
  EXPECT_EQ(stroke_font::Advance('0'), 6);     // 5.63
  EXPECT_EQ(stroke_font::Advance('\x1b'), 0);  // no glyph, no room
  EXPECT_EQ(stroke_font::TextWidth("I0m W"), 2 + 6 + 8 + 5 + 7);
}

TEST(StrokeFont, AStringIsItsGlyphsSideBySide) {
  const std::string text = "Value : -12";
  Device whole, parts;
  whole.g.OutTextXY(30, 40, text);
  int x = 30;
  for (char c : text) {
    parts.g.OutTextXY(x, 40, std::string(1, c));
    x += stroke_font::Advance(static_cast<uint8_t>(c));
  }
  EXPECT_EQ(x - 30, whole.g.TextWidth(text));
  EXPECT_TRUE(std::equal(whole.g.Screen().Pixels().begin(), whole.g.Screen().Pixels().end(),
                         parts.g.Screen().Pixels().begin()));
}

TEST(StrokeFont, CapitalIIsOneColumnFromCapitalHeightToTheBaseline) {
  // "I" is the stroke (0, -12)-(0, 9) with extent -4..4: column round(4 x 9/32) = 1, rows
  // round(4 x 9/32) = 1 to round(25 x 9/32) = 7 below the font's top at -16.
  Device d;
  d.g.SetColor(11);
  d.g.OutTextXY(50, 60, "I");
  int lit = 0;
  for (int y = 0; y < Framebuffer::Height; ++y)
    for (int x = 0; x < Framebuffer::Width; ++x)
      if (d.g.Screen().Pixel(x, y) != 0) {
        ++lit;
        EXPECT_EQ(d.g.Screen().Pixel(x, y), 11);
        EXPECT_EQ(x, 51);
        EXPECT_TRUE(y >= 61 && y <= 67) << y;
      }
  EXPECT_EQ(lit, 7);
}

}  // namespace
