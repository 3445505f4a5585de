#pragma once
// The graphics screen as the bytes of a terminal's picture protocol: sixel or the kitty
// graphics protocol. Each picture is drawn from the top left cell. A picture shown smaller
// than the screen leaves its texts' letters out, and the texts come as characters over it.
#include <span>
#include <string>
#include <vector>

#include "platform/cell_picture.h"
#include "platform/framebuffer.h"
#include "platform/image_scale.h"
#include "platform/sixel_encoder.h"

// What is known of the terminal's size in pixels; 0 for what it did not say.
struct TerminalPixels {
  int width = 0, height = 0;  // of the text area
  int rows = 0;               // text rows of the terminal
  int sixelMaxWidth = 0, sixelMaxHeight = 0;  // the largest sixel picture it takes
  int columns = 0;            // text columns of the terminal
};

// The size each protocol shows the screen at (PictureSize within what the terminal allows).
ImageSize SixelPictureSize(const TerminalPixels& pixels);
ImageSize KittyPictureSize(const TerminalPixels& pixels);

std::string SixelScreenBytes(SixelEncoder& encoder, const Framebuffer& fb, const TerminalPixels& pixels);
// Clears what a sixel picture left on the screen.
std::string SixelLeaveBytes();

// The kitty picture sits below the text (z-index -1) when its texts come as characters, and
// is black in the cells that hold them (`texts`, from PictureTextCells).
std::string KittyScreenBytes(const Framebuffer& fb, const TerminalPixels& pixels, std::span<const TextCell> texts = {});
// Deletes the kitty picture.
std::string KittyLeaveBytes();

// The characters of the screen's texts over a picture of the given size drawn from the top
// left cell, laid out on the cells the picture covers; none when the picture shows its
// texts itself (at its own size or larger) or the cell size is not known.
std::vector<TextCell> PictureTextCells(const TextLayer& layer, ImageSize picture, const TerminalPixels& pixels);
// Each cell written at its place in its colour on black (SGR), attributes reset after;
// outside a UTF-8 locale a character beyond ASCII is sent as "?".
std::string TextCellBytes(std::span<const TextCell> cells, bool utf8);
// The same cells as black blanks: what takes a text's characters off the screen again.
std::string BlankCellBytes(std::span<const TextCell> cells);
