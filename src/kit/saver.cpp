#include "kit/saver.h"

#include <array>
#include <string>

#include "common/numbers.h"
#include "kit/kit.h"

namespace {

// Every draw gives a bolt with a chance of 1 in 14000. Rounds of kDrawsPerTick draws are
// kTickMs apart, spent asleep on the keyboard: 3500 draws a second, so a bolt comes every
// 4 seconds on average and a minute without one has a chance of e^-15, while the saver
// costs next to no processor time.
constexpr int kTickMs = 20;
constexpr int kDrawsPerTick = 70;
// How long the landscape, lit by the bolt, stays on the screen (less when a key comes).
constexpr int kFlashMs = 200;

// The picture lies in the rectangle (10, 400)-(640, 470).
constexpr int kPictureLeft = 10, kPictureTop = 400, kPictureRight = 640, kPictureBottom = 470;
constexpr int kGround = 455;  // a bolt ends when it reaches this row

int Random(Program& p, uint32_t n) { return static_cast<int>(p.Rng.Random(n)); }

// The whole text screen blank, the caller's window, colours and cursor kept.
void BlankTextScreen(Console& c) {
  const int left = c.WindowLeft(), top = c.WindowTop(), right = c.WindowRight(), bottom = c.WindowBottom();
  const int x = c.WhereX(), y = c.WhereY(), background = c.BackgroundColour();
  c.FullWindow();
  c.TextBackground(Black);
  c.ClrScr();
  c.Window(left, top, right, bottom);
  c.TextBackground(background);
  c.GotoXY(x, y);
}

void DrawLandscape(Graphics& g) {
  struct Step {
    int dx, dy;
  };
  static constexpr std::array<Step, 14> kSkyline{{{50, -1}, {4, -15}, {1, 1}, {15, 6}, {90, -10}, {3, -2}, {200, 2},
                                                  {6, 4}, {1, -4}, {7, 3}, {70, 20}, {150, 5}, {90, -10}, {3, -2}}};
  g.MoveTo(0, 450);
  for (const Step& s : kSkyline) g.LineRel(s.dx, s.dy);
  g.Rectangle(220, 430, 235, 425);
  g.Line(250, 430, 250, 425);
  g.Circle(250, 423, 2);
  g.Line(270, 430, 270, 425);
  g.Circle(270, 422, 3);
  g.Line(30, 447, 30, 442);
  g.Ellipse(30, 440, 0, 360, 3, 4);
  for (int k = 1; k <= 6; ++k) {
    const int x = 470 + 7 * k;
    g.Line(x, 455, x, 450);
    g.Circle(x, 448, 2);
  }
}

}  // namespace

void DrawLightning(Program& p, int16_t x0, int16_t y0) {
  Graphics& g = p.gfx;
  const int length = 200 + Random(p, 250);
  int x = x0, y = y0;
  do {
    const int dx = Random(p, 5) - 2;
    x += dx;
    const int dy = Random(p, 5);
    y += dy;
    g.LineRel(dx, dy);
    if (y == y0 + length) {
      DrawLightning(p, static_cast<int16_t>(x), static_cast<int16_t>(y));
      g.MoveTo(x, y);
    }
  } while (y < kGround);
  p.con.Pause(static_cast<int>(RoundHalfAway(p.Settings.DelayUnit / 10.0)));
}

void RunScreenSaver(Program& p) {
  Console& c = p.con;
  Graphics& g = p.gfx;

  bool switched = false;
  if (!p.Kit.GraphicsActive) {
    BlankTextScreen(c);
    std::string error;
    if (!g.Open(error)) {
      // No graphics to be had: the blank text screen is the saver.
      while (!c.WaitForKey(60 * 1000)) {
      }
      p.Kit.LastKey = c.ReadKey();
      return;
    }
    switched = true;
  } else {
    g.Bar(kPictureLeft, kPictureTop, kPictureRight + 1, kPictureBottom);  // the viewer's empty fill
  }

  g.SetColor(White);
  DrawLandscape(g);
  Image picture = g.GetImage(kPictureLeft, kPictureTop, kPictureRight, kPictureBottom);
  g.ClearDevice();

  while (!c.WaitForKey(kTickMs)) {
    for (int draw = 0; draw < kDrawsPerTick; ++draw) {
      p.Rng.SeedFromClock(c.MonotonicMicros());
      if (Random(p, 14000) != 11) continue;
      p.Rng.SeedFromClock(c.MonotonicMicros());
      const int x = 50 + Random(p, 550);
      g.MoveTo(x, 1);
      DrawLightning(p, static_cast<int16_t>(x), 0);
      g.PutImageOr(1, 420, picture);
      c.WaitForKey(kFlashMs);  // the lit landscape stays up a moment, as a flash does
      g.ClearDevice();
      break;  // the bolt took its time: the keyboard comes first again
    }
  }
  p.Kit.LastKey = c.ReadKey();

  if (switched) {
    g.Close();
  } else {
    g.SetTextStyleSansSerif();
    g.SetFillStyle(FillStyle::Empty, Black);
    g.SetColor(LightCyan);
  }
  picture.Release();
}
