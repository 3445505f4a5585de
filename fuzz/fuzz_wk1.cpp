// The WK1 cell scan on any bytes: it never reads or writes out of bounds, never takes more
// than 420 points, and gives the same cells whether the file comes in one piece or in
// many, and the same as a plain scan over the whole file written the obvious way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/spreadsheet.h"

namespace {

// The scan with an index over all the bytes: a signature 07h 00h FFh followed by six
// whole bytes is a cell; its last two bytes are the value; the search goes on after them.
SpectrumData Reference(std::span<const unsigned char> b, int& cells) {
  SpectrumData s;
  cells = 0;
  size_t i = 0;
  while (i + 2 < b.size()) {
    if (b[i] == 0x07 && b[i + 1] == 0x00 && b[i + 2] == 0xFF) {
      if (i + 9 > b.size()) break;  // cut short by the end of the file: no cell
      ++cells;
      if (cells > MaxSpreadsheetCells) break;
      const auto v = static_cast<int16_t>(static_cast<uint16_t>(b[i + 7] | b[i + 8] << 8));
      if (cells % 2 == 1)
        s.XData[(cells + 1) / 2] = v;
      else
        s.YData[cells / 2] = v;
      i += 9;
    } else {
      ++i;
    }
  }
  s.PointCount = static_cast<int16_t>((std::min(cells, MaxSpreadsheetCells) + 1) / 2);
  return s;
}

bool Same(const SpectrumData& a, const SpectrumData& b) {
  return a.PointCount == b.PointCount && a.XData == b.XData && a.YData == b.YData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  SpreadsheetScanner whole;
  whole.Feed(bytes);
  const SpectrumData s = whole.Spectrum();
  if (s.PointCount < 0 || s.PointCount > MaxPoints) std::abort();
  for (int i = s.PointCount + 1; i <= MaxPoints; ++i)
    if (s.XData[i] != 0 || s.YData[i] != 0) std::abort();
  if (whole.Cells() % 2 == 1 && whole.Cells() <= MaxSpreadsheetCells && s.YData[s.PointCount] != 0)
    std::abort();

  int cells = 0;
  if (!Same(s, Reference(bytes, cells)) || std::min(cells, MaxSpreadsheetCells + 1) != whole.Cells())
    std::abort();

  // Pieces of a size taken from the data, so signatures and cells fall across boundaries.
  const size_t step = size > 0 ? data[size / 2] % 11 + 1 : 1;
  SpreadsheetScanner pieces;
  for (size_t at = 0; at < size; at += step)
    if (!pieces.Feed(bytes.subspan(at, std::min(step, size - at)))) break;
  if (!Same(s, pieces.Spectrum()) || pieces.Cells() != whole.Cells() || pieces.Overflow() != whole.Overflow())
    std::abort();
  return 0;
}
