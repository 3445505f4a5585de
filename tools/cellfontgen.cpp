// cellfontgen: draws the ASCII glyphs of the stroke font (platform/hershey_font.h) into the
// 8 x 16 character cells of the window's text mode and writes them as a C++ table.
//   cellfontgen OUTPUT.cpp
// Each glyph is scaled to the cell with its baseline on row 12, capitals from row 2 and
// descenders down to row 15; glyphs wider than the cell are narrowed, never cut. Strokes are
// drawn one pixel wide and then doubled to the right, as a thin one-pixel line is hard to
// read once the window is scaled up.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/hershey_font.h"

namespace {

constexpr int kWidth = 8, kHeight = 16;
constexpr int kAsciiFirst = 32, kAsciiCount = 95;  // as platform/cell_font.h has them
constexpr int kBaselineRow = 12;
constexpr double kScale = 10.0 / 21.0;  // capitals are 21 font units tall and 10 rows here
constexpr double kMaxInkWidth = 5.0;    // pixels left and right of the stroke centres; +1 thickening
constexpr int kFontBaseline = 9;

using Rows = std::array<uint8_t, kHeight>;

void Plot(Rows& rows, int x, int y) {
  x = std::clamp(x, 0, kWidth - 2);
  y = std::clamp(y, 0, kHeight - 1);
  rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
}

void Line(Rows& rows, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(rows, x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

Rows Rasterize(const hershey::Glyph& g) {
  Rows rows{};
  int minX = 127, maxX = -128;
  for (uint16_t k = 0; k < g.count; ++k) {
    const hershey::Point pt = hershey::kPoints[g.first + k];
    if (pt == hershey::kPenUp) continue;
    minX = std::min<int>(minX, pt.x);
    maxX = std::max<int>(maxX, pt.x);
  }
  if (minX > maxX) return rows;  // the space
  const double span = maxX - minX;
  const double sx = span * kScale > kMaxInkWidth ? kMaxInkWidth / span : kScale;
  // Centred on the ink, so narrow glyphs (i, l, !) sit in the middle of the cell.
  const double centre = (minX + maxX) / 2.0;
  auto px = [&](int x) { return static_cast<int>(std::lround(2.5 + (x - centre) * sx)); };
  auto py = [&](int y) { return static_cast<int>(std::lround(kBaselineRow + (y - kFontBaseline) * kScale)); };
  bool penDown = false;
  int lx = 0, ly = 0;
  for (uint16_t k = 0; k < g.count; ++k) {
    const hershey::Point pt = hershey::kPoints[g.first + k];
    if (pt == hershey::kPenUp) {
      penDown = false;
      continue;
    }
    const int x = px(pt.x), y = py(pt.y);
    if (penDown) Line(rows, lx, ly, x, y);
    else Plot(rows, x, y);
    lx = x;
    ly = y;
    penDown = true;
  }
  for (uint8_t& r : rows) r = static_cast<uint8_t>(r | r >> 1);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cellfontgen OUTPUT.cpp\n";
    return 2;
  }
  std::ostringstream out;
  out << "// Made by cellfontgen from the stroke font; not to be edited by hand.\n"
      << "#include \"platform/cell_font.h\"\n\nnamespace cell_font::detail {\n\n"
      << "const std::array<GlyphRows, kAsciiCount> kAsciiGlyphs = {{\n";
  for (int c = kAsciiFirst; c < kAsciiFirst + kAsciiCount; ++c) {
    const Rows rows = Rasterize(hershey::kGlyphs[static_cast<size_t>(c - hershey::kFirstChar)]);
    out << "    {{";
    for (size_t r = 0; r < rows.size(); ++r) out << (r ? ", " : "") << static_cast<int>(rows[r]);
    out << "}},  // " << c << "\n";
  }
  out << "}};\n\n}  // namespace cell_font::detail\n";
  // Written beside the target and renamed, so a failed run never leaves half a table.
  const std::string temp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary);
    file << out.str();
    if (!file.flush()) {
      std::cerr << "cellfontgen: cannot write " << temp << "\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[1]) != 0) {
    std::cerr << "cellfontgen: cannot rename " << temp << " to " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
