#include "files/video_mode.h"

#include <array>

#include "kit/kit.h"
#include "platform/keys.h"

namespace {

struct VideoModeInfo {
  int16_t width, height;
  const char* label;
};

// 650, not 640, in the second mode: that is the size the graph has always had there.
constexpr std::array<VideoModeInfo, 4> kModes{{
    {640, 480, " 640 x 480"},
    {650, 450, " 650 x 450"},
    {640, 200, " 640 x 200"},
    {450, 200, " 450 x 200"},
}};

}  // namespace

void ApplyVideoMode(Program& p) {
  const int mode = p.Settings.VideoMode;
  if (mode < 1 || mode > 4) return;
  p.Settings.GraphWidth = kModes[mode - 1].width;
  p.Settings.GraphHeight = kModes[mode - 1].height;
}

void ChooseVideoMode(Program& p) {
  Console& c = p.con;
  OpenPopup(p, 42, 7, 12, 6);
  int sel = p.Settings.VideoMode;
  uint8_t key = 0;
  do {
    c.ClrScr();
    c.TextColor(Blue);  // the last label may have left the highlight's colour set
    c.WriteLn(" Resolution:");
    c.WriteLn();
    for (int i = 1; i <= 4; ++i) {
      c.TextColor(i == sel ? Yellow : Blue);
      c.WriteLn(kModes[i - 1].label);
    }
    c.GotoXY(2, sel + 2);
    key = UpCase(ReadKeyIdle(p));
    // Only the scan code of an arrow is looked at, so H and P (the same codes) move too.
    if (key == scan::Up && sel > 1) --sel;
    if (key == scan::Down && sel < 4) ++sel;
    if (key == key::Enter) {
      p.Settings.VideoMode = static_cast<int16_t>(sel);
      Beep(p, 500, 1);
    }
  } while (key != key::Enter && key != key::Esc);
  ClosePopup(p);
  ApplyVideoMode(p);
}
