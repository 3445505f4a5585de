#include "platform/cell_font.h"

#include <algorithm>
#include <string_view>

namespace cell_font {
namespace {

constexpr int kMidX = 3, kMidY = 7;

void Set(GlyphRows& g, int x, int y) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) g[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
}

void FillRows(GlyphRows& g, int fromRow, int toRow, uint8_t bits) {
  for (int y = fromRow; y <= toRow; ++y) g[static_cast<size_t>(y)] = bits;
}

// The line-drawing glyphs 0xB3..0xDA, each as its arms up, down, left and right: 0 none,
// 1 a single line, 2 a double one. Drawing them from arms keeps every junction in line with
// its neighbours, which is what lets frames and menus close up.
constexpr std::string_view kBoxArms =
    "1100" "1110" "1120" "2210" "0210" "0120" "2220" "2200" "0220" "2020"  // B3..BC
    "2010" "1020" "0110" "1001" "1011" "0111" "1101" "0011" "1111" "1102"  // BD..C6
    "2201" "2002" "0202" "2022" "0222" "2202" "0022" "2222" "1022" "2011"  // C7..D0
    "0122" "0211" "2001" "1002" "0102" "0201" "2211" "1122" "1010" "0101";  // D1..DA

GlyphRows Box(std::string_view arms) {
  GlyphRows g{};
  const int up = arms[0] - '0', down = arms[1] - '0', left = arms[2] - '0', right = arms[3] - '0';
  auto vertical = [&g](int weight, int fromY, int toY) {
    for (int y = fromY; y <= toY; ++y) {
      if (weight == 1) Set(g, kMidX, y);
      if (weight == 2) {
        Set(g, kMidX - 1, y);
        Set(g, kMidX + 1, y);
      }
    }
  };
  auto horizontal = [&g](int weight, int fromX, int toX) {
    for (int x = fromX; x <= toX; ++x) {
      if (weight == 1) Set(g, x, kMidY);
      if (weight == 2) {
        Set(g, x, kMidY - 1);
        Set(g, x, kMidY + 1);
      }
    }
  };
  vertical(up, 0, kMidY);
  vertical(down, kMidY, kHeight - 1);
  horizontal(left, 0, kMidX);
  horizontal(right, kMidX, kWidth - 1);
  return g;
}

// A solid triangle, its point towards dx, dy (one of them 0).
GlyphRows Triangle(int dx, int dy) {
  GlyphRows g{};
  if (dy == 0) {
    for (int y = 2; y <= 13; ++y) {
      const int reach = std::min(y - 2, 13 - y) + 1;  // 1..6 columns from the flat side
      for (int i = 0; i < reach; ++i) Set(g, dx > 0 ? 1 + i : 6 - i, y);
    }
  } else {
    for (int k = 0; k < 8; ++k) {
      const int half = k / 2, y = dy < 0 ? 4 + k : 11 - k;
      for (int x = kMidX - half; x <= kMidX + 1 + half; ++x) Set(g, x, y);
    }
  }
  return g;
}

GlyphRows Arrow(int dx, int dy) {
  GlyphRows g{};
  if (dx == 0) {
    for (int y = 3; y <= 12; ++y) Set(g, kMidX, y);
    const int tip = dy < 0 ? 3 : 12;
    for (int i = 1; i <= 3; ++i) {
      Set(g, kMidX - i, tip - dy * i);
      Set(g, kMidX + i, tip - dy * i);
    }
  } else {
    for (int x = 0; x <= 6; ++x) Set(g, x, kMidY);
    const int tip = dx < 0 ? 0 : 6;
    for (int i = 1; i <= 3; ++i) {
      Set(g, tip - dx * i, kMidY - i);
      Set(g, tip - dx * i, kMidY + i);
    }
  }
  return g;
}

// The accented letters 0x80..0xA5 as their plain letter ('?' where there is none): readable,
// if not exact; lower-case ones get a mark above them.
constexpr std::string_view kBaseLetters = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiouNN";

GlyphRows Mark() {
  GlyphRows g{};
  g[5] = g[10] = 0x7C;
  for (int y = 6; y <= 9; ++y) g[static_cast<size_t>(y)] = 0x44;
  return g;
}

}  // namespace

GlyphRows Glyph(uint8_t ch) {
  using detail::kAsciiFirst, detail::kAsciiCount, detail::kAsciiGlyphs;
  if (ch >= kAsciiFirst && ch < kAsciiFirst + kAsciiCount) return kAsciiGlyphs[ch - kAsciiFirst];
  if (ch >= 0xB3 && ch <= 0xDA) return Box(kBoxArms.substr(static_cast<size_t>(ch - 0xB3) * 4, 4));
  GlyphRows g{};
  switch (ch) {
    case 0x00:
    case 0xFF: return g;  // blanks
    case 0x10: return Triangle(1, 0);
    case 0x11: return Triangle(-1, 0);
    case 0x1E: return Triangle(0, -1);
    case 0x1F: return Triangle(0, 1);
    case 0x18: return Arrow(0, -1);
    case 0x19: return Arrow(0, 1);
    case 0x1A: return Arrow(1, 0);
    case 0x1B: return Arrow(-1, 0);
    case 0xB0:  // the three shades: a quarter, a half and three quarters of the pixels lit
      for (size_t y = 0; y < g.size(); ++y) g[y] = y % 2 ? 0x22 : 0x88;
      return g;
    case 0xB1:
      for (size_t y = 0; y < g.size(); ++y) g[y] = y % 2 ? 0x55 : 0xAA;
      return g;
    case 0xB2:
      for (size_t y = 0; y < g.size(); ++y) g[y] = y % 2 ? 0xDD : 0x77;
      return g;
    case 0xDB: FillRows(g, 0, kHeight - 1, 0xFF); return g;
    case 0xDC: FillRows(g, kHeight / 2, kHeight - 1, 0xFF); return g;
    case 0xDD: FillRows(g, 0, kHeight - 1, 0xF0); return g;
    case 0xDE: FillRows(g, 0, kHeight - 1, 0x0F); return g;
    case 0xDF: FillRows(g, 0, kHeight / 2 - 1, 0xFF); return g;
    case 0xFE: FillRows(g, 5, 10, 0x3C); return g;  // the small square
    case 0xF9:
    case 0xFA: FillRows(g, 7, 8, 0x18); return g;  // the middle dots
    default: break;
  }
  if (ch >= 0x80 && ch < 0x80 + kBaseLetters.size()) {
    const char base = kBaseLetters[ch - 0x80];
    g = kAsciiGlyphs[static_cast<size_t>(base - kAsciiFirst)];
    if (base >= 'a' && base <= 'z') g[1] |= 0x18;
    return g;
  }
  return Mark();
}

void PaintCell(std::span<uint32_t> picture, int stride, int left, int top, const GlyphRows& glyph, uint32_t fg,
               uint32_t bg, int solidFrom) {
  for (int y = 0; y < kHeight; ++y) {
    const std::span<uint32_t> row =
        picture.subspan(static_cast<size_t>((top + y) * stride + left), static_cast<size_t>(kWidth));
    const bool solid = y >= solidFrom;
    for (int x = 0; x < kWidth; ++x) row[static_cast<size_t>(x)] = solid || Lit(glyph, x, y) ? fg : bg;
  }
}

}  // namespace cell_font
