/*
 * Checks the encoders that turn a picture of palette indices into something a terminal can show,
 * and the probe that chooses between them. Sixel and PNG output is decoded again with libsixel and
 * libpng and compared with the source pixels, so the exact compressed bytes do not matter. Half
 * blocks and scaling are compared with small pictures worked out by hand. The probe tests pass
 * terminal replies in as strings and check what was understood, what was left over as typed keys
 * and which protocol follows.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sixel.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/graphics_probe.h"
#include "platform/half_blocks.h"
#include "platform/image_scale.h"
#include "platform/kitty_encoder.h"
#include "platform/sixel_encoder.h"

namespace {

// A small picture with every colour, 7 wide and 13 high: sixel bands are 6 rows, so the
// last band is a partial one.
IndexedImage TestPattern() {
  IndexedImage image;
  image.width = 7;
  image.height = 13;
  // Pixels are stored row by row, and the steps of 5 and 3 make neighbours differ: (0, 0) is 0,
  // (1, 0) is 5 and (0, 1) is 3. Swapped axes or a shifted row would therefore show.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(static_cast<uint8_t>((x * 5 + y * 3) % 16));
  return image;
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // 0xRRGGBB
};

// Decodes through libsixel, which allocates the pixel and palette buffers itself. They are copied
// into vectors and then released here, so the result owns its data.
Decoded DecodeSixel(const std::string& sixel) {
  Decoded d;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  // The decoder takes a pointer to non-const bytes, so it gets a copy.
  std::string bytes = sixel;
  const SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                       &pixels, &d.width, &d.height, &palette, &colours, nullptr);
  EXPECT_FALSE(SIXEL_FAILED(status));
  // EXPECT does not end the function, and ASSERT cannot be used in one that returns a value.
  // Without this return the copy below would read from buffers that may not exist.
  if (SIXEL_FAILED(status)) return d;
  d.pixels.assign(pixels, pixels + static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
  for (int i = 0; i < colours; ++i)
    d.palette.push_back(static_cast<uint32_t>(palette[i * 3]) << 16 |
                        static_cast<uint32_t>(palette[i * 3 + 1]) << 8 | palette[i * 3 + 2]);
  std::free(pixels);
  std::free(palette);
  return d;
}

// Sixel colours are percentages, so a channel may come back a step off.
bool CloseColour(uint32_t a, uint32_t b) {
  // One percent is 2.55 steps of a channel, so rounding to a whole percentage moves it by less
  // than 2. For example, 85 is 33.3 percent; sent as 33 it comes back as 84.
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 2)
      return false;
  return true;
}

TEST(Sixel, AKnownImageDecodesBackToTheSamePixels) {
  const IndexedImage image = TestPattern();
  SixelEncoder encoder;
  const std::string sixel = encoder.Encode(image.View());
  ASSERT_GE(sixel.size(), 4u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  const Decoded d = DecodeSixel(sixel);
  ASSERT_EQ(d.width, 7);
  ASSERT_EQ(d.height, 13);
  for (size_t i = 0; i < d.pixels.size(); ++i) {
    // The decoder may number its colours differently from the source, so the colours are compared,
    // not the indices. The assertion keeps the palette lookup in range.
    ASSERT_LT(d.pixels[i], d.palette.size());
    EXPECT_TRUE(CloseColour(d.palette[d.pixels[i]], kVgaPalette[image.pixels[i]])) << i;
  }
  EXPECT_EQ(encoder.Encode(image.View()), sixel);  // the encoder is reusable
}

TEST(Sixel, ScreenFitsTheGivenSizeAndKeepsThinLines) {
  Framebuffer fb;
  for (int x = 0; x < Framebuffer::Width; ++x) fb.SetPixel(x, 101, 14);
  SixelEncoder encoder;
  // The width would allow a scale of 0.625 but the height just 0.5, and the smaller one wins.
  // Source rows 100 and 101 then merge into row 50, where the lit row 101 has to prevail over the
  // black row 100.
  const Decoded d = DecodeSixel(encoder.EncodeScreen(fb, 400, 240));
  ASSERT_EQ(d.width, 320);  // 640 x 480 scaled by one half to fit 240 rows
  ASSERT_EQ(d.height, 240);
  for (int y = 0; y < d.height; ++y) {
    const uint32_t colour = d.palette[d.pixels[static_cast<size_t>(y) * 320 + 17]];
    EXPECT_TRUE(CloseColour(colour, y == 50 ? kVgaPalette[14] : kVgaPalette[0])) << y;
  }
  EXPECT_EQ(DecodeSixel(encoder.EncodeScreen(fb, 0, 0)).width, 640);  // no limit: full size
}

TEST(HalfBlocks, TwoByFourPatternGivesFourCells) {
  // Rows of pixels: 1 2 / 3 4 / 5 0 / 0 15.
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 0, 0, 15};
  // Each cell joins two pixels of a column: the first has 1 above 3, giving 0x31, and the last has
  // 0 above 15, giving 0xF0.
  const std::vector<Cell> cells = HalfBlockCells({pixels, 2, 4}, 2, 2);
  ASSERT_EQ(cells.size(), 4u);
  const std::vector<uint8_t> attrs = {0x31, 0x42, 0x05, 0xF0};  // bottom << 4 | top
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].ch, kUpperHalfBlock) << i;
    EXPECT_EQ(cells[i].attr, attrs[i]) << i;
  }
  EXPECT_EQ(GlyphCodePoint(kUpperHalfBlock), U'\u2580');
}

TEST(HalfBlocks, ScreenScaledToTheTerminalKeepsLinesAndDots) {
  Framebuffer fb;
  for (int x = 0; x < Framebuffer::Width; ++x) fb.SetPixel(x, 240, 14);
  fb.SetPixel(3, 5, 11);  // one dot in the first cell's top half (pixel rows 0..8)
  const std::vector<Cell> cells = HalfBlockCells(fb.View(), 80, 25);
  ASSERT_EQ(cells.size(), 80u * 25u);
  // The dot is one lit pixel among the 72 of its block, 8 columns by 9 rows, and still has to
  // colour the whole top half. The top colour sits in the low four bits.
  EXPECT_EQ(cells[0].attr, 0x0B);
  // Pixel row 240 is the first of half-row 25 (480 / 50 rows each): the bottom of cell row 12.
  for (int col = 0; col < 80; ++col) EXPECT_EQ(cells[static_cast<size_t>(12 * 80 + col)].attr, 0xE0) << col;
  int lit = 0;
  for (const Cell& c : cells) lit += c.attr != 0;
  // The line lights one cell in each of the 80 columns and the dot one more, so no other cell may
  // be lit.
  EXPECT_EQ(lit, 81);
}

TEST(Resample, ABlockTakesItsCommonestLitColourTiesToTheHigher) {
  // One 4 x 2 block each: mostly black with two of colour 3 and one of 9; two of 2 and two
  // of 6; all black.
  const std::vector<uint8_t> pixels = {0, 3, 0, 0, 2, 6, 0, 0,  //
                                       3, 9, 0, 0, 6, 2, 0, 0};
  const IndexedImage out = Resample({pixels, 8, 2}, 2, 1);
  // In the first block black has five of the eight pixels but is passed over, and 3 appears twice
  // against one 9. In the second, 2 and 6 appear twice each, so the higher one is taken.
  EXPECT_EQ(out.pixels, (std::vector<uint8_t>{3, 6}));
  const IndexedImage out2 = Resample({pixels, 8, 2}, 4, 1);
  // The blocks are now 2 x 2. The first holds 0, 3, 3 and 9 and gives 3; a block with nothing lit
  // stays 0.
  EXPECT_EQ(out2.pixels, (std::vector<uint8_t>{3, 0, 6, 0}));
  const IndexedImage big = Resample({pixels, 8, 2}, 16, 4);  // larger: pixels repeat
  // Each source pixel becomes 2 x 2, so source column 1, colour 3, fills columns 2 and 3.
  EXPECT_EQ(big.pixels[2], 3);
  EXPECT_EQ(big.pixels[3], 3);
}

TEST(Resample, FitSizeKeepsTheProportionsAndNeverEnlarges) {
  struct Case {
    int maxWidth, maxHeight;
    ImageSize size;
  };
  // The tighter limit sets the scale: for 1000 x 300 it is the height, and 300 * 640 / 480 = 400.
  // A limit of 0 means none. For 1 x 1 the height in proportion would be less than a pixel, yet
  // neither side may drop to 0.
  for (const Case& c : {Case{800, 600, {640, 480}}, Case{320, 480, {320, 240}}, Case{1000, 300, {400, 300}},
                        Case{0, 0, {640, 480}}, Case{0, 120, {160, 120}}, Case{1, 1, {1, 1}}})
    EXPECT_EQ(FitSize(640, 480, c.maxWidth, c.maxHeight), c.size) << c.maxWidth << "x" << c.maxHeight;
}

TEST(Kitty, Base64MatchesTheStandardVectors) {
  // The lengths cover each remainder of a division by 3, which decides whether two, one or no
  // padding signs follow.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                                                {"f", "Zg=="},
                                                                                {"fo", "Zm8="},
                                                                                {"foo", "Zm9v"},
                                                                                {"foob", "Zm9vYg=="},
                                                                                {"fooba", "Zm9vYmE="},
                                                                                {"foobar", "Zm9vYmFy"}})
    EXPECT_EQ(Base64(in), out) << in;
}

// Undoes Base64 independently of the code under test. Each digit adds 6 bits, and a byte is taken
// as soon as 8 are waiting. For Zg== the digits are 25 and 32, together 1632; shifted right by the
// 4 spare bits this is 102, the letter f. The input must hold nothing but Base64 digits and
// padding, since other characters are not detected.
std::string DecodeBase64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    // Bits already used are pushed out at the top; the arithmetic is unsigned, so this is well
    // defined, and the mask below drops the rest.
    bits = bits << 6 | static_cast<uint32_t>(digits.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 255);
    }
  }
  return out;
}

TEST(Kitty, FrameIsChunkedPngThatReadsBack) {
  // Noise compresses badly, so the frame needs several chunks.
  IndexedImage image;
  image.width = 200;
  image.height = 150;
  // A fixed seed gives the same noise on each run. The top four bits are used, giving 0 to 15,
  // because the low bits of such a generator repeat after short periods.
  uint32_t seed = 12345;
  for (int i = 0; i < image.width * image.height; ++i) {
    seed = seed * 1103515245u + 12345u;
    image.pixels.push_back(static_cast<uint8_t>(seed >> 28));
  }
  const std::string frame = KittyFrame(image.View());
  ASSERT_EQ(frame.rfind(KittyDelete(), 0), 0u);  // the previous frame goes first
  // Split into escape sequences: ESC _ G control [; payload] ESC \ .
  std::vector<std::pair<std::string, std::string>> commands;
  // Walks the frame from one escape sequence to the next. Anything between two sequences fails the
  // prefix check, so stray bytes cannot slip through.
  for (size_t at = KittyDelete().size(); at < frame.size();) {
    ASSERT_EQ(frame.compare(at, 3, "\x1b_G"), 0) << at;
    const size_t end = frame.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string body = frame.substr(at + 3, end - at - 3);
    const size_t semi = body.find(';');
    commands.emplace_back(body.substr(0, semi), semi == std::string::npos ? "" : body.substr(semi + 1));
    at = end + 2;
  }
  ASSERT_GE(commands.size(), 3u);
  // The first chunk carries all the settings. Later ones carry just the m key, which is 1 while
  // more follow and 0 on the last.
  EXPECT_EQ(commands[0].first, "a=T,f=100,t=d,i=1,q=2,C=1,m=1");
  std::string payload;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(commands[i].first, i + 1 < commands.size() ? "m=1" : "m=0");
    }
    EXPECT_LE(commands[i].second.size(), 4096u);
    // Four Base64 digits make three whole bytes, so chunks cut at multiples of 4 can be joined and
    // decoded as one text.
    EXPECT_EQ(commands[i].second.size() % 4, 0u);
    payload += commands[i].second;
  }
  const std::string png = DecodeBase64(payload);
  png_image read{};
  // libpng's simplified interface needs the version set before reading begins, or it refuses the
  // structure.
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.data(), png.size()));
  EXPECT_EQ(read.width, 200u);
  EXPECT_EQ(read.height, 150u);
  // Reading the header fills in the file's own format, so RGB has to be requested after it. The
  // buffer size on the next line depends on this format.
  read.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, rgb.data(), 0, nullptr));
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t c =
        static_cast<uint32_t>(rgb[i * 3]) << 16 | static_cast<uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    ASSERT_EQ(c, kVgaPalette[image.pixels[i]]) << i;
  }
}

TEST(Probe, RepliesTellWhatTheTerminalCanShow) {
  struct Case {
    std::string reply;
    bool da1, sixel, kitty;
    GraphicsProtocol chosen;
  };
  // In the reply that ends in c, the first number is the class of terminal and a later 4 means
  // sixel. Kitty counts when the answer is OK and carries the id 31. If both are offered, sixel is
  // chosen; with neither, Braille.
  const std::vector<Case> cases = {
      {"\x1b[?63;1;2;4;6;9;15;22c", true, true, false, GraphicsProtocol::Sixel},  // xterm -ti vt340
      {"\x1b[?1;2c", true, false, false, GraphicsProtocol::Braille},           // tmux
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false, true, GraphicsProtocol::Kitty},
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;22c", true, false, false, GraphicsProtocol::Braille},
      {"\x1b_Gi=7;OK\x1b\\\x1b[?62;c", true, false, false, GraphicsProtocol::Braille},  // not our query
      {"\x1b[?4;14c", true, false, false, GraphicsProtocol::Braille},  // 4 as the class, 14 is no 4
      {"\x1b_Gi=31;OK\x1b\\\x1b[?64;4c", true, true, true, GraphicsProtocol::Sixel},
      {"", false, false, false, GraphicsProtocol::Braille},
  };
  for (const Case& c : cases) {
    const ProbeReply r = ParseProbeReply(c.reply);
    EXPECT_EQ(r.da1, c.da1) << c.reply;
    EXPECT_EQ(r.sixel, c.sixel) << c.reply;
    EXPECT_EQ(r.kitty, c.kitty) << c.reply;
    EXPECT_EQ(ChooseProtocol(GraphicsOption::Auto, r), c.chosen) << c.reply;
    // Replies are used up even when they refuse or belong to another query; otherwise they would
    // reach the program as typed keys.
    EXPECT_TRUE(r.rest.empty()) << c.reply;
    // Braille needs UTF-8; elsewhere the plain characters stand in for it.
    const GraphicsProtocol plain = c.chosen == GraphicsProtocol::Braille ? GraphicsProtocol::Ascii : c.chosen;
    EXPECT_EQ(ChooseProtocol(GraphicsOption::Auto, r, false), plain) << c.reply;
  }
}

TEST(Probe, SizeAndKeysTypedMeanwhile) {
  // Keys and replies are mixed here as they might arrive. The reply ending in t gives the height
  // before the width, while the one ending in S gives the width first.
  const ProbeReply r = ParseProbeReply("a\x1b[4;400;640t\x1b[Ab\x1b[?2;0;1000;900S\x1b[?62;4c");
  EXPECT_EQ(r.pixelWidth, 640);
  EXPECT_EQ(r.pixelHeight, 400);
  EXPECT_EQ(r.sixelMaxWidth, 1000);
  EXPECT_EQ(r.sixelMaxHeight, 900);
  const ProbeReply refused = ParseProbeReply("\x1b[?2;3;0S\x1b[?62;4c");  // not known: no limit
  EXPECT_EQ(refused.sixelMaxWidth, 0);
  EXPECT_TRUE(refused.rest.empty());
  EXPECT_TRUE(r.sixel);
  EXPECT_EQ(r.rest, "a\x1b[Ab");  // an arrow key stays a key
}

TEST(Probe, ForcedChoiceWins) {
  ProbeReply sixel;
  sixel.sixel = true;
  sixel.da1 = true;
  EXPECT_EQ(ChooseProtocol(*ParseGraphicsOption("blocks"), sixel), GraphicsProtocol::HalfBlocks);
  // The given reply does not offer kitty, and the next line has no reply at all, yet the named
  // protocol is used both times.
  EXPECT_EQ(ChooseProtocol(*ParseGraphicsOption("kitty"), sixel), GraphicsProtocol::Kitty);
  EXPECT_EQ(ChooseProtocol(*ParseGraphicsOption("sixel"), ProbeReply{}), GraphicsProtocol::Sixel);
  EXPECT_EQ(ChooseProtocol(*ParseGraphicsOption("auto"), sixel), GraphicsProtocol::Sixel);
  // The missing UTF-8 turns an automatic Braille choice into plain characters, but not one asked
  // for by name.
  EXPECT_EQ(ChooseProtocol(*ParseGraphicsOption("braille"), sixel, false), GraphicsProtocol::Braille);
  EXPECT_EQ(ChooseProtocol(*ParseGraphicsOption("ascii"), sixel), GraphicsProtocol::Ascii);
  EXPECT_FALSE(NeedsProbe(GraphicsOption::Braille));
  // A forced kitty still needs the probe although the protocol is already settled; Braille does
  // not.
  EXPECT_TRUE(NeedsProbe(GraphicsOption::Kitty));
  // Option names are matched with their letter case.
  EXPECT_FALSE(ParseGraphicsOption("Sixel"));
}

}  // namespace
