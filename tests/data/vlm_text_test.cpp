/*
 * Checks reading and writing of the MOLVIRA text format: a header word, then pairs of 16-bit
 * numbers X and Y. ParseSpectrumText and ParseSpectrum fill the fixed arrays of SpectrumData,
 * which take the first 420 points, while ParseAllSpectrumPoints collects every point in vectors. A
 * failed read must leave its destination as it was, so the tests pass in one that already holds
 * values. Written text is also read back and compared.
 */
#include "data/vlm_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/byte_pieces.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

Points PointsOf(const SpectrumData& s) {
  Points points;
  // Points are stored from index 1 to PointCount inclusive; index 0 is not a point.
  for (int i = 1; i <= s.PointCount; ++i) points.emplace_back(s.XData[i], s.YData[i]);
  return points;
}

// A spectrum with two recognisable points, so that a test can tell whether a failed read changed
// it and whether a good read cleared what was there.
SpectrumData Marked() {
  SpectrumData s;
  s.PointCount = 2;
  s.XData[1] = s.YData[1] = s.XData[2] = s.YData[2] = 99;
  return s;
}

TEST(ParseSpectrumText, Cases) {
  const struct {
    const char* name;
    std::string text;
    SpectrumReadStatus status;
    int badLine;
    Points points;
  } cases[] = {
      {"three points", "MOLVIRA\r\n10 5\r\n11 -2\r\n12 0\r\n", SpectrumReadStatus::Ok, 0, {{10, 5}, {11, -2}, {12, 0}}},
      {"header alone", "MOLVIRA\r\n", SpectrumReadStatus::Ok, 0, {}},
      {"numbers right after the header", "MOLVIRA 3 4\r\n5 6\r\n", SpectrumReadStatus::Ok, 0, {{3, 4}, {5, 6}}},
      {"blank lines are no points", "MOLVIRA\r\n\r\n1 2\r\n \r\n\r\n3 4\r\n\r\n\r\n", SpectrumReadStatus::Ok, 0,
       {{1, 2}, {3, 4}}},
      {"rest of a line skipped", "MOLVIRA\r\n1 2 3\r\n4\t5 x\r\n", SpectrumReadStatus::Ok, 0, {{1, 2}, {4, 5}}},
      {"Y on the next line", "MOLVIRA\r\n1\r\n2 77\r\n3 4\r\n", SpectrumReadStatus::Ok, 0, {{1, 2}, {3, 4}}},
      {"last Y missing", "MOLVIRA\r\n1 2\r\n7", SpectrumReadStatus::Ok, 0, {{1, 2}, {7, 0}}},
      {"1Ah ends the text", "MOLVIRA\r\n1 2\r\n\x1a" "3 4\r\n", SpectrumReadStatus::Ok, 0, {{1, 2}}},
      {"hex and extremes", "MOLVIRA\n$1F -32768\n32767 $FFFF\n", SpectrumReadStatus::Ok, 0,
       {{31, -32768}, {32767, -1}}},
      {"lower-case header", "molvira\r\n1 2\r\n", SpectrumReadStatus::BadHeader, 0, {}},
      {"header cut short", "MOLVIR", SpectrumReadStatus::BadHeader, 0, {}},
      {"empty text", "", SpectrumReadStatus::BadHeader, 0, {}},
      {"a real", "MOLVIRA\r\n1 2\r\n3 4.5\r\n", SpectrumReadStatus::BadNumber, 3, {}},
      {"beyond 16 bits", "MOLVIRA\r\n40000 1\r\n", SpectrumReadStatus::BadNumber, 2, {}},
      {"a bad X after blank lines", "MOLVIRA\r\n1 2\r\n\r\n\r\nx 1\r\n", SpectrumReadStatus::BadNumber, 5, {}},
      {"a bad Y on a later line: the line of its X", "MOLVIRA\r\n1\r\n\r\ny\r\n", SpectrumReadStatus::BadNumber, 2, {}},
  };
  for (const auto& c : cases) {
    SpectrumData s = Marked();
    const SpectrumReadResult r = ParseSpectrumText(c.text, s);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.badLine, c.badLine) << c.name;
    if (c.status != SpectrumReadStatus::Ok) {
      EXPECT_EQ(PointsOf(s), (Points{{99, 99}, {99, 99}})) << c.name;  // untouched
      continue;
    }
    EXPECT_EQ(PointsOf(s), c.points) << c.name;
    // After a good read the slots past the last point must be zero; the OR is zero only if both
    // values are. With the header alone, this means the 99s from Marked are gone.
    for (size_t i = c.points.size() + 1; i <= MaxPoints; ++i) ASSERT_EQ(s.XData[i] | s.YData[i], 0) << c.name;
  }
}

TEST(ParseSpectrumText, TakesTheFirst420PointsWhateverThePieces) {
  std::string text = "MOLVIRA\r\n";
  for (int i = 1; i <= 500; ++i) text += std::to_string(i) + " " + std::to_string(-i) + "\r\n";
  // The result must not depend on where the input is cut. One-byte pieces break up every longer
  // number and every CR LF, pieces of seven fall at shifting places in the lines, and 4096 is less
  // than the whole text of 4793 bytes.
  for (size_t piece : {1u, 7u, 4096u}) {
    PieceBytes bytes(text, piece);
    TextScanner in(bytes);
    SpectrumData s;
    ASSERT_EQ(ParseSpectrum(in, s).status, SpectrumReadStatus::Ok);
    EXPECT_EQ(s.PointCount, 420) << piece;
    EXPECT_EQ(s.XData[420], 420) << piece;
    EXPECT_EQ(s.YData[420], -420) << piece;
  }
}

TEST(ParseSpectrumText, CountsThePointsPast420UpToOneThatDoesNotRead) {
  std::string text = "MOLVIRA\r\n";
  for (int i = 1; i <= 500; ++i) text += std::to_string(i) + " 1\r\n";
  SpectrumData s;
  SpectrumReadResult r = ParseSpectrumText(text + "\r\n\r\n", s);
  ASSERT_EQ(r.status, SpectrumReadStatus::Ok);
  // filePoints counts what the file holds, not what was stored, so it can exceed the 420 that fit.
  // The blank lines at the end add nothing.
  EXPECT_EQ(r.filePoints, 500);
  // Past 420 a bad number is no failure, as before: it only ends the count.
  r = ParseSpectrumText(text + "x 1\r\n501 1\r\n", s);
  ASSERT_EQ(r.status, SpectrumReadStatus::Ok);
  EXPECT_EQ(r.filePoints, 500);
  EXPECT_EQ(ParseSpectrumText("MOLVIRA\r\n1 2\r\n", s).filePoints, 1);
}

TEST(ParseAllSpectrumPoints, EveryPointAndTheFirstBadNumber) {
  std::string text = "MOLVIRA\r\n";
  for (int i = 1; i <= 1000; ++i) text += std::to_string(i) + " " + std::to_string(-i) + "\r\n";
  std::vector<int16_t> x, y;
  TextInMemory in(text);
  SpectrumReadResult r = ParseAllSpectrumPoints(in, x, y);
  ASSERT_EQ(r.status, SpectrumReadStatus::Ok);
  ASSERT_EQ(x.size(), 1000u);
  EXPECT_EQ(x.back(), 1000);
  EXPECT_EQ(y.back(), -1000);
  const std::string badText = text + "7 x\r\n";
  TextInMemory bad(badText);
  // x and y still hold the 1000 points of the good read. The bad text has 1000 good points as
  // well, so its failure must not show up as appended or cleared values.
  r = ParseAllSpectrumPoints(bad, x, y);
  EXPECT_EQ(r.status, SpectrumReadStatus::BadNumber);
  // One header line and 1000 points come before it, which makes the bad line number 1002.
  EXPECT_EQ(r.badLine, 1002);
  EXPECT_EQ(x.size(), 1000u);  // untouched
  TextInMemory noHeader("molvira\r\n1 2\r\n");
  EXPECT_EQ(ParseAllSpectrumPoints(noHeader, x, y).status, SpectrumReadStatus::BadHeader);
}

TEST(FormatSpectrumFile, HeaderAndPointsWithCrLfReadBackTheSame) {
  SpectrumData s;
  s.PointCount = 3;
  s.XData[1] = 10, s.YData[1] = 5;
  s.XData[2] = -12, s.YData[2] = 0;
  // The two ends of the 16-bit range, which must survive both writing and reading.
  s.XData[3] = -32768, s.YData[3] = 32767;
  const std::string text = FormatSpectrumFile(s);
  EXPECT_EQ(text, "MOLVIRA\r\n10 5\r\n-12 0\r\n-32768 32767\r\n");
  SpectrumData back;
  ASSERT_EQ(ParseSpectrumText(text, back).status, SpectrumReadStatus::Ok);
  EXPECT_EQ(PointsOf(back), PointsOf(s));
  // An empty spectrum is written as the header alone, which the parser accepts as a file without
  // points.
  EXPECT_EQ(FormatSpectrumFile(SpectrumData{}), "MOLVIRA\r\n");
}

}  // namespace
