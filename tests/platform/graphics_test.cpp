/*
 * Draws on a 640 x 480 screen held in memory and reads the result back as single pixels, the
 * number of lit pixels, the pen position and the recorded texts. The drawing tests go through a
 * Device, where a backend feeds a console and the console feeds the graphics object, and no Device
 * outlives its test. Drawing works without a driver file, so just the tests about opening write
 * one. Those also follow a frame from the console to the backend, to see whether text or graphics
 * is shown. The closing tests parse driver file contents on their own.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/console.h"
#include "platform/headless.h"

namespace {

// A backend that counts what the console asks it to show.
class CountingBackend : public HeadlessBackend {
 public:
  void Present(const TextScreen&) override { ++textFrames; }
  void PresentGraphics(const Framebuffer&) override { ++graphicsFrames; }
  void LeaveGraphics() override { ++leaves; }
  // These are running totals since construction, so a check on one step has to compare with a
  // value saved before it.
  int textFrames = 0, graphicsFrames = 0, leaves = 0;
};

// The order of the members matters: they are initialised as declared, so the backend exists before
// the console takes it and the console before the graphics object does.
struct Device {
  CountingBackend backend;
  Console con{backend};
  Graphics g{con};
  uint8_t At(int x, int y) const { return g.Screen().Pixel(x, y); }
  // Colour 0 counts as unlit, so painting with it lowers the count. Comparing the count with an
  // exact number catches stray pixels that checks of single points would miss.
  int Lit() const {
    int n = 0;
    for (uint8_t v : g.Screen().Pixels()) n += v != 0;
    return n;
  }
};

using Points = std::vector<std::pair<int, int>>;

TEST(Graphics, RelativeLinesDrawThePolylineAndMoveThePen) {
  Device d;
  d.g.SetColor(15);
  d.g.MoveTo(0, 450);
  const Points steps = {{50, -1}, {4, -15}, {1, 1}, {15, 6},  {90, -10}, {3, -2},   {200, 2},
                        {6, 4},   {1, -4},  {7, 3}, {70, 20}, {150, 5},  {90, -10}, {3, -2}};
  // Each step starts where the last one ended, so one wrong step shifts all later vertices. The
  // last two steps take x from 597 to 687 and 690, so the pen has to travel on past column 639
  // instead of stopping at the edge.
  for (const auto& [dx, dy] : steps) d.g.LineRel(dx, dy);
  EXPECT_EQ(d.g.GetX(), 690);  // 0 + the sum of the dx
  EXPECT_EQ(d.g.GetY(), 447);  // 450 + the sum of the dy
  // The vertices, added up by hand; the last two lie beyond the right edge.
  const Points vertices = {{0, 450},   {50, 449},  {54, 434},  {55, 435},  {70, 441},  {160, 431}, {163, 429},
                           {363, 431}, {369, 435}, {370, 431}, {377, 434}, {447, 454}, {597, 459}};
  for (const auto& [x, y] : vertices) EXPECT_EQ(d.At(x, y), 15) << x << "," << y;
  // Between the vertices, where the exact line passes through a pixel centre or close to it.
  const Points between = {{10, 450}, {40, 449}, {115, 436}, {263, 430}, {412, 444}, {639, 454}};
  // For example, x 115 is halfway from (70, 441) to (160, 431), which gives y 436. At x 639 the
  // line from (597, 459) to (687, 449) has fallen by 42 / 9, so y is 454.3 and pixel 454 is lit.
  for (const auto& [x, y] : between) EXPECT_EQ(d.At(x, y), 15) << x << "," << y;
  // The segment from (163, 429) to (363, 431) is at y 430 here, so the pixels above and below must
  // stay dark: the line is one pixel thick.
  EXPECT_EQ(d.At(263, 429), 0);
  EXPECT_EQ(d.At(263, 431), 0);
}

TEST(Graphics, LinesIncludeBothEndsAndLeaveThePen) {
  Device d;
  d.g.MoveTo(5, 6);
  d.g.SetColor(9);
  d.g.Line(100, 100, 100, 100);  // a single dot
  d.g.Line(10, 20, 13, 20);
  EXPECT_EQ(d.At(100, 100), 9);
  for (int x = 10; x <= 13; ++x) EXPECT_EQ(d.At(x, 20), 9);
  EXPECT_EQ(d.At(9, 20), 0);
  EXPECT_EQ(d.At(14, 20), 0);
  // The dot gives 1 and columns 10 to 13 give 4, so nothing else was lit.
  EXPECT_EQ(d.Lit(), 5);
  EXPECT_EQ(d.g.GetX(), 5);
  EXPECT_EQ(d.g.GetY(), 6);
  // LineTo starts from the pen, still at (5, 6) because Line did not move it, and takes the pen
  // along to its end.
  d.g.LineTo(5, 9);
  EXPECT_EQ(d.At(5, 9), 9);
  EXPECT_EQ(d.g.GetY(), 9);
}

TEST(Graphics, RectangleIsTheOutlineWithItsCorners) {
  Device d;
  d.g.SetColor(15);
  // The lower edge is given first, so the corners need not come top first.
  d.g.Rectangle(220, 430, 235, 425);
  for (const auto& [x, y] :
       Points{{220, 430}, {235, 430}, {220, 425}, {235, 425}, {227, 425}, {227, 430}, {220, 427}, {235, 427}})
    EXPECT_EQ(d.At(x, y), 15) << x << "," << y;
  for (const auto& [x, y] : Points{{227, 427}, {219, 430}, {236, 425}, {227, 424}, {227, 431}})
    EXPECT_EQ(d.At(x, y), 0) << x << "," << y;
  // The top and bottom rows have 16 pixels each, x 220 to 235. The sides add just the 4 rows 426
  // to 429, because the corners are already counted.
  EXPECT_EQ(d.Lit(), 2 * 16 + 2 * 4);  // 16 wide, 6 high
}

TEST(Graphics, CirclesAndEllipsesReachTheirExtremePoints) {
  // The circle rows repeat the radius in yr, so the checks below serve both shapes.
  struct Case {
    int x, y, xr, yr;
    bool circle;
  };
  for (const Case& c :
       {Case{250, 423, 2, 2, true}, Case{270, 422, 3, 3, true}, Case{320, 240, 100, 100, true},
        Case{30, 440, 3, 4, false}, Case{320, 240, 150, 60, false}}) {
    // A new device for each case keeps the previous curve out of the scan of the whole screen.
    Device d;
    d.g.SetColor(14);
    if (c.circle)
      d.g.Circle(c.x, c.y, c.xr);
    else
      d.g.Ellipse(c.x, c.y, 0, 360, c.xr, c.yr);
    for (const auto& [x, y] :
         Points{{c.x + c.xr, c.y}, {c.x - c.xr, c.y}, {c.x, c.y - c.yr}, {c.x, c.y + c.yr}})
      EXPECT_EQ(d.At(x, y), 14) << c.x << "," << c.y << ": " << x << "," << y;
    for (const auto& [x, y] :
         Points{{c.x, c.y}, {c.x + c.xr + 1, c.y}, {c.x, c.y + c.yr + 1}, {c.x, c.y - c.yr - 1}})
      EXPECT_EQ(d.At(x, y), 0) << c.x << "," << c.y << ": " << x << "," << y;
    // Every pixel lies on the curve: its normalised radius is 1 within a pixel's reach.
    for (int y = 0; y < Framebuffer::Height; ++y) {
      for (int x = 0; x < Framebuffer::Width; ++x) {
        if (d.At(x, y) == 0) continue;
        const double u = (x - c.x) / static_cast<double>(c.xr), v = (y - c.y) / static_cast<double>(c.yr);
        // One pixel is 1 / radius in normalised units, and the smaller radius makes the larger
        // step: 1 / 60 for the 150 x 60 ellipse, 1 / 2 for the circle of radius 2.
        const double slack = 1.0 / std::min(c.xr, c.yr);
        EXPECT_NEAR(std::hypot(u, v), 1.0, slack) << x << "," << y;
      }
    }
  }
}

TEST(Graphics, EllipseArcRunsCounterClockwiseFromTheRight) {
  Device d;
  // Angles are in degrees and y grows downwards, so 90 degrees is the top point (100, 90). No
  // colour was set, so 15 is what a new device draws with.
  d.g.Ellipse(100, 100, 0, 90, 20, 10);  // the upper right quarter
  EXPECT_EQ(d.At(120, 100), 15);
  EXPECT_EQ(d.At(100, 90), 15);
  EXPECT_EQ(d.At(80, 100), 0);
  EXPECT_EQ(d.At(100, 110), 0);
  for (int y = 0; y < Framebuffer::Height; ++y)
    for (int x = 0; x < Framebuffer::Width; ++x)
      EXPECT_TRUE(d.At(x, y) == 0 || (x >= 100 && y <= 100)) << x << "," << y;
}

TEST(Graphics, BarFillsInTheFillStyleAndClipsAtTheEdge) {
  Device d;
  d.g.SetFillStyle(FillStyle::Solid, 15);
  d.g.Bar(0, 0, 639, 479);
  EXPECT_EQ(d.Lit(), 640 * 480);
  // The empty fill paints the background whatever colour it is given.
  d.g.SetFillStyle(FillStyle::Empty, 5);
  d.g.Bar(10, 400, 641, 470);  // reaches beyond the right edge
  for (const auto& [x, y] : Points{{10, 400}, {639, 400}, {10, 470}, {639, 470}, {300, 430}})
    EXPECT_EQ(d.At(x, y), 0) << x << "," << y;
  for (const auto& [x, y] : Points{{9, 400}, {10, 399}, {10, 471}, {639, 471}, {639, 399}})
    EXPECT_EQ(d.At(x, y), 15) << x << "," << y;
  // The clipped bar covers columns 10 to 639 and rows 400 to 470, both ends included: 630 x 71 =
  // 44730 pixels back to 0.
  EXPECT_EQ(d.Lit(), 640 * 480 - 630 * 71);
  d.g.SetFillStyle(FillStyle::Solid, 4);
  d.g.Bar(20, 410, 12, 405);  // corners in any order
  EXPECT_EQ(d.At(12, 405), 4);
  EXPECT_EQ(d.At(20, 410), 4);
  EXPECT_EQ(d.At(21, 410), 0);
}

TEST(Graphics, ImagePutCombinesByOrAndClips) {
  Device d;
  d.g.SetFillStyle(FillStyle::Solid, 2);
  d.g.Bar(10, 10, 11, 11);  // a 2 x 2 block of colour 2 at the corner of a 3 x 3 capture
  // Both corners belong to the capture, so a side is 12 - 10 + 1 = 3 pixels, and its last row and
  // column hold background.
  const Image image = d.g.GetImage(10, 10, 12, 12);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 3);
  EXPECT_EQ(image.At(0, 0), 2);
  EXPECT_EQ(image.At(2, 2), 0);

  d.g.SetFillStyle(FillStyle::Solid, 1);
  d.g.Bar(100, 100, 102, 102);
  d.g.PutImageOr(100, 100, image);
  EXPECT_EQ(d.At(100, 100), 3);  // 1 | 2
  EXPECT_EQ(d.At(101, 101), 3);
  EXPECT_EQ(d.At(102, 102), 1);  // an image pixel of 0 keeps the screen
  EXPECT_EQ(d.At(103, 100), 0);
  d.g.PutImageOr(638, 478, image);  // only its top left 2 x 2 lands on the screen
  EXPECT_EQ(d.At(638, 478), 2);
  EXPECT_EQ(d.At(639, 479), 2);

  Image released = image;
  released.Release();
  EXPECT_TRUE(released.Empty());
  // The area at (300, 300) is still dark, so even one pixel put there from the released copy would
  // raise the count.
  const int before = d.Lit();
  d.g.PutImageOr(300, 300, released);
  EXPECT_EQ(d.Lit(), before);
}

TEST(Graphics, CaptureBeyondTheScreenReadsAsBackground) {
  Device d;
  d.g.SetFillStyle(FillStyle::Solid, 7);
  d.g.Bar(0, 0, 639, 479);
  const Image image = d.g.GetImage(10, 400, 640, 470);  // the saver's rectangle: one column too far
  EXPECT_EQ(image.Width(), 631);
  EXPECT_EQ(image.Height(), 71);
  // Image column 629 is screen column 639, the last one; column 630 would be 640, which does not
  // exist and reads as 0.
  EXPECT_EQ(image.At(629, 70), 7);
  EXPECT_EQ(image.At(630, 0), 0);
  // Each side is 32000 + 32000 + 1 = 64001 pixels. That is over four billion pixels in all, more
  // than a 32-bit signed index can number.
  const Image huge = d.g.GetImage(-32000, -32000, 32000, 32000);
  EXPECT_EQ(huge.Width(), 64001);
  EXPECT_EQ(huge.At(32000, 32000), 7);  // screen pixel (0, 0)
  EXPECT_EQ(huge.At(0, 0), 0);
}

TEST(Graphics, FarOutsideCoordinatesAreClippedQuickly) {
  Device d;
  d.g.Line(-32000, -32000, 32000, 32000);  // the diagonal through the screen's corner
  // The diagonal enters at (0, 0) and leaves through the last row at (479, 479), one pixel per
  // row.
  EXPECT_EQ(d.Lit(), 480);
  for (int i = 0; i < 480; ++i) EXPECT_EQ(d.At(i, i), 15) << i;
  d.g.ClearDevice();
  d.g.Line(INT_MIN, 5, INT_MAX, 5);  // clamped to the device's 16-bit range
  EXPECT_EQ(d.Lit(), 640);
  d.g.ClearDevice();
  // These shapes all miss the screen and share one count at the end, so a stray pixel from any of
  // them shows. The circle of radius 32767 surrounds the screen, and the relative line carries the
  // pen beyond the 16-bit range.
  d.g.Line(-32000, 32000, 32000, 32000);
  d.g.Line(700, -5, 32000, 900);
  d.g.Circle(-32000, -32000, 32000);
  d.g.Circle(320, 240, 32767);
  d.g.Ellipse(32000, 32000, 0, 360, 32000, 32000);
  d.g.SetFillStyle(FillStyle::Solid, 3);
  d.g.Bar(-32000, -32000, -1, -1);
  d.g.OutTextXY(32000, 32000, "far");
  d.g.MoveTo(32000, 32000);
  d.g.LineRel(32000, 32000);
  EXPECT_EQ(d.Lit(), 0);
  d.g.Circle(0, 0, 32000);  // the arc passes far outside; nothing of it is on the screen
  EXPECT_EQ(d.Lit(), 0);
  d.g.Circle(0, 0, 600);
  EXPECT_EQ(d.At(600, 0), 15);
  // The fill is still colour 3 from above. Clipping leaves rows 470 to 479 across the full width.
  d.g.Bar(-32000, 470, 32000, 32000);
  EXPECT_EQ(d.At(0, 479), 3);
  EXPECT_EQ(d.At(639, 470), 3);
}

TEST(Graphics, ClearDeviceBlanksForgetsTextsAndHomesThePen) {
  Device d;
  d.g.SetColor(11);
  d.g.OutTextXY(256, 0, "NONAME.VLM");
  d.g.MoveTo(50, 60);
  // Text is drawn as pixels and also recorded with its place, and clearing has to drop both. The
  // assertion stops the test before an empty list is indexed.
  ASSERT_EQ(d.g.Screen().Texts().size(), 1u);
  EXPECT_EQ(d.g.Screen().Texts()[0].x, 256);
  EXPECT_EQ(d.g.Screen().Texts()[0].text, "NONAME.VLM");
  EXPECT_GT(d.Lit(), 0);
  EXPECT_EQ(d.g.GetX(), 50);  // text leaves the pen alone
  d.g.ClearDevice();
  EXPECT_EQ(d.Lit(), 0);
  EXPECT_TRUE(d.g.Screen().Texts().empty());
  EXPECT_EQ(d.g.GetX(), 0);
  EXPECT_EQ(d.g.GetY(), 0);
}

TEST(Graphics, OpenNeedsTheDriverFileAndSwitchesWhatTheConsoleShows) {
  ScratchDir dir;
  Device d;
  std::string error;
  EXPECT_FALSE(d.g.Open(error));
  EXPECT_NE(error.find("EGAVGA.BGI"), std::string::npos) << error;
  EXPECT_FALSE(d.g.IsOpen());
  d.con.Show();
  EXPECT_EQ(d.backend.graphicsFrames, 0);

  WriteFile("egavga.bgi", "VELDMARK graphics driver\r\nMODE 640 480 16\r\n");  // any letter case
  // Colour 3 and the line are set before opening on purpose: the dark screen and the white dot
  // below then show that Open resets both.
  d.g.SetColor(3);
  d.g.Line(0, 0, 9, 0);
  ASSERT_TRUE(d.g.Open(error));
  EXPECT_TRUE(d.g.DriverRecognised());
  EXPECT_EQ(d.g.Mode(), (GraphicsMode{640, 480, 16}));
  EXPECT_EQ(d.Lit(), 0);  // it starts cleared, drawing in white with a solid white fill
  d.g.Line(0, 0, 0, 0);
  EXPECT_EQ(d.At(0, 0), 15);
  d.g.Bar(1, 1, 1, 1);
  EXPECT_EQ(d.At(1, 1), 15);
  // The earlier Show may already have counted text frames, so the checks compare with this value.
  const int textBefore = d.backend.textFrames;
  d.con.Show();
  EXPECT_EQ(d.backend.graphicsFrames, 1);
  EXPECT_EQ(d.backend.textFrames, textBefore);

  d.g.Close();
  EXPECT_EQ(d.backend.leaves, 1);
  d.con.Show();
  EXPECT_EQ(d.backend.textFrames, textBefore + 1);
  EXPECT_EQ(d.backend.graphicsFrames, 1);
}

// A missing file makes Open fail, as the test above shows, but unknown content does not: the mode
// is still 640 x 480 in 16 colours, and DriverRecognised tells the two apart.
TEST(Graphics, AnOddDriverFileStillStartsTheOneMode) {
  ScratchDir dir;
  WriteFile("EGAVGA.BGI", std::string("\x00\x01 not ours", 10));
  Device d;
  std::string error;
  ASSERT_TRUE(d.g.Open(error));
  EXPECT_FALSE(d.g.DriverRecognised());
  EXPECT_EQ(d.g.Mode(), (GraphicsMode{640, 480, 16}));
}

TEST(DriverFile, FormatIsTheSignatureThenTheMode) {
  struct Case {
    std::string content;
    std::optional<GraphicsMode> mode;
  };
  // Either line ending will do and the last one may be absent. An extra word, a word in place of a
  // number or a missing line gives no mode at all.
  const std::vector<Case> cases = {
      {"VELDMARK graphics driver\r\nMODE 640 480 16\r\n", GraphicsMode{640, 480, 16}},
      {"VELDMARK graphics driver\nMODE 640 350 16", GraphicsMode{640, 350, 16}},
      {"VELDMARK graphics driver\r\nMODE 640 480 16 extra\r\n", std::nullopt},
      {"VELDMARK graphics driver\r\nMODE 640 x 16\r\n", std::nullopt},
      {"VELDMARK graphics driver\r\n", std::nullopt},
      {"MODE 640 480 16\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDriverFile(c.content), c.mode) << c.content;
}

TEST(DriverFile, TheDemoWorkspaceHoldsOurDriver) {
  EXPECT_EQ(ParseDriverFile(ReadFile(std::string(VELDMARK_DEMO) + "/EGAVGA.BGI")), kVgaMode);
}

}  // namespace
