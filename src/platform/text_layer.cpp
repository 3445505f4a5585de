/*
 * Keeps drawn texts in drawing order and drops those whose middle a bar covers.
 */
#include "platform/text_layer.h"

#include <algorithm>

#include "platform/stroke_font.h"

PixelRect LayerText::Rect() const {
  const int width = std::max(stroke_font::TextWidth(text), 1);
  return {x, y, x + width - 1, y + stroke_font::kCellSize - 1};
}

void TextLayer::Add(int x, int y, uint8_t colour, std::string text) {
  texts_.push_back({x, y, static_cast<uint8_t>(colour & 15), std::move(text)});
}

void TextLayer::Cover(const PixelRect& bar) {
  std::erase_if(texts_, [&bar](const LayerText& t) {
    const PixelRect r = t.Rect();
    // Halves round down: a text spanning x 0 to 15 is tested at x 7.
    return bar.Contains(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  });
}
