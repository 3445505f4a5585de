#pragma once
// The strokes of the sans-serif font: the Hershey simplex roman glyphs for ASCII 32..127,
// in the font's own units (y grows downwards, the baseline at +9, capitals reach -12). The
// table is made at build time from the font data file (tools/fontgen.cpp).
#include <array>
#include <cstdint>
#include <span>

namespace hershey {

constexpr int kFirstChar = 32;
constexpr int kGlyphCount = 96;  // ASCII 32..127

struct Point {
  int8_t x, y;
  bool operator==(const Point&) const = default;
};
// Between two strokes of a glyph: the pen goes up.
constexpr Point kPenUp{-128, -128};

struct Glyph {
  int8_t left, right;     // the glyph's extent along the line: its advance is right - left
  uint16_t first, count;  // its points in kPoints
};

extern const std::array<Glyph, kGlyphCount> kGlyphs;
extern const std::span<const Point> kPoints;

}  // namespace hershey
