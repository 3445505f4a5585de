/*
 * Turns what a run leaves behind into strings or files. The text builders only walk their input
 * and return one string, which WriteDumpFile can store byte for byte. The two PNG writers first
 * turn palette indices into 0xRRGGBB values through kVgaPalette, then share WriteRgbPng for the
 * encoding. The functions that write files report through their return value and throw nothing of
 * their own, so an ignored result is a lost failure.
 */
#include "platform/dumps.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/cell_font.h"
#include "platform/glyphs.h"

const std::array<uint32_t, 16> kVgaPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string TextDump(const TextScreen& screen, bool attrs) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int row = 1; row <= ScreenRows; ++row) {
    // Cells are addressed from 1, column first. A glyph may take several UTF-8 bytes, so a line
    // has a fixed count of characters but not of bytes.
    for (int col = 1; col <= ScreenCols; ++col) out += GlyphUtf8(screen.At(col, row).ch);
    out += '\n';
  }
  if (attrs) {
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int col = 1; col <= ScreenCols; ++col) {
        const uint8_t a = screen.At(col, row).attr;
        // The high half of the attribute is the background, the low half the foreground: 0x1e
        // comes out as "1e", yellow on blue.
        out += kHex[a >> 4];
        out += kHex[a & 15];
      }
      out += '\n';
    }
  }
  return out;
}

std::string ToneDump(const std::vector<ToneRecord>& tones) {
  std::string out;
  for (const ToneRecord& t : tones) out += std::to_string(t.hz) + " " + std::to_string(t.ms) + "\n";
  return out;
}

std::string GraphicsTextDump(const Framebuffer& fb) {
  std::string out;
  for (const DrawnText& t : fb.Texts()) out += std::to_string(t.x) + " " + std::to_string(t.y) + " " + t.text + "\n";
  return out;
}

std::string WriteDumpFile(const std::string& path, const std::string& text) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return std::strerror(errno);
  if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size()) return std::strerror(errno);
  // Released first, so that the unique_ptr does not close the file a second time. The result
  // matters because buffered bytes may reach the disk only here, and a full disk then shows up
  // only now.
  if (std::fclose(f.release()) != 0) return std::strerror(errno);
  return {};
}

namespace {

// pixels holds 0xRRGGBB values, width to a row.
std::string WriteRgbPng(const std::string& path, std::span<const uint32_t> pixels, int width, int height) {
  // libpng's simplified API needs the structure zeroed and its version set before any call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t c : pixels) {
    // The cast keeps the low byte, so 0xFFFF55 is stored as FF, FF, 55, the order PNG_FORMAT_RGB
    // expects.
    rgb.push_back(static_cast<png_byte>(c >> 16));
    rgb.push_back(static_cast<png_byte>(c >> 8));
    rgb.push_back(static_cast<png_byte>(c));
  }
  // A row stride of 0 tells libpng that the rows are packed without padding, as they are built
  // above.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr))
    return image.message[0] ? image.message : "cannot write the PNG file";
  return {};
}

}  // namespace

std::string WritePng(const std::string& path, const Framebuffer& fb) {
  std::vector<uint32_t> pixels;
  pixels.reserve(fb.Pixels().size());
  for (uint8_t index : fb.Pixels()) pixels.push_back(kVgaPalette[index & 15]);
  return WriteRgbPng(path, pixels, Framebuffer::Width, Framebuffer::Height);
}

std::string WriteTextPng(const std::string& path, const TextScreen& screen) {
  constexpr int width = ScreenCols * cell_font::kWidth, height = ScreenRows * cell_font::kHeight;
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      const Cell cell = screen.At(col, row);
      // Cells count from 1 and pixels from 0: with cells of 8 x 16, column 3 of row 2 starts at
      // pixel (16, 16).
      cell_font::PaintCell(pixels, width, (col - 1) * cell_font::kWidth, (row - 1) * cell_font::kHeight,
                           cell_font::Glyph(cell.ch), kVgaPalette[cell.attr & 15], kVgaPalette[cell.attr >> 4]);
    }
  }
  return WriteRgbPng(path, pixels, width, height);
}
