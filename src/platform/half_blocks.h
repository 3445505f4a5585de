#pragma once
// The graphics screen on a terminal without pixel graphics: every text cell shows two
// pixels, one above the other, as the upper half block in the top pixel's colour on the
// bottom pixel's colour. Plain text cells, so any terminal (and tmux's capture-pane) shows
// them.
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/screen.h"

// The byte of the upper half block in the PC character set.
constexpr uint8_t kUpperHalfBlock = 223;

// columns x rows cells, row after row, for the picture fitted to 2 x rows pixels of
// columns wide (see Resample: lines and dots stay visible). A cell's attribute holds the
// bottom pixel's colour as background and the top pixel's as foreground.
std::vector<Cell> HalfBlockCells(PixelView image, int columns, int rows);
