#pragma once
// The 8 x 16 character cells of the window's text mode. Letters, digits and punctuation are
// the stroke font's glyphs drawn into the cell at build time (tools/cellfontgen.cpp); the
// block, shade and line-drawing glyphs and the arrows are drawn here, so that they join up
// from cell to cell; other bytes get a plain visible mark.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace cell_font {

constexpr int kWidth = 8;
constexpr int kHeight = 16;

// One byte per row, top row first; bit 7 is the leftmost pixel.
using GlyphRows = std::array<uint8_t, kHeight>;

GlyphRows Glyph(uint8_t ch);

inline bool Lit(const GlyphRows& rows, int x, int y) {
  return (rows[static_cast<std::size_t>(y)] >> (kWidth - 1 - x) & 1) != 0;
}

// Paints one cell into a picture of 0xRRGGBB pixels, stride pixels to a row, with the cell's
// top left pixel at (left, top): lit pixels in fg, the rest in bg. The rows from solidFrom
// down are all fg, which is how the window shows its cursor; kHeight leaves the cell as it is.
// The window and the PNG of the text screen both draw through here, so they cannot differ.
void PaintCell(std::span<uint32_t> picture, int stride, int left, int top, const GlyphRows& glyph, uint32_t fg,
               uint32_t bg, int solidFrom = kHeight);

namespace detail {
constexpr int kAsciiFirst = 32, kAsciiCount = 95;  // ' ' .. '~'
extern const std::array<GlyphRows, kAsciiCount> kAsciiGlyphs;
}  // namespace detail

}  // namespace cell_font
