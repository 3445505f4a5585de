#pragma once
// The stroked sans-serif font at size 1: the Hershey simplex glyphs scaled so that every
// glyph fits a character cell of 10 x 10 pixels whose top left corner is the text position.
// Bytes without a glyph (control codes, 128..255) draw nothing and take no room.
#include <cstdint>
#include <string_view>

#include "platform/hershey_font.h"

namespace stroke_font {

constexpr int kCellSize = 10;

// Font units to pixels at size 1: 32 units (the tallest glyph, brackets top to bottom)
// become 9 pixels, so glyphs span pixel rows 0..9 of the cell.
constexpr int kScaleNum = 9, kScaleDen = 32;
constexpr int kFontTop = -16;  // the highest point of any glyph, in font units

constexpr int ToPixels(int units) { return (units * kScaleNum + kScaleDen / 2) / kScaleDen; }

// The glyph of a byte, or nullptr.
inline const hershey::Glyph* GlyphOf(uint8_t ch) {
  const int i = ch - hershey::kFirstChar;
  return i >= 0 && i < hershey::kGlyphCount ? &hershey::kGlyphs[static_cast<size_t>(i)] : nullptr;
}

// Pixels the pen moves to the right after the character.
inline int Advance(uint8_t ch) {
  const hershey::Glyph* g = GlyphOf(ch);
  return g ? ToPixels(g->right - g->left) : 0;
}

inline int TextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += Advance(static_cast<uint8_t>(c));
  return width;
}

// Calls line(x1, y1, x2, y2) for every stroke segment of the text with its top left at (x, y).
template <typename Line>
void ForEachStroke(int x, int y, std::string_view text, Line&& line) {
  for (char c : text) {
    const hershey::Glyph* g = GlyphOf(static_cast<uint8_t>(c));
    if (!g) continue;
    bool penDown = false;
    int px = 0, py = 0;
    for (uint16_t k = 0; k < g->count; ++k) {
      const hershey::Point pt = hershey::kPoints[g->first + k];
      if (pt == hershey::kPenUp) {
        penDown = false;
        continue;
      }
      const int nx = x + ToPixels(pt.x - g->left), ny = y + ToPixels(pt.y - kFontTop);
      if (penDown) line(px, py, nx, ny);
      px = nx;
      py = ny;
      penDown = true;
    }
    x += ToPixels(g->right - g->left);
  }
}

}  // namespace stroke_font
