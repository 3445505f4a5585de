#pragma once
// The 640 x 480 graphics screen in 16 colours (palette indices), and the texts drawn on it
// since it was last cleared.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

  Framebuffer() : pixels_(Width * Height, 0) {}

  uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) {
      pixels_[Index(x, y)] = colour;
      ++version_;
    }
  }
  void Clear(uint8_t colour = 0) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
    texts_.clear();
    ++version_;
  }
  // Pixels from x1 to x2 (inclusive, already inside the screen) of row y set to colour.
  void FillSpan(int x1, int x2, int y, uint8_t colour) {
    std::fill(pixels_.begin() + static_cast<ptrdiff_t>(Index(x1, y)),
              pixels_.begin() + static_cast<ptrdiff_t>(Index(x2, y)) + 1, colour);
    ++version_;
  }
  std::span<const uint8_t> Pixels() const { return pixels_; }
  PixelView View() const { return {pixels_, Width, Height}; }
  const std::vector<DrawnText>& Texts() const { return texts_; }
  void NoteText(int x, int y, std::string text) { texts_.push_back({x, y, std::move(text)}); }
  // Grows with every change of a pixel, so presenters can skip a frame they already show.
  uint64_t Version() const { return version_; }

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>(y) * Width + static_cast<size_t>(x); }

  std::vector<uint8_t> pixels_;
  std::vector<DrawnText> texts_;
  uint64_t version_ = 0;
};

// The standard VGA colours of the 16 palette entries, as 0xRRGGBB.
extern const std::array<uint32_t, 16> kVgaPalette;
