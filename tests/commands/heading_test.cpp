#include "commands/heading.h"

#include <gtest/gtest.h>

#include <string>

#include "files/config.h"
#include "harness.h"
#include "commands/regression.h"
#include "output/heading.h"
#include "platform/backend.h"
#include "kit/kit.h"

namespace {

constexpr int kGreen = 2;

// The frame is columns 5..75, rows 10..19 of the screen: frame row r is screen row 9 + r.
struct Editor : Session {
  explicit Editor(int lines) {
    Configure();
    SettingsState& s = p.Settings;
    s.HeadingCount = static_cast<int16_t>(lines);
    for (int i = 1; i <= MaxHeadingLines; ++i) s.HeadingLines[i] = "line " + std::to_string(i);
  }
  // Runs the editor with the keys; without a final Esc it stops where it waits for a key,
  // with the frame on screen.
  void Edit(std::string_view keys) {
    Keys(keys);
    try {
      EditHeading(p);
    } catch (const ScriptExhausted&) {
    }
  }
  std::string FrameRow(int r) const {
    std::string text = Text(5, 9 + r, 71);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // The lines on view, by number, and the one on green.
  int FirstShown() const { return std::stoi(FrameRow(1).substr(5)); }
  int LastShown() const { return std::stoi(FrameRow(10).substr(5)); }
  int Marked() const {
    for (int r = 1; r <= 10; ++r)
      if (Bg(5, 9 + r) == kGreen) return std::stoi(FrameRow(r).substr(5));
    return 0;
  }
};

TEST(Heading, MovingThroughTheLines) {
  const struct {
    int lines;
    const char* keys;
    int first, last, marked;
  } cases[] = {
      {12, "", 1, 10, 1},
      {12, "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 2, 11, 11},  // Down from line 10
      {12, "{End}", 3, 12, 12},
      {12, "{End}{Home}", 1, 10, 1},
      {12, "{End}{Down}", 3, 12, 12},            // not past the last line in use
      {12, "{End}{Up}{Up}{Up}", 3, 12, 9},       // up inside the view does not move it
      {12, "{End}pppphhhhhhhhhhh", 1, 10, 1},     // h and p are Up and Down
      {12, "o", 3, 12, 12},                      // o is End
      {12, "og", 1, 10, 1},                      // g is Home
      {12, "OG{Up}", 1, 10, 1},                  // not above line 1
      {4, "{End}", 1, 10, 4},
      {4, "{Down}{Down}{Down}{Down}{Down}{Down}", 1, 10, 4},
      {0, "{Down}{End}", 1, 10, 1},
      {20, "{End}", 11, 20, 20},
      {12, "x1{Right}", 1, 10, 1},               // other keys change nothing
  };
  for (const auto& t : cases) {
    Editor e(t.lines);
    e.Edit(t.keys);
    EXPECT_EQ(e.FirstShown(), t.first) << t.lines << " " << t.keys;
    EXPECT_EQ(e.LastShown(), t.last) << t.lines << " " << t.keys;
    EXPECT_EQ(e.Marked(), t.marked) << t.lines << " " << t.keys;
    EXPECT_EQ(e.con.CursorCol(), 5) << t.keys;  // at column 1 of the current line's row
    EXPECT_EQ(e.con.CursorRow(), 9 + t.marked - t.first + 1) << t.keys;
  }
}

TEST(Heading, FrameAndLineDisplay) {
  Editor e(3);
  e.p.Settings.HeadingLines[2] = std::string(69, 'a') + "bcdefghijk";  // 80 characters
  e.p.Settings.HeadingLines[3] = std::string(70, 'z');                 // fits exactly
  e.Edit("");
  EXPECT_EQ(e.FrameRow(1), "line 1");
  EXPECT_EQ(e.Text(5, 11, 71), std::string(69, 'a') + "\x1A ");
  EXPECT_EQ(e.Text(5, 12, 71), std::string(70, 'z') + " ");
  EXPECT_EQ(e.FrameRow(4), "line 4");  // past the lines in use, shown as stored
  EXPECT_EQ(e.Bg(5, 10), kGreen);
  EXPECT_EQ(e.Bg(11, 10), LightGrey);  // the green is the text's own background only
  EXPECT_EQ(e.Bg(5, 11), LightGrey);
  EXPECT_EQ(e.Fg(5, 11), Blue);
  EXPECT_EQ(e.Bg(76, 11), Blue);  // the shadow of a frame 71 columns wide
  EXPECT_EQ(e.Bg(75, 19), LightGrey);
  EXPECT_EQ(e.Bg(75, 20), Blue);
}

TEST(Heading, RetypingALine) {
  const struct {
    const char* name;
    std::string keys;
    std::string text;
  } cases[] = {
      {"new text", "{Down}{Enter}Energy 1.2 MeV{Enter}", "Energy 1.2 MeV"},
      {"Enter at once empties it", "{Down}{Enter}{Enter}", ""},
      {"140 characters kept", "{Down}{Enter}" + std::string(140, 'k') + "{Enter}", std::string(140, 'k')},
      {"the 141st and later dropped", "{Down}{Enter}" + std::string(139, 'k') + "LMN{Enter}", std::string(139, 'k') + "L"},
      {"Backspace takes one back", "{Down}{Enter}abd{Bksp}c{Enter}", "abc"},
      {"Esc clears the text typed", "{Down}{Enter}abc{Esc}xy{Enter}", "xy"},
      {"arrow keys are not text", "{Down}{Enter}a{Left}b{Enter}", "ab"},
  };
  for (const auto& t : cases) {
    Editor e(3);
    e.Edit(t.keys + "{Esc}");
    EXPECT_EQ(e.p.Settings.HeadingLines[2], t.text) << t.name;
    EXPECT_EQ(e.p.Settings.HeadingLines[1], "line 1") << t.name;
    EXPECT_EQ(e.p.Settings.HeadingCount, 3) << t.name;
    EXPECT_EQ(e.Row(12), std::string(80, ' ')) << t.name;  // closed: the screen is cleared
  }
}

TEST(Heading, TheRetypedRowShowsTheTextAndStaysInItsRow) {
  const std::string start = "{End}{Enter}" + std::string(50, 'q');
  {
    Editor e(12);
    e.Edit(start);
    EXPECT_EQ(e.Text(5, 19, 71), std::string(50, 'q') + std::string(21, ' '));  // old text wiped
    EXPECT_EQ(e.Bg(5, 19), kGreen);
    EXPECT_EQ(e.con.CursorCol(), 5 + 50);
  }
  {
    Editor e(12);
    e.Edit(start + std::string(100, 'r'));
    // 150 typed, 140 kept: the row shows the end of the text behind a mark, on one row.
    EXPECT_EQ(e.Text(5, 19, 71), "\x1B" + std::string(68, 'r') + "  ");
    EXPECT_EQ(e.con.CursorCol(), 5 + 69);
    EXPECT_EQ(e.FrameRow(9), "line 11");  // no wrap and no scroll
  }
  {
    Editor e(12);
    e.Edit(start + std::string(100, 'r') + "{Enter}");
    EXPECT_EQ(e.p.Settings.HeadingLines[12], std::string(50, 'q') + std::string(90, 'r'));
    EXPECT_EQ(e.Text(5, 19, 71), std::string(50, 'q') + std::string(19, 'r') + "\x1A ");
    EXPECT_EQ(e.FrameRow(1), "line 3");
  }
}

TEST(Heading, WithNoLinesInUseEnterRetypesLineOneButItIsNotWritten) {
  Editor e(0);
  e.Edit("{Enter}typed{Enter}{Esc}");
  EXPECT_EQ(e.p.Settings.HeadingLines[1], "typed");
  EXPECT_EQ(e.p.Settings.HeadingCount, 0);
  e.p.Spectrum = MakeSpectrum({{1, 2}});
  e.p.CurrentName = "H.VLM";
  ASSERT_TRUE(WriteRegressionFile(e.p, 10));
  EXPECT_EQ(ReadFile("data/H.ROZ"), " 1      2\r\n");
}

// Lines typed in the editor, saved with the configuration and read at the next start.
TEST(Heading, RoundTripThroughTheConfiguration) {
  for (int lines : {0, 1, 20}) {
    std::string cfg;
    std::vector<std::string> want;
    {
      Editor e(lines);
      std::string keys;
      for (int i = 1; i <= lines; ++i) {
        // Long lines of every printable kind, blanks at both ends included.
        std::string text = std::string(" ").append(std::to_string(i)).append(" ");
        for (int k = 0; static_cast<int>(text.size()) < 139; ++k) text += static_cast<char>(33 + (i + k) % 94);
        text += " ";
        if (i == 2) text = "";
        want.push_back(text);
        std::string typed;
        for (char ch : text) typed += ch == '{' ? "{{" : std::string(1, ch);  // the script's own brace
        keys += "{Enter}" + typed + "{Enter}{Down}";
      }
      e.Edit(keys + "{Esc}");
      SaveConfiguration(e.p);
      cfg = ReadFile("MOLVIRA.CFG");
    }
    Session next(cfg);
    next.Configure();
    ASSERT_EQ(next.p.Settings.HeadingCount, lines);
    std::string heading;
    for (int i = 1; i <= lines; ++i) {
      EXPECT_EQ(next.p.Settings.HeadingLines[i], want[static_cast<size_t>(i - 1)]) << lines << " " << i;
      heading += want[static_cast<size_t>(i - 1)] + "\r\n";
    }
    if (lines > 0) {
      EXPECT_EQ(want[0].size(), 140u);
    }
    next.p.Spectrum = MakeSpectrum({{1, 2}});
    next.p.CurrentName = "R.VLM";
    next.p.Settings.RegressionTarget = 2;
    ASSERT_TRUE(WriteRegressionFile(next.p, 10));
    EXPECT_EQ(ReadFile("data/R.MRT"), heading + "1,2\r\n") << lines;
  }
}

}  // namespace
