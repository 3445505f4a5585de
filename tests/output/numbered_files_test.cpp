/*
 * Checks the names of numbered files: at least two digits for the number, then a cut at twelve
 * characters for a name and 79 for a path.
 */
#include "output/numbered_files.h"

#include <gtest/gtest.h>

#include <string>

#include "output/regression.h"

namespace {

TEST(SeriesNames, RunningNumberAndTheCutAtTwelve) {
  const struct {
    const char* common;
    int k;
    const char* name;
  } cases[] = {
      {"RUN", 1, "RUN01.VLM"},     {"RUN", 9, "RUN09.VLM"},       {"RUN", 10, "RUN10.VLM"},
      {"RUN", 99, "RUN99.VLM"},    {"RUN", 100, "RUN100.VLM"},    {"ABCDEF", 100, "ABCDEF100.VL"},
      {"ABCDEF", 7, "ABCDEF07.VLM"}, {"", 3, "03.VLM"},           {"ABCDEF", 1000, "ABCDEF1000.V"},
  };
  for (const auto& t : cases) EXPECT_EQ(SeriesFileName(t.common, t.k), t.name) << t.common << " " << t.k;
  // The extension is exchanged on a name already cut, and the result is cut again.
  EXPECT_EQ(RegressionFileName(SeriesFileName("ABCDEF", 100), "ROZ"), "ABCDEF100.RO");
}

TEST(SubFileNames, PathsAreCutAt79Characters) {
  EXPECT_EQ(SubFilePath("D:\\DATA", "RUN", 7), "D:\\DATA\\RUN07.VLM");
  EXPECT_EQ(SubFilePath("D", "", 10), "D\\10.VLM");
  const std::string path70(70, 'p');
  // 70 characters, the backslash and ABCDEF03 make 79, so the extension falls off whole.
  EXPECT_EQ(SubFilePath(path70, "ABCDEF", 3), path70 + "\\ABCDEF03");
}

}  // namespace
