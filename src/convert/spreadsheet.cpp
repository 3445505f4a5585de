#include "convert/spreadsheet.h"

bool SpreadsheetScanner::Feed(std::span<const unsigned char> bytes) {
  if (Overflow()) return false;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bodyLeft_ > 0) {
      body_[body_.size() - bodyLeft_] = bytes[i++];
      if (--bodyLeft_ > 0) continue;
      // Column and row (the first four bytes) are not used; the value is low byte first.
      ++cells_;
      if (cells_ > MaxSpreadsheetCells) return false;
      const auto value = static_cast<int16_t>(static_cast<uint16_t>(body_[4] | body_[5] << 8));
      if (cells_ % 2 == 1)
        data_.XData[(cells_ + 1) / 2] = value;
      else
        data_.YData[cells_ / 2] = value;
      // The body is not searched; the search starts afresh after it.
      older_ = old_ = ' ';
      continue;
    }
    const unsigned char b = bytes[i++];
    if (older_ == 0x07 && old_ == 0x00 && b == 0xFF) {
      bodyLeft_ = static_cast<int>(body_.size());
    } else {
      older_ = old_;
      old_ = b;
    }
  }
  return true;
}

SpectrumData SpreadsheetScanner::Spectrum() const {
  SpectrumData s = data_;
  const int taken = cells_ < MaxSpreadsheetCells ? cells_ : MaxSpreadsheetCells;
  s.PointCount = static_cast<int16_t>((taken + 1) / 2);
  return s;
}

SpreadsheetResult ReadSpreadsheet(ByteSource& source, SpectrumData& spectrum) {
  SpreadsheetResult result;
  SpreadsheetScanner scanner;
  for (;;) {
    const std::span<const unsigned char> piece = source.Next();
    if (piece.empty()) {
      result.error = source.Failure();
      if (!result.error.empty()) return result;
      break;  // the end: the scan is over, and a cell cut short by it is no cell
    }
    if (!scanner.Feed(piece)) break;
  }
  spectrum = scanner.Spectrum();
  result.cells = scanner.Cells() < MaxSpreadsheetCells ? scanner.Cells() : MaxSpreadsheetCells;
  result.overflow = scanner.Overflow();
  return result;
}
