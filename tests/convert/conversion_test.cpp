/*
 * Runs text through the converters and compares the point lines they write with lines built from
 * expected points. Input comes in small pieces from PieceBytes through an ImportReader; output
 * passes through the PointLines buffer into a StringSink. The outcome is checked beside the text,
 * because cut numbers, bad lines and failed reads are told there. The buffer and the choice of
 * output names are tested separately.
 */
#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/byte_pieces.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

std::string Lines(const Points& points) {
  std::string text;
  for (const auto& [x, y] : points) text += std::to_string(x) + " " + std::to_string(y) + "\r\n";
  return text;
}

// Keeps the groups in the order they are told, to be compared with the points written.
class GroupLog : public ConversionSink {
 public:
  void Group(int16_t x, int16_t y) override { groups.emplace_back(x, y); }
  Points groups;
};

struct Converted {
  std::string text;
  ConversionOutcome outcome;
  Points groups;
};

// The text input converted in pieces of piece bytes.
Converted Convert(const std::string& input, ImportFormat format, int bin, size_t piece = 3,
                  const std::string& failure = {}) {
  // With pieces of 3, "-32768 1\r\n" arrives as "-32", "768", " 1\r" and "\n", so a number and a
  // CR LF are both split.
  PieceBytes bytes(input, piece, failure);
  ImportReader in;
  in.Open(bytes);
  // The header has to be consumed first, or ConvertDataLines would meet it where a number belongs.
  if (format == ImportFormat::Veldmark) in.ReadLine(255);
  StringSink sink;
  PointLines out(sink);
  GroupLog log;
  Converted c;
  c.outcome = ConvertDataLines(in, format, ',', bin, out, log);
  // Nothing is flushed here and out is still alive, so the text is whole only if ConvertDataLines
  // has emptied the buffer itself.
  c.text = sink.text;
  c.groups = log.groups;
  return c;
}

TEST(ConvertDataLines, PlainAndBinned) {
  const std::string seven = Lines({{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}, {7, 70}});
  const struct {
    const char* name;
    std::string input;
    ImportFormat format;
    int bin;
    // A group's X is its first X plus half the way to its last, rounded half away from zero; its Y
    // is the total. From 10 to 13 that is 10 + Round(1.5) = 12, from 13 to 10 it is 13 +
    // Round(-1.5) = 11. The widest group spans 65535, more than a signed 16-bit number holds:
    // -32768 + Round(32767.5) = 0.
    Points expected;
  } cases[] = {
      {"every line a point", "1 10\n-2 20\r\n", ImportFormat::Blank, 0, {{1, 10}, {-2, 20}}},
      {"a last empty line gives (0, 0)", "1 2\r\n\r\n", ImportFormat::Blank, 0, {{1, 2}, {0, 0}}},
      {"own format after its header", "MOLVIRA\r\n5 6\r\n", ImportFormat::Veldmark, 0, {{5, 6}}},
      {"separated", "12,345\r\n12 ,7\r\n", ImportFormat::Separated, 0, {{12, 345}, {0, 7}}},
      {"groups of 3, the short last group dropped", seven, ImportFormat::Blank, 3, {{2, 60}, {5, 150}}},
      {"the middle 11.5 rounds up", "10 1\r\n13 1\r\n", ImportFormat::Blank, 2, {{12, 2}}},
      {"-11.5 rounds away from zero", "-10 1\r\n-13 1\r\n", ImportFormat::Blank, 2, {{-12, 2}}},
      {"falling X", "13 1\r\n10 1\r\n", ImportFormat::Blank, 2, {{11, 2}}},
      {"the widest group", "-32768 1\r\n32767 1\r\n", ImportFormat::Blank, 2, {{0, 2}}},
      {"groups of 1 copy every line", "5 1\r\n3 -2\r\n", ImportFormat::Blank, 1, {{5, 1}, {3, -2}}},
  };
  for (const auto& c : cases) {
    const Converted r = Convert(c.input, c.format, c.bin);
    EXPECT_EQ(r.text, Lines(c.expected)) << c.name;
    EXPECT_EQ(r.outcome.points, static_cast<int64_t>(c.expected.size())) << c.name;
    EXPECT_TRUE(r.outcome.Complete()) << c.name;
    EXPECT_EQ(r.groups, c.bin > 0 ? c.expected : Points{}) << c.name;  // only groups are told
  }
}

TEST(ConvertDataLines, CutsAndFailuresAreTold) {
  // The first group's total, 60000, is cut to 32767; the X 40000 is cut as it is read.
  const Converted cut = Convert("1 30000\r\n2 30000\r\n40000 1\r\n4 1\r\n", ImportFormat::Blank, 2);
  // The second group runs from the cut 32767 to 4: 32767 + Round(-16381.5) = 16385.
  EXPECT_EQ(cut.text, Lines({{2, 32767}, {16385, 2}}));
  EXPECT_EQ(cut.outcome.saturated, 2);  // a group total and a number

  const Converted bad = Convert("1 2\r\n3 4\r\n\r\n5 4.5\r\n6 7\r\n", ImportFormat::Blank, 0);
  EXPECT_EQ(bad.outcome.badLine, 4);
  EXPECT_FALSE(bad.outcome.Complete());

  const Converted broken = Convert("1 2\r\n3 4\r\n", ImportFormat::Blank, 0, 3, "disk on fire");
  EXPECT_EQ(broken.outcome.readError, "disk on fire");
  EXPECT_FALSE(broken.outcome.Complete());
}

TEST(MakeDataLines, TakesTheFirstNumberOfEachLine) {
  const struct {
    const char* name;
    std::string input;
    MakeMode mode;
    // The step between the made X values with XData, the constant Y with YData. A step of 20000
    // gives 0, 20000 and then 40000, held at 32767.
    int16_t value;
    Points expected;
  } cases[] = {
      {"X with step 5", "7\r\n9\r\n4\r\n", MakeMode::XData, 5, {{0, 7}, {5, 9}, {10, 4}}},
      {"Y of 1", "7\r\n9\r\n4\r\n", MakeMode::YData, 1, {{7, 1}, {9, 1}, {4, 1}}},
      {"a second column is ignored", "7 100\n9\t200\n", MakeMode::YData, -3, {{7, -3}, {9, -3}}},
      {"X stops at the 16-bit limit", "1\n2\n3\n", MakeMode::XData, 20000, {{0, 1}, {20000, 2}, {32767, 3}}},
      {"a last empty line reads 0", "7\r\n\r\n", MakeMode::YData, 2, {{7, 2}, {0, 2}}},
  };
  for (const auto& c : cases) {
    PieceBytes bytes(c.input, 2);
    ImportReader in;
    in.Open(bytes);
    StringSink sink;
    PointLines out(sink);
    const ConversionOutcome o = MakeDataLines(in, c.mode, c.value, out);
    EXPECT_EQ(sink.text, Lines(c.expected)) << c.name;
    EXPECT_TRUE(o.Complete()) << c.name;
  }
  ImportReader in;
  const std::string text = "1\r\n2\r\nthree\r\n";
  in.OpenMemory({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  StringSink sink;
  PointLines out(sink);
  EXPECT_EQ(MakeDataLines(in, MakeMode::YData, 1, out).badLine, 3);
}

TEST(PointLines, GoesToTheSinkInPiecesThatJoinUpToTheText) {
  StringSink sink;
  PointLines out(sink);
  out.Header();
  std::string expected = "MOLVIRA\r\n";
  for (int i = -20000; i <= 20000; ++i) {
    out.Point(static_cast<int16_t>(i), static_cast<int16_t>(-i));
    expected += std::to_string(i) + " " + std::to_string(-i) + "\r\n";
  }
  const std::string big(100000, 'x');  // longer than the buffer: goes through whole
  // Points still in the buffer must reach the sink before this text, or the order would change.
  out.Write(big);
  expected += big;
  out.Flush();
  EXPECT_EQ(sink.text, expected);
  EXPECT_GT(sink.writes, 5);  // in pieces, not held whole
}

// The base runs up to and including the first ".", and the new extension follows it. If the input
// already has that extension, the third argument comes back exactly as given; DATA.VLM would
// otherwise yield its own name.
TEST(ConvertedName, Table) {
  const struct {
    const char* input;
    const char* import;
    const char* bin;
    const char* make;
  } cases[] = {
      {"DATA.TXT", "DATA.VLM", "DATA.BIN", "DATA.VLM"},
      {"data.txt", "data.VLM", "data.BIN", "data.VLM"},
      {"DATA", "VLM", "BIN", "VLM"},          // no ".": an empty base
      {"DATA.", "DATA.VLM", "DATA.BIN", "DATA.VLM"},
      {"DATA.VLM", "XXX.VLM", "DATA.BIN", "xxx.VLM"},
      {"data.vlm", "XXX.VLM", "data.BIN", "xxx.VLM"},  // letter case ignored
      {"data.Bin", "data.VLM", "XXX.BIN", "data.VLM"},
      {"VLMDATA", "XXX.VLM", "BIN", "xxx.VLM"},   // no ".": the first three characters are the extension
      {"binfile", "VLM", "XXX.BIN", "VLM"},
      {"A.TXT.VLM", "A.VLM", "A.BIN", "A.VLM"},   // everything after the first "." is the extension
      {".VLM", "XXX.VLM", ".BIN", "xxx.VLM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertedName(c.input, "VLM", "XXX.VLM"), c.import) << c.input;
    EXPECT_EQ(ConvertedName(c.input, "BIN", "XXX.BIN"), c.bin) << c.input;
    EXPECT_EQ(ConvertedName(c.input, "VLM", "xxx.VLM"), c.make) << c.input;
  }
}

}  // namespace
