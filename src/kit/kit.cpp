#include "kit/kit.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/numbers.h"
#include "kit/graphics_prompt.h"
#include "kit/saver.h"
#include "platform/keys.h"

int DelayMs(const Program& p, int units) {
  const int ms = units * p.Settings.DelayUnit;
  return ms > 0 ? ms : 0;
}

void Beep(Program& p, int hz, int units) {
  p.con.Tone(hz);
  p.con.Pause(DelayMs(p, units));
  p.con.NoTone();
}

void CompletionBeep(Program& p) {
  Beep(p, 500, 5);
  p.con.Pause(DelayMs(p, 10));
}

void OpenPopup(Program& p, int x, int y, int w, int h) {
  Console& c = p.con;
  c.Window(x + 1, y + 1, x + w + 1, y + h + 1);
  c.TextBackground(Blue);
  c.ClrScr();
  c.Window(x, y, x + w, y + h);
  c.TextBackground(LightGrey);
  c.ClrScr();
  c.TextColor(Blue);
}

void ClosePopup(Program& p) {
  Console& c = p.con;
  c.FullWindow();
  c.TextBackground(Black);
  c.TextColor(LightCyan);
  c.ClrScr();
}

namespace {

// Hundredths of a second since the top of the hour: the idle limit counts minutes and
// seconds only, so it must hold across the turn of an hour.
int HundredthsInHour(const TimeOfDay& t) { return (t.minute * 60 + t.second) * 100 + t.hundredth; }

constexpr int kIdleLimit = 60 * 100;  // hundredths
constexpr int kHour = 3600 * 100;

// A character cell of the graphics echo, in pixels each way: the size of the stroked font.
constexpr int kEchoCell = 10;

// The shared shape of the entry fields: keys are collected up to Enter with echo, and the
// text is converted at the end. blanks is how many blanks wipe the old value behind the
// echo; with graphicsEcho the echo goes to the graphics screen instead, where a bar wipes.
// Keys beyond maxLength are echoed but not kept.
template <typename T, typename Parse>
void EditEntry(Program& p, T& value, int blanks, bool graphicsEcho, Parse parse, size_t maxLength = 9) {
  Console& c = p.con;
  const T fallback = value;
  std::string text;
  int x = c.WhereX();
  const int y = c.WhereY();
  for (;;) {
    const uint8_t key = c.ReadKey();
    if (key == key::Enter) break;
    if (key != key::Backspace) {
      ++x;
      if (text.size() < maxLength) text.push_back(static_cast<char>(key));
    } else if (!text.empty()) {
      --x;
      text.pop_back();
    }
    if (graphicsEcho) {
      Graphics& g = p.gfx;
      if (key != key::Backspace) g.OutTextXY(kEchoCell * x, kEchoCell * y, std::string(1, static_cast<char>(key)));
      g.Bar(kEchoCell * (x + 1), kEchoCell * y, kEchoCell * (x + 2), kEchoCell * (y + 2));
    } else {
      if (key == key::Backspace)
        c.Write("\b");
      else
        c.WriteVerbatim(std::string(1, static_cast<char>(key)));
      c.Write(std::string(blanks, ' '));
    }
    c.GotoXY(x, y);
  }
  if (text.empty()) {
    value = fallback;
    return;
  }
  if (const auto parsed = parse(text)) value = *parsed;
  else value = fallback;
}

}  // namespace

void AwaitKey(Program& p) {
  while (!p.con.WaitForKey(60 * 1000)) {
  }
}

uint8_t ReadKeyIdle(Program& p) {
  Console& c = p.con;
  const int start = HundredthsInHour(c.Now());
  for (;;) {
    const int elapsed = (HundredthsInHour(c.Now()) - start + kHour) % kHour;
    if (elapsed >= kIdleLimit) break;
    if (c.WaitForKey((kIdleLimit - elapsed) * 10)) {
      p.Kit.LastKey = c.ReadKey();
      return p.Kit.LastKey;
    }
  }
  RunScreenSaver(p);
  return p.Kit.LastKey;
}

void EditInteger(Program& p, int16_t& value) {
  EditEntry(p, value, 5, p.Kit.GraphicsActive, [](const std::string& t) { return ParseInt16(t); });
}

void EditInteger(Program& p, std::optional<int16_t>& value) {
  EditEntry(p, value, 5, p.Kit.GraphicsActive, [](const std::string& t) { return ParseInt16(t); });
}

void EditReal(Program& p, double& value) {
  EditEntry(p, value, 6, false, [](const std::string& t) { return ParseReal(t); });
}

void EditText(Program& p, std::string& value, int maxLength) {
  EditEntry(p, value, 5, p.Kit.GraphicsActive, [](const std::string& t) { return std::optional<std::string>(t); },
            static_cast<size_t>(std::max(maxLength, 0)));
}

void AskChannelRange(Program& p, int mode) {
  Console& c = p.con;
  // The prompt has no current value to offer; an empty entry stands for the open end of the
  // range, so Enter twice takes every point.
  int16_t first = -32768, last = 32767;
  if (mode == 1) {
    // Inside the viewer: the questions on the graphics screen, then yellow lines at the left
    // edge of the first channel and the right edge of the last one, on the viewer's scale.
    Graphics& g = p.gfx;
    const SettingsState& view = p.Settings;
    const int16_t left = p.Viewer.ViewLeftChannel;
    AskOnGraphics(p, {0, 20, 200, 50}, "First channel ? :", 15, 2);
    EditInteger(p, first);
    AskOnGraphics(p, {0, 40, 200, 70}, "Last channel  ? :", 15, 4);
    EditInteger(p, last);
    g.SetColor(Yellow);
    p.Kit.RangeFirstPixel = RoundToInt16((first - left) * view.ZoomX);
    g.Line(p.Kit.RangeFirstPixel, 0, p.Kit.RangeFirstPixel, view.GraphHeight);
    p.Kit.RangeLastPixel = RoundToInt16((last - left + view.DxOneToOne) * view.ZoomX);
    g.Line(p.Kit.RangeLastPixel, 0, p.Kit.RangeLastPixel, view.GraphHeight);
    g.SetColor(LightCyan);
  } else {
    OpenPopup(p, 10, 10, 50, 4);
    c.GotoXY(2, 2);
    c.Write("First channel ? : ");
    EditInteger(p, first);
    c.GotoXY(2, 4);
    c.Write("Last channel ? : ");
    EditInteger(p, last);
    ClosePopup(p);
  }
  const PointRange range = ChannelRangePoints(p.Spectrum, first, last);
  p.Kit.RangeFirst = range.first;
  p.Kit.RangeLast = range.last;
}

uint8_t AskEraseConfirm(Program& p) {
  Console& c = p.con;
  Beep(p, 400, 3);
  c.GotoXY(13, 10);
  c.TextColor(Yellow);
  c.WriteLn("WARNING: THIS OPTION WILL ERASE ACTUAL SPECTRUM !");
  c.Write(std::string(26, ' ') + "Continue (Y/N) ? : ");  // right-aligned in 45 columns
  const uint8_t key = ReadKeyIdle(p);
  c.TextColor(LightCyan);
  return UpCase(key);
}
