/*
 * Checks the text form of a Configuration in both directions: ParseConfigurationText fills one
 * from a text, FormatConfigurationText writes one out. The tests share kExample, a complete text
 * with distinctive values, and make variants of it by replacing a piece or cutting the text off.
 * The layout goes by position, so a value is known by its line and its place there, and reading
 * and writing must keep the same order. Damaged or short texts raise no error; the tests pin down
 * the values they leave instead.
 */
#include "data/configuration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file as the layout describes it, line by line.
const std::string kExample =
    "E:\\WORK\r\n"
    "2+3            " "           .\r\n"
    "+,\r\n"
    " 1.5000000000E+00 -2.5000000000E-03\r\n"
    " 1.0000000000E+00  2.0000000000E+00  3.0000000000E+00  4.0000000000E+00  5.0000000000E+00 \r\n"
    " 6.0000000000E+00  7.0000000000E+00  8.0000000000E+00  9.0000000000E+00  1.0000000000E+01 \r\n"
    " 1.1000000000E+01  1.2000000000E+01  1.3000000000E+01  1.4000000000E+01  1.5000000000E+01 \r\n"
    " 1.6000000000E+01  1.7000000000E+01  1.8000000000E+01  1.9000000000E+01 -2.0000000000E+01 \r\n"
    "1 0 1 0 1 \r\n"
    "3 17 25  5.0000000000E-01 4\r\n"
    "*.DAT\r\n"
    "-5 400 2 7\r\n"
    "--- BEGIN\r\n"
    "first heading\r\n"
    "\r\n"
    "--- END\r\n";

TEST(ConfigurationText, ReadsEveryLineOfTheLayout) {
  Configuration c;
  ParseConfigurationText(kExample, c);
  const SettingsState& s = c.Settings;
  EXPECT_EQ(s.DataPath, "E:\\WORK");
  // The selection keeps its padding to 15 characters, while SelectionLength counts up to the first
  // blank, here 3. The blanks and the full stop that end the line belong to neither.
  EXPECT_EQ(c.Function.FunctionSelection, "2+3            ");
  EXPECT_EQ(c.Function.SelectionLength, 3);
  EXPECT_EQ(s.DefaultOp, '+');
  EXPECT_EQ(s.Separator, ',');
  EXPECT_DOUBLE_EQ(s.ZoomX, 1.5);
  EXPECT_DOUBLE_EQ(s.ZoomY, -0.0025);
  // The zoom texts are whole percentages of the factors: 1.5 gives 150.
  EXPECT_EQ(s.ZoomXText, "150");
  EXPECT_EQ(s.ZoomYText, "0");  // -0.25 rounds to 0
  // The parameters run on through four lines of five and are numbered from 1, so the second line
  // starts with ParameterTable[6].
  for (int k = 1; k <= 19; ++k) EXPECT_DOUBLE_EQ(c.Function.ParameterTable[k], k) << k;
  EXPECT_DOUBLE_EQ(c.Function.ParameterTable[20], -20);
  // The five flags in the order of their line, 1 0 1 0 1. The third lands in ExtendedKeyPending,
  // which is kept outside Settings.
  EXPECT_TRUE(s.GaussOn);
  EXPECT_FALSE(s.AxisOn);
  EXPECT_TRUE(c.ExtendedKeyPending);
  EXPECT_FALSE(s.FunctionShown);
  EXPECT_TRUE(s.SwitchGraph);
  EXPECT_EQ(s.RegressionTarget, 3);
  EXPECT_EQ(s.CursorIndex, 17);
  EXPECT_EQ(s.DelayUnit, 25);
  EXPECT_DOUBLE_EQ(s.DxOneToOne, 0.5);
  EXPECT_EQ(s.VideoMode, 4);
  EXPECT_EQ(s.FileFilter, "*.DAT");
  EXPECT_EQ(s.CreationFirstChannel, -5);
  EXPECT_EQ(s.CreationEndChannel, 400);
  EXPECT_EQ(s.BinDimension, 2);
  EXPECT_EQ(s.RandomQuality, 7);
  // The BEGIN and END marker lines are not counted, but the empty line between them is a heading
  // line of its own.
  ASSERT_EQ(s.HeadingCount, 2);
  EXPECT_EQ(s.HeadingLines[1], "first heading");
  EXPECT_EQ(s.HeadingLines[2], "");
}

TEST(ConfigurationText, AFlagIsOnOnlyWhenItIsOne) {
  std::string text = kExample;
  // The replaced piece includes the blank after the last flag, so $1 stands directly before the
  // line end. Both 2 and -1 must read as off, which a plain test for nonzero would get wrong.
  text.replace(text.find("1 0 1 0 1 "), 10, "2 1 -1 1 $1");
  Configuration c;
  ParseConfigurationText(text, c);
  EXPECT_FALSE(c.Settings.GaussOn);
  EXPECT_TRUE(c.Settings.AxisOn);
  EXPECT_FALSE(c.ExtendedKeyPending);
  EXPECT_TRUE(c.Settings.FunctionShown);
  EXPECT_TRUE(c.Settings.SwitchGraph);  // $1 is 1 too
}

// A text in the layout's own forms, read and written again, is the same text.
TEST(ConfigurationText, WritesBackTheTextItRead) {
  Configuration c;
  // The comparison is byte for byte, so kExample has to keep the writer's spacing: a real number
  // has a place for its sign, blank when positive, which is why two blanks stand before
  // 5.0000000000E-01.
  ParseConfigurationText(kExample, c);
  EXPECT_EQ(FormatConfigurationText(c), kExample);
}

TEST(ConfigurationText, WritesTheFormsOfTheLayout) {
  Configuration c;  // the settings' own defaults, but for these
  c.Settings.DataPath = std::string("D");
  // Nine characters, so six blanks of padding follow, then the fixed eleven blanks and the full
  // stop.
  c.Function.FunctionSelection = std::string("2+3*4-5/6");  // short: padded to 15
  c.Settings.DefaultOp = '*';
  c.Settings.Separator = ';';
  c.Settings.ZoomY = 0.001;
  c.Settings.FileFilter = "*.*";
  c.Settings.HeadingCount = 1;
  c.Settings.HeadingLines[1] = std::string("h");
  std::string parameters;
  // Twenty parameters left at zero, five to a line, each with a blank before it and one after,
  // even at the end of the line.
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 5; ++k) parameters += " 0.0000000000E+00 ";
    parameters += "\r\n";
  }
  EXPECT_EQ(FormatConfigurationText(c),
            "D\r\n"
            "2+3*4-5/6      " + std::string(11, ' ') + ".\r\n"
            "*;\r\n"
            " 1.0000000000E+00  1.0000000000E-03\r\n" +
                parameters +
                "0 0 0 0 0 \r\n"
                "1 1 0  1.0000000000E+00 1\r\n"
                "*.*\r\n"
                "0 0 1 0\r\n"
                "--- BEGIN\r\n"
                "h\r\n"
                "--- END\r\n");
}

// The example with one piece of its text replaced, or cut off at it (to empty).
std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kExample;
  // The piece must occur in kExample, and its first occurrence is taken. If it were not found, a
  // replacement would throw, while a cut would quietly return the whole example.
  const size_t at = text.find(from);
  return to.empty() ? text.substr(0, at) : text.replace(at, from.size(), to);
}

TEST(ConfigurationText, AwkwardTexts) {
  const struct {
    const char* name;
    std::string text;
    // What each text must give. One unreadable number does not stop the reading: with x5 the delay
    // is 0, yet the video mode after it is still 4. Mode 7 comes out as 1, and the heading behind
    // it is still read.
    int selectionLength, delay, videoMode, heading;
  } cases[] = {
      {"empty", "", 0, 0, 1, 0},
      {"no blank in the selection", "x\r\n2+3*4-5/6+7*8+9\r\n", 15, 0, 1, 0},
      {"a group running on into the next line", "x\r\n6\r\n+,\r\n1\r\n1\r\n", 1, 0, 1, 0},
      {"a mode the dialog does not offer", Replaced("01 4\r\n", "01 7\r\n"), 3, 25, 1, 2},
      {"a number that does not read counts 0", Replaced("3 17 25", "3 17 x5"), 3, 0, 4, 2},
      {"heading without its end", Replaced("--- END", ""), 3, 25, 4, 2},
      {"LF line ends", "x\n6+2\n+,\n1 1\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n1 1 40 1 2\n*.*\n"
                       "1 2 3 4\n--- BEGIN\nh1\n--- END\n", 3, 40, 2, 1},
  };
  for (const auto& c : cases) {
    // A fresh Configuration for each text, so nothing read from one case can pass for a result of
    // the next.
    Configuration cfg;
    ParseConfigurationText(c.text, cfg);
    EXPECT_EQ(cfg.Function.SelectionLength, c.selectionLength) << c.name;
    // The selection is 15 characters long even when the text is empty or its line is shorter.
    EXPECT_EQ(cfg.Function.FunctionSelection.size(), 15u) << c.name;
    EXPECT_EQ(cfg.Settings.DelayUnit, c.delay) << c.name;
    EXPECT_EQ(cfg.Settings.VideoMode, c.videoMode) << c.name;
    EXPECT_EQ(cfg.Settings.HeadingCount, c.heading) << c.name;
  }
}

TEST(ConfigurationText, HeadingStopsAtTwentyLinesAndKeepsWhatTheTextDoesNotHold) {
  // Cuts the example before its heading. The new one has 25 lines, LF line ends and no END marker,
  // so the limit of 20 alone ends it, and h21 to h25 are dropped.
  std::string text = Replaced("--- BEGIN", "");
  text += "--- BEGIN\n";
  for (int i = 1; i <= 25; ++i) {
    text += 'h';
    text += std::to_string(i);
    text += '\n';
  }
  Configuration c;
  c.Settings.GraphWidth = 450;  // the video mode's, not the text's
  // Set before the call to show that parsing fills the given Configuration in place and does not
  // reset it first.
  c.Settings.ConfigurationRead = true;
  ParseConfigurationText(text, c);
  EXPECT_EQ(c.Settings.HeadingCount, 20);
  EXPECT_EQ(c.Settings.HeadingLines[20], "h20");
  EXPECT_EQ(c.Settings.GraphWidth, 450);
  EXPECT_TRUE(c.Settings.ConfigurationRead);
}

}  // namespace
