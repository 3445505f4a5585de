#pragma once
// Dense data drawn column by column. Where more points fall into a column of the device
// than it can show, the column's extent (lowest to highest) is all that can be seen of them
// at a line's width: drawing that, instead of every point, gives the same picture from a
// path a few times the frame's width long, whatever the number of points.
#include <cstddef>
#include <vector>

struct ColumnSpan {
  double x = 0.0;                 // the column's middle
  double enter = 0.0, exit = 0.0;  // the first and the last level put in, in drawing order
  double low = 0.0, high = 0.0;    // device y: low <= high
};

class Columns {
 public:
  // Columns of 1 / perUnit device units from left to right.
  Columns(double left, double right, double perUnit);
  // Something from device x fromX to toX (fromX <= toX) reaching from y0 to y1 (either
  // order); enter and exit take y0 and y1. Outside the columns: left out.
  void Add(double fromX, double toX, double y0, double y1);
  // The columns that got something, left to right.
  std::vector<ColumnSpan> Spans() const;

 private:
  struct Cell {
    bool used = false;
    ColumnSpan span;
  };
  double left_, perUnit_;
  std::vector<Cell> cells_;
};
