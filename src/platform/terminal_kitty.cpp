#include "platform/terminal_pictures.h"

#include <algorithm>

#include "platform/kitty_encoder.h"

namespace {

// Kitty draws text over its picture without hiding it: in the cells that hold a text's
// characters the picture is black, as the characters' background is, so no line of the
// picture runs through a digit.
void ClearCells(IndexedImage& picture, std::span<const TextCell> cells, const TerminalPixels& pixels) {
  if (cells.empty() || pixels.columns <= 0 || pixels.rows <= 0) return;
  const int cellWidth = pixels.width / pixels.columns, cellHeight = pixels.height / pixels.rows;
  for (const TextCell& c : cells) {
    const int x0 = std::min(c.col * cellWidth, picture.width), x1 = std::min(x0 + cellWidth, picture.width);
    const int y0 = std::min(c.row * cellHeight, picture.height), y1 = std::min(y0 + cellHeight, picture.height);
    for (int y = y0; y < y1; ++y) {
      uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width);
      std::fill(row + x0, row + x1, uint8_t{0});
    }
  }
}

}  // namespace

ImageSize KittyPictureSize(const TerminalPixels& pixels) {
  return PictureSize(Framebuffer::Width, Framebuffer::Height, pixels.width, pixels.height);
}

std::string KittyScreenBytes(const Framebuffer& fb, const TerminalPixels& pixels, std::span<const TextCell> texts) {
  const ImageSize size = KittyPictureSize(pixels);
  const int z = ShowsTextsAsCharacters(size.width, size.height) ? -1 : 0;
  IndexedImage picture = ScreenPicture(fb, size.width, size.height);
  ClearCells(picture, texts, pixels);
  return "\x1b[H" + KittyFrame(picture.View(), 1, z);
}

std::string KittyLeaveBytes() { return KittyDelete(); }
