#pragma once
// The 640 x 480 graphics screen in 16 colours (palette indices), and the texts drawn on it
// since it was last cleared.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct DrawnText {
  int x, y;
  std::string text;
};

class Framebuffer {
 public:
  static constexpr int Width = 640;
  static constexpr int Height = 480;

  Framebuffer() : pixels_(Width * Height, 0) {}

  uint8_t Pixel(int x, int y) const { return pixels_[y * Width + x]; }
  void SetPixel(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) pixels_[y * Width + x] = colour;
  }
  void Clear(uint8_t colour = 0) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
    texts_.clear();
  }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<DrawnText>& Texts() const { return texts_; }
  void NoteText(int x, int y, std::string text) { texts_.push_back({x, y, std::move(text)}); }

 private:
  std::vector<uint8_t> pixels_;
  std::vector<DrawnText> texts_;
};

// The standard VGA colours of the 16 palette entries, as 0xRRGGBB.
extern const uint32_t kVgaPalette[16];
