/*
 * Builds small WK1 sheets in memory with Wk1Writer, runs them through SpreadsheetScanner and
 * compares the points that come out. Scan feeds a whole sheet in one call; the overflow and piece
 * tests drive the scanner themselves, to see what Feed returns or to cut records between calls,
 * and the last test goes through ReadSpreadsheet. Cells pair up in the order of their records, X
 * then Y, and points count from 1, so the n-th taken cell lands in point (n + 1) / 2.
 */
#include "convert/spreadsheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_pieces.h"
#include "wk1_writer.h"

namespace {

// Feed's return value is dropped here, so a test that cares about overflow has to hold the scanner
// itself.
SpectrumData Scan(const std::string& bytes) {
  SpreadsheetScanner s;
  s.Feed(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  return s.Spectrum();
}

TEST(Spreadsheet, IntegerCellsFillXAndYAlternately) {
  Wk1Writer w;
  // Both ends of the signed 16-bit range are among the values. The writer stores -3 as the bytes
  // FD FF, which would come out as 65533 if read unsigned.
  w.Bof().Integer(0, 0, 10).Integer(1, 0, 500).Integer(0, 1, -3).Integer(1, 1, -32768).Integer(0, 2, 32767)
      .Integer(1, 2, 0).Eof();
  const SpectrumData s = Scan(w.bytes());
  EXPECT_EQ(s.PointCount, 3);
  EXPECT_EQ(s.XData[1], 10);
  EXPECT_EQ(s.YData[1], 500);
  EXPECT_EQ(s.XData[2], -3);
  EXPECT_EQ(s.YData[2], -32768);
  EXPECT_EQ(s.XData[3], 32767);
  EXPECT_EQ(s.YData[3], 0);
}

TEST(Spreadsheet, OnlyIntegerCellsOfFormatFFAreTaken) {
  Wk1Writer w;
  // The cells to be skipped lie between taken ones. Had the 99 counted, it would become XData[2],
  // push 3 into YData[2] and move 4 to a third point.
  w.Bof()
      .Integer(0, 0, 1)
      .Number(5, 0, 123.0)
      .Integer(1, 0, 2)
      .Formula(2, 0, 7.0, std::string("\x01\x02\x03", 3))
      .Integer(0, 1, 99, 0x02)  // another format byte: not taken
      .Label(3, 0, "Counts")
      .Integer(0, 1, 3)
      .Integer(1, 1, 4)
      .Eof();
  const SpectrumData s = Scan(w.bytes());
  ASSERT_EQ(s.PointCount, 2);
  EXPECT_EQ(s.XData[1], 1);
  EXPECT_EQ(s.YData[1], 2);
  EXPECT_EQ(s.XData[2], 3);
  EXPECT_EQ(s.YData[2], 4);
}

TEST(Spreadsheet, OddCellCountGivesTheLastPointYZero) {
  Wk1Writer w;
  w.Bof().Integer(0, 0, 1).Integer(1, 0, 2).Integer(0, 1, 3).Eof();
  const SpectrumData s = Scan(w.bytes());
  EXPECT_EQ(s.PointCount, 2);
  EXPECT_EQ(s.XData[2], 3);
  EXPECT_EQ(s.YData[2], 0);
}

// The byte 1Ah inside a file is ordinary: columns, rows and values of 26 hold it, and so
// do records that are not searched for cells. Ending the scan at the second 1Ah would turn
// this sheet of 99 points into 2.
TEST(Spreadsheet, BytesOf26DoNotEndTheScan) {
  Wk1Writer w;
  w.Bof();
  for (int i = 1; i <= 99; ++i) {
    // Two cells a turn and one after the loop make 199, hence (199 + 1) / 2 = 100 points.
    w.Integer(0, i, 26 * i).Integer(1, i, 26);
    if (i == 2) w.Number(26, 26, 26.0).Label(26, 26, "\x1a\x1a");
  }
  w.Integer(26, 26, 26);  // one cell more: an odd count
  w.Eof();
  const SpectrumData s = Scan(w.bytes());
  ASSERT_EQ(s.PointCount, 100);
  EXPECT_EQ(s.XData[99], 26 * 99);
  EXPECT_EQ(s.YData[99], 26);
  EXPECT_EQ(s.XData[100], 26);
  EXPECT_EQ(s.YData[100], 0);
}

TEST(Spreadsheet, MoreThan840CellsGiveTheFirst420Points) {
  Wk1Writer w;
  w.Bof();
  // All cells lie in column 0, since pairing follows the order of the records and not the column.
  // Cell 839 becomes XData[420] and cell 840 YData[420]; the 60 after them are dropped.
  for (int i = 1; i <= 900; ++i) w.Integer(0, i, i);
  w.Eof();
  SpreadsheetScanner scanner;
  const std::string& b = w.bytes();
  EXPECT_FALSE(scanner.Feed(std::span(reinterpret_cast<const unsigned char*>(b.data()), b.size())));
  EXPECT_TRUE(scanner.Overflow());
  const SpectrumData s = scanner.Spectrum();
  EXPECT_EQ(s.PointCount, 420);
  EXPECT_EQ(s.XData[420], 839);
  EXPECT_EQ(s.YData[420], 840);
  // Exactly 840 fill the spectrum without a warning.
  Wk1Writer full;
  // This sheet has neither a Bof nor an Eof record; its cells are found all the same.
  for (int i = 1; i <= 840; ++i) full.Integer(0, i, i);
  SpreadsheetScanner fullScanner;
  // Taken after the last cell is added, because appending can move the string's buffer.
  const auto* fullBytes = reinterpret_cast<const unsigned char*>(full.bytes().data());
  EXPECT_TRUE(fullScanner.Feed(std::span(fullBytes, full.size())));
  EXPECT_FALSE(fullScanner.Overflow());
  EXPECT_EQ(fullScanner.Spectrum().PointCount, 420);
}

TEST(Spreadsheet, TruncatedFileTakesOnlyWholeCells) {
  // Cut after every byte: a cell counts once its last value byte is in, never before.
  Wk1Writer w;
  w.Bof();
  std::vector<size_t> cellEnds;
  for (int i = 1; i <= 6; ++i) {
    w.Integer(0, i, 100 + i);
    cellEnds.push_back(w.size());
  }
  // The Bof record takes 6 bytes and a cell 11, so cells end at 17, 28 and so on. A cut at 27
  // holds one whole cell and gives the point (101, 0); at 28 there is still one point, now with
  // its Y.
  for (size_t cut = 0; cut <= w.size(); ++cut) {
    int whole = 0;
    for (size_t end : cellEnds) whole += end <= cut ? 1 : 0;
    const SpectrumData s = Scan(w.bytes().substr(0, cut));
    ASSERT_EQ(s.PointCount, (whole + 1) / 2) << cut;
    if (whole % 2 == 1) {
      ASSERT_EQ(s.XData[(whole + 1) / 2], 100 + whole) << cut;
      ASSERT_EQ(s.YData[(whole + 1) / 2], 0) << cut;
    }
  }
}

TEST(Spreadsheet, PiecesOfAnySizeGiveTheSameCells) {
  Wk1Writer w;
  w.Bof();
  for (int i = 1; i <= 40; ++i) w.Integer(0, i, i * 7 - 100).Number(1, i, 0.5);
  const std::string& b = w.bytes();
  const SpectrumData whole = Scan(b);
  // Pieces of 1 to 7 bytes are shorter than an 11-byte integer record, so the scanner must carry a
  // half-read header or body from one Feed to the next, also through the Number records it skips.
  for (size_t piece : {1u, 2u, 3u, 5u, 7u, 64u}) {
    SpreadsheetScanner scanner;
    for (size_t at = 0; at < b.size(); at += piece) {
      const size_t n = std::min(piece, b.size() - at);
      scanner.Feed(std::span(reinterpret_cast<const unsigned char*>(b.data()) + at, n));
    }
    const SpectrumData s = scanner.Spectrum();
    EXPECT_EQ(s.PointCount, whole.PointCount) << piece;
    EXPECT_EQ(s.XData, whole.XData) << piece;
    EXPECT_EQ(s.YData, whole.YData) << piece;
  }
  EXPECT_EQ(whole.PointCount, 20);
}

TEST(Spreadsheet, ReadsTheBytesOfASourceAndReplacesTheSpectrum) {
  Wk1Writer w;
  w.Bof().Integer(0, 0, 5).Integer(1, 0, 6).Integer(0, 1, 7).Eof();
  SpectrumData s;
  s.PointCount = 3;
  // Old values in slots the new sheet has no cell for: YData[2] is the missing partner of the
  // third cell, and XData[3] lies beyond the new PointCount.
  s.XData[3] = s.YData[2] = 9;
  PieceBytes bytes(w.bytes(), 4);
  const SpreadsheetResult r = ReadSpreadsheet(bytes, s);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.cells, 3);
  EXPECT_EQ(s.PointCount, 2);
  EXPECT_EQ(s.XData[2], 7);
  EXPECT_EQ(s.YData[2], 0);
  EXPECT_EQ(s.XData[3], 0);  // nothing of the old spectrum is left

  // A read that breaks off leaves the spectrum as it was.
  PieceBytes broken(w.bytes(), 4, "input/output error");
  // Differs from the 2 points this sheet gives, so a spectrum replaced despite the error would
  // show.
  s.PointCount = 1;
  EXPECT_EQ(ReadSpreadsheet(broken, s).error, "input/output error");
  EXPECT_EQ(s.PointCount, 1);
}

}  // namespace
