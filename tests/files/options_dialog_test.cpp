#include "files/options_dialog.h"

#include <gtest/gtest.h>

#include "files/config.h"
#include "harness.h"
#include "platform/text_reader.h"
#include "kit/kit.h"

namespace {

// Options > Options from the start screen; TestConfig gives Separator ",", Delay 10,
// dx of 1:1 1.0, Default Op. "+" and Regression 1.
const std::string kOpen = "{Left}{Enter}";

struct Values {
  char separator;
  int delay;
  double dx;
  char op;
  int target;
};

Values Of(const Program& p) {
  const SettingsState& s = p.Settings;
  return {s.Separator, s.DelayUnit, s.DxOneToOne, s.DefaultOp, s.RegressionTarget};
}

void ExpectValues(const Values& got, const Values& want, const std::string& what) {
  EXPECT_EQ(got.separator, want.separator) << what;
  EXPECT_EQ(got.delay, want.delay) << what;
  EXPECT_DOUBLE_EQ(got.dx, want.dx) << what;
  EXPECT_EQ(got.op, want.op) << what;
  EXPECT_EQ(got.target, want.target) << what;
}

TEST(OptionsDialog, RowsInTheirOrderWithLabelsAndValues) {
  Session s;
  s.Configure();
  s.p.Settings.DxOneToOne = 2.375;
  s.Loop(kOpen + "{Enter}{Enter}{Enter}{Enter}");  // stops in the Regression row
  // The frame spans columns 40..65 and rows 8..16; its row r is screen row 7 + r.
  EXPECT_EQ(s.Bg(40, 8), LightGrey);
  EXPECT_EQ(s.Bg(66, 9), Blue);  // the shadow
  EXPECT_EQ(s.Text(40, 8, 26), std::string(26, ' '));
  EXPECT_EQ(s.Text(40, 9, 26), " Separator  : ,           ");
  EXPECT_EQ(s.Text(40, 10, 26), " Delay      : 10          ");
  EXPECT_EQ(s.Text(40, 11, 26), " dx of 1:1  : 2.38        ");
  EXPECT_EQ(s.Text(40, 12, 26), " Default Op.: +           ");
  EXPECT_EQ(s.Text(40, 13, 26), std::string(" Regression : ") + " ZOR.EXE  " + "  ");
  EXPECT_EQ(s.Fg(41, 9), Blue);
}

TEST(OptionsDialog, EnterInEveryRowKeepsEverything) {
  Session s;
  s.Run(kOpen + "{Enter}{Enter}{Enter}{Enter}{Enter}");
  ExpectValues(Of(s.p), {',', 10, 1.0, '+', 1}, "five Enters");
  EXPECT_EQ(s.p.Shell.CurrentMenu, 9);
  EXPECT_EQ(s.Bg(40, 9), Black);  // the frame is gone
}

TEST(OptionsDialog, ACharacterRowTakesTheLastKeyInOneCell) {
  Session s;
  s.Run(kOpen + "abc");
  EXPECT_EQ(s.Text(54, 9, 3), "c  ");  // a, b and c one over the other in column 15
  Session t;
  t.Run(kOpen + "abc{Enter}{Enter}{Enter}xyz{Enter}{Enter}");
  ExpectValues(Of(t.p), {'c', 10, 1.0, 'z', 1}, "a b c, x y z");
}

TEST(EditChar, EveryKeyCountsAndAnExtendedKeyLeavesItsScanCode) {
  struct Case {
    const char* what;
    std::string keys;
    char value;
  } cases[] = {
      {"Enter alone keeps the value", "\r", '#'},
      {"Esc", "\x1b\r", '\x1b'},
      {"Backspace", "q\b\r", '\b'},
      {"Down: a zero, then its scan code", std::string("\0P\r", 3), 'P'},
      {"a blank", " \r", ' '},
      // A line feed or 1Ah could not be read back from the configuration line.
      {"line feed and 1Ah are passed over", "*\n\x1a\r", '*'},
  };
  for (const Case& c : cases) {
    Session s;
    s.con.GotoXY(5, 7);
    char value = '#';
    s.backend.AppendKeys(c.keys);
    EditChar(s.p, value);
    EXPECT_EQ(value, c.value) << c.what;
    EXPECT_EQ(s.con.At(5, 7).ch, static_cast<uint8_t>(c.value == '#' ? ' ' : c.value)) << c.what;
    EXPECT_EQ(s.con.At(6, 7).ch, ' ') << c.what;  // nothing moved on
  }
}

TEST(OptionsDialog, NumberRowsUseTheEntryFields) {
  Session s;
  s.Run(kOpen + "{Enter}25{Enter}0.125{Enter}{Enter}{Enter}");
  ExpectValues(Of(s.p), {',', 25, 0.125, '+', 1}, "typed numbers");
  Session t;
  t.Run(kOpen + "{Enter}x{Enter}1e{Enter}{Enter}{Enter}");
  ExpectValues(Of(t.p), {',', 10, 1.0, '+', 1}, "unreadable numbers keep the old values");
}

TEST(ChooseRegressionTarget, MovesWithinOneToThree) {
  struct Case {
    int start;
    std::string keys;
    int target;
  } cases[] = {
      {1, "{Down}{Down}{Down}{Enter}", 3},  // reaches TOVA.EXE and stays there
      {1, "{Up}{Enter}", 1},                // Up from ZOR.EXE stays
      {3, "{Up}{Enter}", 2},
      {1, "pp{Enter}", 3},                  // the letters h and p move like Up and Down
      {2, "h{Enter}", 1},
      {1, "PPH{Enter}", 2},
      {2, "x{Enter}", 2},                   // any other key only redraws
      {1, "{Down}{Down}{Esc}", 1},          // Esc restores the value the row started with
      {3, "{Up}{Esc}", 3},
      {7, "{Up}{Enter}", 3},                // a value from elsewhere comes back into range
      {0, "{Down}{Enter}", 1},
  };
  for (const Case& c : cases) {
    Session s;
    s.p.Settings.RegressionTarget = static_cast<int16_t>(c.start);
    s.Keys(c.keys);
    ChooseRegressionTarget(s.p);
    EXPECT_EQ(s.p.Settings.RegressionTarget, c.target) << c.start << " " << c.keys;
  }
}

TEST(ChooseRegressionTarget, ShowsTheLabelOfTheChoice) {
  struct Case {
    std::string keys;
    const char* label;
  } cases[] = {{"", " ZOR.EXE  "}, {"{Down}", " MIRTA.EXE"}, {"{Down}{Down}", " TOVA.EXE "}};
  for (const Case& c : cases) {
    Session s;
    s.con.GotoXY(20, 5);
    s.Keys(c.keys);
    EXPECT_THROW(ChooseRegressionTarget(s.p), ScriptExhausted);
    EXPECT_EQ(s.Text(20, 5, 10), c.label) << c.keys;
  }
}

TEST(OptionsDialog, EscInTheRegressionRowKeepsTheRowsBefore) {
  Session s;
  s.Configure();
  s.p.Settings.RegressionTarget = 2;
  s.Loop(kOpen + ";{Enter}25{Enter}0.5{Enter}*{Enter}{Down}{Esc}");
  ExpectValues(Of(s.p), {';', 25, 0.5, '*', 2}, "Esc after Down");
}

TEST(OptionsDialog, ValuesTakeEffectAtOnceAndSurviveSaveConf) {
  Session s;
  s.Run(kOpen + ";{Enter}25{Enter}0.5{Enter}*{Enter}{Down}{Down}{Enter}");
  ExpectValues(Of(s.p), {';', 25, 0.5, '*', 3}, "after the dialog");
  // The new Delay is the unit of the next tone: File > New warns at 400 Hz for 3 units.
  s.Loop("{Right}N{Enter}n");
  ASSERT_FALSE(s.con.Tones().empty());
  EXPECT_EQ(s.con.Tones().front().hz, 400);
  EXPECT_EQ(s.con.Tones().front().ms, 75);

  s.Loop("{Left}S{Enter}");  // Options > Save conf.
  Session fresh;
  TextReader in;
  ASSERT_TRUE(in.Open(s.dir.path() + "/MOLVIRA.CFG"));
  ParseConfiguration(in, fresh.p);
  ExpectValues(Of(fresh.p), {';', 25, 0.5, '*', 3}, "read back");
}

}  // namespace
