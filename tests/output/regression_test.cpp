/*
 * Checks the files written for the regression programs: the extension and program of a target, the
 * text of the file and its name. The text is the heading lines followed by the points in the form
 * of the target, from the first count other than 0 to the last point within the end channel.
 */
#include "output/regression.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// The count goes up before the point is stored, so the first point lands at index 1.
SpectrumData Points(std::initializer_list<std::pair<int, int>> points) {
  SpectrumData s;
  for (const auto& [x, y] : points) {
    ++s.PointCount;
    s.XData[static_cast<size_t>(s.PointCount)] = static_cast<int16_t>(x);
    s.YData[static_cast<size_t>(s.PointCount)] = static_cast<int16_t>(y);
  }
  return s;
}

TEST(RegressionTargets, ExtensionAndProgramOfEachTarget) {
  const struct {
    int16_t target;
    const char* extension;
    const char* program;
  } cases[] = {{1, "ROZ", "ZOR.EXE"}, {2, "MRT", "MIRTA.EXE"}, {3, "TOV", "TOVA.EXE"},
               {0, "", ""},          {4, "", ""},             {-1, "", ""}};
  for (const auto& t : cases) {
    EXPECT_EQ(RegressionExtension(t.target), t.extension) << t.target;
    EXPECT_EQ(RegressionProgram(t.target), t.program) << t.target;
  }
}

// Channels 3 and 4 are dropped as leading zeros while the 0 at channel 7 is written. The end
// channel is included: 12 keeps the point at 12, 11 does not. The separator is written whatever
// the sign, so -4 at channel 9 gives 9--4 for target 3. With end 4 the range closes before the
// first count at channel 5, and the heading stands alone.
TEST(FormatRegressionFile, HeadingThenThePointsInTheTargetsForm) {
  // Leading zero counts, a zero count inside, a negative count, a point past the end channel.
  const SpectrumData s = Points({{3, 0}, {4, 0}, {5, 120}, {7, 0}, {9, -4}, {12, 8}, {15, 2}});
  const std::vector<std::string> heading{"Run 7", "Ge"};
  const struct {
    int16_t target, end;
    std::string body;
  } cases[] = {
      {1, 12, " 5      120\r\n 7      0\r\n 9      -4\r\n 12      8\r\n"},
      {2, 12, "5,120\r\n7,0\r\n9,-4\r\n12,8\r\n"},
      {3, 12, "5-120\r\n7-0\r\n9--4\r\n12-8\r\n"},
      {2, 11, "5,120\r\n7,0\r\n9,-4\r\n"},
      {2, 4, ""},  // the last point in range comes before the first count
      {2, OpenEndChannel, "5,120\r\n7,0\r\n9,-4\r\n12,8\r\n15,2\r\n"},
  };
  for (const auto& t : cases)
    EXPECT_EQ(FormatRegressionFile(heading, s, t.target, t.end), "Run 7\r\nGe\r\n" + t.body) << t.target << " " << t.end;
  // An unsorted spectrum: only the tail past the end channel is cut.
  EXPECT_EQ(FormatRegressionFile({}, Points({{5, 1}, {50, 2}, {8, 3}}), 2, 10), "5,1\r\n50,2\r\n8,3\r\n");
  EXPECT_EQ(FormatRegressionFile({}, SpectrumData{}, 1, OpenEndChannel), "");
}

// HeadingLines counts from 1 and the returned list from 0. A line left above HeadingCount, here
// "two", must not come out.
TEST(HeadingInUse, TheLinesUpToTheCount) {
  SettingsState s;
  s.HeadingLines[1] = "one";
  s.HeadingLines[2] = "two";
  s.HeadingCount = 1;
  ASSERT_EQ(HeadingInUse(s).size(), 1u);
  EXPECT_EQ(HeadingInUse(s)[0], "one");
  s.HeadingCount = 0;
  EXPECT_TRUE(HeadingInUse(s).empty());
  s.HeadingCount = MaxHeadingLines;
  EXPECT_EQ(HeadingInUse(s).size(), static_cast<size_t>(MaxHeadingLines));
}

// The name is cut at its first dot, so A.B.C gives A.MRT, and the result at twelve characters,
// which can shorten the new extension to one letter.
TEST(RegressionFile, Names) {
  const struct {
    const char* current;
    const char* extension;
    const char* name;
  } cases[] = {
      {"DATA.VLM", "ROZ", "DATA.ROZ"}, {"NODOT", "ROZ", "ROZ"},         {"A.B.C", "MRT", "A.MRT"},
      {"abc.vlm", "TOV", "abc.TOV"},   {"ABCDEFGHIJ.VLM", "ROZ", "ABCDEFGHIJ.R"}, {"ABCDEF100.VL", "ROZ", "ABCDEF100.RO"},
  };
  for (const auto& t : cases) EXPECT_EQ(RegressionFileName(t.current, t.extension), t.name) << t.current;
}


}  // namespace
