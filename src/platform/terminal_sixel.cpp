#include "platform/terminal_pictures.h"

#include <algorithm>

namespace {

// The last text row stays free below the picture, so drawing it never scrolls the screen
// (the rows end where a whole number of cells does: a window's spare pixels below the last
// row are no room for the picture); and a picture larger than the terminal takes would not
// show at all.
int Limit(int area, int most) { return most > 0 && area > 0 ? std::min(area, most) : area; }
int SixelAreaWidth(const TerminalPixels& pixels) { return Limit(pixels.width, pixels.sixelMaxWidth); }
int SixelAreaHeight(const TerminalPixels& pixels) {
  const int above = pixels.rows > 0 ? (pixels.rows - 1) * (pixels.height / pixels.rows) : pixels.height;
  return Limit(std::max(above, 0), pixels.sixelMaxHeight);
}

}  // namespace

ImageSize SixelPictureSize(const TerminalPixels& pixels) {
  return PictureSize(Framebuffer::Width, Framebuffer::Height, SixelAreaWidth(pixels), SixelAreaHeight(pixels));
}

std::string SixelScreenBytes(SixelEncoder& encoder, const Framebuffer& fb, const TerminalPixels& pixels) {
  return "\x1b[H" + encoder.EncodeScreen(fb, SixelAreaWidth(pixels), SixelAreaHeight(pixels));
}

std::string SixelLeaveBytes() { return "\x1b[H\x1b[2J"; }
