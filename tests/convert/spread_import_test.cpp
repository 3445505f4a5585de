#include "convert/spread_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "common/byte_pieces.h"

namespace {

// A text in memory read at offsets; a read that reaches failAt stops there and fails.
class PlacedText : public PlacedBytes {
 public:
  explicit PlacedText(std::string text, size_t failAt = std::string::npos)
      : text_(std::move(text)), failAt_(failAt) {}
  size_t ReadAt(int64_t offset, std::span<unsigned char> into, std::string& failure) override {
    const size_t at = static_cast<size_t>(offset);
    const size_t end = std::min(text_.size(), failAt_);
    const size_t n = at >= end ? 0 : std::min(into.size(), end - at);
    std::memcpy(into.data(), text_.data() + at, n);
    if (n < into.size() && failAt_ < text_.size()) failure = "input/output error";
    return n;
  }

 private:
  std::string text_;
  size_t failAt_;
};

struct Converted {
  std::string text;
  ConversionOutcome outcome;
};

Converted Spread(const std::string& input, size_t block, unsigned threads, size_t failAt = std::string::npos) {
  PlacedText text(input, failAt);
  StringSink sink;
  PointLines out(sink);
  ConversionSink none;
  Converted c;
  c.outcome = ConvertPlainBlocks(text, ',', out, none, threads, block);
  c.text = sink.text;
  return c;
}

// The same text read line by line in pieces, as every other reading of it goes.
Converted OneByOne(const std::string& input) {
  PieceBytes bytes(input, 5);
  ImportReader in;
  in.Open(bytes);
  StringSink sink;
  PointLines out(sink);
  ConversionSink none;
  Converted c;
  c.outcome = ConvertDataLines(in, ImportFormat::Blank, ',', 0, out, none);
  c.text = sink.text;
  return c;
}

// Plain lines of random numbers, some beyond the 16-bit range, with every line end, and the
// file they must give, written out here by plain arithmetic.
struct PlainText {
  std::string input, expected;
  int64_t lines = 0, cuts = 0;
};

PlainText MakePlainText(int lines, unsigned seed) {
  PlainText t;
  std::mt19937 rng(seed);
  const char* ends[] = {"\n", "\r\n", "\r"};
  const auto number = [&](int64_t& value) {
    const int kind = static_cast<int>(rng() % 10);
    value = kind == 0 ? static_cast<int64_t>(rng() % 2000000) - 1000000 : static_cast<int64_t>(rng() % 65536) - 32768;
    return std::to_string(value);
  };
  const auto clamp = [&](int64_t v) {
    const int64_t c = std::clamp<int64_t>(v, -32768, 32767);
    t.cuts += c != v;
    return std::to_string(c);
  };
  for (int i = 0; i < lines; ++i) {
    int64_t x = 0, y = 0;
    t.input += number(x) + (rng() % 4 == 0 ? "\t" : " ") + number(y) + ends[rng() % 3];
    t.expected += clamp(x) + " " + clamp(y) + "\r\n";
  }
  t.lines = lines;
  return t;
}

TEST(ConvertPlainBlocks, PlainLinesGiveTheirPointsWhateverTheBlocksAndThreads) {
  const PlainText t = MakePlainText(5000, 7);
  ASSERT_GT(t.cuts, 0);
  for (const size_t block : {size_t{1}, size_t{13}, size_t{64}, size_t{4096}, size_t{1} << 20}) {
    for (const unsigned threads : {1u, 3u, 8u}) {
      const Converted c = Spread(t.input, block, threads);
      EXPECT_EQ(c.text, t.expected) << block << " " << threads;
      EXPECT_EQ(c.outcome.points, t.lines) << block << " " << threads;
      EXPECT_EQ(c.outcome.saturated, t.cuts) << block << " " << threads;
      EXPECT_EQ(c.outcome.badLine, 0);
      EXPECT_EQ(c.outcome.readError, "");
    }
  }
}

// Lines of other shapes deep in the text: from there on it is read line by line, and the
// output and the outcome are those of that reading, byte for byte.
TEST(ConvertPlainBlocks, OtherLinesDeepInTheTextReadAsLineByLine) {
  const std::string plain = MakePlainText(3000, 11).input;
  const size_t middle = plain.find('\n', plain.size() / 2) + 1;
  const struct {
    const char* name;
    std::string inserted;
    int64_t badLine;  // counted from the first line; 0 when every line reads
  } cases[] = {
      {"one number: its Y is the next line's X", "77\n", 0},
      {"three numbers", "1 2 3\n", 0},
      {"leading blanks and a plus", "  +5   6\r\n", 0},
      {"hexadecimal", "$10 $FFFF\n", 0},
      {"an empty line", "\r\n", 0},
      {"no integer", "1 x\n", 0},  // the line number is checked below
      {"the end of the text", std::string("1 2\r") + '\x1a' + "9 9\n", 0},
      {"a line longer than a block", "1 " + std::string(300, '0') + "2\n", 0},
  };
  for (const auto& k : cases) {
    const std::string input = plain.substr(0, middle) + k.inserted + plain.substr(middle);
    const Converted expected = OneByOne(input);
    for (const size_t block : {size_t{64}, size_t{256}, size_t{100000}}) {
      const Converted c = Spread(input, block, 4);
      EXPECT_EQ(c.text, expected.text) << k.name << " " << block;
      EXPECT_EQ(c.outcome.points, expected.outcome.points) << k.name << " " << block;
      EXPECT_EQ(c.outcome.saturated, expected.outcome.saturated) << k.name << " " << block;
      EXPECT_EQ(c.outcome.badLine, expected.outcome.badLine) << k.name << " " << block;
    }
  }
  // The bad line is named by its number in the whole text.
  std::string numbered;
  for (int i = 1; i <= 3000; ++i) numbered += (i == 1701 ? "1 x" : std::to_string(i) + " 2") + "\n";
  for (const size_t block : {size_t{64}, size_t{4096}}) {
    const Converted c = Spread(numbered, block, 4);
    EXPECT_EQ(c.outcome.badLine, 1701) << block;
    EXPECT_EQ(c.outcome.points, 1700) << block;
  }
}

TEST(ConvertPlainBlocks, TheTextsEnd) {
  const struct {
    const char* name;
    std::string input, expected;
  } cases[] = {
      {"a last line without its line end", "1 2\n3 4", "1 2\r\n3 4\r\n"},
      {"a CR LF across blocks", "1 2\r\n3 4\r\n5 6\r\n", "1 2\r\n3 4\r\n5 6\r\n"},
      {"a last empty line gives (0, 0)", "1 2\r\n\r\n", "1 2\r\n0 0\r\n"},
      {"1Ah ends the text", std::string("1 2\n3 4\n") + '\x1a' + "5 6\n", "1 2\r\n3 4\r\n"},
      {"an empty text", "", ""},
  };
  for (const auto& k : cases) {
    for (const size_t block : {size_t{1}, size_t{4}, size_t{5}, size_t{1000}}) {
      const Converted c = Spread(k.input, block, 2);
      EXPECT_EQ(c.text, k.expected) << k.name << " " << block;
      EXPECT_TRUE(c.outcome.Complete()) << k.name << " " << block;
    }
  }
}

TEST(ConvertPlainBlocks, AFailedReadIsToldUnlessTheTextEndedBeforeIt) {
  const PlainText t = MakePlainText(2000, 3);
  for (const size_t block : {size_t{64}, size_t{5000}}) {
    const Converted c = Spread(t.input, block, 4, t.input.size() / 2);
    EXPECT_EQ(c.outcome.readError, "input/output error") << block;
    EXPECT_FALSE(c.outcome.Complete()) << block;
  }
  // A 1Ah before the failure: the text ended there, and nothing after it is read.
  const std::string ended = "1 2\n" + std::string(1, '\x1a') + t.input;
  const Converted c = Spread(ended, 64, 4, ended.size() / 2);
  EXPECT_EQ(c.text, "1 2\r\n");
  EXPECT_TRUE(c.outcome.Complete()) << c.outcome.readError;
}

}  // namespace
