/*
 * Computes display sizes for the graphics screen and produces palette-index pictures at those
 * sizes. FitSize and PictureSize work on dimensions alone; Resample does the pixel work, voting on
 * a colour block by block. ScreenPicture ties this to the framebuffer: it asks
 * ShowsTextsAsCharacters whether the target is too small for stroked letters and, if so, scales
 * the copy made by WithoutLetters instead of the screen itself.
 */
#include "platform/image_scale.h"

#include <algorithm>
#include <array>

namespace {

// Where block i of n starts along an axis of length size; with more blocks than pixels some
// come out empty, and the caller widens those to the pixel they start at.
std::vector<int> BlockEdges(int size, int n) {
  // One edge more than blocks, so block i runs from edges[i] up to but not including edges[i + 1]:
  // size 5 in 3 blocks gives 0, 1, 3, 5.
  std::vector<int> edges(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i)
    edges[static_cast<size_t>(i)] = static_cast<int>(static_cast<int64_t>(i) * size / n);
  return edges;
}

}  // namespace

IndexedImage Resample(PixelView source, int width, int height) {
  IndexedImage out;
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (width == source.width && height == source.height) {
    std::copy(source.pixels.begin(), source.pixels.end(), out.pixels.begin());
    return out;
  }
  // At a whole multiple in both directions no block mixes pixels, so plain repetition replaces the
  // vote below.
  if (width % source.width == 0 && height % source.height == 0) {
    const int fx = width / source.width, fy = height / source.height;
    for (int y = 0; y < height; ++y) {
      uint8_t* row = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      const uint8_t* from = source.pixels.data() + static_cast<size_t>(y / fy) * static_cast<size_t>(source.width);
      for (int x = 0; x < width; ++x) row[x] = from[x / fx];
    }
    return out;
  }
  const std::vector<int> xs = BlockEdges(source.width, width), ys = BlockEdges(source.height, height);
  for (int by = 0; by < height; ++by) {
    // Stretching 2 pixels to 3 gives the edges 0, 0, 1, 2; block 0 would be empty and is widened
    // to pixel 0. A block's start is always below the source size, so the widening stays inside
    // the picture.
    const int y0 = ys[static_cast<size_t>(by)], y1 = std::max(ys[static_cast<size_t>(by) + 1], y0 + 1);
    for (int bx = 0; bx < width; ++bx) {
      const int x0 = xs[static_cast<size_t>(bx)], x1 = std::max(xs[static_cast<size_t>(bx) + 1], x0 + 1);
      std::array<int, 16> count{};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* row =
            source.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(source.width);
        for (int x = x0; x < x1; ++x) ++count[row[x] & 15];
      }
      uint8_t best = 0;
      int bestCount = 0;
      // Counting from 1 leaves black out of the vote: one lit pixel among eight black ones still
      // wins. The >= hands a tie to the later, higher colour.
      for (size_t c = 1; c < count.size(); ++c) {
        if (count[c] > 0 && count[c] >= bestCount) {
          best = static_cast<uint8_t>(c);
          bestCount = count[c];
        }
      }
      out.pixels[static_cast<size_t>(by) * static_cast<size_t>(width) + static_cast<size_t>(bx)] = best;
    }
  }
  return out;
}

ImageSize FitSize(int width, int height, int maxWidth, int maxHeight) {
  if (width <= 0 || height <= 0) return {};
  // For 640 x 480 within 320 x 400, 320 * 480 is less than 400 * 640, so the width decides and the
  // result is 320 x 240. The lower bound of 1 keeps a very flat or narrow picture from losing a
  // side.
  const int64_t mw = maxWidth > 0 ? std::min(maxWidth, width) : width;
  const int64_t mh = maxHeight > 0 ? std::min(maxHeight, height) : height;
  // The smaller of the two scale factors, kept exact as a fraction.
  if (mw * height <= mh * width)
    return {static_cast<int>(mw), static_cast<int>(std::max<int64_t>(1, mw * height / width))};
  return {static_cast<int>(std::max<int64_t>(1, mh * width / height)), static_cast<int>(mh)};
}

ImageSize PictureSize(int width, int height, int areaWidth, int areaHeight) {
  if (width <= 0 || height <= 0) return {};
  if (areaWidth <= 0 || areaHeight <= 0) return {width, height};
  if (areaWidth >= width && areaHeight >= height) {
    // An area of 1300 x 1000 gives 640 x 480 a factor of 2, hence 1280 x 960; the remainder stays
    // unused so that pixels remain square.
    const int factor = std::min(areaWidth / width, areaHeight / height);
    return {width * factor, height * factor};
  }
  return FitSize(width, height, areaWidth, areaHeight);
}

IndexedImage WithoutLetters(const Framebuffer& fb) {
  IndexedImage image{Framebuffer::Width, Framebuffer::Height, {fb.Pixels().begin(), fb.Pixels().end()}};
  const auto letters = fb.LetterPixels();
  for (size_t i = 0; i < image.pixels.size(); ++i)
    if (letters[i]) image.pixels[i] = 0;
  return image;
}

bool ShowsTextsAsCharacters(int width, int height) {
  return width < Framebuffer::Width || height < Framebuffer::Height;
}

IndexedImage ScreenPicture(const Framebuffer& fb, int width, int height) {
  if (!ShowsTextsAsCharacters(width, height)) return Resample(fb.View(), width, height);
  // The letters must go before the scaling, since afterwards their pixels are merged with the
  // drawing's.
  return Resample(WithoutLetters(fb).View(), width, height);
}
