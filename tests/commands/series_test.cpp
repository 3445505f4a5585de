#include "commands/series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/load_save.h"
#include "harness.h"
#include "output/regression.h"
#include "platform/backend.h"
#include "kit/kit.h"

namespace {

std::vector<std::string> DataEntries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("data")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int Total(const SpectrumData& s) {
  int total = 0;
  for (int k = 1; k <= s.PointCount; ++k) total += s.YData[k];
  return total;
}

bool HasTone(const Console& c, int hz, int ms) {
  const auto& t = c.Tones();
  return std::any_of(t.begin(), t.end(), [&](const ToneRecord& r) { return r.hz == hz && r.ms == ms; });
}

// The series popup is columns 10..70, rows 10..20: popup row r is screen row 9 + r.
struct Series : Session {
  Series() {
    Configure();  // creation range 0..100, bin 1, random quality 1; DelayUnit 10 ms
    p.Model.FunctionSelection = std::string("2") + std::string(SelectionSize - 1, ' ');
    p.Model.SelectionLength = 1;
    p.Model.ParameterTable[1] = 5.0;  // a constant
    p.Rng.FixBaseSeed(99);
  }
  void Run(int16_t kind, std::string_view keys) {
    Keys(keys);
    try {
      SpectrumSeries(p, kind);
    } catch (const ScriptExhausted&) {
    }
  }
  std::string PopupRow(int r) const { return Trimmed(Text(10, 9 + r, 61)); }
  // Whether the screen at some pause showed the text on popup row r.
  bool ShownAtAPause(int r, const std::string& text) const {
    for (size_t k = 0; k < backend.pauses.size(); ++k)
      if (Trimmed(PauseRow(k, 9 + r).substr(9, 61)) == text) return true;
    return false;
  }
  static std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

SpectrumData FileSpectrum(const std::string& path) {
  SpectrumData s;
  EXPECT_EQ(ReadSpectrumFile(path, s).status, SpectrumReadStatus::Ok) << path;
  return s;
}

TEST(Series, QuestionsInThePopup) {
  Series s;
  s.Run(0, "y3{Enter}200{Enter}RUN{Enter}y{Enter}5");
  EXPECT_EQ(s.PopupRow(1), "");
  EXPECT_EQ(s.PopupRow(2), " How many spectrum do you wish simulate : 3");
  EXPECT_EQ(s.PopupRow(3), " How many events in every spectrum ? : 200");
  EXPECT_EQ(s.PopupRow(4), " Common name of files (max 6 characters) ? : RUN");
  EXPECT_EQ(s.PopupRow(5), " Produce files for ROZ (Y/N) ? : y");
  EXPECT_EQ(s.PopupRow(6), " End channel in ROZ files : 5");
  EXPECT_EQ(s.Bg(71, 21), Blue);  // the shadow of a frame 61 x 11
  EXPECT_TRUE(DataEntries().empty());
}

TEST(Series, MontecarloSeriesWritesEverySpectrum) {
  Series s;
  s.Run(0, "y3{Enter}200{Enter}RUN{Enter}n{Enter}");
  EXPECT_EQ(DataEntries(), (std::vector<std::string>{"RUN01.VLM", "RUN02.VLM", "RUN03.VLM"}));
  for (const char* f : {"data/RUN01.VLM", "data/RUN02.VLM", "data/RUN03.VLM"}) {
    const SpectrumData read = FileSpectrum(f);
    EXPECT_EQ(Total(read), 200) << f;
    EXPECT_EQ(read.XData[1], 0) << f;
  }
  // The last one is the spectrum in memory, named after its file.
  EXPECT_EQ(ReadFile("data/RUN03.VLM"), FormatSpectrumFile(s.p.Spectrum));
  EXPECT_NE(ReadFile("data/RUN01.VLM"), ReadFile("data/RUN02.VLM"));  // each one drawn anew
  EXPECT_EQ(s.p.CurrentName, "RUN03.VLM");
  // Each spectrum on a cleared popup: its number, the generator's lines, its file name,
  // shown during the pause of 3 x DelayUnit.
  EXPECT_TRUE(s.ShownAtAPause(1, " 2 FILE ON 3 TO GENERATE"));
  EXPECT_TRUE(s.ShownAtAPause(2, " Simulation of 200 events from chn. 0 to chn.100"));
  EXPECT_TRUE(s.ShownAtAPause(4, " Events simulated :       199"));  // the count from column 27
  EXPECT_TRUE(s.ShownAtAPause(5, " RUN02.VLM"));
  ASSERT_FALSE(s.con.Tones().empty());
  EXPECT_EQ(s.con.Tones().back().hz, 400);  // the closing tone of 8 x DelayUnit
  EXPECT_EQ(s.con.Tones().back().ms, 80);
  EXPECT_FALSE(HasTone(s.con, 300, 120));
  EXPECT_EQ(s.Row(15), std::string(80, ' '));  // closed
}

TEST(Series, RegularSeriesWithRegressionFiles) {
  Series s;
  s.p.Settings.RegressionTarget = 1;
  s.Run(1, "y2{Enter}200{Enter}REG{Enter}Y{Enter}49{Enter}");
  EXPECT_EQ(DataEntries(), (std::vector<std::string>{"REG01.ROZ", "REG01.VLM", "REG02.ROZ", "REG02.VLM"}));
  // A constant over 100 bins: 2 counts at each of the channels 0..99.
  std::string vlm = "MOLVIRA\r\n", roz;
  for (int x = 0; x < 100; ++x) vlm += std::to_string(x) + " 2\r\n";
  for (int x = 0; x <= 49; ++x) roz.append(" ").append(std::to_string(x)).append("      2\r\n");
  EXPECT_EQ(ReadFile("data/REG01.VLM"), vlm);
  EXPECT_EQ(ReadFile("data/REG02.VLM"), vlm);
  EXPECT_EQ(ReadFile("data/REG01.ROZ"), roz);
  EXPECT_EQ(ReadFile("data/REG02.ROZ"), roz);
  EXPECT_EQ(s.p.CurrentName, "REG02.VLM");
  // The trace of the search has scrolled the window: the regression lines are at its foot.
  EXPECT_TRUE(s.ShownAtAPause(10, " Convert to REG02.ROZ"));
  EXPECT_TRUE(s.ShownAtAPause(9, ""));
  EXPECT_TRUE(HasTone(s.con, 400, 80));
}

TEST(Series, RegressionFilesFollowTheConfiguredTarget) {
  Series s;
  s.p.Settings.RegressionTarget = 3;
  s.p.Settings.HeadingCount = 1;
  s.p.Settings.HeadingLines[1] = "series";
  s.Run(1, "y1{Enter}200{Enter}T{Enter}y{Enter}{Enter}");  // an empty end channel: every point
  std::string tov = "series\r\n";
  for (int x = 0; x < 100; ++x) tov += std::to_string(x) + "-2\r\n";
  EXPECT_EQ(ReadFile("data/T01.TOV"), tov);
}

TEST(Series, AnswersThatMakeNoSpectrumOrFallBack) {
  const struct {
    const char* name;
    std::string keys;
    std::vector<std::string> files;
    int total;  // of each spectrum
  } cases[] = {
      {"no spectra", "y0{Enter}200{Enter}Z{Enter}n{Enter}", {}, 0},
      {"an empty number of spectra", "y{Enter}200{Enter}Z{Enter}n{Enter}", {}, 0},
      {"events 0 give 100", "y1{Enter}0{Enter}Z{Enter}n{Enter}", {"Z01.VLM"}, 100},
      {"events above 50000 give 100", "y1{Enter}50001{Enter}Z{Enter}n{Enter}", {"Z01.VLM"}, 100},
      {"events not a number give 100", "y1{Enter}many{Enter}Z{Enter}n{Enter}", {"Z01.VLM"}, 100},
      {"a long common name is cut to 6", "y1{Enter}20{Enter}ABCDEFGH{Enter}{Enter}", {"ABCDEF01.VLM"}, 20},
      {"an answer starting with y wants them", "y1{Enter}20{Enter}Z{Enter}yes? no{Enter}", {"Z01.ROZ", "Z01.VLM"}, 20},
      {"any other answer is no", "y1{Enter}20{Enter}Z{Enter}x{Enter}", {"Z01.VLM"}, 20},
  };
  for (const auto& t : cases) {
    Series s;
    const SpectrumData before = MakeSpectrum({{1, 1}});
    s.p.Spectrum = before;
    s.Run(0, t.keys + "{Enter}");  // the end channel, when it is asked
    EXPECT_EQ(DataEntries(), t.files) << t.name;
    for (const std::string& f : t.files) {
      if (f.ends_with(".VLM")) {
        EXPECT_EQ(Total(FileSpectrum("data/" + f)), t.total) << t.name;
      }
    }
    if (t.files.empty()) {
      EXPECT_TRUE(s.p.Spectrum.PointCount == 1 && s.p.Spectrum.YData == before.YData) << t.name;
    }
    EXPECT_EQ(s.con.Tones().back().hz, 400) << t.name;  // the closing tone sounds all the same
    EXPECT_EQ(s.con.Tones().back().ms, 80) << t.name;
  }
}

TEST(Series, AnyKeyButYAtTheWarningChangesNothing) {
  Series s;
  s.p.Spectrum = MakeSpectrum({{1, 1}});
  s.Run(0, "n3{Enter}200{Enter}RUN{Enter}n{Enter}");
  EXPECT_TRUE(DataEntries().empty());
  EXPECT_EQ(s.p.Spectrum.PointCount, 1);
  EXPECT_EQ(s.p.CurrentName, "NONAME.VLM");
}

// A file that cannot be written stops the series there, says which one with the error
// tone, and leaves the files before it whole.
TEST(Series, StopsAtTheFirstFileThatCannotBeWritten) {
  const struct {
    const char* name;
    const char* folder;  // a folder in the place of this file
    const char* regression;
    std::vector<std::string> files;
    const char* current;
    const char* message;
    int row;  // of the popup, while the tone sounds
  } cases[] = {
      {"spectrum file", "data/RUN02.VLM", "n", {"RUN01.VLM", "RUN02.VLM"}, "RUN01.VLM",
       " Cannot write RUN02.VLM : is a folder", 5},
      {"regression file", "data/RUN02.ROZ", "y", {"RUN01.ROZ", "RUN01.VLM", "RUN02.ROZ", "RUN02.VLM"}, "RUN02.VLM",
       " Cannot write RUN02.ROZ : is a folder", 7},
  };
  for (const auto& t : cases) {
    Series s;
    std::filesystem::create_directory(t.folder);
    s.Run(0, std::string("y3{Enter}50{Enter}RUN{Enter}") + t.regression + "{Enter}{Enter}");
    EXPECT_EQ(DataEntries(), t.files) << t.name;
    EXPECT_TRUE(std::filesystem::is_directory(t.folder)) << t.name;
    EXPECT_EQ(Total(FileSpectrum("data/RUN01.VLM")), 50) << t.name;
    EXPECT_EQ(s.p.CurrentName, t.current) << t.name;
    EXPECT_TRUE(s.ShownAtAPause(t.row, t.message)) << t.name;
    EXPECT_TRUE(HasTone(s.con, 300, 120)) << t.name;
    EXPECT_FALSE(HasTone(s.con, 400, 80)) << t.name;  // the series did not run to its end
  }
}

TEST(Series, AFolderThatRefusesNewFiles) {
  Series s;
  s.p.Settings.DataPath = "/proc";
  s.Run(0, "y2{Enter}50{Enter}RUN{Enter}n{Enter}");
  EXPECT_FALSE(std::filesystem::exists("/proc/RUN01.VLM"));
  EXPECT_TRUE(s.ShownAtAPause(5, " Cannot write RUN01.VLM : no such folder"));
  EXPECT_EQ(s.p.CurrentName, "NONAME.VLM");
}

TEST(Series, AnUnknownRegressionProgramIsSaidBeforeAnySpectrum) {
  Series s;
  s.p.Settings.RegressionTarget = 5;
  s.p.Spectrum = MakeSpectrum({{1, 1}});
  s.Run(0, "y2{Enter}50{Enter}RUN{Enter}y{Enter}10{Enter}");
  EXPECT_TRUE(DataEntries().empty());
  EXPECT_EQ(s.p.Spectrum.PointCount, 1);
  EXPECT_TRUE(s.ShownAtAPause(7, " Unknown regression program 5 : see Options"));
  EXPECT_TRUE(HasTone(s.con, 300, 120));
}

TEST(Series, SettingsThatGiveNoSpectrumAreSaidBeforeTheQuestions) {
  Series s;
  s.p.Settings.BinDimension = 0;
  s.p.Spectrum = MakeSpectrum({{1, 1}});
  s.Run(0, "y2{Enter}50{Enter}RUN{Enter}n{Enter}");
  EXPECT_TRUE(DataEntries().empty());
  EXPECT_EQ(s.p.Spectrum.PointCount, 1);
  EXPECT_TRUE(s.ShownAtAPause(2, " Bin dimension 0 : it must be 1 or more"));
}

TEST(CreationOptions, EntriesAndTheRandomQualityCheck) {
  const struct {
    const char* keys;
    int first, end, bin, quality;
  } cases[] = {
      {"5{Enter}{Enter}3{Enter}4{Enter}", 5, 100, 3, 4},  // an empty entry keeps the value
      {"{Enter}{Enter}{Enter}0{Enter}", 0, 100, 1, 1},
      {"{Enter}{Enter}{Enter}9{Enter}", 0, 100, 1, 1},
      {"{Enter}{Enter}{Enter}5{Enter}", 0, 100, 1, 5},
      {"-20{Enter}x{Enter}0{Enter}{Enter}", -20, 100, 0, 1},  // taken as entered
  };
  for (const auto& t : cases) {
    Series s;
    s.Keys(t.keys);
    CreationOptions(s.p);
    const SettingsState& c = s.p.Settings;
    EXPECT_EQ(c.CreationFirstChannel, t.first) << t.keys;
    EXPECT_EQ(c.CreationEndChannel, t.end) << t.keys;
    EXPECT_EQ(c.BinDimension, t.bin) << t.keys;
    EXPECT_EQ(c.RandomQuality, t.quality) << t.keys;
  }
}

TEST(CreationOptions, Popup) {
  Series s;
  s.p.Settings.RandomQuality = 3;
  s.Keys("7{Enter}{Enter}{Enter}");
  try {
    CreationOptions(s.p);
  } catch (const ScriptExhausted&) {
  }
  // Frame columns 40..65, rows 12..17; each value from column 19 of its row.
  EXPECT_EQ(s.Text(40, 12, 26), std::string(26, ' '));
  EXPECT_EQ(s.Text(40, 13, 20), " First Channel  : 7 ");
  EXPECT_EQ(s.Text(40, 14, 21), " End Channel    : 100");
  EXPECT_EQ(s.Text(40, 15, 19), " Bin dimension  : 1");
  EXPECT_EQ(s.Text(40, 16, 19), " Random quality : 3");
  EXPECT_EQ(s.con.CursorCol(), 40 + 18);
  EXPECT_EQ(s.con.CursorRow(), 16);
  EXPECT_EQ(s.Bg(66, 18), Blue);
}

}  // namespace
