#include <gtest/gtest.h>

#include <set>

#include "platform/cell_font.h"

namespace {

using cell_font::Glyph;
using cell_font::GlyphRows;
using cell_font::kHeight;
using cell_font::kWidth;

int LitCount(const GlyphRows& g) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += cell_font::Lit(g, x, y);
  return n;
}

// Every printable character shows ink, and keeps the right-hand column free so that
// neighbouring letters never run together; the space shows nothing.
TEST(CellFontTest, PrintableAsciiHasInkInsideItsCell) {
  EXPECT_EQ(LitCount(Glyph(' ')), 0);
  for (int c = 33; c <= 126; ++c) {
    SCOPED_TRACE(c);
    const GlyphRows g = Glyph(static_cast<uint8_t>(c));
    EXPECT_GT(LitCount(g), 2);
    for (int y = 0; y < kHeight; ++y) EXPECT_FALSE(cell_font::Lit(g, kWidth - 1, y));
  }
}

// Letters and digits can be told apart: no two share a bitmap (the strokes of I and l are the
// same single line in the stroke font, so those two may).
TEST(CellFontTest, LettersAndDigitsAreDistinct) {
  std::set<GlyphRows> seen;
  for (char c : std::string_view("ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz0123456789"))
    EXPECT_TRUE(seen.insert(Glyph(static_cast<uint8_t>(c))).second) << c;
}

TEST(CellFontTest, BlockGlyphsFillTheirPartOfTheCell) {
  struct Case {
    uint8_t ch;
    int x1, y1, x2, y2;  // the lit rectangle, inclusive
  };
  for (const Case c : {Case{0xDB, 0, 0, 7, 15}, Case{0xDC, 0, 8, 7, 15}, Case{0xDF, 0, 0, 7, 7},
                       Case{0xDD, 0, 0, 3, 15}, Case{0xDE, 4, 0, 7, 15}}) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    const GlyphRows g = Glyph(c.ch);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(cell_font::Lit(g, x, y), x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) << x << "," << y;
  }
}

// Shades: a quarter, half and three quarters of the cell lit.
TEST(CellFontTest, ShadesGrowDarker) {
  EXPECT_EQ(LitCount(Glyph(0xB0)), 128 / 4);
  EXPECT_EQ(LitCount(Glyph(0xB1)), 128 / 2);
  EXPECT_EQ(LitCount(Glyph(0xB2)), 128 * 3 / 4);
}

// Line-drawing glyphs meet their neighbours: where one leaves its cell at an edge, the
// straight line it joins enters at the same pixels.
TEST(CellFontTest, LineGlyphsJoinUp) {
  auto column = [](const GlyphRows& g, int x) {
    uint32_t bits = 0;
    for (int y = 0; y < kHeight; ++y) bits = bits << 1 | (cell_font::Lit(g, x, y) ? 1u : 0u);
    return bits;
  };
  enum Side { kRight, kBottom };
  struct Case {
    uint8_t ch, straight;
    Side side;
  };
  // ┌ ┬ ├ ┼ ╔ ╦ ╠ ╒ ╓ against ─ │ ═ ║
  for (const Case c : {Case{0xDA, 0xC4, kRight}, Case{0xDA, 0xB3, kBottom}, Case{0xC2, 0xC4, kRight},
                       Case{0xC3, 0xB3, kBottom}, Case{0xC5, 0xC4, kRight}, Case{0xC9, 0xCD, kRight},
                       Case{0xC9, 0xBA, kBottom}, Case{0xCB, 0xCD, kRight}, Case{0xCC, 0xBA, kBottom},
                       Case{0xD5, 0xCD, kRight}, Case{0xD5, 0xB3, kBottom}, Case{0xD6, 0xC4, kRight},
                       Case{0xD6, 0xBA, kBottom}}) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    const GlyphRows g = Glyph(c.ch), s = Glyph(c.straight);
    if (c.side == kRight) {
      EXPECT_NE(column(g, kWidth - 1), 0u);
      EXPECT_EQ(column(g, kWidth - 1), column(s, 0));
    } else {
      EXPECT_NE(g[kHeight - 1], 0);
      EXPECT_EQ(g[kHeight - 1], s[0]);
    }
  }
}

// Bytes without a drawn glyph still show something, so that no byte of a file name is invisible.
TEST(CellFontTest, EveryOtherByteIsVisible) {
  for (int b = 1; b < 256; ++b) {
    if (b == 32 || b == 255) continue;  // the space and the no-break space
    EXPECT_GT(LitCount(Glyph(static_cast<uint8_t>(b))), 0) << b;
  }
}

}  // namespace
