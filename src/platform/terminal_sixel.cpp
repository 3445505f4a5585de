#include "platform/terminal_pictures.h"

#include <algorithm>

std::string SixelScreenBytes(SixelEncoder& encoder, const Framebuffer& fb, const TerminalPixels& pixels) {
  // One text row stays free below the picture, so drawing it never scrolls the screen;
  // and a picture larger than the terminal takes would not show at all.
  const int cellHeight = pixels.rows > 0 ? pixels.height / pixels.rows : 0;
  auto limit = [](int area, int most) { return most > 0 && area > 0 ? std::min(area, most) : area; };
  return "\x1b[H" + encoder.EncodeScreen(fb, limit(pixels.width, pixels.sixelMaxWidth),
                                         limit(std::max(pixels.height - cellHeight, 0), pixels.sixelMaxHeight));
}

std::string SixelLeaveBytes() { return "\x1b[H\x1b[2J"; }
