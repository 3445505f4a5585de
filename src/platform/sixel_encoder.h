#pragma once
// The graphics screen as a sixel image (DEC's terminal graphics), through libsixel: the
// picture's palette indices go out as they are, with the 16 VGA colours as the palette.
#include <memory>
#include <string>

#include "platform/framebuffer.h"

class SixelEncoder {
 public:
  SixelEncoder();
  ~SixelEncoder();
  SixelEncoder(const SixelEncoder&) = delete;
  SixelEncoder& operator=(const SixelEncoder&) = delete;

  // The DCS sequence (7-bit, ESC P ... ESC \) that draws the picture with its top left at
  // the cursor; empty when libsixel fails.
  std::string Encode(PixelView image);

  // The screen sized for an area of maxWidth x maxHeight pixels (PictureSize: enlarged by a
  // whole factor, or fitted with its proportions kept; 0 means the area is not known) and
  // encoded; shrunk, without the letters of its texts (ScreenPicture).
  std::string EncodeScreen(const Framebuffer& fb, int maxWidth, int maxHeight);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
