#include "commands/convert_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/wk1_writer.h"
#include "harness.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// The first line as the import reads it, from a fixture file.
std::string FirstLine(const std::string& fixture) {
  ImportFile in;
  EXPECT_EQ(in.Open(std::string(VELDMARK_FIXTURES) + "/import/" + fixture), "") << fixture;
  return in.ReadLine(255);
}

TEST(DetectImportFormat, FixtureFiles) {
  const struct {
    const char* file;
    ImportFormat expected;
  } cases[] = {
      {"own.vlm", ImportFormat::Veldmark},      {"own_blank.vlm", ImportFormat::Unknown},
      {"blank_crlf.txt", ImportFormat::Blank},  {"blank_lf.txt", ImportFormat::Blank},
      {"blank_cr.txt", ImportFormat::Blank},    {"single.txt", ImportFormat::Blank},
      {"hex.txt", ImportFormat::Blank},         {"comma.txt", ImportFormat::Separated},
      {"caption.txt", ImportFormat::Unknown},   {"aligned.txt", ImportFormat::Unknown},
      {"tabbed.txt", ImportFormat::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectImportFormat(FirstLine(c.file), ','), c.expected) << c.file;
}

TEST(ImportFile, PiecesOfTheFileJoinUp) {
  // Lines across the boundary of the reader's pieces read as if the file were one piece.
  ScratchDir dir;
  std::string text;
  Points expected;
  for (int i = 0; i < 60000; ++i) {
    text += std::to_string(i % 30000) + (i % 2 ? "\r\n" : " ") + std::to_string(-(i % 1000)) + "\r\n";
    expected.emplace_back(i % 30000, -(i % 1000));
  }
  WriteFile("big.txt", text);
  ImportFile in;
  ASSERT_EQ(in.Open("big.txt"), "");
  Points got;
  DataPoint pt;
  while (!in.AtEnd()) {
    ASSERT_TRUE(ReadDataLine(ImportFormat::Blank, in, ',', pt));
    got.emplace_back(pt.x, pt.y);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(in.Line(), 90001);
}

TEST(SpreadsheetFile, ReadsTheFileAndReplacesTheSpectrum) {
  ScratchDir dir;
  Wk1Writer w;
  w.Bof().Integer(0, 0, 5).Integer(1, 0, 6).Eof();
  WriteFile("sheet.wk1", w.bytes());
  SpectrumData s = MakeSpectrum({{1, 1}, {2, 2}, {3, 3}});
  const SpreadsheetResult r = ReadSpreadsheetFile("sheet.wk1", s);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.cells, 2);
  EXPECT_FALSE(r.overflow);
  EXPECT_EQ(s.PointCount, 1);
  EXPECT_EQ(s.XData[1], 5);
  EXPECT_EQ(s.YData[1], 6);
  EXPECT_EQ(s.XData[2] | s.YData[2] | s.XData[3], 0);  // nothing of the old spectrum is left

  // A text file holds no cells: an empty spectrum. A missing file changes nothing.
  WriteFile("text.txt", "1 2\r\n3 4\r\n");
  EXPECT_EQ(ReadSpreadsheetFile("text.txt", s).error, "");
  EXPECT_EQ(s.PointCount, 0);
  s = MakeSpectrum({{1, 1}});
  EXPECT_NE(ReadSpreadsheetFile("none.wk1", s).error, "");
  EXPECT_EQ(s.PointCount, 1);
}

}  // namespace
