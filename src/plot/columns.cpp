/*
 * Folds spans into one cell per column, in the order of the calls, so the result grows with the
 * frame's width and not with the data.
 */
#include "plot/columns.h"

#include <algorithm>
#include <cmath>

Columns::Columns(double left, double right, double perUnit)
    : left_(left), perUnit_(perUnit), cells_(static_cast<size_t>(std::max(1.0, std::ceil((right - left) * perUnit)))) {}

void Columns::Add(double fromX, double toX, double y0, double y1) {
  const double last = static_cast<double>(cells_.size()) - 1;
  const double k0 = std::floor((fromX - left_) * perUnit_), k1 = std::floor((toX - left_) * perUnit_);
  if (k1 < 0 || k0 > last) return;
  // With left_ 10 and perUnit_ 2, a span from 11.2 to 12.1 gives k0 = 2 and k1 = 4, so cells 2, 3
  // and 4 all take it.
  for (auto k = static_cast<size_t>(std::max(k0, 0.0)); k <= static_cast<size_t>(std::min(k1, last)); ++k) {
    Cell& c = cells_[k];
    if (!c.used) {
      c.used = true;
      c.span = {left_ + (static_cast<double>(k) + 0.5) / perUnit_, y0, y1, std::min(y0, y1), std::max(y0, y1)};
      continue;
    }
    c.span.exit = y1;
    c.span.low = std::min({c.span.low, y0, y1});
    c.span.high = std::max({c.span.high, y0, y1});
  }
}

std::vector<ColumnSpan> Columns::Spans() const {
  std::vector<ColumnSpan> spans;
  for (const Cell& c : cells_) {
    if (c.used) spans.push_back(c.span);
  }
  return spans;
}
