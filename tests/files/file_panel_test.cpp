#include "files/file_panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "harness.h"
#include "platform/dosfs.h"
#include "kit/kit.h"
#include "shell/main_loop.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The place of the n-th name: four columns of 13 rows from row 13.
struct Place {
  int col, row;
};
Place PlaceOf(int n) {
  if (n <= 13) return {1, 12 + n};
  if (n <= 26) return {20, n - 1};
  if (n <= 39) return {40, n - 14};
  return {60, n - 27};
}

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

void Touch(const Names& names, const std::string& folder = "data") {
  for (const std::string& name : names) WriteFile(folder + "/" + name, "");
}

// The order the file system gives, which the panel keeps: the spectrum files, then the rest.
Names FileSystemOrder(const std::string& otherPattern) {
  Names names = dosfs::FindFiles("data\\*.VLM").names;
  for (const std::string& name : dosfs::FindFiles("data\\" + otherPattern).names) names.push_back(name);
  return names;
}

class FilePanelTest : public ::testing::Test {
 protected:
  void SetUp() override { s.Configure(); }

  // The panel alone on a cleared screen, as the main loop draws it.
  void Draw(std::string_view filter) {
    s.p.Settings.FileFilter = filter;
    s.con.FullWindow();
    s.con.ClrScr();
    DrawFilePanel(s.p);
  }
  std::string AtPlace(int n, size_t length) const {
    const Place at = PlaceOf(n);
    return s.Text(at.col, at.row, static_cast<int>(length));
  }
  bool RowsBlankFrom(int row) const {
    for (int r = row; r <= ScreenRows; ++r)
      if (s.Row(r) != std::string(80, ' ')) return false;
    return true;
  }

  Session s;
};

TEST_F(FilePanelTest, SpectrumFilesFirstThenTheRestOfTheFilter) {
  Touch({"ALPHA.VLM", "BETA.VLM", "GAMMA.TXT"});
  Draw("*.*");
  const Names vlm = dosfs::FindFiles("data\\*.VLM").names;
  ASSERT_EQ(Sorted(vlm), (Names{"ALPHA.VLM", "BETA.VLM"}));
  EXPECT_EQ(s.Row(11), Pad("Current path : data", 62) + Pad("Filter  : *.*", 18));
  EXPECT_EQ(s.Row(12), std::string(80, ' '));
  EXPECT_EQ(s.Row(13), Pad(vlm[0], 80));
  EXPECT_EQ(s.Row(14), Pad(vlm[1], 80));
  EXPECT_EQ(s.Row(15), Pad("GAMMA.TXT", 80));
  EXPECT_TRUE(RowsBlankFrom(16));
}

TEST_F(FilePanelTest, FourteenthNameOpensTheSecondColumn) {
  Names files;
  for (int i = 1; i <= 14; ++i) files.push_back("F" + std::to_string(100 + i) + ".VLM");
  Touch(files);
  Draw("*.TXT");
  const Names order = FileSystemOrder("*.TXT");
  ASSERT_EQ(order.size(), 14u);
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(AtPlace(n, 9), order[n - 1] + " ") << n;
  EXPECT_EQ(s.Text(20, 13, 9), order[13] + " ");
  for (int row = 14; row <= 25; ++row) EXPECT_EQ(s.Text(20, row, 61), std::string(61, ' ')) << row;
}

TEST_F(FilePanelTest, SixtyNamesFillFiftyTwoPlacesAndTheLastPlaceShowsTheLastName) {
  Names files;
  for (int i = 1; i <= 30; ++i) files.push_back("A" + std::to_string(i) + ".VLM");
  // Names of many lengths, so a shorter last name would show what a longer one left behind.
  for (int i = 1; i <= 30; ++i)
    files.push_back("T" + std::string(static_cast<size_t>(i % 9), 'x') + std::to_string(i) + ".TXT");
  Touch(files);
  Draw("*.TXT");
  const Names order = FileSystemOrder("*.TXT");
  ASSERT_EQ(order.size(), 60u);
  EXPECT_EQ(FilePanelNames(s.p), order);
  for (int n = 1; n <= 51; ++n) EXPECT_EQ(TrimRight(AtPlace(n, 18)), order[n - 1]) << n;
  EXPECT_EQ(s.Text(60, 25, 20), Pad(order[59], 20));
}

TEST_F(FilePanelTest, FilterRules) {
  struct Case {
    const char* what;
    Names files;
    std::string filter;
    Names listed;  // sorted
  } cases[] = {
      {"an empty filter gives only the spectrum files", {"A.VLM", "B.TXT"}, "", {"A.VLM"}},
      {"*.VLM lists every spectrum file once", {"A.VLM", "b.vlm", "C.TXT"}, "*.VLM", {"A.VLM", "b.vlm"}},
      {"*.* adds every other file once", {"A.VLM", "C.TXT", "D"}, "*.*", {"A.VLM", "C.TXT", "D"}},
      // Without a dot a name has no extension, so none of these is a spectrum file, also
      // when it begins with the letters VLM.
      {"names without a dot", {"README", "VLMDATA", "VLM"}, "*.*", {"README", "VLM", "VLMDATA"}},
      {"only the end of a name makes a spectrum file",
       {"A.B.VLM", "X.VLMA", "X.VLM.BAK"}, "*.*", {"A.B.VLM", "X.VLM.BAK", "X.VLMA"}},
      {"a filter matching nothing", {"A.VLM", "C.TXT"}, "*.DAT", {"A.VLM"}},
      {"a plain name as the filter", {"A.VLM", "NOTES", "OTHER"}, "notes", {"A.VLM", "NOTES"}},
  };
  for (const Case& c : cases) {
    Session one;
    one.Configure();
    Touch(c.files);
    fs::create_directory("data/SUB.TXT");  // folders never count
    one.p.Settings.FileFilter = c.filter;
    DrawFilePanel(one.p);
    Names shown;
    for (int n = 1; n <= static_cast<int>(c.listed.size()); ++n) {
      const Place at = PlaceOf(n);
      shown.push_back(TrimRight(one.Text(at.col, at.row, 19)));
    }
    EXPECT_EQ(Sorted(shown), c.listed) << c.what;
    const Place next = PlaceOf(static_cast<int>(c.listed.size()) + 1);
    EXPECT_EQ(one.Text(next.col, next.row, 19), std::string(19, ' ')) << c.what;
  }
}

TEST_F(FilePanelTest, AFolderThatCannotBeListedGivesTheHeaderAndNoNames) {
  Touch({"A.VLM", "B.TXT"});
  fs::create_directory("locked");
  Touch({"C.VLM"}, "locked");
  chmod("locked", 0);
  const bool root = geteuid() == 0;  // root reads any folder
  for (const char* path : {"nowhere", "data\\A.VLM", "data\\nowhere", "locked"}) {
    if (root && std::string_view(path) == "locked") continue;
    s.p.Settings.DataPath = path;
    Draw("*.*");
    EXPECT_EQ(s.Row(11), Pad(Pad("Current path : ", 15) + path, 62) + Pad("Filter  : *.*", 18)) << path;
    EXPECT_TRUE(RowsBlankFrom(12)) << path;
  }
  chmod("locked", 0755);
}

TEST_F(FilePanelTest, ADosPathIsAFolderNameWithBackslashesAndItsDriveLetterIsPartOfIt) {
  fs::create_directories("c:/data");
  Touch({"S.VLM"}, "c:/data");
  s.p.Settings.DataPath = "C:\\DATA";
  Draw("*.*");
  EXPECT_EQ(s.Text(1, 11, 22), "Current path : C:\\DATA");
  EXPECT_EQ(s.Row(13), Pad("S.VLM", 80));
}

TEST_F(FilePanelTest, NamesShowEveryByteAsAGlyph) {
  const Names odd = {std::string("a\x01" "b.TXT"), "\xC3\xA9t\xC3\xA9.TXT", "x\ry\nz\x1b[2J.TXT"};
  Touch(odd);
  Draw("*.TXT");
  Names shown;
  for (int n = 1; n <= 3; ++n) shown.push_back(TrimRight(AtPlace(n, 19)));
  EXPECT_EQ(Sorted(shown), Sorted(odd));
  EXPECT_TRUE(RowsBlankFrom(16));  // no byte moved the cursor
}

TEST_F(FilePanelTest, ALongNameRunsOnWhileTheNextPlaceIsFree) {
  const std::string longName = "a_rather_long_spectrum_name_of_the_run.VLM";  // 42 characters
  Touch({longName});
  Draw("*.TXT");
  EXPECT_EQ(s.Row(13), Pad(longName, 80));
}

TEST_F(FilePanelTest, ALongNameStopsVisiblyBeforeATakenPlace) {
  const std::string longName = "calibration_run_0042.VLM";
  Names files = {longName};
  for (int i = 1; i <= 13; ++i) files.push_back("T" + std::to_string(i) + ".TXT");
  Touch(files);
  Draw("*.TXT");
  const Names order = FileSystemOrder("*.TXT");
  ASSERT_EQ(order[0], longName);
  // 17 characters, the mark, one blank, and the 14th name in its place.
  EXPECT_EQ(s.Text(1, 13, 19), longName.substr(0, 17) + "\x10 ");
  EXPECT_EQ(TrimRight(s.Text(20, 13, 19)), order[13]);
}

TEST_F(FilePanelTest, LongNamesStopAtTheScreenEdgeAndNeverScrollIt) {
  // 39 spectrum files and one long text file: the long name is the 40th, column 60 row 13.
  const std::string longName = "a_text_file_with_a_long_name.TXT";  // 32 characters
  Names files = {longName};
  for (int i = 1; i <= 39; ++i) files.push_back("S" + std::to_string(i) + ".VLM");
  Touch(files);
  Draw("*.TXT");
  EXPECT_EQ(s.Text(60, 13, 21), longName.substr(0, 20) + "\x10");
  EXPECT_EQ(TrimRight(s.Text(1, 14, 19)), FileSystemOrder("*.TXT")[1]);  // not written over

  // 51 spectrum files and the long one: now it is the 52nd, on the bottom row, where the last
  // cell stays empty because writing it would scroll the screen.
  for (int i = 40; i <= 51; ++i) Touch({"S" + std::to_string(i) + ".VLM"});
  s.p.Settings.FileFilter = "*.TXT";
  s.p.Shell.CurrentMenu = 1;
  DrawMainScreen(s.p);
  EXPECT_EQ(s.Text(60, 25, 21), longName.substr(0, 19) + "\x10 ");
  EXPECT_EQ(s.Row(2).substr(0, 16), "   File  Show  X");
  EXPECT_EQ(s.Text(1, 11, 15), "Current path : ");
}

TEST_F(FilePanelTest, EveryDrawingSeesTheFolderAsItIsNow) {
  // Readings are trusted as soon as the folder's times lie in the past, so that the reuse
  // of a reading is what these steps exercise.
  s.p.Files.PanelFolder = dosfs::FolderCache(0);
  auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
  auto listed = [this] {
    Draw("*.TXT");
    return Sorted(FilePanelNames(s.p));
  };
  Touch({"A.VLM"});
  fs::create_symlink("../target.TXT", "data/L.TXT");  // a link to a file not there yet
  settle();
  EXPECT_EQ(listed(), Names{"A.VLM"});
  ASSERT_TRUE(s.p.Files.PanelFolder.Settled());
  EXPECT_EQ(listed(), Names{"A.VLM"});

  Touch({"B.TXT"});
  EXPECT_EQ(listed(), (Names{"A.VLM", "B.TXT"}));
  settle();
  listed();
  fs::remove("data/A.VLM");
  EXPECT_EQ(listed(), Names{"B.TXT"});
  settle();
  listed();
  ASSERT_TRUE(s.p.Files.PanelFolder.Settled());
  WriteFile("target.TXT", "");  // the folder itself does not change
  EXPECT_EQ(listed(), (Names{"B.TXT", "L.TXT"}));

  fs::rename("data", "old");  // another folder under the same name
  fs::create_directory("data");
  Touch({"C.VLM"});
  EXPECT_EQ(listed(), Names{"C.VLM"});
  EXPECT_EQ(s.Row(13), Pad("C.VLM", 80));
}

TEST_F(FilePanelTest, AFolderChangedMomentsAgoIsReadAgain) {
  Touch({"A.VLM"});
  Draw("*.*");
  EXPECT_FALSE(s.p.Files.PanelFolder.Settled());
}

TEST(FileMenus, PanelUnderFileAndConvertOnly) {
  struct Case {
    const char* keys;
    bool panel;
  } cases[] = {{"", true}, {"{Left}{Left}{Left}{Left}", true}, {"{Right}{Right}", false}, {"{Left}", false}};
  for (const Case& c : cases) {
    Session s;
    WriteFile("data/ONE.VLM", "");
    s.Run(c.keys);
    EXPECT_EQ(s.Text(1, 11, 19) == "Current path : data", c.panel) << c.keys;
    EXPECT_EQ(s.Text(1, 13, 7) == "ONE.VLM", c.panel) << c.keys;
  }
}

TEST(FileMenus, PathAndFilterAskInAFrame) {
  Session path;
  path.Run("P{Enter}oth");
  EXPECT_EQ(path.Text(15, 9, 13), " Path ? : oth");
  EXPECT_EQ(path.Bg(15, 8), LightGrey);
  Session filter;
  filter.Run("{Left}F{Enter}*.D");
  EXPECT_EQ(filter.Text(15, 9, 15), " Filter ? : *.D");
}

TEST(FileMenus, PathAndFilterTakeTheLineAsTypedAndTheNextPassUsesThem) {
  Session s;
  fs::create_directory("other");
  WriteFile("other/TWO.VLM", "");
  WriteFile("other/N.DAT", "");
  s.Run("P{Enter}other{Enter}");
  EXPECT_EQ(s.p.Settings.DataPath, "other");
  EXPECT_EQ(s.Text(1, 11, 20), "Current path : other");
  EXPECT_EQ(s.Row(13), Pad("TWO.VLM", 80));

  s.Loop("{Left}F{Enter}*.DAT{Enter}{Right}");
  EXPECT_EQ(s.p.Settings.FileFilter, "*.DAT");
  EXPECT_EQ(s.Text(63, 11, 15), "Filter  : *.DAT");
  EXPECT_EQ(s.Row(14), Pad("N.DAT", 80));
}

TEST(FileMenus, PathAndFilterCutLongLinesAndKeepAnEmptyOne) {
  Session s;
  s.Run("P{Enter}" + std::string(90, 'p') + "{Enter}{Left}F{Enter}" + std::string(20, 'f') + "{Enter}");
  EXPECT_EQ(s.p.Settings.DataPath, std::string(79, 'p'));
  EXPECT_EQ(s.p.Settings.FileFilter, std::string(15, 'f'));
  s.Loop("{Enter}{Enter}{Right}P{Enter}{Enter}");  // Filter, then File > Path, both empty
  EXPECT_EQ(s.p.Settings.FileFilter, "");
  EXPECT_EQ(s.p.Settings.DataPath, "");
}

}  // namespace
