/*
 * Expands colour indexes through the palette into a cairo image at twice the size, then encodes
 * that image as PNG. Each source row is widened once and copied to the remaining rows of its
 * block. The pixel count is checked first because the loops index without further tests.
 */
#include "plot/screen_picture.h"

#include <cstring>
#include <string>
#include <string_view>

#include "plot/cairo_library.h"
#include "plot/cairo_output.h"

PlotBytes EnlargedScreenPng(std::span<const uint8_t> pixels, const std::array<uint32_t, 16>& palette) {
  constexpr size_t kPixels = size_t{kScreenPictureWidth} * kScreenPictureHeight;
  if (pixels.size() != kPixels) {
    return {{}, "a screen picture has " + std::to_string(kPixels) + " pixels, not " + std::to_string(pixels.size())};
  }
  if (const std::string_view failure = CairoLoadFailure(); !failure.empty()) return {{}, std::string(failure)};
  constexpr int s = kScreenPictureScale, width = kScreenPictureWidth * s, height = kScreenPictureHeight * s;
  const SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (const cairo_status_t status = cairo_surface_status(image.get()); status != CAIRO_STATUS_SUCCESS) {
    return {{}, std::string("the picture could not be made: ") + cairo_status_to_string(status)};
  }
  // Cairo needs a flush before its pixels are written directly and a mark_dirty afterwards, or it
  // may work from stale contents.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(image.get()));
  for (int y = 0; y < kScreenPictureHeight; ++y) {
    // RGB24 holds a pixel as a native 32-bit 0x00RRGGBB, the palette's own form.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y * s) * stride);
    for (int x = 0; x < kScreenPictureWidth; ++x) {
      // The mask keeps the index within the 16 palette entries: 0x1F picks entry 15.
      const uint32_t colour = palette[pixels[static_cast<size_t>(y) * kScreenPictureWidth + static_cast<size_t>(x)] & 15];
      for (int k = 0; k < s; ++k) row[x * s + k] = colour;
    }
    // Rows are found by stride, which may be larger than the width x 4 bytes copied.
    for (int k = 1; k < s; ++k) std::memcpy(data + static_cast<size_t>(y * s + k) * stride, row, static_cast<size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image.get());
  return EncodePng(image.get());
}
