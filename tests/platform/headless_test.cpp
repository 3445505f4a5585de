/*
 * Runs the console without a terminal. A key script is parsed into steps, a backend plays them
 * against a virtual clock, and a console on top reads lines, records tones and keeps a text screen
 * that the dumps turn into strings. Time moves when the code waits, pauses or polls, and asking
 * for input after the last step throws ScriptExhausted.
 */
#include "platform/headless.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/dumps.h"
#include "platform/glyphs.h"
#include "platform/key_script.h"

namespace {

std::vector<ScriptStep> Parse(std::string_view text) {
  std::string error;
  auto steps = ParseKeyScript(text, error);
  EXPECT_TRUE(steps) << error;
  // A script that does not parse fails the calling test but yields no steps, so the missing value
  // is not read.
  return steps.value_or(std::vector<ScriptStep>{});
}

TEST(KeyScript, NotationGivesTheKeyBytes) {
  std::string bytes;
  for (const ScriptStep& s : Parse("a{Enter}{Esc}{Bksp}{Tab}{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{{}"))
    bytes += static_cast<char>(s.key);
  // Keys without a character give a zero byte and a second byte, hence the explicit length: 5 + 8
  // * 2 + 2 = 23. The doubled brace at the end of the script stands for one, and the lone closing
  // brace for itself.
  EXPECT_EQ(bytes, std::string("a\r\x1b\b\t"
                               "\0H\0P\0K\0M\0G\0O\0I\0Q{}",
                               23));
}

TEST(KeyScript, WaitsAndErrors) {
  const auto steps = Parse("{Wait 2}x{Wait 0.5}");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(steps[0].isWait);
  EXPECT_EQ(steps[0].waitMs, 2000);
  EXPECT_EQ(steps[2].waitMs, 500);
  // The C library's strtod reads nan, NAN(1) and inf as numbers, so these need refusing as much as
  // plain words do.
  for (const char* bad : {"{Enter", "{Foo}", "{Wait}", "{Wait x}", "{Wait -1}", "{wait 1}", "{Wait nan}",
                          "{Wait NAN(1)}", "{Wait inf}"}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Headless, WaitsAdvanceVirtualTimeAndEndTheScript) {
  HeadlessBackend b(Parse("{Wait 1.5}a{Wait 3}"), TimeOfDay{23, 59, 59, 0});
  // The first call uses 1000 of the 1500 ms, so the second finds the key after another 500 and
  // does not spend its full second.
  EXPECT_FALSE(b.WaitForKey(1000));
  EXPECT_EQ(b.MonotonicMicros(), 1000000);
  EXPECT_TRUE(b.WaitForKey(1000));  // the key comes after the rest of the wait
  EXPECT_EQ(b.MonotonicMicros(), 1500000);
  EXPECT_EQ(b.Now().hour, 0);  // past midnight
  EXPECT_EQ(b.Now().second, 0);
  EXPECT_EQ(b.Now().hundredth, 50);
  EXPECT_EQ(b.ReadKey(), 'a');
  EXPECT_THROW(b.ReadKey(), ScriptExhausted);  // the wait is used up, then nothing is left
}

TEST(Headless, PollingWhileAWaitIsPendingLetsTimePass) {
  HeadlessBackend b(Parse("{Wait 0.01}k"));
  int polls = 0;
  while (!b.KeyWaiting()) ++polls;
  // The wait is 10 ms, so each empty poll accounts for 1 ms. If polling left the clock alone, the
  // loop would not end.
  EXPECT_EQ(polls, 10);
  EXPECT_EQ(b.ReadKey(), 'k');
  EXPECT_THROW(b.KeyWaiting(), ScriptExhausted);
}

TEST(Console, LineInputEchoesEditsAndCuts) {
  HeadlessBackend b(Parse("ab{Bksp}cdefgh{Up}\x01xyz{Enter}"));
  Console c(b);
  // Backspace removes the b, and Up and the control byte add nothing, so the line is acdefghxyz,
  // cut to 6 characters.
  EXPECT_EQ(c.ReadLine(6), "acdefg");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c.At(1, 1).ch), 1), "a");
  std::string row;
  for (int col = 1; col <= 11; ++col) row += static_cast<char>(c.At(col, 1).ch);
  EXPECT_EQ(row, "acdefghxyz ");  // the whole typed line is echoed; the result is cut
  EXPECT_EQ(c.WhereY(), 2);
  EXPECT_EQ(c.WhereX(), 1);
}

TEST(Console, EscClearsTheTypedLine) {
  HeadlessBackend b(Parse("abc{Esc}d{Enter}"));
  Console c(b);
  EXPECT_EQ(c.ReadLine(15), "d");
  EXPECT_EQ(c.At(2, 1).ch, ' ');
}

TEST(Console, TonesAreRecordedWithTheirLength) {
  HeadlessBackend b;
  Console c(b);
  c.Tone(500);
  c.Pause(50);
  c.NoTone();
  c.Tone(300);
  c.Pause(20);
  c.Tone(250);  // a new tone ends the one sounding
  c.NoTone();
  // Each line is the frequency and the milliseconds paused while it sounded; no pause followed
  // 250, hence 0.
  EXPECT_EQ(ToneDump(c.Tones()), "500 50\n300 20\n250 0\n");
}

TEST(Dumps, TextDumpIsTwentyFiveRowsOfEightyAndAttributesFollow) {
  HeadlessBackend b;
  Console c(b);
  c.TextBackground(1);
  c.TextColor(14);
  c.Write("A");
  c.WriteVerbatim(std::string(1, '\x01'));
  const std::string dump = TextDump(c, true);
  const std::string firstRow = dump.substr(0, dump.find('\n'));
  EXPECT_EQ(firstRow.substr(0, 1), "A");
  EXPECT_EQ(firstRow.substr(1, 3), "\u263A");  // control bytes show as glyphs
  size_t lines = 0;
  for (char ch : dump) lines += ch == '\n';
  // 25 rows of characters are followed by 25 rows of attributes.
  EXPECT_EQ(lines, 50u);
  const std::string attrs = dump.substr(dump.find("1e1e"));
  // Background 1 and colour 14 make 1e, two hex digits per cell, so 80 cells take 160. The third
  // cell was not written and keeps 07.
  EXPECT_EQ(attrs.substr(0, 6), "1e1e07");
  EXPECT_EQ(attrs.find('\n'), 160u);
}

TEST(Glyphs, EveryByteHasAVisibleGlyph) {
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = GlyphCodePoint(static_cast<uint8_t>(b));
    EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) << b;
  }
  EXPECT_EQ(GlyphUtf8('A'), "A");
  EXPECT_EQ(GlyphUtf8(0x82), "\u00E9");
  EXPECT_EQ(GlyphUtf8(0xDB), "\u2588");
}

}  // namespace
