#pragma once
// The texts standing on the graphics screen, as texts: what a terminal without pixel
// graphics shows as characters over its picture of the pixels. Each text keeps the pixel
// rectangle its letters take; a bar or a clear that covers the middle of that rectangle
// wipes the text from the screen, so it leaves the layer too.
#include <cstdint>
#include <string>
#include <vector>

#include "common/colours.h"

// Both corners included.
struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool Overlaps(const PixelRect& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

struct LayerText {
  int x = 0, y = 0;  // the top left of the text, as drawn
  uint8_t colour = White;
  std::string text;
  // The pixels the letters take: as wide as the text's advance (at least one pixel), as high
  // as the font's character cell.
  PixelRect Rect() const;
};

class TextLayer {
 public:
  void Add(int x, int y, uint8_t colour, std::string text);
  // Removes every text whose middle lies in the bar.
  void Cover(const PixelRect& bar);
  void Clear() { texts_.clear(); }
  // In drawing order: a later text is drawn over an earlier one.
  const std::vector<LayerText>& Texts() const { return texts_; }

 private:
  std::vector<LayerText> texts_;
};
