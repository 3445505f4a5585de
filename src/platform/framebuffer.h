#pragma once
// The 640 x 480 graphics screen in 16 colours (palette indices), and the texts drawn on it
// since it was last cleared: every one in drawing order (for the text dump), and those still
// standing, with their colour and place (for presenters that show texts as characters).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/colours.h"
#include "platform/text_layer.h"

struct DrawnText {
  int x, y;
  std::string text;
};

// A read-only picture of palette indices, row after row: the whole screen or any image.
struct PixelView {
  std::span<const uint8_t> pixels;
  int width = 0, height = 0;
  uint8_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

class Framebuffer {
 public:
  static constexpr int Width = 640;
  static constexpr int Height = 480;

  Framebuffer() : pixels_(Width * Height, 0), letters_(Width * Height, 0) {}

  uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, uint8_t colour) { Set(x, y, colour, 0); }
  // A pixel of a text's letters: the same colour on the screen, but marked, so that a
  // presenter that shows the text as characters can leave its strokes out of the picture.
  void SetLetterPixel(int x, int y, uint8_t colour) { Set(x, y, colour, 1); }
  void Clear(uint8_t colour = Black) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
    std::fill(letters_.begin(), letters_.end(), uint8_t{0});
    texts_.clear();
    layer_.Clear();
    ++version_;
  }
  // Pixels from x1 to x2 (inclusive, already inside the screen) of row y set to colour.
  void FillSpan(int x1, int x2, int y, uint8_t colour) {
    const auto from = static_cast<ptrdiff_t>(Index(x1, y)), to = static_cast<ptrdiff_t>(Index(x2, y)) + 1;
    std::fill(pixels_.begin() + from, pixels_.begin() + to, colour);
    std::fill(letters_.begin() + from, letters_.begin() + to, uint8_t{0});
    ++version_;
  }
  std::span<const uint8_t> Pixels() const { return pixels_; }
  // 1 for each pixel last drawn as part of a text's letters, else 0; row after row.
  std::span<const uint8_t> LetterPixels() const { return letters_; }
  PixelView View() const { return {pixels_, Width, Height}; }
  const std::vector<DrawnText>& Texts() const { return texts_; }
  const TextLayer& Layer() const { return layer_; }
  // Before its letters are drawn.
  void NoteText(int x, int y, std::string text, uint8_t colour = White) {
    layer_.Add(x, y, colour, text);
    texts_.push_back({x, y, std::move(text)});
    ++version_;
  }
  // A bar painted over the rectangle: the texts it covers are gone.
  void CoverTexts(const PixelRect& bar) { layer_.Cover(bar); }
  // Grows with every change of a pixel or a text, so presenters can skip a frame they
  // already show.
  uint64_t Version() const { return version_; }

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>(y) * Width + static_cast<size_t>(x); }
  void Set(int x, int y, uint8_t colour, uint8_t letter) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) {
      pixels_[Index(x, y)] = colour;
      letters_[Index(x, y)] = letter;
      ++version_;
    }
  }

  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> letters_;
  std::vector<DrawnText> texts_;
  TextLayer layer_;
  uint64_t version_ = 0;
};

// The standard VGA colours of the 16 palette entries, as 0xRRGGBB.
extern const std::array<uint32_t, 16> kVgaPalette;
