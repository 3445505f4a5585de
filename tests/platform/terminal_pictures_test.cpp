// The picture protocols' bytes for the terminal: drawn from the top left cell, sized to what
// the terminal told of itself.
#include <gtest/gtest.h>

#include "platform/kitty_encoder.h"
#include "platform/terminal_pictures.h"

namespace {

Framebuffer Pattern() {
  Framebuffer fb;
  for (int x = 0; x < Framebuffer::Width; ++x) fb.SetPixel(x, x % Framebuffer::Height, static_cast<uint8_t>(x % 16));
  return fb;
}

struct SixelCase {
  const char* what;
  TerminalPixels pixels;
  int width, height;  // the area the picture is fitted into
};

TEST(SixelScreenBytes, LeavesTheLastTextRowFreeAndKeepsToTheLargestPicture) {
  const Framebuffer fb = Pattern();
  // 500 pixels in 25 rows: 20 a row, so 480 stay for the picture.
  const SixelCase cases[] = {
      {"a row kept free", {1000, 500, 25, 0, 0}, 1000, 480},
      {"the terminal's largest picture", {1000, 500, 25, 800, 300}, 800, 300},
      {"a largest picture bigger than the area", {1000, 500, 25, 4000, 4000}, 1000, 480},
      {"no size known", {0, 0, 25, 0, 0}, 0, 0},
  };
  for (const SixelCase& c : cases) {
    SixelEncoder mine, direct;
    EXPECT_EQ(SixelScreenBytes(mine, fb, c.pixels), "\x1b[H" + direct.EncodeScreen(fb, c.width, c.height)) << c.what;
  }
}

TEST(SixelLeaveBytes, HomeThenClearTheScreen) { EXPECT_EQ(SixelLeaveBytes(), "\x1b[H\x1b[2J"); }

TEST(KittyScreenBytes, StartsAtTheTopLeftAndLeavingDeletesThePicture) {
  const std::string bytes = KittyScreenBytes(Pattern(), {1280, 960, 48, 0, 0});
  EXPECT_EQ(bytes.substr(0, 3), "\x1b[H");
  EXPECT_EQ(bytes.substr(3, 3), "\x1b_G");
  EXPECT_EQ(KittyLeaveBytes(), KittyDelete());
}

}  // namespace
