#include "commands/subfiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/load_save.h"
#include "harness.h"
#include "platform/backend.h"
#include "kit/kit.h"

namespace {

std::vector<std::string> DataEntries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("data")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The lines of a spectrum file after its header, as (X, Y) pairs; the whole text must be
// header and "X Y" lines with CR LF ends.
std::vector<std::pair<int, int>> Lines(const std::string& text) {
  std::vector<std::pair<int, int>> points;
  EXPECT_EQ(text.substr(0, 9), "MOLVIRA\r\n");
  std::string rest = text.substr(9);
  size_t at = 0;
  while (at < rest.size()) {
    const size_t end = rest.find("\r\n", at);
    EXPECT_NE(end, std::string::npos);
    if (end == std::string::npos) break;
    std::istringstream line(rest.substr(at, end - at));
    int x = 0, y = 0;
    line >> x >> y;
    EXPECT_TRUE(line.eof() && !line.fail()) << rest.substr(at, end - at);
    points.push_back({x, y});
    at = end + 2;
  }
  return points;
}

struct Divider : Session {
  Divider() {
    Configure();
    p.Rng.FixBaseSeed(1234);
  }
  void Divide(std::string_view keys) {
    Keys(keys);
    try {
      DivideIntoSubFiles(p);
    } catch (const ScriptExhausted&) {
    }
  }
};

// Points with counts 0 and below, a single count, a full one and several in between.
SpectrumData Mixed() {
  return MakeSpectrum({{10, 7}, {11, 0}, {12, -3}, {13, 1}, {14, 32767}, {20, 10000}, {-5, 250}});
}

TEST(SubFiles, TheSharesAddUpToTheCountsPointByPoint) {
  for (int n : {1, 2, 10}) {
    Divider d;
    const SpectrumData before = Mixed();
    d.p.Spectrum = before;
    d.Divide(std::to_string(n) + "{Enter}PART{Enter}");
    // Only the points with a positive count get a line, in the spectrum's order.
    const std::vector<int> xs = {10, 13, 14, 20, -5};
    const std::vector<int> ys = {7, 1, 32767, 10000, 250};
    std::vector<long> sums(xs.size(), 0);
    for (int k = 1; k <= n; ++k) {
      const std::string name = std::string("data/PART") + (k < 10 ? "0" : "") + std::to_string(k) + ".VLM";
      const auto points = Lines(ReadFile(name));
      ASSERT_EQ(points.size(), xs.size()) << name;
      for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(points[i].first, xs[i]) << name;
        EXPECT_GE(points[i].second, 0) << name;
        sums[i] += points[i].second;
      }
      // Each count goes to each file with the same chance: 10000 counts give each of n
      // files 10000 / n, give or take five standard deviations.
      const double mean = 10000.0 / n, sd = std::sqrt(10000.0 * (1.0 / n) * (1.0 - 1.0 / n));
      EXPECT_NEAR(points[3].second, mean, 5 * sd + 0.5) << name;
    }
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(sums[i], ys[i]) << n << " files, point " << i;
    EXPECT_EQ(DataEntries().size(), static_cast<size_t>(n)) << "no other file, no temporary";
    // The counts have left the spectrum in memory; the rest of it is as it was.
    const SpectrumData& s = d.p.Spectrum;
    EXPECT_EQ(s.PointCount, before.PointCount);
    EXPECT_EQ(s.XData, before.XData);
    for (int j = 1; j <= s.PointCount; ++j)
      EXPECT_EQ(s.YData[j], before.YData[j] > 0 ? 0 : before.YData[j]) << j;
  }
}

TEST(SubFiles, OneFileIsTheSpectrumWithoutItsEmptyPoints) {
  Divider d;
  d.p.Spectrum = Mixed();
  d.Divide("1{Enter}ONE{Enter}");
  EXPECT_EQ(ReadFile("data/ONE01.VLM"), "MOLVIRA\r\n10 7\r\n13 1\r\n14 32767\r\n20 10000\r\n-5 250\r\n");
}

TEST(SubFiles, TwoFilesBothGetALineEvenForAShareOfZero) {
  Divider d;
  d.p.Spectrum = MakeSpectrum({{100, 7}, {101, 1}});
  d.Divide("2{Enter}TWO{Enter}");
  const auto a = Lines(ReadFile("data/TWO01.VLM")), b = Lines(ReadFile("data/TWO02.VLM"));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0].second + b[0].second, 7);
  EXPECT_EQ(a[1].second + b[1].second, 1);  // one of them holds 0
  EXPECT_EQ(a[1].first, 101);
  EXPECT_EQ(b[1].first, 101);
}

TEST(SubFiles, NumberOfFilesAndCommonName) {
  const struct {
    const char* keys;
    std::vector<std::string> files;
  } cases[] = {
      {"0{Enter}AB{Enter}", {"AB01.VLM", "AB02.VLM"}},
      {"11{Enter}AB{Enter}", {"AB01.VLM", "AB02.VLM"}},
      {"{Enter}AB{Enter}", {"AB01.VLM", "AB02.VLM"}},
      {"x{Enter}AB{Enter}", {"AB01.VLM", "AB02.VLM"}},
      {"3{Enter}{Enter}", {"01.VLM", "02.VLM", "03.VLM"}},
      {"2{Enter}ABCDEFGH{Enter}", {"ABCDEF01.VLM", "ABCDEF02.VLM"}},
      {"10{Enter}Q{Enter}",
       {"Q01.VLM", "Q02.VLM", "Q03.VLM", "Q04.VLM", "Q05.VLM", "Q06.VLM", "Q07.VLM", "Q08.VLM", "Q09.VLM", "Q10.VLM"}},
  };
  for (const auto& t : cases) {
    Divider d;
    d.p.Spectrum = MakeSpectrum({{1, 5}});
    d.Divide(t.keys);
    EXPECT_EQ(DataEntries(), t.files) << t.keys;
    EXPECT_TRUE(d.con.Tones().empty()) << t.keys;
  }
}

TEST(SubFiles, Questions) {
  Divider d;
  d.p.Spectrum = MakeSpectrum({{1, 5}});
  d.Divide("3{Enter}NAM");  // stops in the name question
  EXPECT_EQ(d.Text(5, 9, 71), " Into how many files do you want divide actual spectrum (1-10) ? : 3   ");
  EXPECT_EQ(d.Text(5, 10, 49), " Common name of files (max 6 characters) ? : NAM ");
  EXPECT_EQ(d.Bg(76, 9), Blue);  // a frame 71 columns wide
  EXPECT_TRUE(DataEntries().empty());
}

TEST(SubFiles, ASecondDivisionFindsNoCountsLeft) {
  Divider d;
  d.p.Spectrum = MakeSpectrum({{1, 5}, {2, 0}, {3, 9}});
  d.Divide("2{Enter}A{Enter}2{Enter}B{Enter}");
  EXPECT_EQ(Lines(ReadFile("data/A01.VLM")).size(), 2u);
  d.Divide("2{Enter}B{Enter}");
  EXPECT_EQ(ReadFile("data/B01.VLM"), "MOLVIRA\r\n");
  EXPECT_EQ(ReadFile("data/B02.VLM"), "MOLVIRA\r\n");
}

// A file that cannot be made stops the division before a count moves: no new file, no
// temporary, an existing file of the set as it was, the message naming the file.
TEST(SubFiles, AFileThatCannotBeCreatedChangesNothing) {
  struct Case {
    const char* name;
    const char* keys;
    const char* dataPath;
    const char* message;
  } cases[] = {
      {"a folder in the place of file 3", "4{Enter}S{Enter}", "data", " Cannot write S03.VLM : is a folder"},
      {"a common name in a missing folder", "2{Enter}X\\S{Enter}", "data", " Cannot write X\\S01.VLM : no such folder"},
      {"a wildcard in the common name", "2{Enter}S*{Enter}", "data", " Cannot write S*01.VLM : invalid name"},
      {"a folder that refuses new files", "2{Enter}S{Enter}", "/proc", " Cannot write S01.VLM : no such folder"},
      {"a data path that leaves no room for the numbers", "2{Enter}S{Enter}", nullptr,
       " Cannot write S0 : data path too long"},
  };
  for (const Case& t : cases) {
    Divider d;
    // 76 characters, the separator and "S0" fill the 79 of a path: both files would be "S0".
    d.p.Settings.DataPath = t.dataPath ? t.dataPath : "data" + std::string(72, '/');
    const SpectrumData before = MakeSpectrum({{1, 5}, {2, 8}});
    d.p.Spectrum = before;
    WriteFile("data/S01.VLM", "MOLVIRA\r\n1 1\r\n");
    std::filesystem::create_directory("data/S03.VLM");
    d.Divide(t.keys);
    EXPECT_EQ(DataEntries(), (std::vector<std::string>{"S01.VLM", "S03.VLM"})) << t.name;
    EXPECT_EQ(ReadFile("data/S01.VLM"), "MOLVIRA\r\n1 1\r\n") << t.name;
    EXPECT_EQ(d.p.Spectrum.YData, before.YData) << t.name;
    ASSERT_EQ(d.con.Tones().size(), 1u) << t.name;
    EXPECT_EQ(d.con.Tones()[0].hz, 300) << t.name;
    // On display while the tone sounds: the message, then what became of the spectrum.
    const std::string message = t.message;
    EXPECT_EQ(d.PauseRow(0, 10).substr(4, message.size()), message) << t.name;
    EXPECT_EQ(d.PauseRow(0, 11).substr(4, 49), " Nothing divided : the spectrum keeps its counts ") << t.name;
    EXPECT_FALSE(std::filesystem::exists("/proc/S01.VLM"));
  }
}

// The process may hold only a few more files than it has open: the division needs one for
// each of its files at once.
TEST(SubFiles, TooManyOpenFilesChangesNothing) {
  Divider d;
  d.p.Spectrum = MakeSpectrum({{1, 5}, {2, 8}});
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // New descriptors take the lowest free numbers: the limit is set just past the third
  // free one.
  int free = 0, limit = 0;
  for (int fd = 0; free < 3; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) ++free;
    limit = fd + 1;
  }
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(limit);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  d.Divide("10{Enter}M{Enter}");
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(DataEntries().empty());
  EXPECT_EQ(d.p.Spectrum.YData[2], 8);
  EXPECT_NE(d.PauseRow(0, 10).find(": too many open files"), std::string::npos) << d.PauseRow(0, 10);
}

}  // namespace
