#include "platform/terminal_pictures.h"

#include "platform/image_scale.h"
#include "platform/kitty_encoder.h"

std::string KittyScreenBytes(const Framebuffer& fb, const TerminalPixels& pixels) {
  const ImageSize size = PictureSize(Framebuffer::Width, Framebuffer::Height, pixels.width, pixels.height);
  return "\x1b[H" + KittyFrame(Resample(fb.View(), size.width, size.height).View());
}

std::string KittyLeaveBytes() { return KittyDelete(); }
