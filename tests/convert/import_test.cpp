#include "convert/import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_pieces.h"


namespace {

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(IntegerText, Table) {
  struct Case {
    const char* text;
    bool valid;
    int value;
    bool saturated;
  } cases[] = {
      {"123", true, 123, false},      {"  -5", true, -5, false},      {"+7", true, 7, false},
      {"$1F", true, 31, false},       {"$1f", true, 31, false},       {"-$10", true, -16, false},
      {"$FFFF", true, -1, false},     {"$8000", true, -32768, false}, {"32767", true, 32767, false},
      {"-32768", true, -32768, false}, {"32768", true, 32767, true},  {"-40000", true, -32768, true},
      {"99999999999999999999999", true, 32767, true},                 {"$10000", true, 32767, true},
      {"+$FFFF", true, 32767, true},  {"", false, 0, false},          {"   ", false, 0, false},
      {"+", false, 0, false},         {"$", false, 0, false},         {"-$", false, 0, false},
      {"12 ", false, 0, false},       {"\t5", false, 0, false},       {"1.5", false, 0, false},
      {"1e3", false, 0, false},       {"$G1", false, 0, false},       {"- 5", false, 0, false},
      {"5-", false, 0, false},        {"0x1F", false, 0, false},
  };
  for (const Case& c : cases) {
    const IntegerText r = ReadIntegerText(c.text);
    EXPECT_EQ(r.valid, c.valid) << '"' << c.text << '"';
    if (!c.valid) continue;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.saturated, c.saturated) << c.text;
  }
}

TEST(DetectImportFormat, LineCases) {
  using F = ImportFormat;
  const struct {
    std::string line;
    char separator;
    F expected;
  } cases[] = {
      {"MOLVIRA", ',', F::Veldmark},
      {"molvira", ',', F::Unknown},
      {"-12 0", ',', F::Blank},
      {"12;345", ';', F::Separated},
      {"12, 345", ',', F::Separated},  // first the blank goes, then the comma
      {"12 345", ' ', F::Blank},
      {" 123 456", ' ', F::Separated},  // with a blank separator the second blank goes too
      {"12,34,5", ',', F::Unknown},
      {std::string("\0\0\x02\0\x06\x04\x06\0", 8), ',', F::Lotus},  // a WK1 file's first bytes: 12
      // Missing characters count as blanks: 2 + 32 is below 60, 2 + 2 x 32 is not.
      {std::string("\0\0\x02\0\0", 5), ',', F::Lotus},
      {std::string("\0\0\x02\0", 4), ',', F::Unknown},
      {"", ',', F::Unknown},  // an empty line is six blanks
      {"ab", ',', F::Unknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DetectImportFormat(c.line, c.separator), c.expected) << '"' << c.line << '"';
}

// Every data point of a text in one format, as ReadDataLine gives them until the end.
std::vector<std::pair<int, int>> ReadAll(std::string_view text, ImportFormat format, char separator = ',',
                                         int64_t* badLine = nullptr) {
  ImportReader in;
  in.OpenMemory(Bytes(text));
  std::vector<std::pair<int, int>> points;
  DataPoint pt;
  while (!in.AtEnd()) {
    if (!ReadDataLine(format, in, separator, pt)) {
      if (badLine) *badLine = in.Line();
      break;
    }
    points.emplace_back(pt.x, pt.y);
  }
  return points;
}

using Points = std::vector<std::pair<int, int>>;

TEST(ReadDataLine, WhitespaceFormats) {
  const struct {
    const char* name;
    std::string text;
    Points expected;
  } cases[] = {
      {"CR LF", "1 10\r\n2 20\r\n", {{1, 10}, {2, 20}}},
      {"CR", "1 10\r2 20\r", {{1, 10}, {2, 20}}},
      {"lone LF", "1 10\n2 20\n", {{1, 10}, {2, 20}}},
      {"no last line end", "1 10\r\n2 20", {{1, 10}, {2, 20}}},
      {"trailing empty line gives (0, 0)", "1 10\r\n2 20\r\n\r\n", {{1, 10}, {2, 20}, {0, 0}}},
      {"tab and a third number", "1\t10 99\r\n2 20\r\n", {{1, 10}, {2, 20}}},
      {"Y from the next line, rest skipped", "1\r\n10 77\r\n2 20\r\n", {{1, 10}, {2, 20}}},
      {"blank lines before a point", "\r\n\r\n1 10\r\n", {{1, 10}}},
      {"1Ah ends the text", "1 10\r\n\x1a" "2 20\r\n", {{1, 10}}},
      {"1Ah inside a line", "1 10\x1a" "5\r\n2 20\r\n", {{1, 10}}},
      {"hex in both columns", "$1F $1f\r\n", {{31, 31}}},
      {"signs and leading zeros", "-007 +12\r\n", {{-7, 12}}},
      {"saturated", "40000 -40000\r\n", {{32767, -32768}}},
      {"last Y missing", "1 10\r\n7", {{1, 10}, {7, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.text, ImportFormat::Blank), c.expected) << c.name;
    EXPECT_EQ(ReadAll(c.text, ImportFormat::Veldmark), c.expected) << c.name;  // the same reader
  }
}

TEST(ReadDataLine, UnreadableNumberNamesItsLine) {
  const struct {
    std::string text;
    int64_t line;
    size_t before;
  } cases[] = {
      {"1 2\r\n3 4\r\n5 x\r\n", 3, 2},
      {"1 2\n\n3 4.5\n", 3, 1},
      {"1 2\r\r3 4\rjunk 1\r", 4, 2},
      {"1 2\r\n3\r\n\r\nY 9\r\n", 4, 1},  // the Y of line 2 is looked for down to line 4
      {"Channel Counts\r\n", 1, 0},
  };
  for (const auto& c : cases) {
    int64_t bad = 0;
    EXPECT_EQ(ReadAll(c.text, ImportFormat::Blank, ',', &bad).size(), c.before) << c.text;
    EXPECT_EQ(bad, c.line) << c.text;
  }
}

TEST(ReadDataLine, SeparatorFormat) {
  const struct {
    std::string text;
    char separator;
    Points expected;
  } cases[] = {
      {"12,345\r\n", ',', {{12, 345}}},
      {"12 ,345\r\n", ',', {{0, 345}}},  // the X part ends in a blank
      {"12, 345\r\n", ',', {{12, 345}}},  // leading blanks are allowed
      {"12;345\r\n", ',', {{0, 0}}},
      {"12;345\n13;346\n", ';', {{12, 345}, {13, 346}}},
      {"$1F,$1F\r", ',', {{31, 31}}},
      {"77\r\n", ',', {{0, 77}}},         // no separator: all of it is Y
      {"1,2,3\r\n", ',', {{1, 0}}},       // Y is everything after the first separator
      {"1,2\r\n\r\n", ',', {{1, 2}, {0, 0}}},
      {"1\t2\n", '\t', {{1, 2}}},
      {"70000,-70000\n", ',', {{32767, -32768}}},
      {"1,2\x1a" "3,4\r\n", ',', {{1, 2}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadAll(c.text, ImportFormat::Separated, c.separator), c.expected) << c.text;
  // A line read whole is cut at 255 characters: a Y that starts past them is lost, the
  // next line is read as usual.
  const std::string longLine = "1," + std::string(260, ' ') + "5\r\n2,3\r\n";
  EXPECT_EQ(ReadAll(longLine, ImportFormat::Separated), (Points{{1, 0}, {2, 3}}));
}

TEST(ImportReader, SaturatedNumbersAreCounted) {
  ImportReader in;
  const std::string text = "40000 1\r\n2 -99999\r\n3 4\r\n";
  in.OpenMemory(Bytes(text));
  DataPoint pt;
  while (!in.AtEnd()) ASSERT_TRUE(ReadDataLine(ImportFormat::Blank, in, ',', pt));
  EXPECT_EQ(in.Saturated(), 2);
}

// Lines across the boundary of the pieces the bytes come in read as if they were one piece,
// and a rewind reads them again from the start.
TEST(ImportReader, PiecesOfAnySizeJoinUp) {
  std::string text;
  Points expected;
  for (int i = 0; i < 300; ++i) {
    text += std::to_string(i * 97 - 9000) + (i % 3 ? " " : "\r\n") + std::to_string(-i) + (i % 2 ? "\n" : "\r\n");
    expected.emplace_back(i * 97 - 9000, -i);
  }
  for (size_t piece : {1u, 2u, 5u, 31u, 32u, 33u, 4096u}) {
    PieceBytes bytes(text, piece);
    ImportReader in;
    in.Open(bytes);
    for (int pass = 0; pass < 2; ++pass) {
      Points got;
      DataPoint pt;
      while (!in.AtEnd()) {
        ASSERT_TRUE(ReadDataLine(ImportFormat::Blank, in, ',', pt)) << piece;
        got.emplace_back(pt.x, pt.y);
      }
      EXPECT_EQ(got, expected) << piece;
      EXPECT_EQ(in.Line(), 401) << piece;  // 300 lines and 100 lines of X alone, then the end
      EXPECT_EQ(in.BytesRead(), static_cast<int64_t>(text.size())) << piece;
      ASSERT_TRUE(in.Rewind());
    }
  }
}

TEST(ImportReader, AFailedReadIsTold) {
  PieceBytes bytes("1 2\r\n", 2, "input/output error");
  ImportReader in;
  in.Open(bytes);
  DataPoint pt;
  ASSERT_TRUE(ReadDataLine(ImportFormat::Blank, in, ',', pt));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadError(), "input/output error");
}

}  // namespace
