#include <gtest/gtest.h>

#include "harness.h"
#include "kit/kit.h"

namespace {

TEST(Popup, FrameAndShadowGeometry) {
  Session s;
  OpenPopup(s.p, 15, 8, 50, 2);
  for (int row = 8; row <= 10; ++row) {
    EXPECT_EQ(s.Bg(14, row), Black);
    EXPECT_EQ(s.Bg(15, row), LightGrey);
    EXPECT_EQ(s.Bg(65, row), LightGrey);
  }
  for (int row = 9; row <= 11; ++row) EXPECT_EQ(s.Bg(66, row), Blue) << row;
  for (int col = 16; col <= 66; ++col) EXPECT_EQ(s.Bg(col, 11), Blue) << col;
  EXPECT_EQ(s.Bg(66, 8), Black);
  EXPECT_EQ(s.Bg(15, 11), Black);
  EXPECT_EQ(s.Bg(67, 11), Black);
  // The frame is the output window, cursor at its top left, blue text.
  EXPECT_EQ(s.con.WindowLeft(), 15);
  EXPECT_EQ(s.con.WindowBottom(), 10);
  EXPECT_EQ(s.con.CursorCol(), 15);
  EXPECT_EQ(s.con.CursorRow(), 8);
  s.con.Write("x");
  EXPECT_EQ(s.Fg(15, 8), Blue);

  ClosePopup(s.p);
  EXPECT_EQ(s.Bg(30, 9), Black);
  EXPECT_EQ(s.con.WindowRight(), 80);
  EXPECT_EQ(s.con.TextColour(), LightCyan);
}

int16_t EnterInteger(std::string_view keys, int16_t start) {
  Session s;
  s.Keys(keys);
  int16_t value = start;
  EditInteger(s.p, value);
  return value;
}

TEST(EntryField, IntegerCases) {
  struct Case {
    const char* keys;
    int16_t expected;
  } cases[] = {
      {"{Enter}", 25},
      {"7{Enter}", 7},
      {"abc{Enter}", 25},
      {"{Esc}{Enter}", 25},
      {"12{Bksp}3{Enter}", 13},
      {"-40{Enter}", -40},
      {"$1F{Enter}", 31},
      {"   9{Enter}", 9},
      {"{Up}{Enter}", 25},          // both bytes of an extended key are characters
      {"{Bksp}{Bksp}4{Enter}", 4},  // Backspace on an empty entry changes nothing
      {"40000{Enter}", 25},         // out of the 16-bit range keeps the value
      {"12345678901{Enter}", 25},   // nine digits kept: 123456789 is out of range
      {"00000001234{Enter}", 12},   // nine kept: 000000012
  };
  for (const Case& c : cases) EXPECT_EQ(EnterInteger(c.keys, 25), c.expected) << c.keys;
}

TEST(EntryField, EchoWipesTheOldValueAndShowsNineCharacters) {
  Session s;
  s.con.GotoXY(10, 5);
  s.con.Write("25");
  s.con.GotoXY(10, 5);
  s.Keys("12345678901{Enter}");
  int16_t value = 25;
  EditInteger(s.p, value);
  // Every key is echoed and moves the cursor, but only nine are stored.
  EXPECT_EQ(s.Text(10, 5, 16), "12345678901     ");
  EXPECT_EQ(s.con.WhereX(), 21);

  Session t;
  t.con.GotoXY(10, 5);
  t.con.Write("25");
  t.con.GotoXY(10, 5);
  t.Keys("7{Bksp}{Enter}");
  int16_t v = 25;
  EditInteger(t.p, v);
  EXPECT_EQ(v, 25);
  EXPECT_EQ(t.Text(10, 5, 8), "        ");
  EXPECT_EQ(t.con.WhereX(), 10);
}

TEST(EntryField, RealCases) {
  struct Case {
    const char* keys;
    double expected;
  } cases[] = {
      {"1.5E3{Enter}", 1500}, {"-0.25{Enter}", -0.25}, {"{Enter}", 2.5}, {"x{Enter}", 2.5}, {"7{Enter}", 7},
  };
  for (const Case& c : cases) {
    Session s;
    s.Keys(c.keys);
    double value = 2.5;
    EditReal(s.p, value);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.keys;
  }
}

TEST(ChannelRange, TextFormTurnsChannelsIntoIndices) {
  struct Case {
    const char* keys;
    int first, last;
  } cases[] = {
      {"15{Enter}35{Enter}", 2, 3},
      {"50{Enter}60{Enter}", 5, 4},
      {"0{Enter}5{Enter}", 1, 0},
      {"10{Enter}10{Enter}", 1, 1},
      {"{Enter}{Enter}", 1, 4},    // empty entries stand for the open ends
      {"30{Enter}20{Enter}", 3, 2},  // not ordered: an empty range
  };
  for (const Case& c : cases) {
    Session s;
    s.p.Spectrum = MakeSpectrum({{10, 1}, {20, 2}, {30, 3}, {40, 4}});
    s.Keys(c.keys);
    AskChannelRange(s.p, 0);
    EXPECT_EQ(s.p.Kit.RangeFirst, c.first) << c.keys;
    EXPECT_EQ(s.p.Kit.RangeLast, c.last) << c.keys;
  }
  Session empty;
  empty.Keys("5{Enter}9{Enter}");
  AskChannelRange(empty.p, 0);
  EXPECT_EQ(empty.p.Kit.RangeFirst, 1);
  EXPECT_EQ(empty.p.Kit.RangeLast, 0);
}

TEST(ChannelRange, PromptLayout) {
  Session s;
  s.Keys("15");  // stop inside the second entry to look at the frame
  try {
    AskChannelRange(s.p, 0);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(s.Text(11, 11, 20), "First channel ? : 15");
  EXPECT_EQ(s.Bg(10, 10), LightGrey);
  EXPECT_EQ(s.Bg(61, 15), Blue);
}

TEST(EraseConfirm, WarnsAndReturnsTheKeyUpperCased) {
  Session s;
  s.Configure();
  s.Keys("y");
  EXPECT_EQ(AskEraseConfirm(s.p), 'Y');
  EXPECT_EQ(s.Text(13, 10, 49), "WARNING: THIS OPTION WILL ERASE ACTUAL SPECTRUM !");
  EXPECT_EQ(s.Fg(13, 10), Yellow);
  EXPECT_EQ(s.Text(1, 11, 45), std::string(26, ' ') + "Continue (Y/N) ? : ");
  EXPECT_EQ(s.Fg(27, 11), Yellow);
  EXPECT_EQ(s.con.TextColour(), LightCyan);
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
  EXPECT_EQ(s.con.Tones()[0].ms, 30);  // 3 x DelayUnit of 10 ms
}

TEST(Tones, CompletionBeepIsFiveUnitsThenTenOfSilence) {
  Session s;
  s.Configure();
  const int64_t before = s.backend.MonotonicMicros();
  CompletionBeep(s.p);
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 500);
  EXPECT_EQ(s.con.Tones()[0].ms, 50);
  EXPECT_EQ(s.backend.MonotonicMicros() - before, 150 * 1000);
}

TEST(IdleLimit, SaverStartsAfterSixtySecondsAtAnyMinuteOfTheHour) {
  // The saver blanks the screen; the key that wakes it is passed on to the caller.
  for (const TimeOfDay start : {TimeOfDay{10, 58, 30, 0}, TimeOfDay{10, 59, 30, 0}, TimeOfDay{10, 59, 59, 50}}) {
    Session s(TestConfig(), start);
    s.Configure();
    s.con.Write("menu");
    s.Keys("{Wait 59.9}a");
    EXPECT_EQ(ReadKeyIdle(s.p), 'a');
    EXPECT_EQ(s.Text(1, 1, 4), "menu") << start.minute;  // no saver yet

    s.Keys("{Wait 61}b");
    EXPECT_EQ(ReadKeyIdle(s.p), 'b');
    EXPECT_EQ(s.p.Kit.LastKey, 'b');
    EXPECT_EQ(s.Text(1, 1, 4), "    ") << start.minute;  // the saver ran and blanked it
  }
}

TEST(IdleLimit, KeyThatEndsTheSaverIsActedUpon) {
  Session s;
  s.Run("{Esc}{Wait 61}{Enter}");  // Enter wakes the screen and runs File > Quit
  EXPECT_EQ(s.Text(15, 9, 25), " Save NONAME.VLM (Y/N) ? ");
}

}  // namespace
