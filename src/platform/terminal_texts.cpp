// The texts of a shrunk pixel picture as characters: the 10-pixel stroke font fuses into
// other digits below the screen's own size, and a wrong number is worse than none.
#include <algorithm>

#include "platform/glyphs.h"
#include "platform/terminal_detail.h"
#include "platform/terminal_pictures.h"

namespace {

// The cells a picture of `size` pixels covers, cells being `cell` pixels: rounded, so a text
// lands on the cell nearest to where it stands; never more than the terminal has.
int CellsCovered(int size, int cell, int most) { return std::clamp((size + cell / 2) / cell, 1, most); }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Foreground from the terminal's 16 colours, background black.
std::string ColourBytes(uint8_t attr) {
  const int n = terminal_detail::AnsiColour(attr & 15);
  const int fg = n < 8 ? 30 + n : 90 + n - 8;
  const int bg = 40 + terminal_detail::AnsiColour((attr >> 4) & 7);
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

template <typename GlyphFor>
std::string CellBytes(std::span<const TextCell> cells, GlyphFor glyphFor, bool blank) {
  std::string out;
  if (cells.empty()) return out;
  int row = -1, col = -1, attr = -1;
  for (const TextCell& c : cells) {
    if (c.row != row || c.col != col) out += "\x1b[" + std::to_string(c.row + 1) + ";" + std::to_string(c.col + 1) + "H";
    const int wanted = blank ? 0 : c.cell.attr;
    if (wanted != attr) out += ColourBytes(static_cast<uint8_t>(wanted));
    AppendUtf8(out, glyphFor(c.cell.glyph));
    row = c.row;
    col = c.col + 1;
    attr = wanted;
  }
  return out + "\x1b[0m";
}

}  // namespace

std::vector<TextCell> PictureTextCells(const TextLayer& layer, ImageSize picture, const TerminalPixels& pixels) {
  if (picture.width <= 0 || picture.height <= 0 || !ShowsTextsAsCharacters(picture.width, picture.height)) return {};
  if (pixels.columns <= 0 || pixels.rows <= 0) return {};
  const int cellWidth = pixels.width / pixels.columns, cellHeight = pixels.height / pixels.rows;
  if (cellWidth <= 0 || cellHeight <= 0) return {};
  return TextCells(layer, CellsCovered(picture.width, cellWidth, pixels.columns),
                   CellsCovered(picture.height, cellHeight, pixels.rows));
}

std::string TextCellBytes(std::span<const TextCell> cells, bool utf8) {
  return CellBytes(cells, [utf8](char32_t g) { return !utf8 && g >= 0x80 ? U'?' : g; }, false);
}

std::string BlankCellBytes(std::span<const TextCell> cells) {
  return CellBytes(cells, [](char32_t) { return U' '; }, true);
}
