#pragma once
// The graphics screen in the kitty terminal graphics protocol: the picture goes out as a
// PNG of its palette indices, base64 in chunks, placed at the cursor at its own pixel size
// (the program sizes it: a terminal that stretches it would squeeze thin lines away).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"

// The picture as an 8-bit palette PNG with the 16 VGA colours; empty when libpng fails.
std::string EncodePalettePng(PixelView image);

// Standard base64 with padding.
std::string Base64(std::string_view bytes);

// Removes the previous frame of image id, then sends the picture and places it with its
// top left at the cursor, which stays where it is (so the image can never scroll the
// screen). Replies are switched off. A negative z puts the picture below the text.
std::string KittyFrame(PixelView image, uint32_t id = 1, int z = 0);
// Removes the image and frees its memory in the terminal.
std::string KittyDelete(uint32_t id = 1);
