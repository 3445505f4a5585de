#include "platform/braille.h"

#include <algorithm>
#include <cstring>

namespace {

// The pixel block [first, last) of each of n dots along an axis of size pixels, the same
// split as the resampling of pictures: with more dots than pixels a block is widened to
// the one pixel it starts at.
struct Blocks {
  std::vector<int> first, last;
  // For each pixel, the dots whose blocks hold it: [lo, hi).
  std::vector<int> lo, hi;
};

Blocks SplitAxis(int size, int n) {
  Blocks b;
  b.first.resize(static_cast<size_t>(n));
  b.last.resize(static_cast<size_t>(n));
  b.lo.assign(static_cast<size_t>(size), n);
  b.hi.assign(static_cast<size_t>(size), 0);
  for (int i = 0; i < n; ++i) {
    const int f = static_cast<int>(static_cast<int64_t>(i) * size / n);
    const int l = std::max(static_cast<int>(static_cast<int64_t>(i + 1) * size / n), f + 1);
    b.first[static_cast<size_t>(i)] = f;
    b.last[static_cast<size_t>(i)] = l;
    for (int p = f; p < l; ++p) {
      b.lo[static_cast<size_t>(p)] = std::min(b.lo[static_cast<size_t>(p)], i);
      b.hi[static_cast<size_t>(p)] = std::max(b.hi[static_cast<size_t>(p)], i + 1);
    }
  }
  return b;
}

// Braille's bit for the dot in column dx (0, 1) and row dy (0..3) of a cell.
constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

}  // namespace

std::vector<DotCell> DotCells(const Framebuffer& fb, int columns, int rows) {
  std::vector<DotCell> cells;
  if (columns <= 0 || rows <= 0) return cells;
  constexpr int W = Framebuffer::Width, H = Framebuffer::Height;
  const Blocks xs = SplitAxis(W, 2 * columns), ys = SplitAxis(H, 4 * rows);
  const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  cells.resize(count);
  std::vector<uint16_t> lit(count, 0);
  const uint8_t* pixels = fb.Pixels().data();
  const uint8_t* letters = fb.LetterPixels().data();
  // Where every pixel stands for one dot (the terminal has no more dots than the screen
  // pixels), the colours of a run of pixels in one dot are gathered before the dot is
  // written: one store per dot and row instead of one per pixel.
  const bool oneDotEach = 2 * columns <= W && 4 * rows <= H;
  for (int y = 0; y < H; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * W;
    const uint8_t* mark = letters + static_cast<size_t>(y) * W;
    const int dyFirst = ys.lo[static_cast<size_t>(y)];
    const size_t rowStart = static_cast<size_t>(dyFirst / 4) * static_cast<size_t>(columns);
    int run = -1;  // the dot column being gathered
    uint16_t colours = 0;
    auto flush = [&] {
      if (colours == 0) return;
      const size_t cell = rowStart + static_cast<size_t>(run / 2);
      cells[cell].dots |= kDotBit[dyFirst % 4][run % 2];
      lit[cell] |= colours;
    };
    for (int x = 0; x < W;) {
      // The screen is mostly black: skip eight dark pixels at a time.
      if (x + 8 <= W) {
        uint64_t eight;
        std::memcpy(&eight, row + x, sizeof eight);
        if (eight == 0) {
          x += 8;
          continue;
        }
      }
      const uint8_t v = row[x] & 15;
      if (v != 0 && mark[x] == 0) {
        if (oneDotEach) {
          const int dx = xs.lo[static_cast<size_t>(x)];
          if (dx != run) {
            flush();
            run = dx;
            colours = 0;
          }
          colours |= static_cast<uint16_t>(1u << v);
        } else {
          for (int dy = dyFirst; dy < ys.hi[static_cast<size_t>(y)]; ++dy) {
            const size_t start = static_cast<size_t>(dy / 4) * static_cast<size_t>(columns);
            for (int dx = xs.lo[static_cast<size_t>(x)]; dx < xs.hi[static_cast<size_t>(x)]; ++dx) {
              const size_t cell = start + static_cast<size_t>(dx / 2);
              cells[cell].dots |= kDotBit[dy % 4][dx % 2];
              lit[cell] |= static_cast<uint16_t>(1u << v);
            }
          }
        }
      }
      ++x;
    }
    if (oneDotEach) flush();
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
      if (lit[cell] == 0) continue;
      // Counting is needed only where no colour of the fixed order is lit; the cell's
      // pixels are looked at again then.
      cells[cell].colour = TellingColour(lit[cell], [&](uint8_t colour) {
        int n = 0;
        const int x0 = xs.first[static_cast<size_t>(2 * c)], x1 = xs.last[static_cast<size_t>(2 * c + 1)];
        const int y0 = ys.first[static_cast<size_t>(4 * r)], y1 = ys.last[static_cast<size_t>(4 * r + 3)];
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            n += (pixels[static_cast<size_t>(y) * W + static_cast<size_t>(x)] & 15) == colour &&
                 letters[static_cast<size_t>(y) * W + static_cast<size_t>(x)] == 0;
        return n;
      });
    }
  }
  return cells;
}

char32_t BrailleGlyph(uint8_t dots) { return dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots); }

char AsciiGlyph(uint8_t dots) {
  const bool upper = dots & 0x1B, lower = dots & 0xE4;  // dots 1, 2, 4, 5 / 3, 6, 7, 8
  return upper && lower ? ':' : upper ? '\'' : lower ? '.' : ' ';
}
