#include "platform/cell_picture.h"

#include <algorithm>

#include "platform/braille.h"
#include "platform/glyphs.h"
#include "platform/half_blocks.h"
#include "platform/image_scale.h"
#include "platform/stroke_font.h"

namespace {

// The cell i of n along an axis whose pixels [i * size / n, (i + 1) * size / n) hold p (a
// position off the screen goes to the edge): the same split as the picture's, so a text
// stays next to the line it describes.
int CellOf(int p, int size, int n) {
  if (n <= 0) return 0;
  p = std::clamp(p, 0, size - 1);
  const int64_t cell = (static_cast<int64_t>(p + 1) * n + size - 1) / size - 1;
  return static_cast<int>(std::clamp<int64_t>(cell, 0, n - 1));
}

int Length(const PlacedText& t) { return static_cast<int>(t.text->text.size()); }

bool SharesCells(const PlacedText& a, int row, int col, int length) {
  return a.row == row && a.col < col + length && col < a.col + Length(a);
}

void Overlay(std::vector<TermCell>& cells, const TextLayer& layer, int columns, int rows) {
  for (const TextCell& t : TextCells(layer, columns, rows))
    cells[static_cast<size_t>(t.row) * static_cast<size_t>(columns) + static_cast<size_t>(t.col)] = t.cell;
}

}  // namespace

std::vector<PlacedText> LayoutTexts(const TextLayer& layer, int columns, int rows) {
  std::vector<PlacedText> placed;
  if (columns <= 0 || rows <= 0) return placed;
  constexpr PixelRect kScreen{0, 0, Framebuffer::Width - 1, Framebuffer::Height - 1};
  for (const LayerText& t : layer.Texts()) {
    const int length = static_cast<int>(t.text.size());
    const PixelRect rect = t.Rect();
    if (!rect.Overlaps(kScreen)) continue;  // clipped away on the screen too
    PlacedText p{CellOf(rect.top + (rect.bottom - rect.top) / 2, Framebuffer::Height, rows),
                 CellOf(t.x, Framebuffer::Width, columns), &t};
    const auto before = std::find_if(placed.rbegin(), placed.rend(), [&t](const PlacedText& q) {
      return Length(q) == 1 && q.text->y == t.y && t.x == q.text->x + stroke_font::kCellSize;
    });
    if (before != placed.rend()) {
      p.row = before->row;
      p.col = before->col + Length(*before);
    } else {
      p.col = std::max(0, std::min(p.col, columns - length));
      const auto clash = std::find_if(placed.begin(), placed.end(), [&](const PlacedText& q) {
        return SharesCells(q, p.row, p.col, length) && !q.text->Rect().Overlaps(rect);
      });
      if (clash != placed.end()) {
        const int row = p.row + (t.y > clash->text->y ? 1 : -1);
        const bool free = row >= 0 && row < rows && std::none_of(placed.begin(), placed.end(), [&](const PlacedText& q) {
                            return SharesCells(q, row, p.col, length);
                          });
        if (free) p.row = row;
      }
    }
    placed.push_back(p);
  }
  return placed;
}

std::vector<TextCell> TextCells(const TextLayer& layer, int columns, int rows) {
  std::vector<TextCell> cells;
  for (const PlacedText& p : LayoutTexts(layer, columns, rows)) {
    const uint8_t attr = p.text->colour;  // on the black of the screen
    for (size_t k = 0; k < p.text->text.size(); ++k) {
      const int col = p.col + static_cast<int>(k);
      if (col < 0 || col >= columns) continue;
      const uint8_t ch = static_cast<uint8_t>(p.text->text[k]);
      // A byte the font has no letter for draws nothing on the screen: a blank here.
      const char32_t glyph = stroke_font::GlyphOf(ch) ? GlyphCodePoint(ch) : U' ';
      cells.push_back({p.row, col, {glyph, attr}});
    }
  }
  return cells;
}

std::vector<TermCell> CellPicture(const Framebuffer& fb, CellForm form, int columns, int rows) {
  std::vector<TermCell> cells;
  if (columns <= 0 || rows <= 0) return cells;
  cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  if (form == CellForm::HalfBlocks) {
    // The letters are shown as characters; their strokes stay out of the blocks.
    const IndexedImage drawing = WithoutLetters(fb);
    const std::vector<Cell> blocks = HalfBlockCells(drawing.View(), columns, rows);
    for (size_t i = 0; i < cells.size(); ++i)
      cells[i] = {blocks[i].attr == 0 ? U' ' : GlyphCodePoint(blocks[i].ch), blocks[i].attr};
  } else {
    const std::vector<DotCell> dots = DotCells(fb, columns, rows);
    for (size_t i = 0; i < cells.size(); ++i)
      cells[i] = {form == CellForm::Braille ? BrailleGlyph(dots[i].dots) : static_cast<char32_t>(AsciiGlyph(dots[i].dots)),
                  dots[i].colour};
  }
  Overlay(cells, fb.Layer(), columns, rows);
  return cells;
}
