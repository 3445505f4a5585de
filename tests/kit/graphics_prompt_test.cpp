// The question line of the graph view: bar, text and the echo's starting cell.
#include <gtest/gtest.h>

#include "harness.h"
#include "kit/graphics_prompt.h"

namespace {

struct GraphScreen {
  GraphScreen() {
    WriteFile("EGAVGA.BGI", "VELDMARK graphics driver\r\nMODE 640 480 16\r\n");
    std::string error;
    EXPECT_TRUE(g.Open(error)) << error;
    // White under and around where the bar goes, then the viewer's empty fill.
    g.SetFillStyle(FillStyle::Solid, White);
    g.Bar(0, 0, 300, 100);
    g.SetFillStyle(FillStyle::Empty, Black);
    g.SetColor(LightCyan);
  }
  int Count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += g.Screen().Pixel(x, y) == colour;
    return n;
  }
  Session s;
  Graphics& g = s.p.gfx;
};

TEST(GraphicsPrompt, BlanksTheBarBothCornersIncludedAndWritesAtItsTopLeft) {
  GraphScreen v;
  ShowGraphicsLine(v.s.p, {10, 20, 110, 45}, "Total = 3");
  const auto& texts = v.g.Screen().Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(std::make_tuple(texts[0].x, texts[0].y, texts[0].text), std::make_tuple(10, 20, std::string("Total = 3")));
  EXPECT_EQ(v.Count(10, 20, 110, 45, White), 0);
  // The white just outside each edge stays: 101 columns, 26 rows.
  EXPECT_EQ(v.Count(10, 19, 110, 19, White), 101);
  EXPECT_EQ(v.Count(10, 46, 110, 46, White), 101);
  EXPECT_EQ(v.Count(9, 20, 9, 45, White), 26);
  EXPECT_EQ(v.Count(111, 20, 111, 45, White), 26);
}

TEST(GraphicsPrompt, AQuestionPutsTheCursorWhereTheEchoBegins) {
  GraphScreen v;
  v.s.con.GotoXY(1, 1);
  AskOnGraphics(v.s.p, {0, 60, 250, 85}, "Fixed parameters ? :", 23, 6);
  EXPECT_EQ(v.s.con.WhereX(), 23);
  EXPECT_EQ(v.s.con.WhereY(), 6);
  ASSERT_EQ(v.g.Screen().Texts().size(), 1u);
  EXPECT_EQ(v.g.Screen().Texts()[0].text, "Fixed parameters ? :");
}

}  // namespace
