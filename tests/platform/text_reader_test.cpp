/*
 * Drives a TextReader over small files written byte for byte and checks what comes out, where the
 * reader stands afterwards and which line it counts. The fixture makes a scratch directory before
 * a test and removes it after; OpenWith writes a text there and opens the reader on it. A test
 * then mixes token, line and character reads on that one reader, so the expectations depend on
 * their order: each read starts where the one before it stopped. Several texts are sized around 8
 * KiB so that a line end or the 1Ah byte falls on the edge of a block.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes each test's text to its own file in a fresh directory.
class TextReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "text_reader_test.XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so it needs a writable buffer, and the name
    // is kept only once the directory exists.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // With an error_code a failed clean-up is ignored instead of throwing out of the fixture.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Opens reader on a file holding exactly content.
  void OpenWith(TextReader& reader, const std::string& content) {
    std::string path = dir_ + "/f" + std::to_string(count_++);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // reader opens the path.
    std::ofstream(path, std::ios::binary) << content;
    ASSERT_TRUE(reader.Open(path));
  }

  std::string dir_;
  int count_ = 0;
};

TEST_F(TextReaderTest, EveryLineEndStyleGivesTheSameLines) {
  const std::string texts[] = {
      "one\r\ntwo\r\n\r\nfour",
      "one\rtwo\r\rfour",
      "one\ntwo\n\nfour",
      "one\r\ntwo\n\rfour",  // LF then CR is two line ends
  };
  for (const std::string& text : texts) {
    TextReader r;
    OpenWith(r, text);
    std::vector<std::string> lines;
    while (!r.Eof()) lines.push_back(r.ReadLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "four"})) << text;
    // Three line ends on a count that starts at 1 give 4; the unended last line adds nothing.
    EXPECT_EQ(r.LineNumber(), 4) << text;
  }
}

TEST_F(TextReaderTest, CrLfSplitAcrossTheBufferIsOneLineEnd) {
  TextReader r;
  // The CR is the last byte of the first 8 KiB block, the LF the first of the next.
  OpenWith(r, std::string(8191, 'a') + "\r\nb");
  // The limit must exceed 8191, because ReadLine without one keeps only 255 characters. Were the
  // LF taken as a second line end, the count would be 3 and the next line empty.
  EXPECT_EQ(r.ReadLine(100000), std::string(8191, 'a'));
  EXPECT_EQ(r.LineNumber(), 2);
  EXPECT_EQ(r.ReadLine(), "b");
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.LineNumber(), 2);
}

TEST_F(TextReaderTest, EndOfTextByteStopsEverything) {
  TextReader r;
  // The literal is split because a hex escape takes in every hex digit after it, and 5 and 6 would
  // join the 1A.
  OpenWith(r, "12 34\x1A" "56\r\n78\n");
  EXPECT_EQ(r.ReadToken(), "12");
  EXPECT_EQ(r.ReadToken(), "34");
  EXPECT_TRUE(r.Eof());
  EXPECT_TRUE(r.Eoln());
  EXPECT_EQ(r.ReadToken(), "");
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.ReadChar(), -1);
  EXPECT_TRUE(r.SeekEof());

  TextReader s;  // 1Ah in the second block, right where a new read begins
  OpenWith(s, std::string(8192, 'x') + "\x1A" "tail\n");
  EXPECT_EQ(s.ReadLine(100000).size(), 8192u);
  EXPECT_TRUE(s.Eof());
  EXPECT_EQ(s.ReadLine(), "");
}

TEST_F(TextReaderTest, TokensRunAcrossLines) {
  TextReader r;
  OpenWith(r, " 1.5\t-2\r\n\r\n  3e4 \n\tx\n\n");
  EXPECT_EQ(r.ReadToken(), "1.5");
  EXPECT_EQ(r.ReadToken(), "-2");
  // A token stops before the line end behind it, so the count moves only when the next read skips
  // that line end.
  EXPECT_EQ(r.LineNumber(), 1);
  EXPECT_EQ(r.ReadToken(), "3e4");
  EXPECT_EQ(r.LineNumber(), 3);
  EXPECT_EQ(r.ReadToken(), "x");
  EXPECT_EQ(r.LineNumber(), 4);
  EXPECT_EQ(r.ReadToken(), "");
  EXPECT_TRUE(r.Eof());
  // The failed read still used up the two line ends after x, taking the count from 4 to 6.
  EXPECT_EQ(r.LineNumber(), 6);
}

TEST_F(TextReaderTest, SeekEofSkipsOnlyBlanksAndLineEnds) {
  TextReader r;
  OpenWith(r, "5 \r\n  \r\n\t\r\n");
  EXPECT_EQ(r.ReadToken(), "5");
  EXPECT_TRUE(r.SeekEof());

  TextReader s;
  OpenWith(s, "5 \r\n \t6\r\n\x1A" "junk");
  EXPECT_EQ(s.ReadToken(), "5");
  EXPECT_FALSE(s.SeekEof());
  EXPECT_EQ(s.ReadToken(), "6");
  EXPECT_TRUE(s.SeekEof());
}

TEST_F(TextReaderTest, ReadLineKeepsAtMostMaxAndSkipsTheRest) {
  TextReader r;
  OpenWith(r, "abcdefgh\r\nxyz\r\n");
  EXPECT_EQ(r.ReadLine(3), "abc");
  EXPECT_EQ(r.LineNumber(), 2);
  // A limit of 0 keeps nothing but still uses up the whole line, xyz and its line end.
  EXPECT_EQ(r.ReadLine(0), "");
  EXPECT_EQ(r.LineNumber(), 3);
  EXPECT_TRUE(r.Eof());
}

TEST_F(TextReaderTest, CharactersLineEndsAndSkipLine) {
  TextReader r;
  OpenWith(r, "a\r\nbc d\rlast");
  EXPECT_EQ(r.ReadChar(), 'a');
  EXPECT_TRUE(r.Eoln());
  EXPECT_EQ(r.ReadChar(), '\r');
  EXPECT_EQ(r.LineNumber(), 1);  // the line end is not over until its LF
  EXPECT_EQ(r.ReadChar(), '\n');
  EXPECT_EQ(r.LineNumber(), 2);
  EXPECT_FALSE(r.Eoln());
  r.SkipLine();
  EXPECT_EQ(r.LineNumber(), 3);
  EXPECT_EQ(r.ReadChar(), 'l');
  r.SkipLine();
  EXPECT_TRUE(r.Eof());
  EXPECT_TRUE(r.Eoln());
  EXPECT_EQ(r.ReadChar(), -1);
}

TEST_F(TextReaderTest, AMegabyteLineIsReadWithoutTrouble) {
  const std::string huge(1 << 20, 'z');
  TextReader r;
  OpenWith(r, huge + " tail\r\n" + huge + "\r\nend");
  // A token is cut at 255 characters and its remainder dropped, so the next read finds tail and
  // not more z's.
  EXPECT_EQ(r.ReadToken(), std::string(255, 'z'));
  EXPECT_EQ(r.ReadToken(), "tail");
  EXPECT_EQ(r.ReadLine(), "");  // the rest of the first line is empty
  EXPECT_EQ(r.ReadLine(), std::string(255, 'z'));
  EXPECT_EQ(r.ReadLine(), "end");

  TextReader s;
  OpenWith(s, huge + "\nend");
  EXPECT_EQ(s.ReadLine(huge.size() + 1), huge);
  EXPECT_EQ(s.ReadLine(), "end");
}

TEST_F(TextReaderTest, OddContentsNeverTrip) {
  TextReader empty;
  OpenWith(empty, "");
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.SeekEof());
  EXPECT_EQ(empty.ReadLine(), "");
  EXPECT_EQ(empty.ReadToken(), "");
  EXPECT_EQ(empty.ReadChar(), -1);
  EXPECT_EQ(empty.LineNumber(), 1);

  TextReader cr;
  OpenWith(cr, "\r");
  // The line end itself is still unread, so this is not yet the end of the text, though it is the
  // end of a line.
  EXPECT_FALSE(cr.Eof());
  EXPECT_TRUE(cr.Eoln());
  EXPECT_EQ(cr.ReadLine(), "");
  EXPECT_TRUE(cr.Eof());
  EXPECT_EQ(cr.LineNumber(), 2);

  TextReader nul;
  // The length is given because a string built from the bare literal would stop at the first NUL.
  // The reader treats NUL as part of a token, not as a blank.
  OpenWith(nul, std::string("a\0b c\0", 6));
  EXPECT_EQ(nul.ReadToken(), std::string("a\0b", 3));
  EXPECT_EQ(nul.ReadToken(), std::string("c\0", 2));

  // Every byte value but 1Ah, many times over: the reader must get through to the end.
  std::string all;
  for (int round = 0; round < 100; ++round)
    for (int b = 0; b < 256; ++b)
      if (b != 0x1A) all.push_back(static_cast<char>(b));
  TextReader bin;
  OpenWith(bin, all);
  size_t bytes = 0;
  while (!bin.Eof()) bytes += bin.ReadLine(1 << 20).size();
  // In each round LF (10) comes before CR (13) with other bytes between, so they are two line
  // ends: 100 x 253 = 25300 bytes are left.
  EXPECT_EQ(bytes, 100u * (255 - 2));  // all but the 1Ah, the CR and the LF
  TextReader binTokens;
  OpenWith(binTokens, all);
  while (!binTokens.SeekEof()) binTokens.ReadToken();
  EXPECT_TRUE(binTokens.Eof());
}

TEST_F(TextReaderTest, OpenRefusesWhatIsNotAFileAndReopenStartsOver) {
  TextReader r;
  EXPECT_FALSE(r.Open(dir_ + "/missing"));
  EXPECT_FALSE(r.IsOpen());
  EXPECT_FALSE(r.Open(dir_));
  EXPECT_FALSE(r.IsOpen());
  EXPECT_TRUE(r.Eof());  // a closed reader has no text

  OpenWith(r, "a\nb\n");
  r.SkipLine();
  EXPECT_EQ(r.LineNumber(), 2);
  // Reopening without Close must drop the old text and set the count back from 2 to 1.
  OpenWith(r, "c\n");
  EXPECT_EQ(r.LineNumber(), 1);
  EXPECT_EQ(r.ReadLine(), "c");
  r.Close();
  EXPECT_FALSE(r.IsOpen());
}

}  // namespace
