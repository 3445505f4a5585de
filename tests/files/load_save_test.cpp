/*
 * Tests the spectrum file format directly, then Load, Save and New by typing keys into the
 * program's menus. Save is the first item of the File menu, Load the second and New the third,
 * which explains the number of Downs in the scripts. A script that ends early leaves the program
 * waiting, so a prompt or question can be checked while it is open. Messages that the next redraw
 * removes are read from the screen rows recorded during a pause.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "files/config.h"
#include "files/load_save.h"
#include "harness.h"
#include "permission_bits.h"
#include "kit/kit.h"

namespace {

// Both ends are included, and point i counts 2 * i, so a shifted or lost point shows in the Y
// value as well as in X.
std::string Points(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += std::to_string(i) + " " + std::to_string(2 * i) + "\r\n";
  return text;
}

TEST(SpectrumFile, ReadingCases) {
  // One unreadable number rejects the whole file, even when valid points came before it. A missing
  // last Y is the exception and reads as 0. The 1Ah case is written as two literals because the
  // hexadecimal escape would otherwise take in the digit 3 that follows.
  struct Case {
    const char* name;
    std::string text;
    SpectrumReadStatus status;
    int count;
    int lastX, lastY;
  } cases[] = {
      {"CR LF", "MOLVIRA\r\n10 5\r\n11 -2\r\n12 0\r\n", SpectrumReadStatus::Ok, 3, 12, 0},
      {"LF only", "MOLVIRA\n10 5\n11 -2\n12 0\n", SpectrumReadStatus::Ok, 3, 12, 0},
      {"CR only", "MOLVIRA\r10 5\r11 -2\r12 7\r", SpectrumReadStatus::Ok, 3, 12, 7},
      {"header only", "MOLVIRA\r\n", SpectrumReadStatus::Ok, 0, 0, 0},
      {"header without line end", "MOLVIRA", SpectrumReadStatus::Ok, 0, 0, 0},
      {"blank lines between and after", "MOLVIRA\r\n\r\n1 2\r\n\r\n   \r\n3 4\r\n\r\n\r\n  \r\n", SpectrumReadStatus::Ok, 2, 3, 4},
      {"rest of a line skipped", "MOLVIRA\r\n1 2 99 junk\r\n3\t4\r\n", SpectrumReadStatus::Ok, 2, 3, 4},
      {"anything after MOLVIRA on later lines", "MOLVIRA\r\n-12 0\r\n", SpectrumReadStatus::Ok, 1, -12, 0},
      {"1Ah ends the text", "MOLVIRA\r\n1 2\r\n\x1a" "3 4\r\n", SpectrumReadStatus::Ok, 1, 1, 2},
      {"a last Y missing reads as 0", "MOLVIRA\r\n1 2\r\n7", SpectrumReadStatus::Ok, 2, 7, 0},
      {"extremes", "MOLVIRA\r\n-32768 32767\r\n", SpectrumReadStatus::Ok, 1, -32768, 32767},
      {"lower-case header", "molvira\r\n1 2\r\n", SpectrumReadStatus::BadHeader, 0, 0, 0},
      {"short file", "MOLV", SpectrumReadStatus::BadHeader, 0, 0, 0},
      {"empty file", "", SpectrumReadStatus::BadHeader, 0, 0, 0},
      {"not an integer", "MOLVIRA\r\n1 2\r\n3 4.5\r\n", SpectrumReadStatus::BadNumber, 0, 0, 0},
      {"out of range", "MOLVIRA\r\n1 2\r\n40000 1\r\n", SpectrumReadStatus::BadNumber, 0, 0, 0},
      {"comma pair", "MOLVIRA\r\n1,2\r\n", SpectrumReadStatus::BadNumber, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteFile("s.vlm", c.text);
    // The spectrum starts with one known point, so the loop can tell a rejected file, which must
    // leave it, from an accepted one, which must replace it.
    SpectrumData s = MakeSpectrum({{100, 100}});
    const SpectrumReadResult r = ReadSpectrumFile("s.vlm", s);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status != SpectrumReadStatus::Ok) {
      EXPECT_EQ(s.PointCount, 1) << c.name;  // untouched
      EXPECT_EQ(s.XData[1], 100) << c.name;
      continue;
    }
    EXPECT_EQ(s.PointCount, c.count) << c.name;
    // With no points there is no last one to compare; the zero check below then covers index 1
    // too.
    if (c.count > 0) {
      EXPECT_EQ(s.XData[c.count], c.lastX) << c.name;
      EXPECT_EQ(s.YData[c.count], c.lastY) << c.name;
    }
    // The slots after the last point must be zero up to the end of the arrays. For a file with
    // only a header that includes the slot where 100 stood before. The bitwise or is 0 only when
    // both X and Y are.
    for (int i = c.count + 1; i <= MaxPoints; ++i) ASSERT_EQ(s.XData[i] | s.YData[i], 0) << c.name;
  }
}

TEST(SpectrumFile, BadNumberNamesItsLine) {
  ScratchDir dir;
  WriteFile("s.vlm", "MOLVIRA\r\n1 2\r\n\r\n3 x\r\n");
  SpectrumData s;
  EXPECT_EQ(ReadSpectrumFile("s.vlm", s).badLine, 4);
}

TEST(SpectrumFile, OnlyTheFirst420PointsAreRead) {
  ScratchDir dir;
  // The surplus points are no error: the status stays Ok and the first 420 are kept, the last of
  // them being 420 with 840 counts.
  WriteFile("big.vlm", "MOLVIRA\r\n" + Points(1, 500));
  SpectrumData s;
  ASSERT_EQ(ReadSpectrumFile("big.vlm", s).status, SpectrumReadStatus::Ok);
  EXPECT_EQ(s.PointCount, 420);
  EXPECT_EQ(s.XData[420], 420);
  EXPECT_EQ(s.YData[420], 840);
}

TEST(SpectrumFile, WritesHeaderAndPointsWithCrLf) {
  // Line ends are written as CR LF whatever the reader accepts, and an empty spectrum becomes the
  // header alone, which reads back as no points.
  EXPECT_EQ(FormatSpectrumFile(MakeSpectrum({{10, 5}, {11, -2}, {12, 0}})), "MOLVIRA\r\n10 5\r\n11 -2\r\n12 0\r\n");
  EXPECT_EQ(FormatSpectrumFile(SpectrumData{}), "MOLVIRA\r\n");
}

// --- Load ---

TEST(Load, ReplacesTheSpectrumAndTheName) {
  Session s;
  // The name on disk differs in case from the one typed, so the file must be found regardless of
  // letter case.
  WriteFile("data/Peak.Vlm", "MOLVIRA\r\n1 10\r\n2 20\r\n");
  s.Run("{Down}{Enter}peak.vlm{Enter}");
  EXPECT_TRUE(s.p.Files.LoadOk);
  EXPECT_EQ(s.p.Spectrum.PointCount, 2);
  EXPECT_EQ(s.p.Spectrum.YData[2], 20);
  EXPECT_EQ(s.p.CurrentName, "PEAK.VLM");  // as typed, upper-cased by the next pass
  EXPECT_EQ(s.Text(67, 1, 8), "PEAK.VLM");
}

TEST(Load, PromptIsInItsFrame) {
  Session s;
  // There is no Enter after the name, so the script ends inside the prompt and its frame is still
  // on the screen.
  s.Run("{Down}{Enter}abc");
  EXPECT_EQ(s.Text(15, 9, 13), " File ? : abc");
  EXPECT_EQ(s.Bg(15, 11), LightGrey);  // four rows: 8..11
  // The row below the frame has the screen's own background, which shows that the frame is not
  // taller than four rows.
  EXPECT_EQ(s.Bg(66, 12), 1);
}

TEST(Load, FailuresKeepEverythingAndSayWhy) {
  struct Case {
    const char* file;
    std::string content;
    const char* typed;
    const char* message;
  } cases[] = {
      {nullptr, "", "none.vlm", " File not found ..."},
      {"bad.vlm", "molvira\r\n1 1\r\n", "bad.vlm", " Please convert in VELDMARK format ..."},
      {"num.vlm", "MOLVIRA\r\n1 1\r\n2 two\r\n", "num.vlm", " Bad number in line 3 ..."},
      {"dir.vlm", "", "dir.vlm", " File not found ..."},  // a folder is no file
      {nullptr, "", "*.vlm", " File not found ..."},
  };
  for (const Case& c : cases) {
    Session s;
    // The content cannot express a folder, so this one name is made as a folder instead of a file.
    if (c.file && std::string(c.file) == "dir.vlm")
      std::filesystem::create_directory("data/dir.vlm");
    else if (c.file)
      WriteFile(std::string("data/") + c.file, c.content);
    WriteFile("data/keep.vlm", "MOLVIRA\r\n5 50\r\n6 60\r\n");
    // Load keep.vlm, then try the failing one and stop while its message shows.
    s.Run(std::string("{Down}{Enter}keep.vlm{Enter}{Enter}") + c.typed + "{Enter}");
    // The first load had succeeded, so the failed one must have reset the flag, while the points
    // and the name stay those of the first.
    EXPECT_FALSE(s.p.Files.LoadOk) << c.typed;
    EXPECT_EQ(s.p.Spectrum.PointCount, 2) << c.typed;
    EXPECT_EQ(s.p.Spectrum.YData[2], 60) << c.typed;
    EXPECT_EQ(s.p.CurrentName, "KEEP.VLM") << c.typed;
    // A single tone in all: the successful load before the failure sounded none.
    ASSERT_EQ(s.con.Tones().size(), 1u) << c.typed;
    EXPECT_EQ(s.con.Tones()[0].hz, 300);
    EXPECT_EQ(s.con.Tones()[0].ms, 120);  // 12 x DelayUnit
  }
}

// A spectrum file of n points, channel i counting i % 100.
std::string LongSpectrum(int n) {
  // Counts repeat every 100 points, which keeps them small; point 420 therefore counts 20.
  std::string text = "MOLVIRA\r\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + " " + std::to_string(i % 100) + "\r\n";
  return text;
}

TEST(Load, AFileOfMoreThan420PointsLoadsTheFirst420AndSaysSo) {
  Session s;
  WriteFile("data/LONG.VLM", LongSpectrum(1024));
  s.Run("{Down}{Enter}long.vlm{Enter}");
  EXPECT_TRUE(s.p.Files.LoadOk);
  EXPECT_EQ(s.p.Spectrum.PointCount, 420);
  EXPECT_EQ(s.p.Spectrum.XData[420], 420);
  EXPECT_EQ(s.p.Spectrum.YData[420], 20);
  EXPECT_EQ(s.p.CurrentName, "LONG.VLM");
  // The only pause is the one for the message tone, so pause 0 holds the screen with the message
  // on it.
  ASSERT_EQ(s.backend.pauses.size(), 1u);
  // The string index starts at 0, so 14 is screen column 15, the left edge of the frame. The
  // message gives the full 1024, so points beyond the limit are still counted though not kept.
  EXPECT_EQ(s.PauseRow(0, 10).substr(14, 46), " Only the first 420 of 1024 points were loaded");
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
  EXPECT_EQ(s.con.Tones()[0].ms, 120);  // 12 x DelayUnit, as a failed load
}

TEST(Load, AFileOfAtMost420PointsSaysNothing) {
  Session s;
  // Exactly at the limit nothing is lost, so neither a message nor a tone may appear.
  WriteFile("data/FULL.VLM", LongSpectrum(420));
  s.Run("{Down}{Enter}full.vlm{Enter}");
  EXPECT_EQ(s.p.Spectrum.PointCount, 420);
  EXPECT_TRUE(s.con.Tones().empty());
}

TEST(Load, FailureMessageShowsWhileTheToneSounds) {
  Session s;
  s.Run("{Down}{Enter}none{Enter}");
  ASSERT_EQ(s.backend.pauses.size(), 1u);
  EXPECT_EQ(s.PauseRow(0, 10).substr(14, 19), " File not found ...");
}

TEST(Load, HiddenNameShowsCreditsAndWaitsForAKeyThatStaysForTheMenu) {
  Session s;
  WriteFile("data/NONAME.VLM", "MOLVIRA\r\n1 1\r\n");
  s.Run("{Down}{Enter}quvemp{Enter}");
  // Three lines in a frame of four rows: the prompt has scrolled away, the key is awaited.
  EXPECT_EQ(s.Row(8).substr(14, 13), " VELDMARK 1.0");
  EXPECT_EQ(s.Row(10).substr(14, 25), " No warranty of any kind ");
  // The first script ends while the credits wait for a key. This one supplies it, so the load can
  // finish, and the file loaded is NONAME.VLM instead of one with the typed name. The Down is not
  // used up by the wait: it moves the menu from item 2 to item 3.
  Session t;
  WriteFile("data/NONAME.VLM", "MOLVIRA\r\n1 1\r\n");
  t.Run("{Down}{Enter}quvemp{Enter}{Down}");
  EXPECT_TRUE(t.p.Files.LoadOk);
  EXPECT_EQ(t.p.CurrentName, "NONAME.VLM");
  EXPECT_EQ(t.p.Spectrum.PointCount, 1);
  EXPECT_EQ(t.p.Shell.CurrentItem, 3);  // the waiting key moved the highlight
}

// --- Save ---

TEST(Save, WritesTheFileUnderTheTypedName) {
  Session s;
  // Configure comes before the points are set and Loop is used in place of Run, so that the
  // spectrum given here is the one saved.
  s.Configure();
  s.p.Spectrum = MakeSpectrum({{10, 5}, {11, -2}, {12, 0}});
  s.Loop("{Enter}t.vlm{Enter}");
  // The file gets the name in the case it was typed, while the current name is turned to upper
  // case.
  EXPECT_EQ(ReadFile("data/t.vlm"), "MOLVIRA\r\n10 5\r\n11 -2\r\n12 0\r\n");
  EXPECT_EQ(s.p.CurrentName, "T.VLM");
  EXPECT_TRUE(s.con.Tones().empty());
  for (const auto& e : std::filesystem::directory_iterator("data"))
    EXPECT_EQ(e.path().filename(), "t.vlm");  // no temporary file left behind
}

TEST(Save, ReplacingKeepsTheOldFileAsBak) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.VLM", "MOLVIRA\r\n1 1\r\n");
  WriteFile("data/DATA.BAK", "older");
  s.p.Spectrum = MakeSpectrum({{2, 2}});
  // The script ends at the question, so its text and the warning tone can be checked before any
  // answer. The second Loop types the same keys again and adds the y.
  s.Loop("{Enter}data.vlm{Enter}");
  EXPECT_NE(s.Row(10).find(" DATA.VLM already exists !!!"), std::string::npos);
  EXPECT_EQ(s.con.Tones().back().hz, 250);
  EXPECT_EQ(s.con.Tones().back().ms, 20);
  s.Loop("{Enter}data.vlm{Enter}y");
  EXPECT_EQ(ReadFile("data/DATA.VLM"), "MOLVIRA\r\n2 2\r\n");
  // Only one older version is kept: the file just replaced takes the place of the previous backup.
  EXPECT_EQ(ReadFile("data/DATA.BAK"), "MOLVIRA\r\n1 1\r\n");
  EXPECT_FALSE(FileExists("data/data.vlm") && !FileExists("data/DATA.VLM"));
  // Two entries mean that no temporary file remains and that the lower-case name did not create a
  // second file beside DATA.VLM.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), {}), 2);
}

TEST(Save, RefusingTheReplaceTouchesNothing) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.VLM", "MOLVIRA\r\n1 1\r\n");
  WriteFile("data/DATA.BAK", "older");
  s.p.Spectrum = MakeSpectrum({{2, 2}});
  // Refusing must come before any renaming, so the older backup keeps its bytes too.
  s.Loop("{Enter}DATA.VLM{Enter}n");
  EXPECT_EQ(ReadFile("data/DATA.VLM"), "MOLVIRA\r\n1 1\r\n");
  EXPECT_EQ(ReadFile("data/DATA.BAK"), "older");
}

TEST(Save, BackupOfANameWithoutDotIsBak) {
  Session s;
  s.Configure();
  WriteFile("data/PLAIN", "MOLVIRA\r\n");
  // With no dot in the name there is no stem to keep, and the backup is called just BAK.
  s.Loop("{Enter}plain{Enter}Y");
  EXPECT_EQ(ReadFile("data/BAK"), "MOLVIRA\r\n");
  EXPECT_TRUE(FileExists("data/PLAIN"));
}

// Every file of the data folder, sub-folders included, by its path there, with its bytes.
std::map<std::string, std::string> DataFiles() {
  // Keyed by path, so two folders compare equal whatever order the file system lists them in.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator("data"))
    if (e.is_regular_file()) files[e.path().lexically_relative("data").string()] = ReadFile(e.path().string());
  return files;
}

// A save touches the file it replaces and that file's own backup, nothing else; a file
// that is its own backup name is replaced whole, and "X." is the file X throughout.
TEST(Save, ReplacesOnlyTheTargetAndItsOwnBackup) {
  using Files = std::map<std::string, std::string>;
  const std::string now = "MOLVIRA\r\n2 2\r\n";
  // The empty answer belongs to the case where no file x exists, so no question is asked. When
  // data.vlm is replaced by typing DATA.VLM, the file keeps its name on disk and the backup
  // becomes data.BAK: the stem in its old case, the extension in capitals, and the former data.bak
  // is gone.
  struct Case {
    Files before;
    const char* typed;
    const char* answer;
    Files after;
  } cases[] = {
      {{{"DATA.VLM", "old"}, {"DATA.BAK", "older"}}, "data.vlm", "Y", {{"DATA.VLM", now}, {"DATA.BAK", "old"}}},
      {{{"DATA.VLM", "old"}, {"DATA.BAK", "older"}}, "DATA.VLM", "N", {{"DATA.VLM", "old"}, {"DATA.BAK", "older"}}},
      {{{"OLD.BAK", "old"}}, "old.bak", "Y", {{"OLD.BAK", now}}},
      {{{"OLD.BAK", "old"}, {"OLD.VLM", "other"}}, "OLD.BAK", "y", {{"OLD.BAK", now}, {"OLD.VLM", "other"}}},
      {{{"OLD.BAK", "old"}}, "old.bak", "N", {{"OLD.BAK", "old"}}},
      {{{"BAK", "old"}}, "bak", "Y", {{"BAK", now}}},
      {{{"x", "old"}, {"BAK", "other"}}, "x.", "Y", {{"x", now}, {"BAK", "old"}}},
      {{{"x", "old"}, {"BAK", "other"}}, "x.", "N", {{"x", "old"}, {"BAK", "other"}}},
      {{{"BAK", "other"}}, "x.", "", {{"x", now}, {"BAK", "other"}}},
      {{{"data.vlm", "old"}, {"data.bak", "older"}}, "DATA.VLM", "Y", {{"data.vlm", now}, {"data.BAK", "old"}}},
      {{{"old.bak", "old"}}, "OLD.BAK", "Y", {{"old.bak", now}}},
      // The backup goes beside the file, not into the data folder itself.
      {{{"sub/DATA.VLM", "old"}, {"DATA.BAK", "other"}}, "sub\\DATA.VLM", "Y",
       {{"sub/DATA.VLM", now}, {"sub/DATA.BAK", "old"}, {"DATA.BAK", "other"}}},
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    for (const auto& [name, bytes] : c.before) {
      // Makes the sub-folder for names such as sub/DATA.VLM; for plain names the parent is data
      // itself.
      std::filesystem::create_directories(std::filesystem::path("data/" + name).parent_path());
      WriteFile("data/" + name, bytes);
    }
    s.p.Spectrum = MakeSpectrum({{2, 2}});
    s.Loop(std::string("{Enter}") + c.typed + "{Enter}" + c.answer);
    // The whole folder is compared, so a stray temporary file or a touched neighbour fails the
    // case as surely as wrong contents.
    EXPECT_EQ(DataFiles(), c.after) << c.typed << " " << c.answer;
    // 300 Hz is the tone of a failed save; the 250 Hz warning of the question is allowed.
    for (const auto& tone : s.con.Tones()) EXPECT_NE(tone.hz, 300) << c.typed << " " << c.answer;
  }
}

TEST(Save, QuitAndEmptyAnswers) {
  Session s;
  s.Configure();
  s.p.CurrentName = "KEEP.VLM";
  // A lone q leaves the prompt without saving or changing the name.
  s.Loop("{Enter}q{Enter}");
  EXPECT_EQ(s.p.CurrentName, "KEEP.VLM");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), {}), 0);
  s.Loop("{Enter}{Enter}");
  // An empty answer does save, under NONAME.VLM, but the current name becomes empty and not that
  // default.
  EXPECT_EQ(s.p.CurrentName, "");
  EXPECT_EQ(ReadFile("data/NONAME.VLM"), "MOLVIRA\r\n");
}

TEST(Save, InvalidNamesWriteNothing) {
  // One name points into a folder that does not exist and two contain wildcards. The pattern
  // a*.vlm matches the existing ab.vlm, which must not be taken as the target.
  for (const char* typed : {"nodir\\x.vlm", "a*.vlm", "b?.vlm"}) {
    Session s;
    s.Configure();
    WriteFile("data/ab.vlm", "MOLVIRA\r\n");
    s.Loop(std::string("{Enter}") + typed + "{Enter}");
    EXPECT_EQ(s.PauseRow(0, 10).substr(14, 16), "Invalid name !!!") << typed;
    ASSERT_EQ(s.con.Tones().size(), 1u) << typed;
    EXPECT_EQ(s.con.Tones()[0].hz, 300);
    // Shorter than the 120 ms of a failed load, though the pitch is the same.
    EXPECT_EQ(s.con.Tones()[0].ms, 20);
    EXPECT_EQ(ReadFile("data/ab.vlm"), "MOLVIRA\r\n") << typed;
  }
}

TEST(Save, WriteFailureIsReportedAndLosesNothing) {
  Session s;
  s.Configure();
  s.p.Spectrum = MakeSpectrum({{1, 1}});
  std::filesystem::create_directory("data/box.vlm");  // a folder where the file should go
  s.Loop("{Enter}box.vlm{Enter}");
  // A folder is not an ordinary file, so nothing "exists"; the write itself must fail.
  EXPECT_NE(s.PauseRow(0, 10).find(" Cannot save box.vlm : is a folder"), std::string::npos);
  ASSERT_FALSE(s.con.Tones().empty());
  EXPECT_EQ(s.con.Tones().back().hz, 300);
  EXPECT_TRUE(std::filesystem::is_directory("data/box.vlm"));
}

TEST(Save, ReadOnlyFolderIsReportedAndTheOldFileStays) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.VLM", "MOLVIRA\r\n1 1\r\n");
  // Replacing a file adds and renames entries in its folder, so taking away the folder's write
  // permission is enough to make the save fail.
  chmod("data", 0555);
  s.p.Spectrum = MakeSpectrum({{2, 2}});
  {
    // Root is not held back by permission bits, so the save runs inside this object's scope, and
    // Apply has to succeed or the test would show nothing.
    const PermissionBitsApply asAnyUser;
    ASSERT_TRUE(asAnyUser.Apply());
    s.Loop("{Enter}DATA.VLM{Enter}Y");
  }
  // Write permission is given back so that the folder's contents can be deleted afterwards.
  chmod("data", 0755);
  EXPECT_EQ(ReadFile("data/DATA.VLM"), "MOLVIRA\r\n1 1\r\n");
  // The question has its own tone, so the failure tone is looked for as the last one.
  EXPECT_EQ(s.con.Tones().back().hz, 300);
}

// A replace that fails says why in full: the reason used to run on after the "Y" of the
// question and was cut off at the frame's edge.
TEST(Save, FailedReplaceShowsTheWholeReason) {
  Session s;
  s.Configure();
  WriteFile("data/DATA.VLM", "MOLVIRA\r\n1 1\r\n");
  std::filesystem::create_directory("data/DATA.BAK");  // where the backup must go: no link there
  s.p.Spectrum = MakeSpectrum({{2, 2}});
  s.Loop("{Enter}DATA.VLM{Enter}Y");
  EXPECT_EQ(ReadFile("data/DATA.VLM"), "MOLVIRA\r\n1 1\r\n");
  ASSERT_FALSE(s.con.Tones().empty());
  EXPECT_EQ(s.con.Tones().back().hz, 300);
  // The question and the failure can each cause a pause, so all recorded screens are searched,
  // over the three text rows of the frame, and the full reason has to fit in one row.
  bool shown = false;
  for (size_t k = 0; k < s.backend.pauses.size(); ++k)
    for (int row = 8; row <= 10; ++row)
      shown = shown || s.PauseRow(k, row).find(" Cannot save DATA.VLM : file exists") != std::string::npos;
  EXPECT_TRUE(shown);
}

// --- New ---

TEST(New, YesEmptiesTheSpectrumAnythingElseKeepsIt) {
  for (const char* key : {"y", "Y", "n", "{Esc}"}) {
    Session s;
    s.Configure();
    s.p.Spectrum = MakeSpectrum({{1, 2}, {3, 4}});
    s.p.CurrentName = "A.VLM";
    s.Loop(std::string("{Down}{Down}{Enter}") + key);
    const bool yes = std::string(key) == "y" || std::string(key) == "Y";
    EXPECT_EQ(s.p.Spectrum.PointCount, yes ? 0 : 2) << key;
    // The values are cleared along with the count, so no old point is left in the arrays.
    EXPECT_EQ(s.p.Spectrum.XData[1], yes ? 0 : 1) << key;
    EXPECT_EQ(s.p.CurrentName, "A.VLM");
    // Both answers give two tones, so the sound does not tell whether the spectrum was deleted.
    ASSERT_EQ(s.con.Tones().size(), 2u) << key;  // the warning, then the completion beep
    EXPECT_EQ(s.con.Tones()[1].hz, 500);
  }
}

TEST(New, ReportLine) {
  for (const auto& [key, report] : {std::pair{"y", " Spectrum deleted !!!"}, std::pair{"n", " Operation aborted"}}) {
    Session s;
    s.Configure();
    // The answer is queued before the direct call, which would otherwise find no key to read.
    s.Keys(key);
    NewSpectrum(s.p);  // the main loop's next pass clears it, so read it here
    EXPECT_EQ(s.Text(28, 13, static_cast<int>(std::string(report).size())), report);
  }
}

}  // namespace
