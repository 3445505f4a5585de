#include <gtest/gtest.h>

#include "harness.h"
#include "platform/backend.h"
#include "shell/dispatch.h"
#include "kit/kit.h"
#include "kit/menu.h"

namespace {

struct Highlight {
  int menu, item;
};

Highlight After(std::string_view keys, const std::string& config = TestConfig()) {
  Session s(config);
  s.Run(keys);
  return {s.p.Shell.CurrentMenu, s.p.Shell.CurrentItem};
}

TEST(MainLoop, KeysMoveTheHighlightByTheMenuRules) {
  struct Case {
    const char* keys;
    int menu, item;
  } cases[] = {
      {"", 1, 1},                                     // File > Save at start
      {"{Left}", 9, 1},                               // Left from File opens Options
      {"{Left}{Right}", 1, 1},                        // Right from Options opens File
      {"{Down}{Down}{Right}", 2, 1},                  // a new menu starts at item 1
      {"{Up}", 1, 5},                                 // Up on item 1 wraps to the last
      {"{Up}{Down}", 1, 1},                           // Down on the last wraps to 1
      {"{Right}{Right}{Right}{Right}{Right}{Right}{Esc}", 1, 5},  // Esc in Produce: File > Quit
      {"{Right}{Right}S", 3, 6},                      // "S" in X-Data: Sort
      {"{Right}{Right}s", 3, 6},                      // lower case acts the same
      {"{Left}{Left}{Left}{Left}M", 6, 4},            // "M" in Convert: Make X-Data (last match)
      {"{Left}{Left}M", 8, 4},                        // "M" in Create: More Regulars (last match)
      {"{Left}{Left}R", 8, 2},
      {"{Down}Z", 1, 2},                              // a letter that starts no label
      {"P", 1, 4},                                    // "P" is Path in File
      {"{Right}V", 2, 1},
      {"{Right}{Right}{Right}{Right}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 5, 1},
  };
  for (const Case& c : cases) {
    const Highlight h = After(c.keys);
    EXPECT_EQ(h.menu, c.menu) << c.keys;
    EXPECT_EQ(h.item, c.item) << c.keys;
  }
}

TEST(MainLoop, ScanCodesAreOnlyTakenAfterAZeroByte) {
  // "H" (72) and "P" (80) are letters on their own and arrows after a zero byte.
  EXPECT_EQ(After("{Down}{Down}H").item, 3);  // no label of File starts with H
  EXPECT_EQ(After("{Down}{Down}" + std::string("\0H", 2)).item, 2);
}

TEST(MainLoop, PendingExtendedKeyFromTheConfigurationTakesTheFirstKeyAsAScanCode) {
  std::string cfg = TestConfig();
  cfg.replace(cfg.find("0 0 0 0 0 "), 10, "0 0 1 0 0 ");
  EXPECT_EQ(After("P", cfg).item, 2);  // 80 = Down, not the letter P of Path
}

TEST(MainLoop, MainScreenLayout) {
  Session s;
  s.Run("{Right}{Right}{Right}{Right}");  // Function: 9 items at column 32, width 11
  EXPECT_EQ(s.Text(67, 1, 10), "NONAME.VLM");
  EXPECT_EQ(s.Fg(67, 1), Yellow);
  EXPECT_EQ(s.Row(2), "   File  Show  X-Data  Y-Data  Function  Convert  Produce  Create  Options      ");
  for (int col : {4, 10, 16, 24, 32, 42, 51, 60, 68}) {
    EXPECT_EQ(s.Bg(col, 2), Blue) << col;
    EXPECT_EQ(s.Fg(col, 2), Yellow) << col;
  }
  EXPECT_EQ(s.Bg(8, 2), Black);  // between titles the screen stays black
  EXPECT_EQ(s.Text(4, 1, 29), "Edit parameters of function  ");
  EXPECT_EQ(s.Fg(4, 1), LightCyan);
  // Labels start in column x, one left of the black pull-down; item 1 highlighted.
  EXPECT_EQ(s.Text(32, 4, 11), "Value      ");
  EXPECT_EQ(s.Fg(32, 4), Yellow);
  EXPECT_EQ(s.Text(32, 12, 11), "User       ");
  EXPECT_EQ(s.Fg(32, 12), LightCyan);
  // Shadow: column x+w+2 = 45 on rows 5..13, row n+4 = 13 on columns 33..45.
  for (int row = 5; row <= 13; ++row) EXPECT_EQ(s.Bg(45, row), Blue) << row;
  for (int col = 33; col <= 45; ++col) EXPECT_EQ(s.Bg(col, 13), Blue) << col;
  EXPECT_EQ(s.Bg(45, 4), Black);
  EXPECT_EQ(s.Bg(44, 12), Black);
  EXPECT_EQ(s.Bg(32, 13), Black);
  EXPECT_EQ(s.con.CursorCol(), 32);
  EXPECT_EQ(s.con.CursorRow(), 4);
}

TEST(MainLoop, AxisToggleShowsOnTheNextPass) {
  Session s;
  s.Run("{Right}{Down}");
  EXPECT_EQ(s.Text(10, 5, 11), "Axis  : NO ");
  s.Loop("{Enter}");
  EXPECT_TRUE(s.p.Settings.AxisOn);
  EXPECT_EQ(s.Text(10, 5, 11), "Axis  : YES");
  s.Loop("{Down}{Enter}");
  EXPECT_EQ(s.Text(10, 6, 11), "Gauss : YES");
}

TEST(MainLoop, NameShowsUpperCasedAndIsStoredSo) {
  Session s;
  s.Configure();
  s.p.CurrentName = "abc.vlm";
  s.Loop("");
  EXPECT_EQ(s.Text(67, 1, 7), "ABC.VLM");
  EXPECT_EQ(s.p.CurrentName, "ABC.VLM");
}

TEST(MainLoop, NoItemSaysItIsStillToCome) {
  // Every item runs its command up to its first question (or to its end); none stops at
  // the notice of a command that is not built.
  for (int menu = 1; menu <= MenuCount; ++menu) {
    for (int item = 1; item <= Menu(menu).items; ++item) {
      Session s;
      s.Configure();
      try {
        Dispatch(s.p, menu, item);
      } catch (const ScriptExhausted&) {
      } catch (const ProgramExit&) {
      }
      for (int row = 1; row <= ScreenRows; ++row)
        EXPECT_EQ(s.Row(row).find("not available yet"), std::string::npos) << menu << "." << item;
    }
  }
}

TEST(Quit, AnyKeyButYEndsWithoutSaving) {
  Session s;
  EXPECT_EQ(s.Run("{Esc}{Enter}"), 0);
  EXPECT_FALSE(s.ended);
  EXPECT_EQ(s.Text(15, 9, 25), " Save NONAME.VLM (Y/N) ? ");
  EXPECT_EQ(s.con.CursorCol(), 15 + 10 + 11 - 1);  // on the N of (Y/N)
  EXPECT_EQ(s.Loop("{Esc}{Enter}n"), 0);
  EXPECT_TRUE(s.ended);
  EXPECT_FALSE(FileExists("data/NONAME.VLM"));
}

TEST(Quit, YSavesUnderTheCurrentNameAndAsksBeforeReplacing) {
  Session s;
  s.Configure();
  WriteFile("data/NONAME.VLM", "MOLVIRA\r\n1 1\r\n");
  s.p.Spectrum = MakeSpectrum({{5, 6}});
  s.Loop("{Esc}{Enter}y");
  EXPECT_FALSE(s.ended);
  EXPECT_NE(s.Row(9).find("NONAME.VLM already exists !!!"), std::string::npos);
  EXPECT_EQ(ReadFile("data/NONAME.VLM"), "MOLVIRA\r\n1 1\r\n");  // not before the answer
  s.Loop("{Esc}{Enter}yy");
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(ReadFile("data/NONAME.VLM"), "MOLVIRA\r\n5 6\r\n");
  EXPECT_EQ(ReadFile("data/NONAME.BAK"), "MOLVIRA\r\n1 1\r\n");
}

TEST(Quit, SaysSoBeforeItOffersToSaveOverAFileLoadedCutShort) {
  Session s;
  std::string text = "MOLVIRA\r\n";
  for (int i = 1; i <= 500; ++i) text += std::to_string(i) + " 1\r\n";
  WriteFile("data/LONG.VLM", text);
  s.Run("{Down}{Enter}long.vlm{Enter}{Esc}{Enter}");
  EXPECT_FALSE(s.ended);
  EXPECT_EQ(s.Text(15, 9, 45), " LONG.VLM : only 420 of its 500 points loaded");
  EXPECT_EQ(s.Text(15, 10, 23), " Save LONG.VLM (Y/N) ? ");
  EXPECT_EQ(s.con.CursorRow(), 10);
  ASSERT_EQ(s.con.Tones().size(), 2u);  // the load's notice, then this warning
  EXPECT_EQ(s.con.Tones()[1].hz, 400);
  // Another name, or a whole load, asks as always.
  Session whole;
  WriteFile("data/SHORT.VLM", "MOLVIRA\r\n1 1\r\n");
  WriteFile("data/LONG.VLM", text);
  whole.Run("{Down}{Enter}long.vlm{Enter}{Enter}short.vlm{Enter}{Esc}{Enter}");
  EXPECT_EQ(whole.Text(15, 9, 24), " Save SHORT.VLM (Y/N) ? ");
}

}  // namespace
