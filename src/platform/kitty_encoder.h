#pragma once
// The graphics screen in the kitty terminal graphics protocol: the picture goes out as a
// PNG of its palette indices, base64 in chunks, placed at the cursor and stretched by the
// terminal over a given number of text cells.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"

// The picture as an 8-bit palette PNG with the 16 VGA colours; empty when libpng fails.
std::string EncodePalettePng(PixelView image);

// Standard base64 with padding.
std::string Base64(std::string_view bytes);

// Removes the previous frame of image id, then sends the picture and places it over
// columns x rows cells with its top left at the cursor, which stays where it is (so the
// image can never scroll the screen). Replies are switched off.
std::string KittyFrame(PixelView image, int columns, int rows, uint32_t id = 1);
// Removes the image and frees its memory in the terminal.
std::string KittyDelete(uint32_t id = 1);
