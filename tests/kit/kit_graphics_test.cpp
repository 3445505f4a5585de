// The entry fields while the graph viewer has the screen in graphics mode.
#include <gtest/gtest.h>

#include "harness.h"
#include "kit/kit.h"

namespace {

struct ViewerScreen {
  ViewerScreen() {
    WriteFile("EGAVGA.BGI", "VELDMARK graphics driver\r\nMODE 640 480 16\r\n");
    std::string error;
    EXPECT_TRUE(g.Open(error)) << error;
    s.p.Kit.GraphicsActive = true;
    // A white field where the echo goes, then the viewer's drawing state.
    g.SetFillStyle(FillStyle::Solid, White);
    g.Bar(150, 10, 260, 50);
    g.SetFillStyle(FillStyle::Empty, 0);
    g.SetColor(LightCyan);
  }
  // Lit pixels of colour in the rectangle, both corners included.
  int Count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += g.Screen().Pixel(x, y) == colour;
    return n;
  }

  Session s;
  Graphics& g = s.p.gfx;
};

TEST(IntegerEntryInGraphics, EchoesInTenPixelCellsAndBlanksTheNextOne) {
  ViewerScreen v;
  v.s.con.GotoXY(15, 2);
  v.s.Keys("12{Bksp}3{Enter}");
  int16_t value = 25;
  EditInteger(v.s.p, value);
  EXPECT_EQ(value, 13);
  // Cursor column 15: the first key is drawn at column 16, pixel 160, row 2 at pixel 20.
  const auto& texts = v.g.Screen().Texts();
  ASSERT_EQ(texts.size(), 3u);
  const std::vector<std::tuple<int, int, std::string>> expected = {
      {160, 20, "1"}, {170, 20, "2"}, {170, 20, "3"}};
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(std::make_tuple(texts[i].x, texts[i].y, texts[i].text), expected[i]) << i;
  EXPECT_GT(v.Count(160, 20, 169, 29, LightCyan), 0);
  EXPECT_GT(v.Count(170, 20, 179, 29, LightCyan), 0);
  // After "3" at column 17 the bar (180, 20)-(190, 40) is blanked; the white beyond stays.
  EXPECT_EQ(v.Count(180, 20, 190, 40, White), 0);
  EXPECT_EQ(v.Count(191, 20, 191, 40, White), 21);
  EXPECT_EQ(v.Count(180, 41, 190, 41, White), 11);
  EXPECT_EQ(v.s.Row(2), std::string(80, ' '));  // nothing on the text screen
}

TEST(IntegerEntryInGraphics, BackspaceBlanksTheCellItTakesBack) {
  ViewerScreen v;
  v.s.con.GotoXY(15, 2);
  v.s.Keys("12{Bksp}{Enter}");
  int16_t value = 25;
  EditInteger(v.s.p, value);
  EXPECT_EQ(value, 1);
  EXPECT_GT(v.Count(160, 20, 169, 29, LightCyan), 0);
  EXPECT_EQ(v.Count(170, 20, 180, 40, LightCyan) + v.Count(170, 20, 180, 40, White), 0);
}

TEST(RealEntryInGraphics, StillEchoesOnTheTextScreen) {
  ViewerScreen v;
  v.s.con.GotoXY(5, 3);
  v.s.Keys("1.5{Enter}");
  double value = 0;
  EditReal(v.s.p, value);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(v.s.Text(5, 3, 3), "1.5");
  EXPECT_TRUE(v.g.Screen().Texts().empty());
}

}  // namespace
