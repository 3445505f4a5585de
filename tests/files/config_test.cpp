/*
 * Reads, formats and saves the settings file and steps through the video mode dialog, checking
 * program state, screen cells and tones. Parsing tests hand literal text to ParseConfiguration
 * through a scratch file, while the round-trip tests save from one Session and start a second one
 * from the saved bytes, so nothing can carry over in memory. Dialog tests queue their keys first,
 * because the dialog reads them until Enter, Esc or the end of the script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "files/config.h"
#include "files/video_mode.h"
#include "harness.h"
#include "platform/text_reader.h"

namespace {

// The test configuration with its heading section replaced by the given lines.
std::string WithHeading(const std::string& lines) {
  // The cut is at the first BEGIN marker and no END is added, so a caller that wants the section
  // closed must pass that line itself.
  std::string text = TestConfig();
  return text.substr(0, text.find("--- BEGIN")) + "--- BEGIN\r\n" + lines;
}

// A fatal assertion in here leaves only this helper: the calling test runs on and checks settings
// that were never parsed.
void ParseText(Program& p, const std::string& text) {
  WriteFile("cfg.txt", text);
  TextReader in;
  ASSERT_TRUE(in.Open("cfg.txt"));
  ParseConfiguration(in, p);
}

TEST(Configuration, MissingFileEndsWithTheErrorLineBeforeAnyScreen) {
  Session s;
  // The file has to go after the Session is made and before Run, which is the step that looks for
  // it.
  std::remove("MOLVIRA.CFG");
  EXPECT_EQ(s.Run("x"), 0);
  EXPECT_TRUE(s.ended);
  const std::string message = " Error 1 : Cannot find MOLVIRA.CFG file ... ";
  // The whole 80-column row is compared, so leftover text to the right of the message would fail
  // as well.
  EXPECT_EQ(s.Row(1), message + std::string(80 - message.size(), ' '));
  EXPECT_EQ(s.con.CursorRow(), 2);
  EXPECT_EQ(s.Row(2), std::string(80, ' '));  // no menu bar was drawn
}

TEST(Configuration, FoundWhateverTheLetterCase) {
  Session s;
  std::rename("MOLVIRA.CFG", "molvira.cfg");
  s.Run("");
  EXPECT_EQ(s.Text(4, 2, 4), "File");
}

TEST(Configuration, ReadsEveryLine) {
  Session s;
  // The selection literal is split where its field ends: 15 characters for the selection, then 11
  // blanks and a dot that are not part of it.
  const std::string text =
      "E:\\WORK\r\n"
      "2+3            " "           .\r\n"
      "-;\r\n"
      " 1.5000000000E+00  2.5000000000E-01\r\n"
      " 1.0000000000E+00  2.0000000000E+00  3.0000000000E+00  4.0000000000E+00  5.0000000000E+00 \r\n"
      " 6.0000000000E+00  7.0000000000E+00  8.0000000000E+00  9.0000000000E+00  1.0000000000E+01 \r\n"
      " 1.1000000000E+01  1.2000000000E+01  1.3000000000E+01  1.4000000000E+01  1.5000000000E+01 \r\n"
      " 1.6000000000E+01  1.7000000000E+01  1.8000000000E+01  1.9000000000E+01 -2.0000000000E+01 \r\n"
      "1 0 1 2 1 \r\n"
      "3 17 25  5.0000000000E-01 4\r\n"
      "*.DAT\r\n"
      "-5 400 2 7\r\n"
      "--- BEGIN\r\n"
      "first heading\r\n"
      "second heading\r\n"
      "--- END\r\n";
  ParseText(s.p, text);
  const SettingsState& c = s.p.Settings;
  EXPECT_EQ(c.DataPath, "E:\\WORK");
  // The stored selection keeps its padding to 15 characters; SelectionLength counts only up to the
  // first blank, here 3.
  EXPECT_EQ(s.p.Model.FunctionSelection, "2+3            ");
  EXPECT_EQ(s.p.Model.SelectionLength, 3);
  EXPECT_EQ(c.DefaultOp, '-');
  EXPECT_EQ(c.Separator, ';');
  EXPECT_DOUBLE_EQ(c.ZoomX, 1.5);
  EXPECT_DOUBLE_EQ(c.ZoomY, 0.25);
  // The zoom texts are the factors as percentages: 1.5 gives "150" and 0.25 gives "25".
  EXPECT_EQ(c.ZoomXText, "150");
  EXPECT_EQ(c.ZoomYText, "25");
  // Four lines of five reals fill the table from index 1 to 20. The last value is negative, so its
  // sign takes the place of the blank before a positive number.
  for (int k = 1; k <= 19; ++k) EXPECT_DOUBLE_EQ(s.p.Model.ParameterTable[k], k);
  EXPECT_DOUBLE_EQ(s.p.Model.ParameterTable[20], -20);
  EXPECT_TRUE(c.GaussOn);
  EXPECT_FALSE(c.AxisOn);
  EXPECT_TRUE(s.p.Shell.ExtendedKeyPending);
  EXPECT_FALSE(c.FunctionShown);  // 2 is not 1
  EXPECT_TRUE(c.SwitchGraph);
  EXPECT_EQ(c.RegressionTarget, 3);
  EXPECT_EQ(c.CursorIndex, 17);
  EXPECT_EQ(c.DelayUnit, 25);
  EXPECT_DOUBLE_EQ(c.DxOneToOne, 0.5);
  EXPECT_EQ(c.VideoMode, 4);
  // The graph size has no field in the file: it follows from the video mode, and mode 4 gives 450
  // by 200.
  EXPECT_EQ(c.GraphWidth, 450);
  EXPECT_EQ(c.GraphHeight, 200);
  EXPECT_EQ(c.FileFilter, "*.DAT");
  EXPECT_EQ(c.CreationFirstChannel, -5);
  EXPECT_EQ(c.CreationEndChannel, 400);
  EXPECT_EQ(c.BinDimension, 2);
  EXPECT_EQ(c.RandomQuality, 7);
  // Fatal on a wrong count, since the two lines below are meaningful only when both headings were
  // read. Heading lines are numbered from 1.
  ASSERT_EQ(c.HeadingCount, 2);
  EXPECT_EQ(c.HeadingLines[1], "first heading");
  EXPECT_EQ(c.HeadingLines[2], "second heading");
}

TEST(Configuration, WritesTheLinesAsTheFormatSays) {
  Session s;
  s.Configure();
  s.p.Settings.DataPath = "E:\\WORK";
  s.p.Model.FunctionSelection = "2+3            ";
  s.p.Settings.DefaultOp = '+';
  s.p.Settings.Separator = ',';
  s.p.Settings.ZoomY = -0.0025;
  s.p.Settings.HeadingCount = 0;
  const std::string text = FormatConfiguration(s.p);
  EXPECT_EQ(text.substr(0, 9), "E:\\WORK\r\n");
  // Both runs of blanks matter: 12 fill the selection up to 15 characters, and 11 more stand
  // before the dot.
  EXPECT_NE(text.find("\r\n2+3" + std::string(12, ' ') + std::string(11, ' ') + ".\r\n+,\r\n"), std::string::npos);
  // Each real takes 17 characters, the first being a blank or a minus sign, with one blank between
  // them. That is why two blanks precede a positive second number but only one a negative.
  EXPECT_NE(text.find("\r\n 1.0000000000E+00 -2.5000000000E-03\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n 0.0000000000E+00  0.0000000000E+00  0.0000000000E+00  0.0000000000E+00  "
                      "0.0000000000E+00 \r\n"),
            std::string::npos);
  // Searching for four lines in one string also proves that they follow each other with nothing in
  // between.
  EXPECT_NE(text.find("\r\n0 0 0 0 0 \r\n1 1 10  1.0000000000E+00 1\r\n*.TXT\r\n0 100 1 1\r\n"), std::string::npos);
  // The two markers with their line ends are 11 + 9 = 20 characters, and both are written even
  // when there is no heading line.
  EXPECT_EQ(text.substr(text.size() - 20), "--- BEGIN\r\n--- END\r\n");
}

TEST(Configuration, SaveAndReadBackGiveTheSameSettings) {
  Session s;
  s.Configure();
  Program& p = s.p;
  p.Settings.DataPath = "/data/spectra";
  p.Model.FunctionSelection = "2+3*4-5/6      ";
  // The values run from -5.75 to 18 in steps of 1.25, so both signs occur and ten decimals hold
  // each one exactly.
  for (int k = 1; k <= 20; ++k) p.Model.ParameterTable[k] = k * 1.25 - 7;
  p.Settings.ZoomX = 1.5;
  p.Settings.GaussOn = true;
  p.Settings.SwitchGraph = true;
  p.Settings.RegressionTarget = 2;
  p.Settings.CursorIndex = 42;
  p.Settings.DelayUnit = 33;
  p.Settings.DxOneToOne = 0.125;
  p.Settings.VideoMode = 3;
  p.Settings.FileFilter = "*.*";
  p.Settings.CreationFirstChannel = 10;
  p.Settings.CreationEndChannel = 300;
  p.Settings.BinDimension = 3;
  p.Settings.RandomQuality = 5;
  p.Settings.HeadingCount = 3;
  p.Settings.HeadingLines[1] = "line one";
  p.Settings.HeadingLines[2] = "";
  p.Settings.HeadingLines[3] = std::string(140, 'h');
  SaveConfiguration(p);
  EXPECT_TRUE(p.con.Tones().empty());  // nothing shown or sounded on success

  Session back(ReadFile("MOLVIRA.CFG"));
  back.Configure();
  const Program& q = back.p;
  EXPECT_EQ(q.Settings.DataPath, p.Settings.DataPath);
  EXPECT_EQ(q.Model.FunctionSelection, p.Model.FunctionSelection);
  EXPECT_EQ(q.Model.SelectionLength, 9);
  for (int k = 1; k <= 20; ++k) EXPECT_DOUBLE_EQ(q.Model.ParameterTable[k], p.Model.ParameterTable[k]) << k;
  EXPECT_DOUBLE_EQ(q.Settings.ZoomX, 1.5);
  EXPECT_TRUE(q.Settings.GaussOn);
  EXPECT_TRUE(q.Settings.SwitchGraph);
  // Never set in this test. It sits between flags that are on, so a flag read from the wrong
  // position would show here.
  EXPECT_FALSE(q.Settings.AxisOn);
  EXPECT_EQ(q.Settings.RegressionTarget, 2);
  EXPECT_EQ(q.Settings.CursorIndex, 42);
  EXPECT_EQ(q.Settings.DelayUnit, 33);
  EXPECT_DOUBLE_EQ(q.Settings.DxOneToOne, 0.125);
  EXPECT_EQ(q.Settings.VideoMode, 3);
  // Worked out again from the saved mode 3 rather than read from the file.
  EXPECT_EQ(q.Settings.GraphHeight, 200);
  EXPECT_EQ(q.Settings.FileFilter, "*.*");
  EXPECT_EQ(q.Settings.CreationEndChannel, 300);
  EXPECT_EQ(q.Settings.RandomQuality, 5);
  ASSERT_EQ(q.Settings.HeadingCount, 3);
  EXPECT_EQ(q.Settings.HeadingLines[1], "line one");
  EXPECT_EQ(q.Settings.HeadingLines[2], "");
  EXPECT_EQ(q.Settings.HeadingLines[3], std::string(140, 'h'));
}

// The largest real is written rounded up, past itself: it must still read back.
TEST(Configuration, TheLargestRealSurvivesSaving) {
  Session s;
  s.Configure();
  // Ten decimals turn 1.7976931348623157E+308 into 1.7976931349E+308, which is more than a double
  // can hold. An ordinary conversion would give infinity, so the reader has to bring it back to
  // the largest value, with either sign.
  const double largest = std::numeric_limits<double>::max();
  s.p.Settings.ZoomY = largest;
  s.p.Model.ParameterTable[1] = -largest;
  SaveConfiguration(s.p);
  EXPECT_NE(ReadFile("MOLVIRA.CFG").find(" 1.7976931349E+308"), std::string::npos);

  Session back(ReadFile("MOLVIRA.CFG"));
  back.Configure();
  EXPECT_EQ(back.p.Settings.ZoomY, largest);
  EXPECT_EQ(back.p.Model.ParameterTable[1], -largest);
}

TEST(Configuration, AwkwardFilesReadSafely) {
  // Fields that are missing or unreadable end as 0, but the video mode ends as 1, also when the
  // file gives a mode out of range such as 9. A selection without a blank is cut at 15 characters.
  // The explicit length 6 in the binary case keeps its leading zero byte, which would otherwise
  // end the string at once.
  struct Case {
    const char* name;
    std::string text;
    int16_t selectionLength, delay, videoMode, heading;
  } cases[] = {
      {"empty file", "", 0, 0, 1, 0},
      {"truncated after the path", "C:\\DATA\r\n", 0, 0, 1, 0},
      {"no blank in the selection", "x\r\n2+3*4-5/6+7*8+9\r\n", 15, 0, 1, 0},
      {"short selection line", "x\r\n2+3\r\n", 3, 0, 1, 0},
      {"LF line ends", "x\n6+2\n+,\n1 1\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n1 1 40 1 2\n*.*\n1 2 3 4\n"
                       "--- BEGIN\nh1\n--- END\n", 3, 40, 2, 1},
      {"unreadable numbers", "x\r\n2\r\n+,\r\nabc def\r\n\r\n\r\n\r\n\r\n1 1 1 1 1\r\nq 7 zz 1 9\r\n", 1, 0, 1, 0},
      {"binary bytes", std::string("\x00\xff\x1b\r\x07\x01", 6) + std::string(3000, '\xee'), 15, 0, 1, 0},
      {"heading without end", WithHeading("a\r\nb\r\n"), 0, 10, 1, 2},
  };
  for (const Case& c : cases) {
    Session s;
    // Configure is not called first, so the expected values come from the given text and the state
    // of a fresh Session alone.
    ParseText(s.p, c.text);
    EXPECT_EQ(s.p.Model.SelectionLength, c.selectionLength) << c.name;
    EXPECT_EQ(s.p.Settings.DelayUnit, c.delay) << c.name;
    EXPECT_EQ(s.p.Settings.VideoMode, c.videoMode) << c.name;
    // Only modes 1 and 2 occur in the table, so two widths are enough: 640 and 650.
    EXPECT_EQ(s.p.Settings.GraphWidth, c.videoMode == 2 ? 650 : 640) << c.name;
    EXPECT_EQ(s.p.Settings.HeadingCount, c.heading) << c.name;
  }
}

TEST(Configuration, HeadingStopsAtTwentyLines) {
  Session s;
  std::string lines;
  // Five lines more than the heading can hold. The surplus must be dropped without moving the
  // first twenty, so the last one kept is h20.
  for (int i = 1; i <= 25; ++i) lines.append("h").append(std::to_string(i)).append("\r\n");
  ParseText(s.p, WithHeading(lines + "--- END\r\n"));
  EXPECT_EQ(s.p.Settings.HeadingCount, 20);
  EXPECT_EQ(s.p.Settings.HeadingLines[20], "h20");
}

TEST(Configuration, SaveFailureIsReported) {
  Session s;
  s.Configure();
  // A folder cannot be created while a file of that name exists, so the file goes first.
  std::remove("MOLVIRA.CFG");
  std::filesystem::create_directory("MOLVIRA.CFG");  // a folder in the way: the write must fail
  SaveConfiguration(s.p);
  // One tone of 300 Hz marks the failure; a save that succeeds sounds none.
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
  EXPECT_TRUE(std::filesystem::is_directory("MOLVIRA.CFG"));
}

TEST(VideoMode, DialogMovesAndChooses) {
  // From mode 1 three Downs reach mode 4, and a fourth changes nothing and adds no tone. Enter
  // accounts for the single tone in each accepted case, while Esc sounds none and drops the move
  // already made.
  struct Case {
    const char* keys;
    int start, expected;
    size_t tones;
  } cases[] = {
      {"{Up}{Enter}", 1, 1, 1},                    // Up at mode 1 does nothing
      {"{Down}{Down}{Down}{Enter}", 1, 4, 1},      // and beeps once
      {"{Down}{Down}{Down}{Down}{Enter}", 1, 4, 1},
      {"{Down}{Esc}", 2, 2, 0},                    // Esc keeps the old mode
      {"H{Enter}", 3, 2, 1},                       // H is the Up arrow's scan code
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    s.p.Settings.VideoMode = static_cast<int16_t>(c.start);
    s.Keys(c.keys);
    ChooseVideoMode(s.p);
    EXPECT_EQ(s.p.Settings.VideoMode, c.expected) << c.keys;
    EXPECT_EQ(s.con.Tones().size(), c.tones) << c.keys;
  }
}

TEST(VideoMode, DialogLayoutHighlightsTheSelection) {
  Session s;
  s.Configure();
  s.p.Settings.VideoMode = 2;
  // The script has no Enter, so the dialog asks for a key that is not there and ScriptExhausted
  // ends it, leaving the screen as it was last drawn.
  s.Keys("{Down}");
  try {
    ChooseVideoMode(s.p);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(s.Text(42, 7, 12), " Resolution:");
  // Mode m stands on row 8 + m, so Down from mode 2 puts the highlight and the cursor on row 11.
  EXPECT_EQ(s.Text(42, 9, 10), " 640 x 480");
  EXPECT_EQ(s.Text(42, 10, 10), " 650 x 450");
  EXPECT_EQ(s.Text(42, 12, 10), " 450 x 200");
  EXPECT_EQ(s.Fg(43, 11), 14);  // mode 3 now selected
  // The mode left behind must be drawn again in the normal colour.
  EXPECT_EQ(s.Fg(43, 10), 1);
  EXPECT_EQ(s.con.CursorCol(), 43);
  EXPECT_EQ(s.con.CursorRow(), 11);
}

// The title stays in the popup's colours when the frame is drawn again after the last
// label, the highlighted one, was written.
TEST(VideoMode, TitleKeepsThePopupColours) {
  // Mode 4 is the last one, so it stays selected after either script and its highlighted label is
  // written last, the situation in which the colours could spread to the title.
  for (const char* keys : {"{Down}", "{Down}{Down}"}) {
    Session s;
    s.Configure();
    s.p.Settings.VideoMode = 4;
    s.Keys(keys);
    try {
      ChooseVideoMode(s.p);
    } catch (const ScriptExhausted&) {
    }
    // The title starts with a blank at column 42, so its visible letters take columns 43 to 53.
    for (int col = 43; col <= 53; ++col) {  // blue on light grey
      EXPECT_EQ(s.Fg(col, 7), 1) << keys << " column " << col;
      EXPECT_EQ(s.Bg(col, 7), 7) << keys << " column " << col;
    }
    EXPECT_EQ(s.Fg(43, 12), 14) << keys;  // mode 4, highlighted
  }
}

}  // namespace
