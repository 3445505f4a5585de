#pragma once
// The graphics screen as the bytes of a terminal's picture protocol: sixel or the kitty
// graphics protocol. Each picture is drawn from the top left cell.
#include <string>

#include "platform/framebuffer.h"
#include "platform/sixel_encoder.h"

// What is known of the terminal's size in pixels; 0 for what it did not say.
struct TerminalPixels {
  int width = 0, height = 0;  // of the text area
  int rows = 0;               // text rows of the terminal
  int sixelMaxWidth = 0, sixelMaxHeight = 0;  // the largest sixel picture it takes
};

std::string SixelScreenBytes(SixelEncoder& encoder, const Framebuffer& fb, const TerminalPixels& pixels);
// Clears what a sixel picture left on the screen.
std::string SixelLeaveBytes();

std::string KittyScreenBytes(const Framebuffer& fb, const TerminalPixels& pixels);
// Deletes the kitty picture.
std::string KittyLeaveBytes();
