#include "convert/spreadsheet.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/dosfs.h"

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

SpreadsheetResult ReadSpreadsheet(const std::string& path, SpectrumData& spectrum) {
  SpreadsheetResult result;
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  errno = 0;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    result.error = dosfs::Reason(errno != 0 ? errno : ENOENT);
    return result;
  }
  SpreadsheetScanner scanner;
  std::vector<unsigned char> chunk(size_t{1} << 16);
  for (;;) {
    errno = 0;
    const size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
    if (n == 0) {
      if (std::ferror(file.get())) {
        result.error = dosfs::Reason(errno != 0 ? errno : EIO);
        return result;
      }
      break;  // the physical end: the scan is over, and a cell cut short by it is no cell
    }
    if (!scanner.Feed(std::span(chunk.data(), n))) break;
  }
  spectrum = scanner.Spectrum();
  result.cells = scanner.Cells() < MaxSpreadsheetCells ? scanner.Cells() : MaxSpreadsheetCells;
  result.overflow = scanner.Overflow();
  return result;
}
