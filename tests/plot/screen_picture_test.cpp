/*
 * Checks that a picture of palette indexes comes out as a PNG of twice the width and height, by
 * encoding it, reading it back and comparing pixels. The palette is either the built-in one, whose
 * entries are checked on their own, or one the caller passes. Input of the wrong length must give
 * an error text and no bytes.
 */
#include "plot/screen_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "picture.h"

namespace {

// Indexes that change at every pixel, so a block of the wrong size or place shows.
std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < kScreenPictureHeight; ++y) {
    for (int x = 0; x < kScreenPictureWidth; ++x) pixels.push_back(static_cast<uint8_t>((x + 3 * y) % 16));
  }
  return pixels;
}

TEST(ScreenPicture, EachPixelBecomesATwoByTwoBlockOfItsPaletteColour) {
  const std::vector<uint8_t> pixels = Pattern();
  const PlotBytes png = EnlargedScreenPng(pixels);
  ASSERT_TRUE(png.Ok()) << png.error;
  const Picture p = ReadPng(png.bytes);
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 960);
  // Mismatches are counted and checked once, since a check for each pixel could print over a
  // million failures.
  int wrong = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Integer halving leads back to the source pixel: (5, 3) comes from (2, 1), whose index is 2
      // + 3 * 1 = 5.
      if (p.At(x, y) != kScreenPalette[static_cast<size_t>((x / 2 + 3 * (y / 2)) % 16)]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ScreenPicture, PaletteIsTheStandardVgaOne) {
  // Dark colours at two thirds (0xAA), bright ones a third higher; brown's green at a third.
  EXPECT_EQ(kScreenPalette[0], 0x000000u);
  EXPECT_EQ(kScreenPalette[1], 0x0000AAu);
  EXPECT_EQ(kScreenPalette[6], 0xAA5500u);
  EXPECT_EQ(kScreenPalette[7], 0xAAAAAAu);
  EXPECT_EQ(kScreenPalette[8], 0x555555u);
  EXPECT_EQ(kScreenPalette[11], 0x55FFFFu);
  EXPECT_EQ(kScreenPalette[14], 0xFFFF55u);
  EXPECT_EQ(kScreenPalette[15], 0xFFFFFFu);
}

TEST(ScreenPicture, TakesTheCallersPaletteAndOnlyTheLowFourBits) {
  std::vector<uint8_t> pixels(kScreenPictureWidth * kScreenPictureHeight, 0x13);  // index 3
  std::array<uint32_t, 16> palette{};
  // The other entries stay 0, so an index with its high bits kept could not give this colour.
  palette[3] = 0x123456;
  const Picture p = ReadPng(EnlargedScreenPng(pixels, palette).bytes);
  ASSERT_EQ(p.width, 1280);
  EXPECT_EQ(p.At(0, 0), 0x123456u);
  EXPECT_EQ(p.At(1279, 959), 0x123456u);
}

TEST(ScreenPicture, APictureOfAnotherSizeSaysSo) {
  const std::vector<uint8_t> pixels(100, 0);
  const PlotBytes png = EnlargedScreenPng(pixels);
  EXPECT_EQ(png.error, "a screen picture has 307200 pixels, not 100");
  EXPECT_TRUE(png.bytes.empty());
}

}  // namespace
