#include "platform/terminal_pictures.h"

#include "platform/kitty_encoder.h"

ImageSize KittyPictureSize(const TerminalPixels& pixels) {
  return PictureSize(Framebuffer::Width, Framebuffer::Height, pixels.width, pixels.height);
}

std::string KittyScreenBytes(const Framebuffer& fb, const TerminalPixels& pixels) {
  const ImageSize size = KittyPictureSize(pixels);
  const int z = ShowsTextsAsCharacters(size.width, size.height) ? -1 : 0;
  return "\x1b[H" + KittyFrame(ScreenPicture(fb, size.width, size.height).View(), 1, z);
}

std::string KittyLeaveBytes() { return KittyDelete(); }
