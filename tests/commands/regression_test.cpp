/*
 * Checks the command that turns the spectrum in memory into an input file for one of three
 * regression programs, comparing the bytes written, the screen, the tones and what is left in the
 * data folder. A test sets up the program state, queues the keys and runs the command. It then
 * reads the results from disk and from the recorded console. Two tests also call the writer
 * directly, without the question for the end channel. The cases move from file format and point
 * range to names and failures, where nothing may be written or replaced.
 */
#include "commands/regression.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness.h"
#include "platform/backend.h"
#include "kit/kit.h"

namespace {

// The data folder's entries, so that a test sees a stray temporary file as well.
std::vector<std::string> DataEntries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("data")) names.push_back(e.path().filename().string());
  // A directory iterator gives entries in no specified order, so they are sorted to compare equal
  // with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

struct Output : Session {
  Output() {
    Configure();
    p.CurrentName = "DATA.VLM";
    // Leading zero counts, a zero count inside, a negative count, a point past the end.
    p.Spectrum = MakeSpectrum({{3, 0}, {4, 0}, {5, 120}, {7, 0}, {9, -4}, {12, 8}, {15, 2}});
  }
  // The lines are stored from index 1, hence the count raised before it is used as an index.
  // Entries behind the new count keep their old text.
  void Heading(std::initializer_list<std::string> lines) {
    p.Settings.HeadingCount = 0;
    for (const std::string& l : lines) p.Settings.HeadingLines[++p.Settings.HeadingCount] = l;
  }
  // Produce > Regression answered with the keys for the end channel.
  void Produce(std::string_view keys) {
    Keys(keys);
    // A key script may end in the middle of a question. The exception is swallowed here so that
    // the screen can be examined as it stood at that moment.
    try {
      ProduceRegression(p);
    } catch (const ScriptExhausted&) {
    }
  }
};

TEST(RegressionFile, EachTargetWithItsExtensionAndLineForm) {
  // Longer than an 80-column screen row, to show that a heading line is neither cut nor wrapped in
  // the file.
  const std::string h1(140, 'x');
  const std::string heading = h1 + "\r\nRun 7 , Ge detector\r\n";
  const struct {
    int target;
    const char* file;
    std::string body;
  } cases[] = {
      {1, "data/DATA.ROZ", " 5      120\r\n 7      0\r\n 9      -4\r\n 12      8\r\n"},
      {2, "data/DATA.MRT", "5,120\r\n7,0\r\n9,-4\r\n12,8\r\n"},
      {3, "data/DATA.TOV", "5-120\r\n7-0\r\n9--4\r\n12-8\r\n"},
  };
  for (const auto& t : cases) {
    // A new session for each target: the single directory entry expected below holds only if the
    // file of the previous case is gone.
    Output s;
    s.Heading({h1, "Run 7 , Ge detector"});
    s.p.Settings.RegressionTarget = static_cast<int16_t>(t.target);
    s.Produce("12{Enter}");
    EXPECT_EQ(ReadFile(t.file), heading + t.body) << t.target;
    EXPECT_EQ(DataEntries().size(), 1u) << t.target;  // no temporary left beside it
    EXPECT_TRUE(s.con.Tones().empty()) << t.target;   // no sound on success
  }
}

TEST(RegressionFile, NoticeNamesTheTargetAndTheEndChannelIsAsked) {
  const struct {
    int target;
    const char* notice;
  } cases[] = {
      {1, " This option produce a file  *.ROZ for ZOR.EXE"},
      {2, " This option produce a file  *.MRT for MIRTA.EXE"},
      {3, " This option produce a file  *.TOV for TOVA.EXE"},
  };
  for (const auto& t : cases) {
    Output s;
    s.p.Settings.RegressionTarget = static_cast<int16_t>(t.target);
    s.Produce("12");  // stops in the entry field, with the frame on screen
    const std::string notice = t.notice;
    EXPECT_EQ(s.Text(15, 9, static_cast<int>(notice.size())), notice);
    EXPECT_EQ(s.Text(15, 10, 17), " End channel : 12");
    // The frame begins at column 15, so its 51 columns end at 65 and the shadow falls on 66.
    EXPECT_EQ(s.Bg(15, 8), LightGrey);
    EXPECT_EQ(s.Bg(66, 9), Blue);  // the shadow of a frame 51 columns wide
  }
}

// The range goes by position in the list: from the first count other than 0 to the last point
// whose channel is not past the end. With channels 5, 50, 8 and end 10, the last such point is 8,
// so 50 is written too. With the first count at channel 9 and end 7, the range is empty and the
// file holds just the heading.
TEST(RegressionFile, PointRange) {
  const struct {
    const char* name;
    SpectrumData spectrum;
    const char* keys;
    std::string body;
  } cases[] = {
      {"end channel equal to a channel includes it", MakeSpectrum({{5, 1}, {6, 2}, {7, 3}}), "6{Enter}",
       "5,1\r\n6,2\r\n"},
      {"an empty answer writes every point", MakeSpectrum({{5, 1}, {32767, 2}}), "{Enter}",
       "5,1\r\n32767,2\r\n"},
      {"an unreadable answer too", MakeSpectrum({{5, 1}, {6, 2}}), "abc{Enter}", "5,1\r\n6,2\r\n"},
      {"negative end channel, signed", MakeSpectrum({{-9, 1}, {-5, 2}, {0, 3}}), "-5{Enter}", "-9,1\r\n-5,2\r\n"},
      {"unsorted: a channel past the end before the last one is written", MakeSpectrum({{5, 1}, {50, 2}, {8, 3}}),
       "10{Enter}", "5,1\r\n50,2\r\n8,3\r\n"},
      {"no count other than 0", MakeSpectrum({{5, 0}, {6, 0}}), "{Enter}", ""},
      {"end channel below every channel", MakeSpectrum({{5, 1}, {6, 2}}), "4{Enter}", ""},
      {"first count after the end channel", MakeSpectrum({{5, 0}, {6, 0}, {9, 4}}), "7{Enter}", ""},
      {"empty spectrum", SpectrumData{}, "{Enter}", ""},
  };
  for (const auto& t : cases) {
    Output s;
    s.Heading({"H"});
    s.p.Settings.RegressionTarget = 2;
    s.p.Spectrum = t.spectrum;
    s.Produce(t.keys);
    EXPECT_EQ(ReadFile("data/DATA.MRT"), "H\r\n" + t.body) << t.name;
  }
}

TEST(RegressionFile, WithoutHeadingLinesTheFileBeginsWithTheData) {
  Output s;
  s.Heading({});
  // The count of 0 decides, not the stored text.
  s.p.Settings.HeadingLines[1] = "stored but not in use";
  s.Produce("100{Enter}");
  EXPECT_EQ(ReadFile("data/DATA.ROZ"), " 5      120\r\n 7      0\r\n 9      -4\r\n 12      8\r\n 15      2\r\n");
}

TEST(RegressionFile, ProgressLinesInTheOpenWindow) {
  Output s;
  OpenPopup(s.p, 10, 10, 60, 10);
  s.con.Write("before");
  // Row 1 of the window is screen row 10. The writer leaves the unfinished "before" line, puts its
  // message on row 2 and ends it, so the cursor waits at the start of row 3.
  ASSERT_TRUE(WriteRegressionFile(s.p, 100));
  EXPECT_EQ(s.Text(10, 10, 7), "before ");
  EXPECT_EQ(s.Text(10, 11, 22), " Convert to DATA.ROZ  ");
  EXPECT_EQ(s.con.WhereY(), 3);
  EXPECT_EQ(s.con.WhereX(), 1);
}

TEST(RegressionFile, AnExistingFileOfAnotherCaseIsReplaced) {
  Output s;
  WriteFile("data/Data.Roz", "old");
  s.Produce("5{Enter}");
  // The old entry keeps its spelling. Where the file system tells case apart, plainly creating
  // DATA.ROZ would leave two files.
  EXPECT_EQ(ReadFile("data/Data.Roz"), " 5      120\r\n");
  EXPECT_EQ(DataEntries(), std::vector<std::string>{"Data.Roz"});
}

TEST(RegressionFile, AFileThatCannotBeWrittenIsReportedAndLeavesNoPart) {
  struct Case {
    const char* name;
    const char* dataPath;
    const char* folder;  // made where the file would go
    const char* message;
  } cases[] = {
      {"a folder in the place of the file", "data", "data/DATA.ROZ", " Cannot write DATA.ROZ : is a folder"},
      {"a folder that refuses new files", "/proc", nullptr, " Cannot write DATA.ROZ : no such folder"},
      {"a missing folder", "data\\nothere", nullptr, " Cannot write DATA.ROZ : no such folder"},
  };
  for (const Case& t : cases) {
    Output s;
    s.p.Settings.DataPath = t.dataPath;
    // Needs the data folder to exist already, since just the last part of the path is created.
    if (t.folder) std::filesystem::create_directory(t.folder);
    s.Produce("5{Enter}");
    // Without a pause the recorded row is empty and substr(14) would throw, so the case stops here
    // first.
    ASSERT_FALSE(s.backend.pauses.empty()) << t.name;
    // Shown while the error tone sounds: the frame has scrolled the message to its last row.
    EXPECT_EQ(s.PauseRow(0, 11).substr(14, std::string(t.message).size()), t.message) << t.name;
    ASSERT_EQ(s.con.Tones().size(), 1u) << t.name;
    EXPECT_EQ(s.con.Tones()[0].hz, 300) << t.name;
    EXPECT_EQ(s.con.Tones()[0].ms, 120) << t.name;
    EXPECT_EQ(DataEntries(), t.folder ? std::vector<std::string>{"DATA.ROZ"} : std::vector<std::string>{})
        << t.name;
    EXPECT_FALSE(std::filesystem::exists("/proc/DATA.ROZ"));
  }
}

TEST(RegressionFile, AWildcardInTheNameIsRefused) {
  Output s;
  s.p.CurrentName = "D*.VLM";
  s.Produce("5{Enter}");
  // Screen column 15 is index 14 of the row, and the message is 35 characters long.
  EXPECT_EQ(s.PauseRow(0, 11).substr(14, 35), " Cannot write D*.ROZ : invalid name");
  EXPECT_TRUE(DataEntries().empty());
}

TEST(RegressionFile, TheSpectrumsOwnFileIsNotReplaced) {
  Output s;
  // With the extension for target 1 the output name equals the spectrum's own, so writing would
  // destroy the source data.
  s.p.CurrentName = "KEEP.ROZ";
  WriteFile("data/KEEP.ROZ", "MOLVIRA\r\n5 120\r\n");
  s.Produce("5{Enter}");
  EXPECT_EQ(ReadFile("data/KEEP.ROZ"), "MOLVIRA\r\n5 120\r\n");
  EXPECT_NE(s.PauseRow(0, 11).find(" Cannot write KEEP.ROZ : holds the spectrum"), std::string::npos);
}

TEST(RegressionFile, ATargetOutsideOneToThreeWritesNothing) {
  for (int target : {0, 4, -1}) {
    Output s;
    s.p.Settings.RegressionTarget = static_cast<int16_t>(target);
    s.Produce("5{Enter}");
    const std::string message = " Unknown regression program " + std::to_string(target) + " : see Options";
    // The message takes row 9, where the notice stands for a known target.
    EXPECT_EQ(s.PauseRow(0, 9).substr(14, message.size()), message) << target;
    EXPECT_EQ(s.PauseRow(0, 10).find("End channel"), std::string::npos) << target;  // not asked
    ASSERT_EQ(s.con.Tones().size(), 1u);
    EXPECT_EQ(s.con.Tones()[0].hz, 300);
    EXPECT_TRUE(DataEntries().empty()) << target;
    // Called directly, as a series does, it refuses too.
    s.p.Settings.RegressionTarget = static_cast<int16_t>(target);
    EXPECT_FALSE(WriteRegressionFile(s.p, 100));
    EXPECT_TRUE(DataEntries().empty()) << target;
  }
}

}  // namespace
