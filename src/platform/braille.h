#pragma once
// The graphics screen as dots: every text cell holds 2 x 4 dots, and a dot stands for a
// block of pixels. A dot is lit when any pixel of its block is (so one-pixel lines and
// single points never vanish); the cell takes one colour for its dots, the most telling of
// the colours lit in it. The letters of texts are left out: they are shown as characters.
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

struct DotCell {
  // Bit k for braille dot k + 1: bits 0, 1, 2, 6 the left column downwards, 3, 4, 5, 7 the
  // right one.
  uint8_t dots = 0;
  uint8_t colour = 0;  // 0 when no dot is lit
};

// columns x rows cells, row after row.
std::vector<DotCell> DotCells(const Framebuffer& fb, int columns, int rows);

// The colour a cell takes from the set of colours lit in it (bit c for colour c): yellow
// (markers, the point under the cursor), then light magenta (deviations), then white (the
// curve), then light cyan; among any others the one with the fewest pixels, counted by
// pixelsOf(colour), ties going to the higher number.
template <typename Count>
uint8_t TellingColour(uint16_t lit, Count&& pixelsOf) {
  for (uint8_t c : {uint8_t{14}, uint8_t{13}, uint8_t{15}, uint8_t{11}})
    if (lit & (1u << c)) return c;
  uint8_t best = 0;
  int bestCount = 0;
  for (uint8_t c = 1; c < 16; ++c) {
    if (!(lit & (1u << c))) continue;
    const int n = pixelsOf(c);
    if (best == 0 || n <= bestCount) {
      best = c;
      bestCount = n;
    }
  }
  return best;
}

// U+2800 + the dots; a blank for none.
char32_t BrailleGlyph(uint8_t dots);
// The plain-ASCII stand-in: ' ' for no dots, '\'' for dots in the upper half only, '.' for
// the lower half only, ':' for both.
char AsciiGlyph(uint8_t dots);
