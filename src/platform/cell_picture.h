#pragma once
// The graphics screen for terminals that show only characters: a picture of the pixels in
// one of three forms, with the texts of the screen written over it as characters in their
// own colours, each at the cell nearest to where it stands on the screen.
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

// A terminal cell: a Unicode character and a PC colour attribute (background << 4 | foreground).
struct TermCell {
  char32_t glyph = U' ';
  uint8_t attr = 0;
  bool operator==(const TermCell&) const = default;
};

enum class CellForm { Braille, HalfBlocks, Ascii };

// Where a text of the layer goes: its first character's cell.
struct PlacedText {
  int row = 0, col = 0;
  const LayerText* text = nullptr;
};
// In drawing order, leaving out texts that lie wholly off the screen. A text goes to the
// cell that holds its top left pixel column and its middle pixel row, moved left when it
// would run off the right edge. The echo of an entry
// field draws each typed character as a text of its own, 10 pixels after the one before:
// such a character follows the one before it directly, so what is typed reads as one
// word at any width of the terminal. A text that would land on cells of an earlier one
// without touching it on the screen moves one row towards its own side when that row is
// free there; texts that do overlap on the screen overlap here too, the later on top.
std::vector<PlacedText> LayoutTexts(const TextLayer& layer, int columns, int rows);

// One character of a text of the layer, at its cell (0-based row and column).
struct TextCell {
  int row = 0, col = 0;
  TermCell cell;
  bool operator==(const TextCell&) const = default;
};
// The characters of the texts as LayoutTexts places them, in drawing order, each in its own
// colour on black; a byte the stroke font has no letter for is a blank, as on the screen.
std::vector<TextCell> TextCells(const TextLayer& layer, int columns, int rows);

// columns x rows cells, row after row.
std::vector<TermCell> CellPicture(const Framebuffer& fb, CellForm form, int columns, int rows);
