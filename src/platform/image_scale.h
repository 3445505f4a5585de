#pragma once
// Fitting the graphics screen to what a terminal can show: a smaller picture of palette
// indices in which thin lines and single dots do not vanish.
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  PixelView View() const { return {pixels, width, height}; }
};

// The picture at width x height. Every new pixel stands for a block of the old ones and
// takes the colour that most of the block's lit (non-zero) pixels have, ties going to the
// higher colour number; it is 0 only when the whole block is. A larger size repeats pixels.
// (nearest neighbour: at a whole factor every pixel becomes a sharp square).
IndexedImage Resample(PixelView source, int width, int height);

// The screen with the strokes of its texts' letters taken out (black): for pictures whose
// texts are shown as characters instead.
IndexedImage WithoutLetters(const Framebuffer& fb);

// The screen at width x height for a pixel terminal. At its own size or larger the letters
// stay in the picture; smaller, the stroke font's letters would fuse into other digits, so
// they are left out and the terminal shows the texts as characters over the picture.
IndexedImage ScreenPicture(const Framebuffer& fb, int width, int height);
bool ShowsTextsAsCharacters(int width, int height);

struct ImageSize {
  int width = 0, height = 0;
  bool operator==(const ImageSize&) const = default;
};
// The largest size of the picture's proportions within maxWidth x maxHeight, never larger
// than the picture itself; a limit of 0 or less means no limit.
ImageSize FitSize(int width, int height, int maxWidth, int maxHeight);

// The size a picture of width x height is shown at in a text area of areaWidth x
// areaHeight pixels: the largest whole multiple that fits when the area is at least as
// large, else fitted into it with the picture's proportions (FitSize); the picture's own
// size when the area is not known (a size of 0 or less).
ImageSize PictureSize(int width, int height, int areaWidth, int areaHeight);
