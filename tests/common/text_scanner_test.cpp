#include "common/text_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_pieces.h"

namespace {

struct Reading {
  std::vector<std::string> lines;
  int lastLine = 0;
  bool operator==(const Reading&) const = default;
};

Reading Lines(TextScanner& in) {
  Reading r;
  while (!in.Eof()) r.lines.push_back(in.ReadLine());
  r.lastLine = in.LineNumber();
  return r;
}

std::vector<std::string> Tokens(TextScanner& in) {
  std::vector<std::string> tokens;
  while (!in.SeekEof()) tokens.push_back(in.ReadToken());
  return tokens;
}

// Whatever the size of the pieces the bytes come in, the lines and tokens are those of the
// text in one piece: a CR LF split between two pieces is one line end, and a 1Ah ends the
// text in whichever piece it stands.
TEST(TextScanner, PiecesOfAnySizeReadAsOneText) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> tokens;
  } cases[] = {
      {"one\r\ntwo\r\n\r\nfour", {"one", "two", "", "four"}, {"one", "two", "four"}},
      {"one\rtwo\n\rfour\n", {"one", "two", "", "four"}, {"one", "two", "four"}},
      {"12 34\x1a" "56\r\n", {"12 34"}, {"12", "34"}},
      {" 1.5\t-2\r\n\r\n  3e4 \n", {" 1.5\t-2", "", "  3e4 "}, {"1.5", "-2", "3e4"}},
      {"\x1a" "all of it", {}, {}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    TextInMemory whole(c.text);
    const Reading expected = Lines(whole);
    EXPECT_EQ(expected.lines, c.lines) << c.text;
    for (size_t piece : {1u, 2u, 3u, 5u}) {
      PieceBytes bytes(c.text, piece);
      TextScanner in(bytes);
      EXPECT_EQ(Lines(in), expected) << piece << " " << c.text;
      PieceBytes again(c.text, piece);
      TextScanner tokens(again);
      EXPECT_EQ(Tokens(tokens), c.tokens) << piece << " " << c.text;
    }
  }
}

TEST(TextScanner, LineNumbersCountEachKindOfLineEndOnce) {
  TextInMemory in("a\r\nb\rc\nd");
  EXPECT_EQ(in.ReadChar(), 'a');
  EXPECT_EQ(in.ReadChar(), '\r');
  EXPECT_EQ(in.LineNumber(), 1);  // the CR of a CR LF: the line ends at its LF
  EXPECT_EQ(in.ReadChar(), '\n');
  EXPECT_EQ(in.LineNumber(), 2);
  in.SkipLine();
  EXPECT_EQ(in.LineNumber(), 3);
  EXPECT_EQ(in.ReadToken(), "c");
  EXPECT_TRUE(in.Eoln());
  in.SkipLine();
  EXPECT_EQ(in.LineNumber(), 4);
  EXPECT_EQ(in.ReadLine(), "d");
  EXPECT_TRUE(in.Eof());
  EXPECT_EQ(in.ReadChar(), -1);
}

TEST(TextScanner, LongLinesAndTokensAreCutWithTheRestSkipped) {
  const std::string text = std::string(300, 'x') + " y\r\n" + std::string(10, 'z') + "\r\nend";
  TextInMemory in(text);
  EXPECT_EQ(in.ReadToken(), std::string(255, 'x'));  // a token keeps 255 characters
  EXPECT_EQ(in.ReadToken(), "y");
  EXPECT_EQ(in.ReadLine(), "");  // the rest of the token's line
  EXPECT_EQ(in.ReadLine(4), "zzzz");
  EXPECT_EQ(in.ReadLine(), "end");

  TextScanner stopped;  // reading nothing is an empty text
  EXPECT_TRUE(stopped.Eof());
  EXPECT_EQ(stopped.ReadLine(), "");
}

}  // namespace
