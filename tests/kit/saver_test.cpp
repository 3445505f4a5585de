#include "kit/saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/key_script.h"
#include "kit/kit.h"

namespace {

const char* const kDriver = "VELDMARK graphics driver\r\nMODE 640 480 16\r\n";

// The landscape is captured from (10, 400) and put back at (1, 420): a point (x, y) of it
// shows at (x - 9, y + 20). These are polyline vertices (50, 449) and (163, 429), the
// rectangle's corner (220, 430) and the right end of the small circle at (250, 423).
const std::vector<std::pair<int, int>> kLitLandscape = {{41, 469}, {154, 449}, {211, 450}, {243, 443}};

bool ShowsLandscape(const Framebuffer& fb) {
  return std::all_of(kLitLandscape.begin(), kLitLandscape.end(),
                     [&](auto xy) { return fb.Pixel(xy.first, xy.second) == White; });
}

bool LitAbove(const Framebuffer& fb, int row) {
  for (int y = 0; y < row; ++y)
    for (int x = 0; x < Framebuffer::Width; ++x)
      if (fb.Pixel(x, y) != 0) return true;
  return false;
}

// Keeps what the saver showed: the frames with the lit landscape (a bolt has struck), the
// pauses, and how it waited for the keyboard.
class SaverBackend : public HeadlessBackend {
 public:
  void Present(const TextScreen&) override { ++textFrames; }
  void PresentGraphics(const Framebuffer& fb) override {
    ++graphicsFrames;
    if (!ShowsLandscape(fb) || fb.Version() == lastFlash_) return;
    lastFlash_ = fb.Version();
    flashTimes.push_back(MonotonicMicros());
    if (!firstFlash) firstFlash = fb;
  }
  void LeaveGraphics() override { ++leaves; }
  void Sleep(int ms) override {
    sleeps.push_back(ms);
    HeadlessBackend::Sleep(ms);
  }
  bool KeyWaiting() override {
    ++polls;
    return HeadlessBackend::KeyWaiting();
  }
  bool WaitForKey(int timeoutMs) override {
    shortestWait = std::min(shortestWait, timeoutMs);
    return HeadlessBackend::WaitForKey(timeoutMs);
  }

  int textFrames = 0, graphicsFrames = 0, leaves = 0, polls = 0, shortestWait = 1 << 30;
  std::vector<int64_t> flashTimes;
  std::optional<Framebuffer> firstFlash;
  std::vector<int> sleeps;

 private:
  uint64_t lastFlash_ = ~uint64_t{0};
};

struct SaverRun {
  explicit SaverRun(bool withDriver) {
    if (withDriver) WriteFile("EGAVGA.BGI", kDriver);
    p.Settings.DelayUnit = 60;
    p.Rng.FixBaseSeed(1);
  }
  void Keys(std::string_view script) {
    std::string error;
    backend.Append(*ParseKeyScript(script, error));
  }

  ScratchDir dir;  // first: the driver file goes into it
  SaverBackend backend;
  Console con{backend};
  Program p{con};
};

TEST(ScreenSaver, FromTextModeBoltsStrikeTheLandscapeThenTheTextScreenComesBackBlank) {
  SaverRun r(true);
  Console& c = r.con;
  c.Write("menu");
  c.Window(10, 5, 40, 10);  // a caller's popup
  c.TextBackground(LightGrey);
  c.GotoXY(3, 2);
  r.Keys("{Wait 60}x");
  RunScreenSaver(r.p);

  EXPECT_EQ(r.p.Kit.LastKey, 'x');
  EXPECT_FALSE(r.p.gfx.IsOpen());
  EXPECT_FALSE(c.ShowingGraphics());
  EXPECT_EQ(r.backend.leaves, 1);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) {
      ASSERT_EQ(c.At(col, row).ch, ' ') << col << "," << row;
      ASSERT_EQ(c.At(col, row).attr >> 4, Black) << col << "," << row;
    }
  EXPECT_EQ(c.WindowLeft(), 10);  // the caller's window, colours and cursor stay
  EXPECT_EQ(c.WindowBottom(), 10);
  EXPECT_EQ(c.BackgroundColour(), LightGrey);
  EXPECT_EQ(c.WhereX(), 3);
  EXPECT_EQ(c.WhereY(), 2);

  // A bolt every few seconds: over a minute, a handful, none of them a minute apart.
  const auto& flashes = r.backend.flashTimes;
  EXPECT_GE(flashes.size(), 4u);
  EXPECT_LE(flashes.size(), 40u);
  for (size_t i = 1; i < flashes.size(); ++i) EXPECT_LT(flashes[i] - flashes[i - 1], 30 * 1000000) << i;
  ASSERT_TRUE(r.backend.firstFlash);
  EXPECT_TRUE(LitAbove(*r.backend.firstFlash, 400));  // the bolt itself, high above the ground
  // Between bolts the screen is dark.
  EXPECT_EQ(std::count(r.p.gfx.Screen().Pixels().begin(), r.p.gfx.Screen().Pixels().end(), 0), 640 * 480);
}

TEST(ScreenSaver, SleepsOnTheKeyboardBetweenDraws) {
  SaverRun r(true);
  r.Keys("{Wait 30}x");
  RunScreenSaver(r.p);
  EXPECT_EQ(r.backend.polls, 0);  // never a poll without a wait
  EXPECT_GE(r.backend.shortestWait, 20);
}

TEST(ScreenSaver, InsideTheViewerItBlanksItsCornerAndHandsBackTheViewersState) {
  SaverRun r(true);
  Graphics& g = r.p.gfx;
  std::string error;
  ASSERT_TRUE(g.Open(error));
  r.p.Kit.GraphicsActive = true;
  g.SetFillStyle(FillStyle::Solid, White);
  g.Bar(0, 0, 639, 479);
  g.OutTextXY(10, 10, "zoom X : 100%");
  g.SetFillStyle(FillStyle::Empty, 0);
  g.SetColor(Yellow);
  r.Keys("{Wait 30}k");
  RunScreenSaver(r.p);

  EXPECT_EQ(r.p.Kit.LastKey, 'k');
  EXPECT_TRUE(g.IsOpen());
  EXPECT_TRUE(r.con.ShowingGraphics());
  EXPECT_EQ(r.backend.leaves, 0);
  EXPECT_EQ(std::count(g.Screen().Pixels().begin(), g.Screen().Pixels().end(), 0), 640 * 480);
  EXPECT_TRUE(g.Screen().Texts().empty());
  EXPECT_EQ(g.Color(), LightCyan);
  // The picture was taken from the blanked corner: where the white screen was and no
  // landscape lies, the lit picture is dark.
  ASSERT_TRUE(r.backend.firstFlash);
  EXPECT_EQ(r.backend.firstFlash->Pixel(291, 430), 0);
  EXPECT_EQ(r.backend.firstFlash->Pixel(620, 479), 0);
  // The fill is the empty one again.
  g.SetColor(White);
  g.Line(0, 5, 639, 5);
  g.Bar(0, 0, 639, 10);
  EXPECT_EQ(g.Screen().Pixel(100, 5), 0);
}

TEST(ScreenSaver, WithoutTheDriverFileTheBlankTextScreenWaitsForAKey) {
  SaverRun r(false);
  r.con.Write("menu");
  r.Keys("{Wait 120}q");
  RunScreenSaver(r.p);
  EXPECT_EQ(r.p.Kit.LastKey, 'q');
  EXPECT_EQ(r.backend.graphicsFrames, 0);
  EXPECT_FALSE(r.p.gfx.IsOpen());
  EXPECT_EQ(r.con.At(1, 1).ch, ' ');
  EXPECT_EQ(r.backend.polls, 0);
}

TEST(ScreenSaver, TheWakingKeyActsInTheMainMenu) {
  Session s;
  WriteFile("EGAVGA.BGI", kDriver);
  s.Run("{Esc}{Wait 75}{Enter}");  // Enter wakes the screen and runs File > Quit
  EXPECT_FALSE(s.p.gfx.IsOpen());
  EXPECT_EQ(s.Text(15, 9, 25), " Save NONAME.VLM (Y/N) ? ");
}

TEST(Lightning, RunsDownToTheGroundPausingATenthOfTheDelayEachTime) {
  int forks = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SaverRun r(false);
    r.p.Settings.DelayUnit = 25;  // 2.5 ms rounds to 3
    r.p.Rng.FixBaseSeed(seed);
    r.p.gfx.MoveTo(300, 1);
    DrawLightning(r.p, 300, 0);
    const Framebuffer& fb = r.p.gfx.Screen();
    for (int y = 1; y < 455; ++y) {
      bool lit = false;
      for (int x = 0; x < Framebuffer::Width && !lit; ++x) lit = fb.Pixel(x, y) == White;
      ASSERT_TRUE(lit) << "seed " << seed << " row " << y;
    }
    EXPECT_FALSE(LitAbove(fb, 1)) << seed;
    for (int y = 460; y < Framebuffer::Height; ++y)
      for (int x = 0; x < Framebuffer::Width; ++x) ASSERT_EQ(fb.Pixel(x, y), 0) << seed;
    EXPECT_GE(r.p.gfx.GetY(), 455);
    ASSERT_FALSE(r.backend.sleeps.empty());
    for (int ms : r.backend.sleeps) EXPECT_EQ(ms, 3);
    forks += r.backend.sleeps.size() > 1;  // every fork pauses too
  }
  EXPECT_GT(forks, 0);
}

}  // namespace
