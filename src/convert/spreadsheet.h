#pragma once
// Reading a Lotus 1-2-3 WK1 spreadsheet into the spectrum. The file's records are not
// walked: the reader looks for the bytes 07h 00h FFh, the low byte of a record length of
// 7 and the format byte FFh of an integer cell, and takes the six bytes after them as
// column, row and value. The cells fill X and Y alternately in file order.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/bytes.h"
#include "data/points.h"

constexpr int MaxSpreadsheetCells = 2 * MaxPoints;

// The signature scan, fed with the file in pieces of any size (a signature or a cell may
// straddle two pieces).
class SpreadsheetScanner {
 public:
  // False once nothing more is wanted: a cell beyond the 840 that fill the spectrum was met.
  bool Feed(std::span<const unsigned char> bytes);
  // Complete cells taken, at most 841 (one past the spectrum says there were more).
  int Cells() const { return cells_; }
  bool Overflow() const { return cells_ > MaxSpreadsheetCells; }
  // The spectrum of the cells taken: at most 420 points, a last point of an odd count
  // with Y 0, every entry past the points 0.
  SpectrumData Spectrum() const;

 private:
  // The last two bytes searched; a signature ends at the byte being searched.
  unsigned char older_ = ' ', old_ = ' ';
  int bodyLeft_ = 0;  // bytes of the current cell still to come; 0 while searching
  std::array<unsigned char, 6> body_{};
  int cells_ = 0;
  SpectrumData data_;
};

struct SpreadsheetResult {
  std::string error;  // empty when the file was read
  int cells = 0;
  bool overflow = false;  // more than 840 cells: only the first 420 points were taken
};

// Reads the WK1 bytes of source from where it stands into spectrum; spectrum is untouched
// when reading fails (error holds the source's Failure). Only the end of the bytes ends the
// scan: a 1Ah inside them is a byte like any other, since columns, rows and values of 26
// hold one.
SpreadsheetResult ReadSpreadsheet(ByteSource& source, SpectrumData& spectrum);
