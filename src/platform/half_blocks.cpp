/*
 * Scales the picture to two pixel rows per text row and packs each vertical pair into one coloured
 * character cell.
 */
#include "platform/half_blocks.h"

#include "platform/image_scale.h"

std::vector<Cell> HalfBlockCells(PixelView image, int columns, int rows) {
  std::vector<Cell> cells;
  if (columns <= 0 || rows <= 0) return cells;
  const IndexedImage small = Resample(image, columns, 2 * rows);
  if (small.pixels.empty()) return cells;
  cells.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const uint8_t top = small.View().At(col, 2 * row), bottom = small.View().At(col, 2 * row + 1);
      // Top colour 12 over bottom colour 1 gives 1 << 4 | 12 = 28.
      cells.push_back({kUpperHalfBlock, static_cast<uint8_t>(bottom << 4 | top)});
    }
  }
  return cells;
}
