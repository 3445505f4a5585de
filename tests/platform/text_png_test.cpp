#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dumps.h"
#include "platform/screen.h"

namespace {

// The standard colours, written out here rather than taken from the program's palette.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kRed = 0xAA0000, kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const size_t i = static_cast<size_t>((y * width + x) * 3);
    return static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
  }
};

class TextPngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "text_png_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/screen.png";
  }
  void TearDown() override {
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }

  Picture Read() {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path_.c_str())) {
      ADD_FAILURE() << image.message;
      return p;
    }
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) ADD_FAILURE() << image.message;
    return p;
  }

  void Put(TextScreen& s, int col, int row, int fg, int bg, uint8_t ch) {
    s.GotoXY(col, row);
    s.TextColor(fg);
    s.TextBackground(bg);
    s.WriteVerbatim(std::string(1, static_cast<char>(ch)));
  }

  std::string dir_, path_;
};

TEST_F(TextPngTest, CellsAreEightBySixteenInTheirColours) {
  TextScreen s;
  // A left half block: the four left columns are ink, the four right ones paper.
  Put(s, 3, 2, 14, 1, 0xDD);
  // A lower half block: the eight top rows are paper, the eight bottom ones ink.
  Put(s, 80, 24, 4, 15, 0xDC);
  // A full block in a bright background colour: ink everywhere, nothing of the paper.
  Put(s, 40, 13, 15, 14, 0xDB);
  ASSERT_EQ(WriteTextPng(path_, s), "");
  const Picture p = Read();
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);

  struct Probe {
    int x, y;
    uint32_t colour;
  };
  // Cell (c, r) starts at pixel ((c - 1) * 8, (r - 1) * 16).
  const Probe probes[] = {
      {16, 16, kYellow},  {19, 31, kYellow}, {20, 16, kBlue},   {23, 31, kBlue},  // (3, 2)
      {15, 20, kBlack},   {24, 20, kBlack},                                        // its neighbours
      {632, 368, kWhite}, {639, 375, kWhite}, {632, 376, kRed}, {639, 383, kRed},  // (80, 24)
      {312, 192, kWhite}, {319, 207, kWhite},                                      // (40, 13)
      {0, 0, kBlack},     {639, 399, kBlack},                                     // untouched cells
  };
  for (const Probe& pr : probes)
    EXPECT_EQ(p.At(pr.x, pr.y), pr.colour) << "pixel (" << pr.x << ", " << pr.y << ")";
}

TEST_F(TextPngTest, CursorIsNotDrawn) {
  TextScreen s;
  s.TextBackground(1);
  s.ClrScr();
  s.GotoXY(10, 5);  // a blank blue cell in light grey text, where a cursor would show
  ASSERT_EQ(WriteTextPng(path_, s), "");
  const Picture p = Read();
  ASSERT_EQ(p.height, 400);
  for (int y = 64; y < 80; ++y)
    for (int x = 72; x < 80; ++x) ASSERT_EQ(p.At(x, y), kBlue) << "pixel (" << x << ", " << y << ")";
}

TEST_F(TextPngTest, UnwritablePathGivesTheReason) {
  const TextScreen s;
  EXPECT_NE(WriteTextPng(dir_ + "/no such folder/screen.png", s), "");
}

}  // namespace
