/*
 * Runs the import, BIN-import, make-data and chooser commands on scripted keys, then checks the
 * files under data, the spectrum in memory, the tones and the screen. Input files have to be
 * written before the keys run, since a command looks them up as soon as the name is entered. A
 * script that ends early leaves the question on the screen, where Text can read it. Messages shown
 * before a command closes its frame are read from the screen kept at a pause instead. The last
 * test reaches the same commands through the menu.
 */
#include "commands/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "common/numbers.h"
#include "harness.h"
#include "kit/kit.h"
#include "convert/wk1_writer.h"

namespace {

// Runs a command with the keys given; a script that runs out stops it where it waits.
template <typename Command>
void RunKeys(Session& s, std::string_view keys, Command command) {
  s.Keys(keys);
  // Swallows the end of the script and nothing else: another exception goes through and fails the
  // test. With an answer for each question the command returns by itself; with fewer it is left by
  // the exception, and the screen stays as it was while waiting.
  try {
    command();
  } catch (const ScriptExhausted&) {
  }
}

void Import(Session& s, std::string_view keys) {
  RunKeys(s, keys, [&] { ImportCommand(s.p, ImportMode::Plain); });
}
// BIN mode asks for the dimension between the file name and the chooser, so its key strings need
// one more {Enter} than those of the plain import.
void BinImport(Session& s, std::string_view keys) {
  RunKeys(s, keys, [&] { ImportCommand(s.p, ImportMode::Bin); });
}
// The two Make commands have no chooser: their keys are the file name and one value, each ended by
// {Enter}.
void MakeY(Session& s, std::string_view keys) {
  RunKeys(s, keys, [&] { MakeDataCommand(s.p, MakeMode::YData); });
}
void MakeX(Session& s, std::string_view keys) {
  RunKeys(s, keys, [&] { MakeDataCommand(s.p, MakeMode::XData); });
}

// The names in the data folder, temporary files included.
std::set<std::string> DataFiles() {
  // A set, because the directory iterator promises no order. Comparing the whole set also finds
  // files that should not be there, such as a temporary one left behind.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("data"))
    names.insert(e.path().filename().string());
  return names;
}

// Gives the exact bytes of a spectrum file: the header, then x, one blank, y and CR LF for each
// point. An empty list gives the header alone, which is what a conversion without points has to
// write.
std::string Spectrum(std::initializer_list<std::pair<int, int>> points) {
  std::string text = "MOLVIRA\r\n";
  for (const auto& [x, y] : points) text += std::to_string(x) + " " + std::to_string(y) + "\r\n";
  return text;
}

// The frame (10, 10, 50, 3) row by row, as it was at a pause.
std::string FrameRowAtPause(const Session& s, size_t pause, int frameRow) {
  // frameRow counts from 1, so row 1 of the frame is screen row 10. Dropping 9 characters and
  // taking 51 leaves columns 10 to 60, the full width of the frame.
  return s.PauseRow(pause, 9 + frameRow).substr(9, 51);
}

// --- Import ---

TEST(Import, EveryLineEndConvertsTheSame) {
  // Besides CR LF, CR and LF there are two odd texts: one without a line end after its last point
  // and one that mixes LF with CR LF. Neither may lose a point or gain one.
  for (const char* text :
       {"1 10\r\n-2 20\r\n", "1 10\r-2 20\r", "1 10\n-2 20\n", "1 10\r\n-2 20", "1 10\n-2 20\r\n"}) {
    Session s;
    s.Configure();
    WriteFile("data/DATA.TXT", text);
    Import(s, "DATA.TXT{Enter}{Enter}");
    EXPECT_EQ(ReadFile("data/DATA.VLM"), Spectrum({{1, 10}, {-2, 20}})) << text;
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"DATA.TXT", "DATA.VLM"})) << text;  // no temporary file
    EXPECT_TRUE(s.con.Tones().empty());
    EXPECT_EQ(s.p.Spectrum.PointCount, 0);  // the spectrum in memory is not touched
  }
}

TEST(Import, EveryValueOf16BitsGoesThroughUnchanged) {
  Session s;
  s.Configure();
  std::string text, expected = "MOLVIRA\r\n";
  // An int, as v has to reach 32768 for the loop to end. The y values run from 32767 down to
  // -32768, so both columns meet both ends of the range and no number may be cut.
  for (int v = -32768; v <= 32767; ++v) {
    const int y = -1 - v;  // covers the range the other way round
    text += std::to_string(v) + " " + std::to_string(y) + "\n";
    expected += std::to_string(v) + " " + std::to_string(y) + "\r\n";
  }
  WriteFile("data/ALL.TXT", text);
  Import(s, "ALL.TXT{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/ALL.VLM"), expected);
  EXPECT_TRUE(s.con.Tones().empty());
}

TEST(Import, PromptArrowAndChooser) {
  Session s;
  s.Configure();
  WriteFile("data/data.txt", "12,345\r\n");
  Import(s, "data.txt{Enter}");  // stops in the chooser
  EXPECT_EQ(s.Text(10, 11, 41), " File to convert ? (Q to Quit): data.txt ");
  // The output keeps the name as typed and changes the extension alone, to VLM in capitals.
  EXPECT_EQ(s.Text(10, 12, 26), "   data.txt ---> data.VLM ");
  EXPECT_EQ(s.Bg(43, 21), 2);  // the separator format is detected: its line is green
  EXPECT_EQ(s.Text(42, 21, 11), " xxxx,yyyy ");
}

TEST(Import, SeparatorFormatAndTheLastEmptyLine) {
  Session s;
  s.Configure();
  // $1F is hexadecimal for 31. The blank before the comma in the third line makes its first number
  // read as 0 while the 7 is kept, and the empty line at the end becomes the point 0 0.
  WriteFile("data/DATA.CSV", "12,345\r\n-1,$1F\r\n12 ,7\r\n\r\n");
  Import(s, "DATA.CSV{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/DATA.VLM"), Spectrum({{12, 345}, {-1, 31}, {0, 7}, {0, 0}}));
}

TEST(Import, HasNoLimitOfPoints) {
  Session s;
  s.Configure();
  std::string text;
  for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  WriteFile("data/BIG.TXT", text);
  Import(s, "BIG.TXT{Enter}{Enter}");
  const std::string out = ReadFile("data/BIG.VLM");
  // 5000 points and the header. A conversion from file to file is not bound by the 420 points at
  // which a spreadsheet import stops.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5001);
  EXPECT_NE(out.find("\r\n5000 2\r\n"), std::string::npos);  // 5000 = 7 x 714 + 2
}

TEST(Import, FormatChosenByHand) {
  // Detected as blank-separated, read as the own format: the first line is skipped.
  Session s;
  s.Configure();
  WriteFile("data/A.TXT", "1 2\r\n3 4\r\n");
  // One step up from the detected blank format is the own format. Choosing it by hand brings up
  // the same question as detecting it, hence the y at the end.
  Import(s, "A.TXT{Enter}{Up}{Enter}y");
  EXPECT_EQ(ReadFile("data/A.VLM"), Spectrum({{3, 4}}));
}

TEST(Import, OwnFormatAsksFirst) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.VLM", Spectrum({{1, 2}, {3, 4}}));
  Import(s, "data.vlm{Enter}{Enter}");  // stops at the question, in a fresh frame
  EXPECT_EQ(s.Text(10, 10, 43), "data.vlm is already in VELDMARK format !!! ");
  EXPECT_EQ(s.Text(10, 11, 37), "The old data.vlm will be deleted ... ");
  EXPECT_EQ(s.Text(10, 12, 18), "Continue (Y/N) ?  ");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
  EXPECT_EQ(s.con.Tones()[0].ms, 30);

  // The input already ends in .VLM, so the output goes to the fixed name XXX.VLM. Both n and Esc
  // must leave an older file of that name alone; y replaces it in either letter case.
  for (const char* key : {"n", "{Esc}"}) {
    Session t;
    t.Configure();
    WriteFile("data/DATA.VLM", Spectrum({{1, 2}}));
    WriteFile("data/XXX.VLM", "older");
    Import(t, std::string("DATA.VLM{Enter}{Enter}") + key);
    EXPECT_EQ(ReadFile("data/XXX.VLM"), "older") << key;
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"DATA.VLM", "XXX.VLM"})) << key;
  }
  for (const char* key : {"y", "Y"}) {
    Session t;
    t.Configure();
    WriteFile("data/DATA.VLM", Spectrum({{1, 2}, {3, 4}}));
    WriteFile("data/XXX.VLM", "older");
    Import(t, std::string("DATA.VLM{Enter}{Enter}") + key);
    EXPECT_EQ(ReadFile("data/XXX.VLM"), Spectrum({{1, 2}, {3, 4}})) << key;  // replaced
    EXPECT_EQ(ReadFile("data/DATA.VLM"), Spectrum({{1, 2}, {3, 4}})) << key;  // the input stays
  }
}

TEST(Import, NeverWritesOverItsInput) {
  // The fixed name is the input itself (by letter case too): a fresh name is taken and shown.
  Session s;
  s.Configure();
  const std::string input = Spectrum({{5, 6}});
  WriteFile("data/XXX.VLM", input);
  // The first fresh name would be XXX1.VLM. This file differs from it in letter case alone and
  // counts as taken, so the number goes on to 2.
  WriteFile("data/xxx1.vlm", "taken");
  Import(s, "xxx.vlm{Enter}{Enter}y");
  EXPECT_EQ(ReadFile("data/XXX.VLM"), input);
  EXPECT_EQ(ReadFile("data/xxx1.vlm"), "taken");
  EXPECT_EQ(ReadFile("data/XXX2.VLM"), input);

  Session a;
  a.Configure();
  // In BIN mode the output ends in .BIN, so this input is the one that collides. With dimension 1
  // each line is its own group, and the points come through unchanged behind a new header.
  WriteFile("data/XXX.BIN", "1 1\r\n2 2\r\n");
  BinImport(a, "xxx.bin{Enter}1{Enter}");  // stops in the chooser
  EXPECT_EQ(a.Text(10, 12, 46), " Dimension of BIN : 1   xxx.bin ---> XXX1.BIN ");
  Session b;
  b.Configure();
  WriteFile("data/XXX.BIN", "1 1\r\n2 2\r\n");
  BinImport(b, "XXX.BIN{Enter}1{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/XXX.BIN"), "1 1\r\n2 2\r\n");
  EXPECT_EQ(ReadFile("data/XXX1.BIN"), Spectrum({{1, 1}, {2, 2}}));
}

TEST(Import, NeverWritesOverItsInputThroughALink) {
  Session s;
  s.Configure();
  WriteFile("data/real.txt", "1 2\r\n");
  // A relative link target counts from the folder of the link, hence real.txt without data/. Both
  // links lead to one file, so writing through LINK.VLM would hit the input although the names
  // differ; comparing names is not enough to see that.
  std::filesystem::create_symlink("real.txt", "data/LINK.TXT");
  std::filesystem::create_symlink("real.txt", "data/LINK.VLM");
  Import(s, "LINK.TXT{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/real.txt"), "1 2\r\n");
  EXPECT_EQ(ReadFile("data/LINK1.VLM"), Spectrum({{1, 2}}));
}

TEST(Import, UnknownFormatWritesNothing) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.TXT", "Channel Counts\r\n1 2\r\n");
  WriteFile("data/DATA.VLM", "older");
  // One {Enter} is enough: when no format is recognised, the command ends by itself and the
  // chooser does not come up.
  Import(s, "DATA.TXT{Enter}");
  // Written with its line end in the last row of the frame, which scrolls up.
  EXPECT_EQ(FrameRowAtPause(s, 0, 2).substr(0, 27), "   DATA.TXT ---> DATA.VLM  ");
  EXPECT_EQ(FrameRowAtPause(s, 0, 3).substr(0, 24), " Data format unknow !!! ");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
  EXPECT_EQ(s.con.Tones()[0].ms, 70);
  EXPECT_EQ(ReadFile("data/DATA.VLM"), "older");
  EXPECT_EQ(DataFiles(), (std::set<std::string>{"DATA.TXT", "DATA.VLM"}));
  EXPECT_EQ(s.con.WindowRight(), 80);  // the frame is closed: the command has ended
}

TEST(Import, SpreadsheetGoesIntoTheSpectrum) {
  for (const auto mode : {ImportMode::Plain, ImportMode::Bin}) {
    Session s;
    s.Configure();
    s.p.CurrentName = "KEEP.VLM";
    // One point more than the sheet holds, so the zero in XData[3] below shows that the old third
    // point was cleared and not just left beyond the count.
    s.p.Spectrum = MakeSpectrum({{9, 9}, {8, 8}, {7, 7}});
    Wk1Writer w;
    w.Bof().Integer(0, 0, 10).Integer(1, 0, 100).Integer(0, 1, 11).Integer(1, 1, 110).Eof();
    WriteFile("data/SHEET.WK1", w.bytes());
    WriteFile("data/SHEET.VLM", "older");
    // BIN mode still asks for its dimension, but the 4 has no effect on a spreadsheet: the same
    // two points arrive in both modes, and no file is written.
    RunKeys(s, mode == ImportMode::Plain ? "sheet.wk1{Enter}{Enter}" : "sheet.wk1{Enter}4{Enter}{Enter}",
        [&] { ImportCommand(s.p, mode); });
    EXPECT_EQ(s.p.Spectrum.PointCount, 2);
    EXPECT_EQ(s.p.Spectrum.XData[2], 11);
    EXPECT_EQ(s.p.Spectrum.YData[2], 110);
    EXPECT_EQ(s.p.Spectrum.XData[3], 0);
    EXPECT_EQ(s.p.CurrentName, "KEEP.VLM");
    EXPECT_EQ(ReadFile("data/SHEET.VLM"), "older");
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"SHEET.WK1", "SHEET.VLM"}));
    EXPECT_TRUE(s.con.Tones().empty());
  }
}

TEST(Import, SpreadsheetOfTooManyCellsWarns) {
  Session s;
  s.Configure();
  Wk1Writer w;
  w.Bof();
  // Cells pair up in the order of the file, not by their place in the sheet: point n takes the
  // values 2n-2 and 2n-1, so point 420 has 839 as its y. The other 160 cells are left out, with a
  // warning.
  for (int i = 0; i < 1000; ++i) w.Integer(0, i, i);
  WriteFile("data/BIG.WK1", w.bytes());
  Import(s, "BIG.WK1{Enter}{Enter}");
  EXPECT_EQ(s.p.Spectrum.PointCount, 420);
  EXPECT_EQ(s.p.Spectrum.YData[420], 839);
  EXPECT_EQ(FrameRowAtPause(s, 0, 1).substr(0, 41), " Only the first 420 points were read !!! ");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
}

TEST(Import, ChoosingLotusForATextFileEmptiesTheSpectrum) {
  Session t;
  t.Configure();
  t.p.Spectrum = MakeSpectrum({{1, 1}});
  WriteFile("data/A.TXT", "1 2\r\n");
  // Two steps down from the detected blank format reach Lotus. The text holds no cells, so the old
  // point goes and nothing replaces it.
  Import(t, "A.TXT{Enter}{Down}{Down}{Enter}");
  EXPECT_EQ(t.p.Spectrum.PointCount, 0);
  EXPECT_FALSE(FileExists("data/A.VLM"));
}

TEST(Import, UnreadableLineStopsAndKeepsTheOldFile) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.TXT", "1 2\r\n3 4\r\n\r\n5 4.5\r\n6 7\r\n");
  WriteFile("data/DATA.VLM", "older");
  Import(s, "DATA.TXT{Enter}{Enter}");
  EXPECT_EQ(FrameRowAtPause(s, 0, 1).substr(0, 39), " Bad number in line 4 : nothing written");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
  EXPECT_EQ(s.con.Tones()[0].ms, 120);
  EXPECT_EQ(ReadFile("data/DATA.VLM"), "older");
  EXPECT_EQ(DataFiles(), (std::set<std::string>{"DATA.TXT", "DATA.VLM"}));
}

TEST(Import, OutputThatCannotBeWrittenIsReported) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.TXT", "1 2\r\n");
  std::filesystem::create_directory("data/DATA.VLM");  // a folder where the file should go
  Import(s, "DATA.TXT{Enter}{Enter}");
  EXPECT_EQ(FrameRowAtPause(s, 0, 1).substr(0, 36), " Cannot write DATA.VLM : is a folder");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
  EXPECT_TRUE(std::filesystem::is_directory("data/DATA.VLM"));
  // The exact set shows that the failed write left no temporary file beside the folder.
  EXPECT_EQ(DataFiles(), (std::set<std::string>{"DATA.TXT", "DATA.VLM"}));
}

TEST(Import, NumbersBeyond16BitsAreCutWithOneWarning) {
  Session s;
  s.Configure();
  // Three numbers are out of range, in either column, and the count is of numbers and not of
  // lines. 99999999999 is beyond 32 bits as well and must still end at 32767 rather than wrap
  // round.
  WriteFile("data/DATA.TXT", "40000 1\r\n2 -40000\r\n3 99999999999\r\n4 5\r\n");
  Import(s, "DATA.TXT{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/DATA.VLM"), Spectrum({{32767, 1}, {2, -32768}, {3, 32767}, {4, 5}}));
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
  EXPECT_EQ(FrameRowAtPause(s, 0, 1).substr(0, 35), " Numbers cut to -32768..32767 : 3  ");
}

TEST(Import, FileNotFoundAndQuit) {
  for (const auto mode : {ImportMode::Plain, ImportMode::Bin}) {
    Session s;
    s.Configure();
    const bool bin = mode == ImportMode::Bin;
    RunKeys(s, bin ? "none.txt{Enter}{Enter}" : "none.txt{Enter}", [&] { ImportCommand(s.p, mode); });
    ASSERT_EQ(s.con.Tones().size(), 1u);
    EXPECT_EQ(s.con.Tones()[0].hz, 300);
    EXPECT_EQ(s.con.Tones()[0].ms, 120);
    // Searched for anywhere in the row, because in BIN mode the dimension question stands in front
    // of the message.
    EXPECT_NE(s.PauseRow(0, 12).find(" File not found ..."), std::string::npos);
    EXPECT_TRUE(DataFiles().empty());
  }
  // Q is searched like a name: the BIN question comes first, then the message.
  Session q;
  q.Configure();
  BinImport(q, "q{Enter}");
  EXPECT_EQ(q.Text(10, 12, 20), " Dimension of BIN : ");
  Session r;
  r.Configure();
  BinImport(r, "q{Enter}{Enter}");
  EXPECT_EQ(r.PauseRow(0, 12).substr(9, 40), " Dimension of BIN :  File not found ... ");
  // With a file named Q, the answer ends the command without a word.
  Session f;
  f.Configure();
  WriteFile("data/Q", "1 2\r\n");
  Import(f, "q{Enter}");
  EXPECT_TRUE(f.con.Tones().empty());
  EXPECT_EQ(DataFiles(), std::set<std::string>{"Q"});
  EXPECT_EQ(f.con.WindowRight(), 80);
}

TEST(Import, NameIsCutAt12Characters) {
  Session s;
  s.Configure();
  WriteFile("data/ABCDEFGH.TXT", "1 2\r\n");
  // ABCDEFGH.TXT has exactly 12 characters, so the three Z are dropped and the name still finds
  // its file.
  Import(s, "ABCDEFGH.TXTZZZ{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/ABCDEFGH.VLM"), Spectrum({{1, 2}}));
}

// --- Bin-Import ---

TEST(BinImport, Grouping) {
  // A group gives one point: x is the first x plus Round((last - first) / 2), with halves away
  // from zero, and y is the sum. For 10 and 13 that is 10 + Round(1.5) = 12. From -32768 to 32767
  // the distance is 65535, more than 16 bits hold, so it has to be worked out in a wider type.
  const struct {
    const char* bin;
    std::string text;
    std::string expected;
  } cases[] = {
      {"3", "1 10\r\n2 20\r\n3 30\r\n4 40\r\n5 50\r\n6 60\r\n7 70\r\n", Spectrum({{2, 60}, {5, 150}})},
      {"2", "10 1\r\n13 1\r\n", Spectrum({{12, 2}})},       // the middle 11.5 rounds up
      {"2", "-10 1\r\n-13 1\r\n", Spectrum({{-12, 2}})},    // -11.5: away from zero
      {"2", "13 1\r\n10 1\r\n", Spectrum({{11, 2}})},       // 13 + Round(-1.5) = 11
      {"2", "-32768 1\r\n32767 1\r\n", Spectrum({{0, 2}})},  // -32768 + Round(32767.5)
      {"2", "7 1\r\n11 1\r\n", Spectrum({{9, 2}})},
      {"1", "5 1\r\n3 -2\r\n", Spectrum({{5, 1}, {3, -2}})},
      {"", "1 1\r\n2 1\r\n3 1\r\n4 1\r\n5 1\r\n", Spectrum({{2, 2}, {4, 2}})},  // BinDimension 2
      {"0", "1 1\r\n2 1\r\n", Spectrum({{2, 2}})},
      {"-4", "1 1\r\n2 1\r\n", Spectrum({{2, 2}})},
      {"9", "1 1\r\n2 1\r\n", Spectrum({})},                 // the short group is dropped
  };
  for (const auto& c : cases) {
    Session s;
    s.Configure();
    // The dimension that an empty answer, 0 or a negative number falls back to: those rows group
    // their lines in twos.
    s.p.Settings.BinDimension = 2;
    WriteFile("data/DATA.TXT", c.text);
    BinImport(s, std::string("DATA.TXT{Enter}") + c.bin + "{Enter}{Enter}");
    EXPECT_EQ(ReadFile("data/DATA.BIN"), c.expected) << c.bin << " " << c.text;
    EXPECT_TRUE(s.con.Tones().empty());
  }
}

TEST(BinImport, OwnFormatSkipsItsHeaderWithoutAsking) {
  Session s;
  s.Configure();
  // The first two points give 1 + Round(1) = 2 and 5 + 5 = 10; the third is alone in its group and
  // is dropped. Had the header counted as a line, the groups would be shifted.
  WriteFile("data/DATA.VLM", Spectrum({{1, 5}, {3, 5}, {9, 9}}));
  BinImport(s, "DATA.VLM{Enter}2{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/DATA.BIN"), Spectrum({{2, 10}}));
  EXPECT_TRUE(s.con.Tones().empty());
}

TEST(BinImport, GroupTotalBeyond16BitsIsCut) {
  Session s;
  s.Configure();
  // The inputs all fit in 16 bits; it is the sums 60000 and -60000 that are cut, which makes the 2
  // in the warning. Each sum must be complete before it is cut.
  WriteFile("data/DATA.TXT", "1 30000\r\n2 30000\r\n3 -30000\r\n4 -30000\r\n5 1\r\n6 2\r\n");
  BinImport(s, "DATA.TXT{Enter}2{Enter}{Enter}");
  EXPECT_EQ(ReadFile("data/DATA.BIN"), Spectrum({{2, 32767}, {4, -32768}, {6, 3}}));
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
  // The frame shows the points as they are written, then the warning.
  // The frame shows the points as they are written, then the warning: four lines with
  // their line ends in four rows, so the first has scrolled away.
  EXPECT_EQ(FrameRowAtPause(s, 0, 1).substr(0, 9), "4 -32768 ");
  EXPECT_EQ(FrameRowAtPause(s, 0, 2).substr(0, 4), "6 3 ");
  EXPECT_EQ(FrameRowAtPause(s, 0, 3).substr(0, 33), " Numbers cut to -32768..32767 : 2");
  EXPECT_EQ(FrameRowAtPause(s, 0, 4), std::string(51, ' '));
}

TEST(BinImport, FrameScrollsThroughThePoints) {
  // Ten points and the warning: the frame of four rows keeps the last three lines.
  Session s;
  s.Configure();
  std::string text;
  for (int i = 1; i <= 10; ++i) text += std::to_string(i) + " " + std::to_string(i * 10) + "\r\n";
  text += "11 40000\r\n";
  WriteFile("data/DATA.TXT", text);
  BinImport(s, "DATA.TXT{Enter}1{Enter}{Enter}");
  // The warning ends with a line end too, so the last row of the frame is blank and three rows are
  // left for text: points 10 and 11 and the warning.
  EXPECT_EQ(FrameRowAtPause(s, 0, 1).substr(0, 6), "10 100");
  EXPECT_EQ(FrameRowAtPause(s, 0, 2).substr(0, 9), "11 32767 ");
  EXPECT_EQ(FrameRowAtPause(s, 0, 3).substr(0, 33), " Numbers cut to -32768..32767 : 1");
  EXPECT_EQ(FrameRowAtPause(s, 0, 4), std::string(51, ' '));
}

// --- Make Y-Data, Make X-Data ---

TEST(MakeData, Table) {
  const struct {
    const char* name;
    bool yMode;
    std::string text;
    const char* value;
    std::string expected;
  } cases[] = {
      {"X step 5", false, "7\r\n9\r\n4\r\n", "5", Spectrum({{0, 7}, {5, 9}, {10, 4}})},
      {"Y 1", true, "7\r\n9\r\n4\r\n", "1", Spectrum({{7, 1}, {9, 1}, {4, 1}})},
      {"a second column is ignored", true, "7 100\n9\t200\n4 300\n", "-3",
       Spectrum({{7, -3}, {9, -3}, {4, -3}})},
      {"X of a second column", false, "7 100\r9 200\r", "2", Spectrum({{0, 7}, {2, 9}})},
      {"spectrum file: header skipped, X column taken", false, Spectrum({{10, 5}, {11, 6}}), "1",
       Spectrum({{0, 10}, {1, 11}})},
      {"empty answer counts in ones", false, "7\r\n9\r\n", "", Spectrum({{0, 7}, {1, 9}})},
      {"empty answer: Y of 1", true, "7\r\n9\r\n", "", Spectrum({{7, 1}, {9, 1}})},
      {"unreadable answer counts in ones", false, "7\r\n9\r\n", "x", Spectrum({{0, 7}, {1, 9}})},
      {"blank lines between are skipped", true, "7\r\n\r\n9\r\n", "2", Spectrum({{7, 2}, {9, 2}})},
      {"a last empty line reads 0", true, "7\r\n\r\n", "2", Spectrum({{7, 2}, {0, 2}})},
      {"hex", true, "$1F\r\n", "2", Spectrum({{31, 2}})},
  };
  for (const auto& c : cases) {
    Session s;
    s.Configure();
    WriteFile("data/IN.TXT", c.text);
    // The name is typed in small letters while the file is IN.TXT: it is found all the same, and
    // the output takes the letters typed, in.VLM.
    const std::string keys = std::string("in.txt{Enter}") + c.value + "{Enter}";
    if (c.yMode)
      MakeY(s, keys);
    else
      MakeX(s, keys);
    EXPECT_EQ(ReadFile("data/in.VLM"), c.expected) << c.name;
    EXPECT_TRUE(s.con.Tones().empty()) << c.name;
  }
}

TEST(MakeData, PromptsAndNames) {
  Session s;
  s.Configure();
  // The output xxx.VLM would differ from this input in letter case alone, so it becomes xxx1.VLM
  // and the input stays as it is.
  WriteFile("data/xxx.vlm", Spectrum({{1, 2}}));
  MakeY(s, "xxx.vlm{Enter}");  // stops at the value
  // Frame (10, 10, 50, 2) has three rows: the empty line and the arrow line scroll the
  // prompt away.
  EXPECT_EQ(s.Text(10, 10, 51), std::string(51, ' '));
  EXPECT_EQ(s.Text(10, 11, 22), "xxx.vlm ---> xxx1.VLM ");
  EXPECT_EQ(s.Text(10, 12, 15), " New Y-Data :  ");
  Session t;
  t.Configure();
  WriteFile("data/xxx.vlm", Spectrum({{1, 2}}));
  MakeY(t, "xxx.vlm{Enter}4{Enter}");
  EXPECT_EQ(ReadFile("data/xxx1.VLM"), Spectrum({{1, 4}}));
  EXPECT_EQ(ReadFile("data/xxx.vlm"), Spectrum({{1, 2}}));
  Session prompt;
  prompt.Configure();
  // Without {Enter} the prompt has not scrolled away yet and can be read with the letters typed so
  // far.
  MakeX(prompt, "abc");
  EXPECT_EQ(prompt.Text(10, 11, 29), " File name ? (Q to Quit): abc");

  Session x;
  x.Configure();
  WriteFile("data/A.TXT", "1\r\n");
  MakeX(x, "A.TXT{Enter}");
  EXPECT_EQ(x.Text(10, 12, 8), " Step : ");
  Session y;
  y.Configure();
  WriteFile("data/A.TXT", "1\r\n");
  MakeY(y, "A.TXT{Enter}");
  EXPECT_EQ(y.Text(10, 12, 14), " New Y-Data : ");
}

TEST(MakeData, FailuresWriteNothing) {
  Session s;
  s.Configure();
  MakeX(s, "none{Enter}");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].ms, 120);
  EXPECT_TRUE(DataFiles().empty());

  Session b;
  b.Configure();
  // Two good lines come before the bad one. Neither they nor a temporary file may be left in the
  // folder, and the older output has to survive.
  WriteFile("data/IN.TXT", "1\r\n2\r\nthree\r\n");
  WriteFile("data/IN.VLM", "older");
  MakeY(b, "IN.TXT{Enter}1{Enter}");
  EXPECT_EQ(b.PauseRow(0, 11).substr(9, 39), " Bad number in line 3 : nothing written");
  EXPECT_EQ(ReadFile("data/IN.VLM"), "older");
  EXPECT_EQ(DataFiles(), (std::set<std::string>{"IN.TXT", "IN.VLM"}));
}

TEST(MakeData, XBeyond16BitsIsCut) {
  Session s;
  s.Configure();
  WriteFile("data/IN.TXT", "1\r\n2\r\n3\r\n4\r\n");
  // x would be 0, 20000, 40000 and 60000. The last two are both cut to 32767, so the points keep
  // their order and no x wraps round to a negative number.
  MakeX(s, "IN.TXT{Enter}20000{Enter}");
  EXPECT_EQ(ReadFile("data/IN.VLM"), Spectrum({{0, 1}, {20000, 2}, {32767, 3}, {32767, 4}}));
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 400);
}

// --- the chooser ---

TEST(ChooseImportFormat, DrawsTheFourLabelsWithTheChoiceOnGreen) {
  Session s;
  s.Configure();
  s.Keys("x");  // redraws, then the script runs out while it waits
  try {
    ChooseImportFormat(s.p, ImportFormat::Separated);
  } catch (const ScriptExhausted&) {
  }
  // Frame (42, 17, 14, 6): columns 42..56, rows 17..23.
  EXPECT_EQ(s.Text(42, 17, 15), " Import from : ");
  EXPECT_EQ(s.Text(42, 18, 15), std::string(15, ' '));
  EXPECT_EQ(s.Text(42, 19, 15), " Veldmark      ");
  EXPECT_EQ(s.Text(42, 20, 15), " xxxx yyyy     ");
  EXPECT_EQ(s.Text(42, 21, 15), " xxxx,yyyy     ");
  EXPECT_EQ(s.Text(42, 22, 15), " Lotus WK1     ");
  // The label has 11 characters and three blanks follow, 14 in all: columns 42 to 55 are green,
  // and column 56, the last of the frame, keeps its light grey.
  for (int col = 42; col <= 55; ++col) {
    EXPECT_EQ(s.Bg(col, 21), 2) << col;
    EXPECT_EQ(s.Bg(col, 20), LightGrey) << col;
    EXPECT_EQ(s.Fg(col, 21), Blue) << col;
  }
  EXPECT_EQ(s.Bg(56, 21), LightGrey);  // the label and its three blanks only
  EXPECT_EQ(s.con.CursorCol(), 43);
  EXPECT_EQ(s.con.CursorRow(), 21);
}

TEST(ChooseImportFormat, Keys) {
  using F = ImportFormat;
  // The lines stand in the order Veldmark, blank, separated, Lotus, and a step beyond either end
  // stays put instead of going round. p steps down and H up, so PH ends where it began; x and q
  // change nothing.
  const struct {
    const char* keys;
    F detected, expected;
  } cases[] = {
      {"{Enter}", F::Blank, F::Blank},
      {"{Down}{Enter}", F::Blank, F::Separated},
      {"{Down}{Down}{Down}{Enter}", F::Blank, F::Lotus},  // stops at the last line
      {"{Up}{Up}{Enter}", F::Blank, F::Veldmark},
      {"pp{Enter}", F::Veldmark, F::Separated},            // letters move it too
      {"PH{Enter}", F::Veldmark, F::Veldmark},
      {"{Down}{Esc}", F::Blank, F::Blank},                 // Esc gives back the detected one
      {"{Up}{Up}{Esc}", F::Lotus, F::Lotus},
      {"xq{Enter}", F::Lotus, F::Lotus},
  };
  for (const auto& c : cases) {
    Session s;
    s.Configure();
    s.Keys(c.keys);
    EXPECT_EQ(ChooseImportFormat(s.p, c.detected), c.expected) << c.keys;
    // A fresh frame (10, 10, 50, 3) is left open for the conversion.
    EXPECT_EQ(s.con.WindowLeft(), 10) << c.keys;
    EXPECT_EQ(s.con.WindowBottom(), 13) << c.keys;
    EXPECT_EQ(s.Bg(30, 20), Black) << c.keys;  // the chooser is gone
  }
}

// --- from the menu ---

TEST(ConvertMenu, ItemsRunTheirCommands) {
  // The number of {Down} picks the item: none is the plain import, one the BIN import, two Make
  // Y-Data and three Make X-Data. The BIN row gives x = 4 + Round(1) = 5 and y = 5 + 7 = 12.
  const struct {
    const char* keys;
    const char* output;
    std::string expected;
  } cases[] = {
      {"{Enter}IN.TXT{Enter}{Enter}", "data/IN.VLM", Spectrum({{4, 5}, {6, 7}})},
      {"{Down}{Enter}IN.TXT{Enter}2{Enter}{Enter}", "data/IN.BIN", Spectrum({{5, 12}})},
      {"{Down}{Down}{Enter}IN.TXT{Enter}9{Enter}", "data/IN.VLM", Spectrum({{4, 9}, {6, 9}})},
      {"{Down}{Down}{Down}{Enter}IN.TXT{Enter}3{Enter}", "data/IN.VLM", Spectrum({{0, 4}, {3, 6}})},
  };
  for (const auto& c : cases) {
    Session s;
    WriteFile("data/IN.TXT", "4 5\r\n6 7\r\n");
    // Four steps to the left open the way to the convert menu, so a menu added, removed or moved
    // on that path changes this prefix.
    s.Run(std::string("{Left}{Left}{Left}{Left}") + c.keys);
    EXPECT_EQ(ReadFile(c.output), c.expected) << c.keys;
  }
}

}  // namespace
