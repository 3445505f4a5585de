#pragma once
// The window backend: an SDL2 window that shows the text screen in 8 x 16 cells and the
// graphics screen pixel for pixel, both scaled up to the window, with the speaker played
// through SDL audio.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

// Fails (nullptr with a message in error) when no window can be opened. mute: no sound.
[[nodiscard]] std::unique_ptr<Backend> MakeWindowBackend(std::string& error, bool mute);

// What a window backend shows at the moment, at its own resolution (640 x 400 for the text
// screen, 640 x 480 for graphics), as 0xRRGGBB pixels read back from the renderer: for tests
// and screenshots. Empty for any other backend.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
WindowPicture ReadWindowPicture(Backend& backend);
