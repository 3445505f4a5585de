// A pixel picture shown smaller than the screen: its texts come as terminal characters over
// it (the stroke font would fuse into other digits), and its own letters stay out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/graphics_probe.h"
#include "platform/headless.h"
#include "platform/kitty_encoder.h"
#include "platform/terminal_pictures.h"

namespace {

struct Device {
  HeadlessBackend backend;
  Console con{backend};
  Graphics g{con};
  Device() {
    g.SetColor(14);
    g.OutTextXY(10, 120, "A = 992.093");
  }
  const Framebuffer& fb() const { return g.Screen(); }
};

// xterm -ti vt340 at 80 x 25 in its own 6 x 13 font: a 480 x 325 text area.
constexpr TerminalPixels kXterm{480, 325, 25, 1000, 1000, 80};

TEST(PictureTexts, ShrunkSixelPictureGetsItsTextsAsCharactersAtTheirPlace) {
  Device d;
  // 24 rows of 13 pixels above the last one: 312 pixels high, so 416 wide.
  const ImageSize size = SixelPictureSize(kXterm);
  ASSERT_EQ(size, (ImageSize{416, 312}));
  const std::vector<TextCell> cells = PictureTextCells(d.fb().Layer(), size, kXterm);
  ASSERT_EQ(cells.size(), 11u);
  // Pixel 10 of 640 is pixel 6.5 of 416: column 1 of 6-pixel cells; the letters' middle row
  // 124 is row 80.6 of 312: text row 6.
  std::u32string text;
  for (const TextCell& c : cells) {
    EXPECT_EQ(c.row, 6);
    EXPECT_EQ(c.cell.attr, 14);
    text += c.cell.glyph;
  }
  EXPECT_EQ(cells.front().col, 1);
  EXPECT_EQ(cells.back().col, 11);
  EXPECT_EQ(text, U"A = 992.093");
}

TEST(PictureTexts, AtItsOwnSizeOrWithoutACellSizeThePictureShowsItsTextsItself) {
  Device d;
  const TerminalPixels large{1000, 500, 25, 0, 0, 100};
  EXPECT_EQ(SixelPictureSize(large), (ImageSize{640, 480}));
  EXPECT_TRUE(PictureTextCells(d.fb().Layer(), SixelPictureSize(large), large).empty());
  const TerminalPixels noCells{480, 325, 0, 0, 0, 0};
  EXPECT_TRUE(PictureTextCells(d.fb().Layer(), {416, 312}, noCells).empty());
}

TEST(PictureTexts, ShrunkPictureLeavesTheLettersOut) {
  Device d;
  auto yellow = [](const IndexedImage& image) { return std::count(image.pixels.begin(), image.pixels.end(), 14); };
  EXPECT_GT(yellow(ScreenPicture(d.fb(), 640, 480)), 50);
  EXPECT_GT(yellow(ScreenPicture(d.fb(), 1280, 960)), 200);
  EXPECT_EQ(yellow(ScreenPicture(d.fb(), 416, 312)), 0);
}

TEST(PictureTexts, KittyPictureGoesBelowTheTextOnlyWhenShrunk) {
  Device d;
  const std::string shrunk = KittyScreenBytes(d.fb(), {641, 426, 25, 0, 0, 80});
  const std::string whole = KittyScreenBytes(d.fb(), {1361, 1021, 60, 0, 0, 170});
  EXPECT_NE(shrunk.find(",z=-1,"), std::string::npos);
  EXPECT_EQ(whole.find(",z="), std::string::npos);
}

TEST(PictureTexts, KittyPictureIsBlackUnderTheTextsCells) {
  Framebuffer fb;
  // A line through text row 6 (pixels 102..118): pixel 125 of 480 is 110.7 of 425.
  for (int x = 0; x < Framebuffer::Width; ++x) fb.SetPixel(x, 125, 14);
  // 640 x 425 in 80 x 25 cells of 8 x 17: the picture is 566 x 425.
  const TerminalPixels kitty{640, 425, 25, 0, 0, 80};
  const std::vector<TextCell> cells = {{6, 2, {U'7', 11}}};
  IndexedImage expected = ScreenPicture(fb, 566, 425);
  for (int y = 6 * 17; y < 7 * 17; ++y)
    for (int x = 2 * 8; x < 3 * 8; ++x) expected.pixels[static_cast<size_t>(y * 566 + x)] = 0;
  EXPECT_EQ(KittyScreenBytes(fb, kitty, cells), "\x1b[H" + KittyFrame(expected.View(), 1, -1));
  EXPECT_NE(KittyScreenBytes(fb, kitty, cells), KittyScreenBytes(fb, kitty));
}

TEST(PictureTexts, CellBytesPlaceEachRunAndColourIt) {
  // Yellow (14) is ANSI bright yellow, 93; light blue (9) is bright blue, 94.
  const std::vector<TextCell> cells = {{2, 3, {U'A', 14}}, {2, 4, {U'=', 14}}, {3, 0, {U'\u2591', 9}}};
  EXPECT_EQ(TextCellBytes(cells, true), "\x1b[3;4H\x1b[0;93;40mA=\x1b[4;1H\x1b[0;94;40m\xe2\x96\x91\x1b[0m");
  EXPECT_EQ(TextCellBytes(cells, false), "\x1b[3;4H\x1b[0;93;40mA=\x1b[4;1H\x1b[0;94;40m?\x1b[0m");
  EXPECT_EQ(BlankCellBytes(cells), "\x1b[3;4H\x1b[0;30;40m  \x1b[4;1H \x1b[0m");
  EXPECT_EQ(TextCellBytes({}, true), "");
}

TEST(Probe, AsksForTheLargestSixelPictureNotTheCurrentOne) {
  EXPECT_NE(kGraphicsProbe.find("\x1b[?2;4;0S"), std::string_view::npos);
  EXPECT_EQ(kGraphicsProbe.find("\x1b[?2;1;0S"), std::string_view::npos);
}

TEST(Probe, CharacterFormsOutsideUtf8FallBackToAscii) {
  struct Case {
    GraphicsProtocol chosen;
    bool utf8;
    GraphicsProtocol shown;
    bool told;
  };
  const Case cases[] = {
      {GraphicsProtocol::Braille, false, GraphicsProtocol::Ascii, true},
      {GraphicsProtocol::HalfBlocks, false, GraphicsProtocol::Ascii, true},
      {GraphicsProtocol::Braille, true, GraphicsProtocol::Braille, false},
      {GraphicsProtocol::HalfBlocks, true, GraphicsProtocol::HalfBlocks, false},
      {GraphicsProtocol::Sixel, false, GraphicsProtocol::Sixel, false},
      {GraphicsProtocol::Ascii, false, GraphicsProtocol::Ascii, false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ShowableProtocol(c.chosen, c.utf8, &why), c.shown);
    EXPECT_EQ(!why.empty(), c.told);
    if (c.told) {
      EXPECT_NE(why.find("UTF-8"), std::string::npos);
    }
  }
}

}  // namespace
